#pragma once
// Memory for scene objects and their handle cells. Thousands of small objects are walked
// every step; on 4 KB pages each costs a TLB miss, and under virtualisation a miss is dear.
// Blocks come from large chunks mapped with transparent huge pages where the system offers
// them, so that they share a few TLB entries, and objects made together (the parts of an
// instantiated copy) sit together. Size classes of 16 bytes up to 4 KB; larger blocks go to
// the global allocator. Freed blocks are reused by their size class, never returned to the
// system. Under AddressSanitizer, or off Linux, everything goes to the global allocator.

#include <cstddef>

namespace eng::memory {

// 16-byte aligned; throws std::bad_alloc when no memory is left.
void* Allocate(std::size_t size);
// size: as passed to Allocate.
void Free(void* p, std::size_t size) noexcept;
// False when everything goes to the global allocator.
bool Pooled();

// For std::allocate_shared.
template <class T>
struct ObjectAllocator {
  using value_type = T;
  ObjectAllocator() = default;
  template <class U>
  ObjectAllocator(const ObjectAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
  friend bool operator==(const ObjectAllocator&, const ObjectAllocator&) { return true; }
};

}  // namespace eng::memory
