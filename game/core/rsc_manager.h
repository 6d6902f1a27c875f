#pragma once
// The level's bank: the player's stock of each resource type, gains after perk bonuses,
// all-or-nothing payments, regeneration over time, the sell multiplier and the resources kept
// across a won level. Also the resource-list arithmetic that prices and rewards use.
//
// A resource list has one entry per resource type in catalogue order: whole numbers for stocks
// and authored prices, floats for costs and rewards after modifiers. Every list operation
// works in place and returns the same list, because some callers keep the list object.

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/content/rsc_item.h"

namespace vorn {

class RscManager : public eng::Behaviour {
  ENG_COMPONENT(RscManager)

 public:
  // Why resources are gained; selects the perk bonus applied.
  enum class _GainType { Generic, CreepKilled, WaveCleared, RscTower };

  // Kept from the last won level for the program run (not stored on the device); -1 marks a
  // resource that is not carried.
  static inline std::vector<int> cachedList;
  bool carryOver = false;  // this level takes and keeps carried resources
  float sellValueMultiplier = 1;
  bool regenerateRsc = false;
  std::vector<float> regenModList;  // base regeneration per second, per resource
  std::vector<float> regenMulList;  // multiplier on it, per resource
  // Copy of the catalogue's entries, taken by each new manager.
  static inline std::vector<RscItem> rscItemList;
  std::vector<int> rscList{100};  // the player's stock: the live resource list
  static inline eng::Ref<RscManager> instance;

  void VisitFields(eng::FieldVisitor& v) override;
  // The starting stock: one amount per resource type of the catalogue at most, none negative.
  void CheckFields(eng::FieldCheck& check) override;
  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // Finds the scene's manager when none is recorded; false (with a warning) when there is none.
  static bool Init();

  // The live stock list (the object OnRscChanged carries); an empty list without a manager.
  static std::vector<int>& GetResourceList();
  // The stock's length while the game runs with a manager, else the catalogue's count.
  static int GetResourceCount();
  static std::vector<int>& GetCachedList() { return cachedList; }
  static float GetSellMultiplier();
  // Empty text / empty path when idx is not a valid entry.
  static std::string GetRscName(int idx);
  static std::string GetRscIcon(int idx);

  static void GainRsc(const std::vector<int>& list, _GainType type = _GainType::Generic);
  static void GainRsc(const std::vector<float>& list, _GainType type = _GainType::Generic);
  static bool SpendRsc(const std::vector<int>& list);
  static bool SpendRsc(const std::vector<float>& list);
  static bool HasSufficientRsc(const std::vector<int>& list);
  static bool HasSufficientRsc(const std::vector<float>& list);
  // True when a list of `count` entries fits the stock (count <= its length).
  static bool VerifyRscList(int count);

  // Fits the list to the catalogue's resource count: missing entries take `fill`, surplus
  // entries are dropped.
  static std::vector<int>& MatchRscList(std::vector<int>& list, int fill);
  static std::vector<float>& MatchRscList(std::vector<float>& list, float fill);
  static std::vector<float> IntToFloatList(const std::vector<int>& list);
  // Adds mod entry by entry (truncated toward zero for an int list); unchanged when the two
  // lengths differ.
  static std::vector<int>& ApplyModifier(std::vector<int>& list, const std::vector<float>& mod);
  static std::vector<float>& ApplyModifier(std::vector<float>& list, const std::vector<float>& mod);
  // Scales every entry; an int list is rounded (halves to even).
  static std::vector<int>& ApplyMultiplier(std::vector<int>& list, float mul);
  // Scales entry by entry; unchanged when the two lengths differ.
  static std::vector<float>& ApplyMultiplier(std::vector<float>& list, const std::vector<float>& mul);
  static std::vector<float>& ApplyMultiplier(std::vector<float>& list, float mul);

  // Perk effects on regeneration. Both add (the multiplier is raised additively), over the
  // entries both lists have.
  static void ModifyRegenModRate(const std::vector<float>& list);
  static void ModifyRegenMulRate(const std::vector<float>& list);

  // Keeps the carried resources for the next level, when this level carries them over.
  static void CachedRsc();

  float GetRegenRate(int idx) const;
  void RegenerateRsc();
  void _GainRsc(std::vector<float> list, _GainType type);
  bool _SpendRsc(const std::vector<float>& list);
  bool _HasSufficientRsc(const std::vector<float>& list) const;

  static void ResetStatics();

 private:
  static RscManager* Live();

  std::vector<float> regenCachedList;  // fractional regeneration accumulated, per resource
  bool inert_ = false;                 // a second manager in the scene
};

}  // namespace vorn
