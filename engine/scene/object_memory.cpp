#include "engine/scene/object_memory.h"

#include <cstdint>
#include <mutex>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ENG_ADDRESS_SANITIZER 1
#endif

// AddressSanitizer must see every object allocation, so the arena is off under it (GCC and clang
// say so differently).
#if defined(__linux__) && !defined(ENG_ADDRESS_SANITIZER)
#define ENG_OBJECT_ARENA 1
#include <sys/mman.h>
#endif

namespace eng::memory {

#if ENG_OBJECT_ARENA

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 4096;
constexpr std::size_t kClasses = kLargest / kGrain + 1;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kChunk = std::size_t{32} << 20;

std::size_t ClassOf(std::size_t size) {
  return size == 0 ? 1 : (size + kGrain - 1) / kGrain;
}

struct FreeBlock {
  FreeBlock* next;
};

struct Arena {
  std::mutex mutex;  // the scene is single-threaded; this keeps any other thread safe
  FreeBlock* free[kClasses] = {};
  char* next = nullptr;
  char* end = nullptr;
};

// Never destroyed: handle cells held in statics are freed during static destruction.
Arena& TheArena() {
  static Arena* arena = new Arena;
  return *arena;
}

// A chunk aligned to the huge page size, so that every 2 MB of it can be one page.
void NewChunk(Arena& a) {
  const std::size_t mapped = kChunk + kHugePage;
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  const auto base = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t aligned = (base + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > base) munmap(p, aligned - base);
  if (const std::size_t tail = base + mapped - (aligned + kChunk); tail > 0)
    munmap(reinterpret_cast<void*>(aligned + kChunk), tail);
  madvise(reinterpret_cast<void*>(aligned), kChunk, MADV_HUGEPAGE);  // a hint: 4 KB pages do too
  a.next = reinterpret_cast<char*>(aligned);
  a.end = a.next + kChunk;
}

}  // namespace

void* Allocate(std::size_t size) {
  if (size > kLargest) return ::operator new(size);
  const std::size_t cls = ClassOf(size);
  Arena& a = TheArena();
  std::lock_guard<std::mutex> lock(a.mutex);
  if (FreeBlock* b = a.free[cls]) {
    a.free[cls] = b->next;
    return b;
  }
  const std::size_t bytes = cls * kGrain;
  if (static_cast<std::size_t>(a.end - a.next) < bytes) NewChunk(a);  // the old tail is left unused
  void* p = a.next;
  a.next += bytes;
  return p;
}

void Free(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size > kLargest) {
    ::operator delete(p, size);
    return;
  }
  const std::size_t cls = ClassOf(size);
  Arena& a = TheArena();
  std::lock_guard<std::mutex> lock(a.mutex);
  auto* b = static_cast<FreeBlock*>(p);
  b->next = a.free[cls];
  a.free[cls] = b;
}

bool Pooled() {
  return true;
}

#else

bool Pooled() {
  return false;
}
void* Allocate(std::size_t size) {
  return ::operator new(size);
}
void Free(void* p, std::size_t size) noexcept {
  ::operator delete(p, size);
}

#endif

}  // namespace eng::memory
