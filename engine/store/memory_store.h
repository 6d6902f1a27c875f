#pragma once
// A store that keeps nothing beyond the process; tests read CommitCount() to check that the
// game commits where it must.

#include "engine/store/key_value_store.h"

namespace eng {

class MemoryStore : public KeyValueStore {
 protected:
  bool Persist(const Changes& changes) override;
};

}  // namespace eng
