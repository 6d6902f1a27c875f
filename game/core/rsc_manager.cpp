/*
 * Keeps one stock number per resource type behind a recorded manager instance. The static calls
 * find that instance through Live and hand over to its underscore methods, which check the list
 * length, change the stock with saturating arithmetic and raise OnRscChanged once. Awake has to
 * come first: it sizes the lists to the catalogue, takes over carried amounts and records the
 * instance, after which FixedUpdate feeds regeneration into the same stock. Carried amounts and
 * the catalogue copy are static, so they outlive the manager until ResetStatics.
 */
#include "game/core/rsc_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/log/log.h"
#include "engine/scene/field_check.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "game/content/content_check.h"
#include "game/content/rsc_db.h"
#include "game/core/rounding.h"
#include "game/core/vorn.h"

namespace vorn {

namespace {

// Stocks are int; sums saturate instead of wrapping.
int AddSat(int a, int b) {
  // Adding in 64 bits can't overflow, so the clamp sees the true sum: 2147483647 + 1 stays
  // 2147483647.
  const std::int64_t s = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(
      std::clamp<std::int64_t>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int SubSat(int a, int b) {
  const std::int64_t s = static_cast<std::int64_t>(a) - b;
  return static_cast<int>(
      std::clamp<std::int64_t>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// NaN has to go first, since clamp would let it through and casting it to int is undefined. The
// limits are compared as double because a float can't hold the largest int exactly.
int TruncToInt(float v) {
  if (std::isnan(v)) return 0;
  const double t = std::trunc(static_cast<double>(v));
  return static_cast<int>(std::clamp(t, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

// Works at the tail only, so existing entries keep their index: {100} fitted to 3 with fill 0
// becomes {100, 0, 0}.
template <class T>
void Fit(std::vector<T>& list, std::size_t n, T fill) {
  while (list.size() < n) list.push_back(fill);
  while (list.size() > n) list.pop_back();
}

}  // namespace

void RscManager::CheckFields(eng::FieldCheck& check) {
  content_check::Amounts(check, "rscList", rscList);
}

void RscManager::VisitFields(eng::FieldVisitor& v) {
  v("carryOver", carryOver)("sellValueMultiplier", sellValueMultiplier)("regenerateRsc", regenerateRsc)(
      "regenModList", regenModList)("regenMulList", regenMulList)("rscList", rscList);
}

void RscManager::Awake() {
  // Init may have recorded this same object before its Awake ran, so only a different instance
  // makes it a duplicate. A duplicate leaves before its lists are sized, and its FixedUpdate does
  // nothing.
  if (instance && instance.get() != this) {
    eng::Log::Warning("Multiple RscManager in scene! ");
    inert_ = true;
    return;
  }
  rscItemList = Rsc_DB::Init().rscList;
  const std::size_t n = rscItemList.size();
  Fit(rscList, n, 0);
  Fit(regenModList, n, 0.0f);
  Fit(regenMulList, n, 1.0f);
  regenCachedList.assign(n, 0.0f);
  // A cache of another length can't be matched to the resources by index and is ignored. Testing
  // enableCarry again skips the entries that CachedRsc marked -1.
  if (carryOver && cachedList.size() == rscList.size()) {
    for (std::size_t i = 0; i < n; ++i)
      if (rscItemList[i].enableCarry) rscList[i] = cachedList[i];
  }
  instance = this;
}

void RscManager::OnDestroy() {
  // A duplicate being destroyed must not clear the record of the working manager.
  if (instance.get() == this) instance.reset();
}

void RscManager::FixedUpdate() {
  if (!inert_) RegenerateRsc();
}

bool RscManager::Init() {
  if (instance) return true;
  RscManager* found = eng::FindObjectOfType<RscManager>();
  if (!found) {
    eng::Log::Warning("No RscManager in scene!");
    return false;
  }
  instance = found;
  return true;
}

RscManager* RscManager::Live() {
  return Init() ? instance.get() : nullptr;
}

std::vector<int>& RscManager::GetResourceList() {
  static std::vector<int> none;
  RscManager* m = Live();
  if (!m) {
    // Emptied on each call because callers get a writable reference and may have filled it.
    none.clear();
    return none;
  }
  return m->rscList;
}

int RscManager::GetResourceCount() {
  // Reads instance directly instead of through Live, so asking for the count neither searches the
  // scene nor logs a warning.
  if (eng::SceneManager::isPlaying && instance) return static_cast<int>(instance->rscList.size());
  return Rsc_DB::GetCount();
}

float RscManager::GetSellMultiplier() {
  RscManager* m = Live();
  return m ? m->sellValueMultiplier : 1.0f;
}

std::string RscManager::GetRscName(int idx) {
  if (idx < 0 || idx >= static_cast<int>(rscItemList.size())) return "";
  return rscItemList[static_cast<std::size_t>(idx)].name;
}

std::string RscManager::GetRscIcon(int idx) {
  if (idx < 0 || idx >= static_cast<int>(rscItemList.size())) return "";
  return rscItemList[static_cast<std::size_t>(idx)].icon;
}

void RscManager::GainRsc(const std::vector<int>& list, _GainType type) {
  GainRsc(IntToFloatList(list), type);
}

void RscManager::GainRsc(const std::vector<float>& list, _GainType type) {
  if (RscManager* m = Live()) m->_GainRsc(list, type);
}

bool RscManager::SpendRsc(const std::vector<int>& list) {
  return SpendRsc(IntToFloatList(list));
}

bool RscManager::SpendRsc(const std::vector<float>& list) {
  RscManager* m = Live();
  return m && m->_SpendRsc(list);
}

bool RscManager::HasSufficientRsc(const std::vector<int>& list) {
  return HasSufficientRsc(IntToFloatList(list));
}

bool RscManager::HasSufficientRsc(const std::vector<float>& list) {
  RscManager* m = Live();
  return m && m->_HasSufficientRsc(list);
}

bool RscManager::VerifyRscList(int count) {
  RscManager* m = Live();
  return m && count <= static_cast<int>(m->rscList.size());
}

std::vector<int>& RscManager::MatchRscList(std::vector<int>& list, int fill) {
  Fit(list, static_cast<std::size_t>(Rsc_DB::GetCount()), fill);
  return list;
}

std::vector<float>& RscManager::MatchRscList(std::vector<float>& list, float fill) {
  Fit(list, static_cast<std::size_t>(Rsc_DB::GetCount()), fill);
  return list;
}

std::vector<float> RscManager::IntToFloatList(const std::vector<int>& list) {
  return std::vector<float>(list.begin(), list.end());
}

std::vector<int>& RscManager::ApplyModifier(std::vector<int>& list, const std::vector<float>& mod) {
  if (list.size() != mod.size()) return list;
  // The modifier loses its fraction before the sum: 5 with -2.7 becomes 3.
  for (std::size_t i = 0; i < list.size(); ++i) list[i] = AddSat(list[i], TruncToInt(mod[i]));
  return list;
}

std::vector<float>& RscManager::ApplyModifier(std::vector<float>& list, const std::vector<float>& mod) {
  if (list.size() != mod.size()) return list;
  for (std::size_t i = 0; i < list.size(); ++i) list[i] += mod[i];
  return list;
}

std::vector<int>& RscManager::ApplyMultiplier(std::vector<int>& list, float mul) {
  for (int& x : list) x = RoundToInt(static_cast<float>(x) * mul);
  return list;
}

std::vector<float>& RscManager::ApplyMultiplier(std::vector<float>& list, const std::vector<float>& mul) {
  if (list.size() != mul.size()) return list;
  for (std::size_t i = 0; i < list.size(); ++i) list[i] *= mul[i];
  return list;
}

std::vector<float>& RscManager::ApplyMultiplier(std::vector<float>& list, float mul) {
  for (float& x : list) x *= mul;
  return list;
}

// Authored perk lists may be shorter than the resource count: only the entries both lists
// have are changed.
void RscManager::ModifyRegenModRate(const std::vector<float>& list) {
  RscManager* m = Live();
  if (!m) return;
  for (std::size_t i = 0; i < m->regenModList.size() && i < list.size(); ++i) m->regenModList[i] += list[i];
}

// Raises add to the multiplier instead of compounding: two raises of 0.2 take 1 to 1.4, not 1.44.
void RscManager::ModifyRegenMulRate(const std::vector<float>& list) {
  RscManager* m = Live();
  if (!m) return;
  for (std::size_t i = 0; i < m->regenMulList.size() && i < list.size(); ++i) m->regenMulList[i] += list[i];
}

void RscManager::CachedRsc() {
  RscManager* m = Live();
  if (!m || !m->carryOver) return;
  std::vector<int> kept;
  kept.reserve(m->rscList.size());
  for (std::size_t i = 0; i < m->rscList.size(); ++i) {
    // Keeps a slot for every resource so that indexes still match in the next Awake: stocks {120,
    // 40} with only the first carried become {120, -1}.
    const bool carry = i < rscItemList.size() && rscItemList[i].enableCarry;
    kept.push_back(carry ? m->rscList[i] : -1);
  }
  cachedList = std::move(kept);
}

float RscManager::GetRegenRate(int idx) const {
  const auto i = static_cast<std::size_t>(idx);
  if (idx < 0 || i >= regenModList.size() || i >= regenMulList.size()) return 0;
  return regenModList[i] * regenMulList[i];
}

void RscManager::RegenerateRsc() {
  if (!regenerateRsc) return;
  const float dt = eng::Time::fixedDeltaTime();
  bool changed = false;
  for (std::size_t i = 0; i < rscList.size() && i < regenCachedList.size(); ++i) {
    // Whole units move to the stock and the fraction stays for later steps. With base 0.5,
    // multiplier 1.5 and a step of 0.02 s, each step adds 0.015; the 67th reaches about 1.005,
    // pays 1 and leaves about 0.005.
    regenCachedList[i] += GetRegenRate(static_cast<int>(i)) * dt;
    if (regenCachedList[i] > 1) {
      const float n = std::floor(regenCachedList[i]);
      rscList[i] = AddSat(rscList[i], TruncToInt(n));
      regenCachedList[i] -= n;
      changed = true;
    }
  }
  if (changed) VORN::OnRscChanged(rscList);
}

void RscManager::_GainRsc(std::vector<float> list, _GainType type) {
  // A list longer than the stock is refused whole, with no event. The list is a copy, so the perks
  // can change it without touching the caller's.
  if (list.size() > rscList.size()) return;
  // The perk bonus of the gain type (modifiers added, then multipliers); unchanged without perks.
  VORN::RscGain(static_cast<int>(type), list);
  // Rounding comes after the perk bonus, so fractions from multipliers count. Handlers must not
  // lengthen the list, because its length was checked before they ran.
  for (std::size_t i = 0; i < list.size(); ++i) rscList[i] = AddSat(rscList[i], RoundToInt(list[i]));
  VORN::OnRscChanged(rscList);
}

bool RscManager::_HasSufficientRsc(const std::vector<float>& list) const {
  // A shorter list is fine: resources beyond its end cost nothing. A longer one is refused so that
  // the loop stays inside the stock.
  if (list.size() > rscList.size()) return false;
  // Unrounded: a cost of 10.4 needs 11 in stock, though paying it takes 10.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] > static_cast<float>(rscList[i])) return false;
  return true;
}

bool RscManager::_SpendRsc(const std::vector<float>& list) {
  // Every entry is checked before the first is taken, so a refused payment leaves the stock
  // untouched. An empty list counts as paid and still raises the event.
  if (!_HasSufficientRsc(list)) return false;
  for (std::size_t i = 0; i < list.size(); ++i) rscList[i] = SubSat(rscList[i], RoundToInt(list[i]));
  VORN::OnRscChanged(rscList);
  return true;
}

void RscManager::ResetStatics() {
  cachedList.clear();
  rscItemList.clear();
  instance.reset();
}

}  // namespace vorn
