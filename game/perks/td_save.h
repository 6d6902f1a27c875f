#pragma once
// The general progress in the store: the highest level reached, the resources and the perk
// progress carried from the last won level (the static caches of the bank and the perk
// manager). Stateless; the caller decides where loaded lists go.

#include <vector>

namespace vorn {

class TDSave {
 public:
  static void SaveGeneralProgress();
  // The stored carried resource list (-1: a resource not carried); empty when none is stored.
  static std::vector<int> LoadRsc();
  static int LoadPerkRsc();
  static std::vector<int> LoadPerk();
};

}  // namespace vorn
