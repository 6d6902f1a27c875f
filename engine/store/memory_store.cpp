#include "engine/store/memory_store.h"

namespace eng {

// The values already live in the base map; there is nowhere further to write them.
bool MemoryStore::Persist(const Changes&) {
  return true;
}

}  // namespace eng
