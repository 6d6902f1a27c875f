#pragma once
// Saved settings and progress in the browser: the page's localStorage, one entry per key under
// a prefix, so progress survives a reload. localStorage answers at once, so a commit writes
// before it returns and nothing waits on the page. Without it (node, a page that forbids
// storage) the store warns once and keeps values in memory only.
//
// An entry is "<kind>:<text>": kind 0 int, 1 float (shortest text that reads back the same),
// 2 string. An entry that does not read as its kind is named in a warning and left out; the
// others load as usual.

#include <string>

#include "engine/store/key_value_store.h"

namespace eng {

class WebStore : public KeyValueStore {
 public:
  explicit WebStore(std::string prefix = "vorn:");
  bool persistent() const { return available_; }

  // One entry's text as a value; false (value untouched) when it is malformed.
  static bool Decode(const std::string& text, Value& value);
  static std::string Encode(const Value& value);

 protected:
  bool Persist(const Changes& changes) override;

 private:
  std::string prefix_;
  bool available_ = false;
};

}  // namespace eng
