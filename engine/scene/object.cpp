/*
 * Numbers objects from one shared counter; the first gets 1.
 */
#include "engine/scene/object.h"

namespace eng {
std::uint64_t Object::NextId() {
  static std::uint64_t next = 0;
  return ++next;
}
}  // namespace eng
