#include "platform/PixelArena.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>
#include <new>

#include "platform/AddressSanitizer.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace varnel {
namespace {

// Room for every picture of the game, both ways round, and a few surfaces.
constexpr size_t kArenaBytes = 32u << 20;
// Blocks are cut in whole cache lines.
constexpr size_t kGrain = 64;

struct Arena {
  std::mutex lock;
  char* base = nullptr;
  size_t used = 0;
  bool tried = false;
  // Freed blocks by address, neighbours joined, for the next request that fits.
  std::map<char*, size_t> free;

  bool Ready() {
    if (tried) return base != nullptr;
    tried = true;
#if VARNEL_ADDRESS_SANITIZER
    return false;  // from the heap, where the address sanitizer sees every byte
#elif defined(__linux__)
    // Reserved, not committed: only the pages drawn into count as memory.
    // One large page over, so the arena can start on a large page's edge.
    constexpr size_t kLargePage = 2u << 20;
    void* p =
        mmap(nullptr, kArenaBytes + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return false;
    auto start = reinterpret_cast<uintptr_t>(p);
    base = reinterpret_cast<char*>((start + kLargePage - 1) & ~(kLargePage - 1));
#ifdef MADV_HUGEPAGE
    madvise(base, kArenaBytes, MADV_HUGEPAGE);
#endif
#endif
    return base != nullptr;
  }
  bool Owns(const void* p) const {
    auto* c = static_cast<const char*>(p);
    return base && c >= base && c < base + kArenaBytes;
  }
};

Arena& TheArena() {
  static Arena* arena = new Arena;  // lives as long as any pixel
  return *arena;
}

size_t Rounded(size_t bytes) {
  return (std::max<size_t>(bytes, 1) + kGrain - 1) & ~(kGrain - 1);
}

}  // namespace

void* PixelArena::Allocate(size_t bytes) {
  Arena& a = TheArena();
  size_t size = Rounded(bytes);
  {
    std::lock_guard<std::mutex> hold(a.lock);
    if (a.Ready()) {
      // The smallest freed block that fits.
      auto fit = a.free.end();
      for (auto it = a.free.begin(); it != a.free.end(); ++it)
        if (it->second >= size && (fit == a.free.end() || it->second < fit->second)) fit = it;
      if (fit != a.free.end()) {
        char* p = fit->first;
        size_t left = fit->second - size;
        a.free.erase(fit);
        if (left > 0) a.free.emplace(p + size, left);
        return p;
      }
      if (a.used + size <= kArenaBytes) {
        char* p = a.base + a.used;
        a.used += size;
        return p;
      }
    }
  }
  void* p = std::malloc(bytes);
  if (!p) throw std::bad_alloc();
  return p;
}

bool PixelArena::Reserved() {
  Arena& a = TheArena();
  std::lock_guard<std::mutex> hold(a.lock);
  return a.Ready();
}

void PixelArena::Release(void* p, size_t bytes) {
  if (!p) return;
  Arena& a = TheArena();
  std::lock_guard<std::mutex> hold(a.lock);
  if (!a.Owns(p)) {
    std::free(p);
    return;
  }
  char* c = static_cast<char*>(p);
  size_t size = Rounded(bytes);
  // Join the freed neighbours on both sides.
  auto next = a.free.lower_bound(c);
  if (next != a.free.end() && c + size == next->first) {
    size += next->second;
    next = a.free.erase(next);
  }
  if (next != a.free.begin()) {
    auto prev = std::prev(next);
    if (prev->first + prev->second == c) {
      c = prev->first;
      size += prev->second;
      a.free.erase(prev);
    }
  }
  if (c + size == a.base + a.used)
    a.used -= size;  // the end of what was cut: give it back
  else
    a.free.emplace(c, size);
}

}  // namespace varnel
