#pragma once
// Identity of scene objects and components, and Ref<T>: the weak handle that tests false
// once its target is gone. Holding a Ref in a static is safe: the shared cell outlives
// the object and only its pointer is cleared.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "engine/scene/object_memory.h"

namespace eng {

class Object;

struct ObjectCell {
  Object* ptr;
};

class Object {
 public:
  Object()
      : cell_(std::allocate_shared<ObjectCell>(memory::ObjectAllocator<ObjectCell>(), ObjectCell{this})),
        id_(NextId()) {}
  // A copy is a new object: it gets its own identity.
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { cell_->ptr = nullptr; }

  // Objects live in the object memory (see object_memory.h); over-aligned types do not.
  static void* operator new(std::size_t size) { return memory::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { memory::Free(p, size); }
  static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
  static void operator delete(void* p, std::size_t size, std::align_val_t a) noexcept {
    ::operator delete(p, size, a);
  }

  const std::shared_ptr<ObjectCell>& Cell() const { return cell_; }
  std::uint64_t InstanceId() const { return id_; }

 private:
  static std::uint64_t NextId();
  std::shared_ptr<ObjectCell> cell_;
  std::uint64_t id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : cell_(p ? static_cast<const Object*>(p)->Cell() : nullptr) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return cell_ && cell_->ptr ? static_cast<T*>(static_cast<Object*>(cell_->ptr)) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { cell_.reset(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  std::shared_ptr<ObjectCell> cell_;
};

// True when p is set and the target still exists.
template <class T>
bool Alive(const Ref<T>& r) {
  return static_cast<bool>(r);
}

}  // namespace eng
