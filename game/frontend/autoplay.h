#pragma once
// A built-in player: plays the level through the operations a person uses. It points at grid
// nodes through the placement query (TowerManager::GetSelectInfo, a ray straight down on the node),
// builds only what that record offers, pays through the bank's cost check exactly as the build
// menu and the tower panel do, upgrades through the tower itself, and calls the next wave with
// the spawn manager's request, the HUD button's operation, when the button would be showing.
//
// Strategy, re-thought every `thinkInterval` seconds of game time (at most one action each):
// the creeps' walking lines are sampled every half unit; each sample weighs more where more
// routes run through it, where creeps were actually seen (a lap of a looping path counts as a
// creep seen again), and toward the end of the route. A
// build is valued by the damage per second it would bring to those samples (through the damage
// table, against the armour of the creeps seen so far; less for a tower that cannot hit the
// flyers seen), with diminishing returns where towers already cover them, per unit of price. Builds come
// first; upgrades are weighed when the stock would still pay for a build afterwards, or when no site is left.
// The best option is bought when affordable, else a nearly as good affordable one, else the player saves. It
// calls the next wave when nothing is alive, nothing is being built and it has nothing to buy (in an endless
// level only where no countdown runs); otherwise the countdown runs.
//
// The player draws no random numbers and breaks ties in scene order, so a run is decided by the
// seed of the game alone.
//
// Abilities: after its decision it casts at most one ability that is ready, at the spot the
// ability strikes best: a map strike when at least `castCrowd` creeps are alive, a spot strike
// on the densest cluster of creeps (at least `castCluster` within its radius), a unit strike on
// the creep with the most hit points, a repair on the most damaged tower (below half), a
// strike on both sides only where no tower of its own stands in the radius. Abilities paid
// with the level's resources are cast only on a think that bought nothing, and when the stock
// would still pay for the cheapest tower of the build list that it builds. It fires them with the ability
// manager's operation the input controller uses for a picked point.
//
// Perks: on a think that bought nothing it buys the cheapest perk that is available and paid
// for (list order breaks ties), through the perk screen's purchase; perks paid with the level's
// resources only when the stock would still pay for the cheapest tower of the build list.
//
// Windows: it reads an open message window (the level's opening message) for a second and
// presses its OK button; it opens no other window.
//
// Tutorials: while a tutorial points at something, it does what the arrow asks, at a person's
// pace in real time (a step slows the game to a crawl): it presses the marked build spot, the
// marked build button until it builds, the marked ability button, then the marked target
// zone; it opens the marked tower's panel and presses its marked upgrade button. It decides
// nothing else meanwhile. A prompt it cannot pay for is left, and it plays on. It never
// presses a locked platform (one a tutorial took off the platform layer) nor an ability whose
// button is hidden or held (autoplay_tutorial.cpp).
//
// Free-form levels (towers anywhere off the road) are played by dragging: see FreeFormOptions.
//
// Skill (`skill`, 0 to kMaxSkill) sets how well it plays, the way players differ:
//   0  builds the first tower of the build list it can pay for, near the road, as soon as it
//      can; never upgrades, casts or buys perks;
//   1  the strategy above without abilities;
//   2  the strategy above (the default);
//   3  also mazes on walkable grids: it plans once which cells, blocked, make the creeps'
//      shortest walk longest (greedy, a cell or a pair of neighbours at a time), builds
//      nothing on the lane that leaves them, values a build on a plan cell more by the fire
//      of the route's towers over the walk it adds, and builds the cheapest blocking tower
//      (a wall) on plan cells where that is the best buy (autoplay_maze.cpp). It never seals
//      a route: it builds only what the node's record offers, which refuses sealing nodes.
//
// Limits: it never sells, casts no custom abilities; towers it does
// not understand (no attack: walls, mines, support, resource towers) are not built. Where the pointer cannot
// reach a node (no collider on its platform, or another platform in front), it selects the node through the
// same grid record the query would have made.

#include <map>
#include <set>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "game/building/select_info.h"

namespace vorn {

class BuildPlatform;
class Path;
class Stats;
class Unit;
class UnitCreep;
class UnitTower;

class Autoplay : public eng::Behaviour {
  ENG_COMPONENT(Autoplay)

 public:
  static inline eng::Ref<Autoplay> instance;

  float thinkInterval = 0.25f;    // game seconds between decisions
  float endEmphasis = 0.5f;       // extra weight of a route's last stretch (0 at its start)
  float defenceScale = 60;        // tower dps on a sample at which a new tower's worth there halves
  float groundOnlyFactor = 0.7f;  // worth of a tower that cannot shoot flyers
  float otherRscPrice = 25;       // gold a unit of every other resource is worth
  float settleFactor = 0.75f;     // an affordable option this close to the best is bought instead of saving
  int castCrowd = 8;              // live creeps for a map strike
  int castCluster = 3;            // creeps within the radius for a spot strike
  int skill = 2;                  // how well it plays, 0..kMaxSkill (see above)
  static constexpr int kMaxSkill = 3;
  float mazeFactor = 1;  // skill 3: worth of the walk a wall adds, beside a tower's worth

  // What the player did (read by the run summary).
  int builds = 0;
  int pointedBuilds = 0;  // of those, on a node the pointer query answered for
  int upgrades = 0;
  int wavesCalled = 0;  // presses of the spawn button
  int casts = 0;        // abilities fired
  int perksBought = 0;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // One decision now, whatever the interval (tests).
  void Think();

  // The part of the route a build would defend.
  struct Sample {
    eng::Vec3 pos;
    float weight = 0;  // length times route, traffic and end weights
  };
  const std::vector<Sample>& GetSamples() const { return samples_; }

 private:
  // Attack a tower brings at one level, as far as this player judges it.
  struct Profile {
    float range = 0;
    float dps = 0;
    bool hitsAir = true;
  };
  struct Option {
    float value = 0;  // weighted damage per price unit
    float price = 0;
    std::vector<float> cost;
    UnitTower* tmpl = nullptr;  // build: the template; upgrade: nullptr
    SelectInfoPtr info;         // build: the grid record it was offered by
    bool pointed = false;       // build: the record came from the pointer query
    BuildPlatform* platform = nullptr;
    int nodeID = -1;
    UnitTower* tower = nullptr;  // upgrade: the standing tower
    int upgradeIdx = 0;
    int spot = -1;  // free-form build: the point of spots_ it would stand on
  };
  // A tower of the build list this player would build, with its attack and price.
  struct Kind {
    UnitTower* tmpl;
    Profile profile;
    std::vector<float> cost;
    float price;
  };

  // Damage per second on the creeps seen so far: the damage table's factor for the damage
  // type, averaged over their armour by hit points (1 before any creep was seen).
  Profile ProfileOf(const UnitTower& t, const Stats& s) const;
  float ArmourFactor(int damageType) const;
  float Price(const std::vector<float>& cost) const;
  void ObserveCreeps();
  void SampleRoutes();
  void MeasureDefence();
  // Weighted damage of `p` standing at pos; `without` is defence of the tower itself to leave out.
  float Worth(const eng::Vec3& pos, const Profile& p, const Profile* without) const;
  // The record a person gets when pointing at the node; `pointed` tells whether the placement
  // query made it (false where something else lies over the node).
  SelectInfoPtr Select(BuildPlatform* platform, int nodeID, bool& pointed);
  std::vector<Kind> BuildKinds() const;
  // A build of the kind worth `worth` where it would stand (the caller says where).
  static Option Offer(const Kind& k, float worth);
  std::vector<Option> BuildOptions();
  // Free-form levels (autoplay_free_form.cpp): points on a lattice round the routes, ranked as
  // nodes are; a build drags a tower there and drops it where the placement query, asked for
  // the dragged tower, finds the point clear. A refused point rests a while before it is
  // asked again (a creep may have stood there).
  std::vector<Option> FreeFormOptions();
  bool BuildFreeForm(const Option& o);
  // Ends a drag this decision started and did not drop.
  void EndDrag();
  void PlaceSpots(const std::vector<Kind>& kinds);
  std::vector<Option> UpgradeOptions();
  // Skill 0: the first tower of the build list that is offered and paid for, on its best node.
  static const Option* NoviceChoice(const std::vector<Option>& offered);
  // Skill 3 (autoplay_maze.cpp): plans, once, the cells whose towers bend the walk across
  // each walkable platform longest without cutting it, and the lane the creeps then walk.
  struct MazeCell {
    BuildPlatform* platform;
    int nodeID;
  };
  void PlanMaze();
  static bool InMaze(const std::vector<MazeCell>& cells, const BuildPlatform* platform, int nodeID);
  // Keeps builds off the lane, adds the walk to builds on plan cells and offers the cheapest
  // blocking tower on the next free ones.
  void AddMazeWorth(std::vector<Option>& options);
  bool Act(const Option& o);
  bool ReadyForNextWave() const;
  // Fires one ready ability where it is useful; false when none was.
  bool CastAbility(bool boughtThisThink);
  // Buys one perk as above; false when it bought none.
  bool BuyPerk(float cheapestBuild);
  // Gold a cast paid from the stock must leave: the price of the cheapest tower it would build.
  float StockReserve() const;

  // Follows the prompt a tutorial shows; true while there is one to follow.
  bool FollowTutorial();
  // What a person can press: a platform on the platform layer, an ability whose button shows.
  static bool PlatformOpen(const BuildPlatform* platform);
  static bool AbilityButtonShown(int idx);
  static constexpr float kTutorialPace = 0.4f;  // real seconds between two presses
  float tutorialWait_ = 0;

  void OnNewWave(int wave);
  void OnEnableSpawn();
  // Presses OK on an open message window once it has been shown for kReadSeconds.
  void CloseWindows();
  static constexpr float kReadSeconds = 1;
  float modalShownFor_ = 0;  // real seconds

  double nextThink_ = 0;
  bool spawnButtonShown_ = true;  // as the HUD: shown at start, hidden by a new wave
  std::vector<Sample> samples_;
  std::vector<float> defence_;            // dps of the standing towers on each sample
  std::map<const Path*, int> traffic_;    // creeps seen entering each path
  std::map<int, const Path*> creepPath_;  // each live creep's path at the last look
  std::map<int, int> creepSection_;       // each live creep's section at the last look
  bool NewLap(const UnitCreep& c);
  std::set<int> seen_;             // creeps seen, by instance number
  std::map<int, float> armourHP_;  // hit points seen per armour type
  float flyingHP_ = 0, walkingHP_ = 0;
  std::vector<eng::Vec3> spots_;   // free-form build points
  std::vector<double> spotRetry_;  // game time before which a refused spot is not asked again
  eng::Ref<UnitTower> drag_;       // the tower this player is dragging
  bool mazePlanned_ = false;
  std::vector<MazeCell> mazePlan_;  // in the order they were chosen
  std::vector<MazeCell> mazeLane_;
  float mazeWalkPerCell_ = 0;  // walk the plan adds, per cell
};

}  // namespace vorn
