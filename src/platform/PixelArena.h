#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace varnel {

// Memory for the pixels a frame is drawn from and into: the pictures in
// display form and the display's surfaces. They are taken from one block
// that the system may back with large pages, so drawing a frame touches a
// handful of pages instead of hundreds; each page missing from the address
// cache costs a page-table walk, and a dear one in a virtual machine, where a
// game that sleeps between frames finds its caches cold every time. Freed
// blocks are reused; when the block is full, memory comes from the heap.
class PixelArena {
 public:
  static void* Allocate(size_t bytes);
  static void Release(void* p, size_t bytes);
  // Whether the block could be reserved (not under the address sanitizer,
  // which must see every byte come from the heap).
  static bool Reserved();
};

// A standard allocator over the pixel arena, for pixel vectors.
template <typename T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <typename U>
  PixelAllocator(const PixelAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(PixelArena::Allocate(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { PixelArena::Release(p, n * sizeof(T)); }
  friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

using PixelVector = std::vector<uint32_t, PixelAllocator<uint32_t>>;

}  // namespace varnel
