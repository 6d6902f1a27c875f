// The built-in player in free-form levels: where to stand a tower when any clear point of the
// terrain takes one.

#include <algorithm>
#include <cmath>

#include "engine/time/clock.h"
#include "game/building/tower_manager.h"
#include "game/frontend/autoplay.h"
#include "game/units/unit_tower.h"

namespace vorn {

namespace {

// Spacing of the lattice of candidate points: a tower's footprint is about one unit across.
constexpr float kSpotStep = 1;
// Game seconds a refused point is left alone.
constexpr double kRefusedRest = 30;
// Candidates asked for in one decision, best first.
constexpr std::size_t kOptionsPerThink = 48;
// Height above a point from which the player points at it.
constexpr float kPointHeight = 100;

float Flat(const eng::Vec3& a, const eng::Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

void Autoplay::PlaceSpots(const std::vector<Kind>& kinds) {
  float reach = 0;
  for (const Kind& k : kinds) reach = std::max(reach, k.profile.range);
  if (samples_.empty() || reach <= 0) return;
  eng::Vec3 lo = samples_.front().pos, hi = lo;
  for (const Sample& s : samples_) {
    lo = glm::min(lo, s.pos);
    hi = glm::max(hi, s.pos);
  }
  // On whole steps of the world, so the points do not move with the routes' ends. Laid once,
  // for the longest reach on the build list then (a tower a perk grants later may reach
  // further than the lattice does).
  const float x0 = std::floor((lo.x - reach) / kSpotStep) * kSpotStep;
  const float z0 = std::floor((lo.z - reach) / kSpotStep) * kSpotStep;
  for (float x = x0; x <= hi.x + reach; x += kSpotStep) {
    for (float z = z0; z <= hi.z + reach; z += kSpotStep) {
      const eng::Vec3 p(x, 0, z);
      const bool near = std::any_of(samples_.begin(), samples_.end(),
                                    [&](const Sample& s) { return Flat(s.pos, p) < reach; });
      if (near) spots_.push_back(p);
    }
  }
  spotRetry_.assign(spots_.size(), 0);
}

std::vector<Autoplay::Option> Autoplay::FreeFormOptions() {
  const std::vector<Kind> kinds = BuildKinds();
  std::vector<Option> ranked;
  if (kinds.empty()) return ranked;
  if (spots_.empty()) PlaceSpots(kinds);

  const double now = eng::Time::time();
  std::vector<eng::Vec3> standing;
  if (const auto* towers = TowerManager::GetActiveTowerList())
    for (const eng::Ref<UnitTower>& t : *towers)
      if (t && !t->IsRemoved()) standing.push_back(t->GetPos());
  for (std::size_t i = 0; i < spots_.size(); ++i) {
    if (now < spotRetry_[i]) continue;
    const eng::Vec3& p = spots_[i];
    // What a person sees without asking: a tower already stands there.
    if (std::any_of(standing.begin(), standing.end(),
                    [&](const eng::Vec3& t) { return Flat(t, p) < kSpotStep; }))
      continue;
    for (const Kind& k : kinds) {
      const float worth = Worth(p, k.profile, nullptr);
      if (worth <= 0) continue;
      Option o = Offer(k, worth);
      o.spot = static_cast<int>(i);
      ranked.push_back(std::move(o));
    }
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Option& a, const Option& b) { return a.value > b.value; });
  if (ranked.size() > kOptionsPerThink) ranked.resize(kOptionsPerThink);
  return ranked;
}

bool Autoplay::BuildFreeForm(const Option& o) {
  // The build button starts a drag with a new tower; the same drag serves every point this
  // decision tries for that tower.
  UnitTower* dragged = TowerManager::GetDragNDropTower();
  if (dragged && dragged != drag_.get()) return false;  // a person's drag: theirs to finish
  if (dragged && dragged->prefabID != o.tmpl->prefabID) {
    EndDrag();
    dragged = nullptr;
  }
  if (!dragged) drag_ = dragged = TowerManager::CreateDragNDropTower(o.tmpl);
  if (!dragged) return false;
  const std::size_t i = static_cast<std::size_t>(o.spot);
  const eng::Ray down{spots_[i] + eng::Vec3(0, kPointHeight, 0), eng::Vec3(0, -1, 0)};
  SelectInfoPtr info = TowerManager::GetSelectInfo(down, -1, dragged->radius);
  if (!info || !info->HasValidPoint() || !info->AvailableForBuild()) {
    spotRetry_[i] = eng::Time::time() + kRefusedRest;
    return false;
  }
  drag_.reset();
  if (!TowerManager::DropDragNDropTower(info)) return false;
  ++builds;
  ++pointedBuilds;
  return true;
}

void Autoplay::EndDrag() {
  if (drag_ && TowerManager::GetDragNDropTower() == drag_.get()) TowerManager::ExitDragNDropPhase();
  drag_.reset();
}

}  // namespace vorn
