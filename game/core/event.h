#pragma once
// One hub event: an ordered list of handlers (receiver plus method, or a free function).
//
//   Event<void(int life)> onLifeChangedE;
//   onLifeChangedE.Subscribe(this, &UIHUD::UpdateLifeDisplay);
//   onLifeChangedE.Unsubscribe(this, &UIHUD::UpdateLifeDisplay);
//   onLifeChangedE.Raise(7);
//
// A raise calls the handlers as the list was when the raise began, so a handler may
// subscribe or unsubscribe (itself or others) while it runs. Unsubscribing removes the most
// recent matching subscription and is harmless when there is none. A receiver that is an
// engine object and has been destroyed is skipped instead of called.

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/object.h"

namespace vorn {

template <class Sig>
class Event;

template <class... Args>
class Event<void(Args...)> {
 public:
  using Handler = void(Args...);

  // R is the receiver's class, C the class declaring the method (R or a base of it).
  template <class R, class C>
  requires std::is_base_of_v<C, R>
  void Subscribe(R* receiver, void (C::*method)(Args...)) {
    C* target = receiver;
    Entry e;
    e.key = KeyOf(target, method);
    if constexpr (std::is_base_of_v<eng::Object, R>) {
      e.life = eng::Ref<eng::Object>(receiver);
      e.tracked = true;
    }
    e.fn = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
    handlers_.push_back(std::move(e));
  }
  void Subscribe(Handler* fn) {
    Entry e;
    e.key = KeyOf(fn);
    e.fn = fn;
    handlers_.push_back(std::move(e));
  }

  template <class R, class C>
  requires std::is_base_of_v<C, R>
  void Unsubscribe(R* receiver, void (C::*method)(Args...)) {
    C* target = receiver;
    Remove(KeyOf(target, method));
  }
  void Unsubscribe(Handler* fn) { Remove(KeyOf(fn)); }

  // Calls every handler in subscription order with the same arguments.
  void Raise(Args... args) const {
    if (handlers_.empty()) return;
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& e : snapshot) {
      if (e.tracked && !e.life) continue;
      e.fn(args...);
    }
  }

  std::size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  // Identity of a subscription: the receiver and the bytes of the method pointer (a member
  // pointer of one class and signature has one representation per method on our ABI).
  struct Key {
    const void* receiver = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    bool operator==(const Key& o) const { return receiver == o.receiver && method == o.method; }
  };
  struct Entry {
    Key key;
    bool tracked = false;  // the receiver is an engine object, alive while `life` is
    eng::Ref<eng::Object> life;
    std::function<void(Args...)> fn;
  };

  template <class C, class M>
  static Key KeyOf(C* receiver, M method) {
    static_assert(sizeof(M) <= sizeof(Key::method), "unexpected member pointer size");
    Key k;
    k.receiver = static_cast<const void*>(receiver);
    std::memcpy(k.method.data(), &method, sizeof(M));
    return k;
  }
  static Key KeyOf(Handler* fn) {
    Key k;
    std::memcpy(k.method.data(), &fn, sizeof(fn));
    return k;
  }

  void Remove(const Key& k) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (it->key == k) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }

  std::vector<Entry> handlers_;
};

}  // namespace vorn
