#include "engine/scene/object_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/scene/object.h"

// Present only when the AddressSanitizer runtime is linked in, whichever compiler built it.
extern "C" int __asan_address_is_poisoned(const volatile void* addr) __attribute__((weak));

namespace eng {
namespace {

// The arena hands blocks out of its own chunks, which AddressSanitizer cannot see into: under
// the sanitizer every object must come from the global allocator, so that a use after free is
// caught. Told by the runtime itself, not by the macros the arena tests.
TEST(ObjectMemory, UnderAddressSanitizerFreedObjectsArePoisoned) {
  if (!__asan_address_is_poisoned) GTEST_SKIP() << "not an AddressSanitizer build";
  EXPECT_FALSE(memory::Pooled());
  auto* p = static_cast<char*>(memory::Allocate(48));
  EXPECT_EQ(__asan_address_is_poisoned(p), 0);
  memory::Free(p, 48);
  EXPECT_NE(__asan_address_is_poisoned(p), 0) << "a freed block is poisoned";
}

TEST(ObjectMemory, BlocksAreAlignedWholeAndApart) {
  // Small, class-boundary and large sizes, several of each, all alive at once.
  const std::vector<std::size_t> sizes = {0, 1, 15, 16, 17, 100, 4095, 4096, 4097, 100000};
  struct Block {
    unsigned char* p;
    std::size_t size;
  };
  std::vector<Block> blocks;
  for (int round = 0; round < 3; ++round)
    for (std::size_t size : sizes) {
      auto* p = static_cast<unsigned char*>(memory::Allocate(size));
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << size;
      // Each block is filled with its own index and read back only after all 30 exist, so blocks
      // that overlap overwrite each other's pattern and are caught.
      std::memset(p, static_cast<int>(blocks.size() & 0xff), size);
      blocks.push_back({p, size});
    }
  for (std::size_t i = 0; i < blocks.size(); ++i)
    for (std::size_t k = 0; k < blocks[i].size; ++k)
      ASSERT_EQ(blocks[i].p[k], static_cast<unsigned char>(i & 0xff)) << "block " << i << " byte " << k;
  for (const Block& b : blocks) memory::Free(b.p, b.size);
}

TEST(ObjectMemory, FreedBlocksComeBackForTheirSizeClass) {
  if (!memory::Pooled()) GTEST_SKIP() << "objects use the global allocator in this build";
  void* a = memory::Allocate(40);
  void* b = memory::Allocate(200);
  memory::Free(a, 40);
  memory::Free(b, 200);
  EXPECT_EQ(memory::Allocate(33), a);  // 33..48 bytes share a class
  EXPECT_EQ(memory::Allocate(200), b);
  // The first block is in use again by now, so another request of its class must get different
  // memory.
  void* c = memory::Allocate(40);
  EXPECT_NE(c, a);
  for (auto [p, size] : {std::pair{a, 33}, {b, 200}, {c, 40}})
    memory::Free(p, static_cast<std::size_t>(size));
}

// Asks for 64-byte alignment, more than the 16 bytes checked for raw blocks.
struct alignas(64) WideObject : Object {
  char payload[100];
};

TEST(ObjectMemory, ObjectsAndTheirHandlesUseIt) {
  // Over-aligned types keep their alignment; handles work through destruction.
  auto* wide = new WideObject;
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 64, 0u);
  Ref<WideObject> ref(wide);
  auto* plain = new Object;
  Ref<Object> plainRef(plain);
  EXPECT_EQ(ref.get(), wide);
  delete wide;
  EXPECT_FALSE(ref);
  EXPECT_EQ(plainRef.get(), plain);
  delete plain;
  EXPECT_FALSE(plainRef);
}

}  // namespace
}  // namespace eng
