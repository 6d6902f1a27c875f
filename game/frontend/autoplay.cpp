#include "game/frontend/autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "game/abilities/ability_manager.h"
#include "game/building/tower_manager.h"
#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/paths/build_platform.h"
#include "game/paths/path.h"
#include "game/perks/perk_manager.h"
#include "game/spawning/spawn_manager.h"
#include "game/ui/ui_modal.h"
#include "game/units/damage_table.h"
#include "game/units/unit_creep.h"
#include "game/units/unit_tower.h"

namespace vorn {

namespace {

constexpr float kSampleStep = 0.5f;
// Height above a node from which the player points at it.
constexpr float kPointHeight = 100;
// A pulse hits every creep in range; count it as this many targets.
constexpr float kAreaTargets = 2.5f;
// A splash hits the creeps around the target too; worth per unit of splash radius.
constexpr float kSplashPerUnit = 0.5f;

// Height is left out, so a tower standing above or below the path is judged by its ground distance
// alone.
float FlatDistance(const eng::Vec3& a, const eng::Vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// A level past the end gives the last entry, so null means only that the tower has no stats at
// all.
const Stats* LevelStats(const UnitTower& t, int lvl) {
  if (t.statsList.empty()) return nullptr;
  const int i = std::clamp(lvl, 0, static_cast<int>(t.statsList.size()) - 1);
  return &t.statsList[static_cast<std::size_t>(i)];
}

}  // namespace

void Autoplay::Awake() {
  instance = this;
  VORN::onNewWaveE.Subscribe(this, &Autoplay::OnNewWave);
  VORN::onEnableSpawnE.Subscribe(this, &Autoplay::OnEnableSpawn);
}

void Autoplay::OnDestroy() {
  // Both subscriptions carry this object's address, so they have to end with it.
  VORN::onNewWaveE.Unsubscribe(this, &Autoplay::OnNewWave);
  VORN::onEnableSpawnE.Unsubscribe(this, &Autoplay::OnEnableSpawn);
  if (instance.get() == this) instance = nullptr;
}

void Autoplay::OnNewWave(int) {
  spawnButtonShown_ = false;
}
void Autoplay::OnEnableSpawn() {
  spawnButtonShown_ = true;
}

void Autoplay::Update() {
  CloseWindows();
  if (FollowTutorial()) return;
  // Game time: a paused game (time scale 0) gets no decisions.
  const double now = eng::Time::time();
  if (now < nextThink_) return;
  nextThink_ = now + std::max(0.02f, thinkInterval);
  Think();
}

void Autoplay::CloseWindows() {
  // A message window (the level's opening message) is read for a moment, then closed with its
  // OK button; notices go by themselves.
  UIModal* modal = UIModal::instance.get();
  if (!modal || !UIModal::IsShown()) {
    modalShownFor_ = 0;
    return;
  }
  modalShownFor_ += eng::Time::unscaledDeltaTime();
  if (modalShownFor_ >= kReadSeconds && modal->button) modal->button->Press();
}

void Autoplay::Think() {
  if (!GameControl::instance || GameControl::IsGameOver() || !TowerManager::GetInstance()) return;
  ObserveCreeps();
  SampleRoutes();
  MeasureDefence();

  // Without a bank nothing can be paid (and every look-up would warn): only waves are called.
  std::vector<Option> options;
  float cheapestBuild = std::numeric_limits<float>::infinity();
  if (RscManager::instance) {
    options = TowerManager::UseFreeFormMode() ? FreeFormOptions() : BuildOptions();
    const bool siteLeft = !options.empty();
    // Rich: an upgrade would leave enough for the cheapest build on offer.
    for (const Option& o : options)
      cheapestBuild = std::min(cheapestBuild, o.cost.empty() ? 0.0f : o.cost[0]);
    // After the reserve above: a wall's price is no floor for spending.
    if (skill >= 3) AddMazeWorth(options);
    const std::vector<int>& stock = RscManager::GetResourceList();
    const float gold = stock.empty() ? 0.0f : static_cast<float>(stock[0]);
    if (skill >= 1) {
      for (Option& o : UpgradeOptions()) {
        const float first = o.cost.empty() ? 0.0f : o.cost[0];
        if (!siteLeft || gold - first >= cheapestBuild) options.push_back(std::move(o));
      }
    }
  }
  // Best first; equal values keep scene order (stable sort).
  std::stable_sort(options.begin(), options.end(),
                   [](const Option& a, const Option& b) { return a.value > b.value; });

  bool acted = false;
  if (skill <= 0) {
    const Option* o = NoviceChoice(options);
    acted = o && Act(*o);
  } else if (!options.empty()) {
    const float best = options.front().value;
    for (const Option& o : options) {
      if (o.value < best * settleFactor) break;
      if (!RscManager::HasSufficientRsc(o.cost)) continue;
      if (Act(o)) {
        acted = true;
        break;
      }
    }
  }
  EndDrag();
  if (!acted && skill >= 1 && PerkManager::IsEnabled()) acted = BuyPerk(cheapestBuild);
  const bool bought = acted;
  if (skill >= 2 && AbilityManager::IsEnabled() && GameControl::IsGamePlaying())
    acted = CastAbility(bought) || acted;
  if (!acted && ReadyForNextWave()) {
    // As the HUD's button: pressed, it hides until the spawn manager enables it again.
    SpawnManager::Spawn();
    spawnButtonShown_ = false;
    ++wavesCalled;
  }
}

const Autoplay::Option* Autoplay::NoviceChoice(const std::vector<Option>& offered) {
  for (const eng::Ref<UnitTower>& kind : TowerManager::GetBuildableList()) {
    for (const Option& o : offered)
      if (o.tmpl && o.tmpl == kind.get() && RscManager::HasSufficientRsc(o.cost)) return &o;
  }
  return nullptr;
}

// --- perks ---------------------------------------------------------------------------------------

bool Autoplay::BuyPerk(float cheapestBuild) {
  std::vector<Perk>& perks = PerkManager::GetPerkList();
  const bool payWithStock = PerkManager::UseRscManagerForCost();
  int pick = -1;
  float pickPrice = 0;
  for (std::size_t i = 0; i < perks.size(); ++i) {
    Perk& p = perks[i];
    if (!p.IsAvailable() || !p.HasSufficientRsc()) continue;
    float price = static_cast<float>(p.GetPurchaseCost());
    if (payWithStock) {
      const std::vector<float> cost = p.GetPurchaseCostRsc();
      price = Price(cost);
      const std::vector<int>& stock = RscManager::GetResourceList();
      const float gold = stock.empty() ? 0.0f : static_cast<float>(stock[0]);
      if (std::isfinite(cheapestBuild) && gold - (cost.empty() ? 0.0f : cost[0]) < cheapestBuild) continue;
    }
    if (pick < 0 || price < pickPrice) {
      pick = static_cast<int>(i);
      pickPrice = price;
    }
  }
  if (pick < 0 || !PerkManager::PurchasePerk(pick)) return false;
  ++perksBought;
  return true;
}

// --- abilities ---------------------------------------------------------------------------------

bool Autoplay::CastAbility(bool boughtThisThink) {
  const std::vector<Unit*>& creeps = SpawnManager::GetActiveUnitList();
  if (creeps.empty()) return false;
  const bool paidWithStock = AbilityManager::UseRscManagerForCost();
  // The stock goes to towers first.
  if (paidWithStock && (boughtThisThink || !RscManager::instance)) return false;
  std::vector<Unit*> towers = TowerManager::GetActiveUnitList();
  const float cheapestBuild = paidWithStock ? StockReserve() : 0.0f;

  // The live creep with the most others within r of it (itself included), first on ties.
  auto densest = [&](float r, int* count) -> Unit* {
    Unit* best = nullptr;
    *count = 0;
    for (Unit* c : creeps) {
      int n = 0;
      for (Unit* o : creeps) n += eng::math::Distance(c->GetPos(), o->GetPos()) < r + o->GetRadius();
      if (n > *count) *count = n, best = c;
    }
    return best;
  };

  const int n = static_cast<int>(AbilityManager::GetAbilityList()->size());
  for (int i = 0; i < n; ++i) {
    const Ability& a = *AbilityManager::GetAbility(i);
    if (a.effectType != Ability::_EffectType::Default || !AbilityButtonShown(i)) continue;
    if (AbilityManager::IsReady(i) != Ability::_Status::Ready) continue;
    if (paidWithStock) {
      const std::vector<float> cost = a.GetCostRsc();
      const std::vector<int>& stock = RscManager::GetResourceList();
      const float left =
          (stock.empty() ? 0.0f : static_cast<float>(stock[0])) - (cost.empty() ? 0.0f : cost[0]);
      if (left < cheapestBuild) continue;
    }
    const float radius = a.stats.aoeRange;  // what the strike reaches (radius perks only grow the marker)
    const bool heals = a.stats.damageMax < 0;
    bool cast = false;
    eng::Vec3 at(0);
    if (a.MustTargetFriendly()) {
      if (heals) {
        Unit* worst = nullptr;
        for (Unit* t : towers)
          if (t->GetHPRatio() < 0.5f && (!worst || t->GetHPRatio() < worst->GetHPRatio())) worst = t;
        cast = worst != nullptr;
        if (worst) at = worst->GetPos();
        if (!a.requireTargetSelection) at = eng::Vec3(0);
      } else {
        // A buff for every tower (or those round a spot): worth it in a crowd.
        cast = !towers.empty() && static_cast<int>(creeps.size()) >= castCrowd;
        if (cast && a.requireTargetSelection) at = towers.front()->GetPos();
      }
    } else if (!a.requireTargetSelection) {
      cast = static_cast<int>(creeps.size()) >= castCrowd && !a.CanTargetAll();
    } else if (a.requireUnitAsTarget) {
      Unit* strongest = nullptr;
      for (Unit* c : creeps)
        if (!strongest || c->hp + c->sh > strongest->hp + strongest->sh) strongest = c;
      cast = strongest && strongest->hp + strongest->sh >= a.GetDamageMin();
      if (strongest) at = strongest->GetPos();
    } else {
      int count = 0;
      Unit* centre = densest(radius, &count);
      cast = centre && count >= castCluster;
      if (cast) at = centre->GetPos();
      if (cast && a.CanTargetAll())
        for (Unit* t : towers)
          if (eng::math::Distance(at, t->GetPos()) < radius + t->GetRadius()) cast = false;
    }
    if (!cast) continue;
    AbilityManager::ActivateAbility(i, at);
    ++casts;
    return true;
  }
  return false;
}

// --- what the player sees ---------------------------------------------------------------------

void Autoplay::ObserveCreeps() {
  std::map<int, const Path*> now;
  for (Unit* u : SpawnManager::GetActiveUnitList()) {
    UnitCreep* c = u ? u->GetCreep() : nullptr;
    if (!c || !c->path) continue;
    const Path* p = c->path.get();
    now[c->instanceID] = p;
    auto it = creepPath_.find(c->instanceID);
    if (it == creepPath_.end() || it->second != p || NewLap(*c)) ++traffic_[p];
    if (seen_.insert(c->instanceID).second) {
      const float hp = c->GetFullHP() + c->GetFullSH();
      armourHP_[c->GetArmorType()] += hp;
      (c->IsFlying() ? flyingHP_ : walkingHP_) += hp;
    }
  }
  creepPath_ = std::move(now);
  for (auto it = creepSection_.begin(); it != creepSection_.end();)
    it = creepPath_.count(it->first) ? std::next(it) : creepSection_.erase(it);
}

bool Autoplay::NewLap(const UnitCreep& c) {
  // A creep on a looping path starts it again: its section number falls back. Every lap costs
  // a life, so a lap counts as much traffic as a creep entering the path.
  auto [it, added] = creepSection_.try_emplace(c.instanceID, c.GetWPIdx());
  const bool lap = !added && c.path && c.path->loop && c.GetWPIdx() < it->second;
  it->second = c.GetWPIdx();
  return lap;
}

void Autoplay::SampleRoutes() {
  samples_.clear();
  const auto& routes = Path::GetCompletePathList();
  // Every path once, in route order, with the number of routes through it; every link between
  // two paths once.
  std::vector<const Path*> paths;
  // Runs parallel to paths: entry i counts the routes through paths[i], so both must grow
  // together.
  std::vector<int> routeCount;
  std::vector<std::pair<const Path*, const Path*>> links;
  for (const Path::Route& r : routes) {
    for (std::size_t i = 0; i < r.size(); ++i) {
      const Path* p = r[i].get();
      if (!p) continue;
      auto it = std::find(paths.begin(), paths.end(), p);
      if (it == paths.end()) {
        paths.push_back(p);
        routeCount.push_back(1);
      } else {
        ++routeCount[static_cast<std::size_t>(it - paths.begin())];
      }
      // The gap between the end of one path and the start of the next is walked by creeps too but
      // belongs to neither waypoint list, so it is noted here and sampled further down.
      if (i + 1 < r.size() && r[i + 1]) {
        const std::pair<const Path*, const Path*> l{p, r[i + 1].get()};
        if (std::find(links.begin(), links.end(), l) == links.end()) links.push_back(l);
      }
    }
  }
  float maxTraffic = 0;
  for (const Path* p : paths) {
    auto it = traffic_.find(p);
    if (it != traffic_.end()) maxTraffic = std::max(maxTraffic, static_cast<float>(it->second));
  }
  float longest = 0;
  // The longest finite walk from a start path is the scale against which progress along a route is
  // measured. Unreachable ends are infinite and would flatten it.
  for (const Path* p : paths)
    if (p->IsStart() && std::isfinite(p->cachedDistToEnd)) longest = std::max(longest, p->cachedDistToEnd);
  // Progress divides by this value, so it must not be zero.
  if (longest <= 0) longest = 1;

  const auto pathWeight = [&](const Path* p) {
    const auto at = std::find(paths.begin(), paths.end(), p);
    const float routesThrough = at == paths.end() ? 1.0f : static_cast<float>(routeCount[at - paths.begin()]);
    // Before any creep was seen every path counts fully; afterwards the unused ones fade.
    float share = 1;
    if (maxTraffic > 0) {
      auto it = traffic_.find(p);
      share = it == traffic_.end() ? 0.0f : static_cast<float>(it->second) / maxTraffic;
    }
    // The 0.2 keeps an unused path from counting for nothing. For a path on two routes with 5
    // entries where the busiest has 10, the weight is 2 * (0.2 + 0.5) = 1.4; with no entries it is
    // 0.4, and before any creep was seen 2.4.
    return routesThrough * (0.2f + share);
  };
  // Walks a polyline in half-unit steps; `remainingAtEnd` is the walk left after its last point.
  const auto walk = [&](const std::vector<eng::Vec3>& line, float weight, float remainingAtEnd) {
    float total = 0;
    for (std::size_t i = 1; i < line.size(); ++i) total += FlatDistance(line[i - 1], line[i]);
    float along = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
      const eng::Vec3 a = line[i - 1], b = line[i];
      const float len = FlatDistance(a, b);
      // Samples sit in the middle of their steps. A segment no longer than 0.25 gets none, which
      // also keeps a zero length out of the division by len.
      for (float s = kSampleStep / 2; s < len; s += kSampleStep) {
        // The last step is cut to what is left: a segment of 1.3 gives steps of 0.5, 0.5 and 0.3.
        const float step = std::min(kSampleStep, len - (s - kSampleStep / 2));
        const float remaining = remainingAtEnd + (total - along - s);
        // Runs from 0 at the longest walk to 1 at the goal: with longest 40 and 10 still to go it
        // is 0.75, and an endEmphasis of 1 would raise the weight by 75 percent.
        const float progress = 1 - std::min(1.0f, std::max(0.0f, remaining) / longest);
        samples_.push_back({a + (b - a) * (s / len), weight * step * (1 + endEmphasis * progress)});
      }
      along += len;
    }
  };
  for (const Path* p : paths) {
    // The distance to the end is taken from the path's first point, so its own length is
    // subtracted below to get the walk left after its last one. A path with no way to the end is
    // treated as farthest from it.
    const float rest = std::isfinite(p->cachedDistToEnd) ? p->cachedDistToEnd : longest;
    std::vector<eng::Vec3> line = p->GetAllWaypointList();
    float len = 0;
    for (std::size_t i = 1; i < line.size(); ++i) len += FlatDistance(line[i - 1], line[i]);
    walk(line, pathWeight(p), std::max(0.0f, rest - len));
  }
  for (const auto& [from, to] : links) {
    const std::vector<eng::Vec3> fromLine = from->GetAllWaypointList();
    if (fromLine.empty()) continue;
    const float rest = std::isfinite(to->cachedDistToEnd) ? to->cachedDistToEnd : longest;
    // The link weighs the mean of its two paths, and the walk left at its end is the whole
    // distance from the start of the second.
    walk({fromLine.back(), to->GetFirstWP()}, (pathWeight(from) + pathWeight(to)) / 2, rest);
  }
}

void Autoplay::MeasureDefence() {
  // Zeroed at the length of samples_, because Worth reads both lists with one index even when no
  // tower stands.
  defence_.assign(samples_.size(), 0);
  const auto* towers = TowerManager::GetActiveTowerList();
  if (!towers) return;
  for (const eng::Ref<UnitTower>& r : *towers) {
    UnitTower* t = r.get();
    // Towers under construction are counted as well, so a stretch about to be covered doesn't draw
    // the next purchase too.
    if (!t || t->IsRemoved()) continue;
    const Stats* s = LevelStats(*t, t->level);
    if (!s) continue;
    const Profile p = ProfileOf(*t, *s);
    if (p.dps <= 0) continue;
    const eng::Vec3 pos = t->GetPos();
    for (std::size_t i = 0; i < samples_.size(); ++i)
      if (FlatDistance(samples_[i].pos, pos) < p.range) defence_[i] += p.dps;
  }
}

// Mean damage modifier over the creeps seen so far, weighted by their hit points: 300 points at
// modifier 1 and 100 at 0.5 give 350 / 400 = 0.875. Before any creep was seen it is 1.
float Autoplay::ArmourFactor(int damageType) const {
  float total = 0, factor = 0;
  for (const auto& [armour, hp] : armourHP_) {
    total += hp;
    factor += hp * DamageTable::GetModifier(armour, damageType);
  }
  return total > 0 ? factor / total : 1.0f;
}

Autoplay::Profile Autoplay::ProfileOf(const UnitTower& t, const Stats& s) const {
  Profile p;
  if (t.isTurret && s.cooldown > 0) {
    const float targets = static_cast<float>(std::max(1, t.targetCountPerAttack));
    // Mean damage per second times targets and splash: damage 10 to 20, cooldown 0.5, one target
    // and a splash radius of 2 give 15 / 0.5 * 1 * 2 = 60.
    p.dps += (s.damageMin + s.damageMax) / 2 / s.cooldown * targets * (1 + kSplashPerUnit * s.aoeRange);
    p.range = std::max(p.range, s.attackRange);
  }
  if (t.isAOE && s.cooldown_AOE > 0) {
    p.dps += (s.damageMin_AOE + s.damageMax_AOE) / 2 / s.cooldown_AOE * kAreaTargets;
    // A tower with both attacks is treated as if their summed damage reached the larger of the two
    // ranges.
    p.range = std::max(p.range, s.attackRange_AOE);
  }
  // Negative damage ends at 0. A tower that is neither turret nor area attacker also gets 0, and
  // callers pass over such profiles.
  p.dps = std::max(0.0f, p.dps * std::clamp(s.hit, 0.0f, 1.0f) * ArmourFactor(s.damageType));
  p.hitsAir = t.targetGroup != UnitTower::_TargetGroup::Ground;
  return p;
}

float Autoplay::Price(const std::vector<float>& cost) const {
  float price = 0;
  for (std::size_t i = 0; i < cost.size(); ++i)
    price += std::max(0.0f, cost[i]) * (i == 0 ? 1 : otherRscPrice);
  return std::max(price, 1.0f);
}

float Autoplay::Worth(const eng::Vec3& pos, const Profile& p, const Profile* without) const {
  if (p.dps <= 0 || p.range <= 0) return 0;
  float worth = 0;
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    const float d = FlatDistance(samples_[i].pos, pos);
    float cover = defence_[i];
    // Takes the tower's own share out of the measured defence, with the same range test
    // MeasureDefence used, so that an upgrade isn't devalued by the tower it replaces.
    if (without && d < without->range) cover = std::max(0.0f, cover - without->dps);
    // Cover already present lowers the return: where it equals defenceScale the added damage
    // counts half, at three times that a quarter. This spreads towers along the route instead of
    // heaping them on its best spot.
    if (d < p.range) worth += samples_[i].weight * p.dps / (1 + cover / defenceScale);
  }
  if (p.hitsAir) return worth;
  // Flyers seen so far make a tower that cannot reach them worth less still.
  const float seen = flyingHP_ + walkingHP_;
  // If 30 of 100 hit points seen so far were flying, the worth shrinks to 0.7 on top of the fixed
  // factor.
  return worth * groundOnlyFactor * (seen > 0 ? walkingHP_ / seen : 1.0f);
}

// --- choosing ---------------------------------------------------------------------------------

SelectInfoPtr Autoplay::Select(BuildPlatform* platform, int nodeID, bool& pointed) {
  pointed = false;
  NodeTD* node = platform->GetNode(nodeID);
  if (!node) return nullptr;
  // Pointed at from straight above the node, as a press on it would be.
  const eng::Ray down{node->pos + eng::Vec3(0, kPointHeight, 0), eng::Vec3(0, -1, 0)};
  SelectInfoPtr info = TowerManager::GetSelectInfo(down, -1, 1);
  if (info && info->HasValidPoint() && info->platform.get() == platform && info->nodeID == nodeID) {
    pointed = true;
    return info;
  }
  return std::make_shared<SelectInfo>(platform, nodeID);
}

std::vector<Autoplay::Kind> Autoplay::BuildKinds() const {
  std::vector<Kind> kinds;
  for (const eng::Ref<UnitTower>& r : TowerManager::GetBuildableList()) {
    UnitTower* t = r.get();
    const Stats* s = t ? LevelStats(*t, t->level) : nullptr;
    if (!s) continue;
    const Profile p = ProfileOf(*t, *s);
    if (p.dps <= 0) continue;
    std::vector<float> cost = t->GetCost(-1);
    const float price = Price(cost);
    kinds.push_back({t, p, std::move(cost), price});
  }
  return kinds;
}

Autoplay::Option Autoplay::Offer(const Kind& k, float worth) {
  Option o;
  o.value = worth / k.price;
  o.price = k.price;
  o.cost = k.cost;
  o.tmpl = k.tmpl;
  return o;
}

std::vector<Autoplay::Option> Autoplay::BuildOptions() {
  // Worth of every buildable kind on every free node, before asking what the node offers.
  const std::vector<Kind> kinds = BuildKinds();
  std::vector<Option> ranked;
  if (kinds.empty()) return ranked;
  for (BuildPlatform* platform : eng::FindObjectsOfType<BuildPlatform>()) {
    if (!PlatformOpen(platform)) continue;
    std::vector<NodeTD>& graph = platform->GetNodeGraph();
    for (const NodeTD& n : graph) {
      // What a person sees without asking: a tower already there, a marked or blocked cell.
      if (n.IsOccupied() || n.IsBlockedForTower()) continue;
      for (const Kind& k : kinds) {
        const float worth = Worth(n.pos, k.profile, nullptr);
        if (worth <= 0) continue;
        Option o = Offer(k, worth);
        o.platform = platform;
        o.nodeID = n.ID;
        ranked.push_back(std::move(o));
      }
    }
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Option& a, const Option& b) { return a.value > b.value; });
  // Only what the node's record offers; a node is asked once per decision.
  std::vector<Option> offered;
  struct Asked {
    BuildPlatform* platform;
    int nodeID;
    SelectInfoPtr info;
    bool pointed;
  };
  std::vector<Asked> asked;
  for (Option& o : ranked) {
    auto it = std::find_if(asked.begin(), asked.end(),
                           [&](const Asked& a) { return a.platform == o.platform && a.nodeID == o.nodeID; });
    if (it == asked.end()) {
      Asked a{o.platform, o.nodeID, nullptr, false};
      a.info = Select(o.platform, o.nodeID, a.pointed);
      asked.push_back(std::move(a));
      it = asked.end() - 1;
    }
    const SelectInfoPtr& info = it->info;
    o.pointed = it->pointed;
    if (!info || !info->HasValidPoint() || !info->AvailableForBuild() ||
        !info->CanBuildTower(o.tmpl->prefabID))
      continue;
    o.info = info;
    offered.push_back(std::move(o));
    // Enough to choose from: the best few sites are all a decision needs.
    if (offered.size() >= 16) break;
  }
  return offered;
}

std::vector<Autoplay::Option> Autoplay::UpgradeOptions() {
  std::vector<Option> out;
  const auto* towers = TowerManager::GetActiveTowerList();
  if (!towers) return out;
  for (const eng::Ref<UnitTower>& r : *towers) {
    UnitTower* t = r.get();
    if (!t || t->IsRemoved() || t->IsPreview() || t->InConstruction()) continue;
    // Below 0 there is no upgrade; 0 is the next level of the same tower, and above 0 the tower
    // becomes another template, valued at its first level.
    const int type = t->GetUpgradeType();
    if (type < 0) continue;
    const Stats* now = LevelStats(*t, t->level);
    if (!now) continue;
    const Profile before = ProfileOf(*t, *now);
    // Valued as if the tower weren't there yet. The upgrade is valued against the same background,
    // so the difference is its gain alone: 30 before and 45 after at a price of 50 give 15 / 50 =
    // 0.3.
    const float worthBefore = Worth(t->GetPos(), before, &before);
    const int count = t->GetUpgradeOptionCount();
    for (int i = 0; i < count; ++i) {
      if (!t->ReadyForUpgrade(i)) continue;
      Profile after;
      if (type == 0) {
        // Can be dereferenced because the stats list was found non-empty above; beyond the last
        // level the same stats come back and the gain is 0.
        after = ProfileOf(*t, *LevelStats(*t, t->level + 1));
      } else {
        const UnitTower* next = t->GetUpgradeTower(i);
        const Stats* s = next ? LevelStats(*next, 0) : nullptr;
        if (!s) continue;
        after = ProfileOf(*next, *s);
      }
      const float gain = Worth(t->GetPos(), after, &before) - worthBefore;
      if (gain <= 0) continue;
      Option o;
      o.cost = t->GetUpgradeCost(i);
      o.price = Price(o.cost);
      o.value = gain / o.price;
      o.tower = t;
      o.upgradeIdx = i;
      out.push_back(std::move(o));
    }
  }
  return out;
}

// --- acting -----------------------------------------------------------------------------------

bool Autoplay::Act(const Option& o) {
  if (o.spot >= 0) return BuildFreeForm(o);
  if (o.tmpl) {
    // The build menu: the cost check, then a paid build on the selected node.
    if (!o.info || !RscManager::HasSufficientRsc(o.tmpl->GetCost(-1))) return false;
    UnitTower* built =
        TowerManager::BuildTower(o.tmpl, o.info->platform.get(), o.info->nodeID, true, false, -1);
    if (!built) return false;
    pointedBuilds += o.pointed;
    ++builds;
    return true;
  }
  // The tower panel: the cost check, then the tower's own upgrade.
  if (!o.tower || !RscManager::HasSufficientRsc(o.tower->GetUpgradeCost(o.upgradeIdx))) return false;
  if (!o.tower->Upgrade(o.upgradeIdx)) return false;
  ++upgrades;
  return true;
}

bool Autoplay::ReadyForNextWave() const {
  if (!spawnButtonShown_ || !SpawnManager::instance) return false;
  if (!SpawnManager::IsEndlessMode() &&
      SpawnManager::GetCurrentWaveIndex() + 1 >= SpawnManager::GetTotalWaveCount())
    return false;
  if (!SpawnManager::GetActiveUnitList().empty()) return false;
  // Endless waves only grow: one called early is building time lost, so the countdown runs.
  if (SpawnManager::IsEndlessMode() && SpawnManager::GetTimeToNextWave() > 0) return false;
  // Towers still going up are not fighting yet.
  if (const auto* towers = TowerManager::GetActiveTowerList())
    for (const eng::Ref<UnitTower>& t : *towers)
      if (t && !t->IsRemoved() && t->InConstruction()) return false;
  return true;
}

// --- paying abilities from the stock -------------------------------------------------------------

float Autoplay::StockReserve() const {
  // Walls and mines are cheap but never built by this player: they set no floor, or casts
  // would spend the stock down to a wall's price.
  float cheapest = 0;
  for (const eng::Ref<UnitTower>& r : TowerManager::GetBuildableList()) {
    const UnitTower* t = r.get();
    const Stats* s = t ? LevelStats(*t, t->level) : nullptr;
    if (!s || ProfileOf(*t, *s).dps <= 0) continue;
    const std::vector<float> cost = t->GetCost(-1);
    const float first = cost.empty() ? 0.0f : cost[0];
    if (cheapest == 0 || first < cheapest) cheapest = first;
  }
  return cheapest;
}

}  // namespace vorn
