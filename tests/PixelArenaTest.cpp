// The pixel arena hands out and takes back blocks like the heap, reusing and
// joining freed ones, and falls back to the heap when it is full.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/PixelArena.h"

namespace varnel {
namespace {

TEST(PixelArena, ReusesAndJoinsFreedBlocksAndFallsBackToTheHeapWhenFull) {
  // Whatever the backing, blocks are usable and distinct.
  char* a = static_cast<char*>(PixelArena::Allocate(1000));
  char* b = static_cast<char*>(PixelArena::Allocate(5000));
  char* c = static_cast<char*>(PixelArena::Allocate(3000));
  char* keep = static_cast<char*>(PixelArena::Allocate(64));  // keeps c from being the arena's end
  std::memset(a, 1, 1000), std::memset(b, 2, 5000), std::memset(c, 3, 3000);
  EXPECT_EQ(a[999], 1);
  EXPECT_EQ(c[0], 3);
  // Larger than the whole arena: from the heap.
  const size_t huge = size_t{64} << 20;
  char* h = static_cast<char*>(PixelArena::Allocate(huge));
  h[huge - 1] = 4;
  PixelArena::Release(h, huge);
  if (!PixelArena::Reserved()) {
    PixelArena::Release(a, 1000), PixelArena::Release(b, 5000), PixelArena::Release(c, 3000);
    PixelArena::Release(keep, 64);
    GTEST_SKIP() << "no arena here (address sanitizer): blocks come from the heap";
  }

  // A freed block is reused by a request that fits in it.
  PixelArena::Release(b, 5000);
  char* d = static_cast<char*>(PixelArena::Allocate(4000));
  EXPECT_EQ(d, b);
  PixelArena::Release(d, 4000);
  // Freed neighbours are joined: a block as large as all three fits where
  // the first began.
  PixelArena::Release(a, 1000);
  PixelArena::Release(c, 3000);
  char* e = static_cast<char*>(PixelArena::Allocate(c + 3000 - a));
  EXPECT_EQ(e, a);
  PixelArena::Release(e, c + 3000 - a);
  PixelArena::Release(keep, 64);
}

}  // namespace
}  // namespace varnel
