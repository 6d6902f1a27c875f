#pragma once
// The level's tower manager: the towers the player may build here (the buildable list), the
// registry of towers standing in the level with per-type counters for build limits, building
// a tower on a node, registering hand-placed towers; it formats the level's platforms at start
// with the grid size of the grid settings (AStar).
//
// It also keeps an inert, hidden preview copy of every buildable tower (sampleList) and of
// every tower reachable through their upgrades (upgradeTowersList), answers what may be built
// where a ray meets the level (GetSelectInfo), and runs the drag-and-drop build: a new tower
// follows the pointer every frame until it is dropped on a valid point (built and paid) or
// discarded. The pointer's ray and whether it is over the interface come from the hub.

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "game/building/select_info.h"
#include "game/content/content_names.h"

namespace vorn {

class BuildPlatform;
class Unit;
class UnitTower;

class TowerManager : public eng::Behaviour {
  ENG_COMPONENT(TowerManager)

 public:
  // The grid size as older scenes author it, 0 when not authored here: handed to the grid
  // settings (AStar.gridSize) when the manager wakes.
  float gridSize = 0;
  bool autoAdjustTextureToGrid = true;                 // one texture tile per cell on formatted platforms
  std::vector<int> unavailablePrefabIDList;            // catalogue towers this level does not offer
  std::vector<eng::Ref<UnitTower>> buildableList;      // tower templates, in catalogue order
  std::vector<eng::Ref<UnitTower>> sampleList;         // inactive preview copy per buildable entry
  std::vector<eng::Ref<UnitTower>> upgradeTowersList;  // inactive preview copies of upgrade targets
  std::vector<eng::Ref<UnitTower>> activeTowerList;    // every tower standing (or constructing)
  std::vector<eng::Ref<UnitTower>> supportTowerList;   // the support towers among them
  int towerCounter = 0;                                // the next instanceID
  std::vector<int> towerCounterTypeID;                 // type ids seen so far ...
  std::vector<int> towerCounterList;                   // ... and how many of each stand now
  eng::Vec3 lastDnDCursorPos{0};
  eng::Vec3 dndOffset{0};
  eng::Ref<UnitTower> dndTower;
  bool freeFormMode = false;      // towers on any clear terrain point, each on its own platform
  bool raycastForTerrain = true;  // grid mode: placement rays also stop on terrain
  int activeSampleTowerIdx = -1;
  static inline eng::Ref<TowerManager> instance;
  static inline int dndInstanceID = 0;  // one number per drag: the selection cache's key
  static constexpr double kNever = -1e9;
  static inline double dndCooldown = kNever;  // unscaled time of the last drag start or drop
  static inline SelectInfoPtr sInfo;          // the last selection of the drag (and the cache)
  static inline int lastSelectID = -1;
  // Placement ray masks, set on first use.
  static inline int mask = 0, maskPlatform = 0, maskTerrain = 0, maskTower = 0;
  static inline bool initMask = false;
  // Drops and presses are ignored this long after a drag starts or a tower is dropped.
  static constexpr double kDnDGuard = 0.15;
  // Told after "Invalid Build Point" when a dropped tower would have cut every creep route.
  static constexpr const char* kRoadSealedMessage = "That would close the last road";
  // Preview copies swap each material for "materials/<prefix><its name>" where such an asset
  // exists (the generator writes them under that name).
  static inline const std::string kTransparentPrefix =
      std::string("materials/") + content::kTransparentPrefix;

  void VisitFields(eng::FieldVisitor& v) override {
    v("gridSize", gridSize)("autoAdjustTextureToGrid", autoAdjustTextureToGrid)(
        "unavailablePrefabIDList", unavailablePrefabIDList)("freeFormMode", freeFormMode)("raycastForTerrain",
                                                                                          raycastForTerrain);
  }
  void CheckFields(eng::FieldCheck& check) override;
  // Records itself as the live manager and fills the buildable list from the tower catalogue.
  // Also makes the preview copies.
  void Awake() override;
  // Runs the drag phase while a tower is dragged.
  void Update() override;
  void OnDestroy() override;

  static TowerManager* GetInstance() { return instance.get(); }
  // From the level controller's creation: records the scene's manager if none is, then
  // formats every build platform of the scene.
  static void Init();
  // The level's grid size (AStar::GetGridSize): 1 without grid settings.
  static float GetGridSize();
  // Formats a platform with the grid size and texture switch (at most once per platform).
  static void FormatPlatform(BuildPlatform* platform);
  static bool UseFreeFormMode();
  static bool RaycastForTerrain();
  // A platform made from a template at a pose, formatted when it carries a BuildPlatform.
  static eng::GameObject* AddPlatform(const eng::GameObject& tmpl, const eng::Vec3& pos,
                                      const eng::Quat& rot);

  // The live lists themselves; an empty list without a manager.
  static std::vector<eng::Ref<UnitTower>>& GetBuildableList();
  static std::vector<eng::Ref<UnitTower>>& GetSampleList();
  static std::vector<eng::Ref<UnitTower>>& GetUpgradeTowersList();
  static std::vector<eng::Ref<UnitTower>>& GetSupportTowerList();
  // nullptr without a manager.
  static std::vector<eng::Ref<UnitTower>>* GetActiveTowerList();
  // A new list of the standing towers.
  static std::vector<Unit*> GetActiveUnitList();
  // The preview copy of a tower not yet built: the sample, else the upgrade copy, else none.
  static UnitTower* FindFromInstantinatedTowers(int prefabId);

  // May one more tower of the type stand? Always with a negative type or a limit of 0 or less.
  static bool CheckTowerCounterLimit(int typeID, int limit);
  // How many towers of the type stand now.
  static int GetTowerCount(int typeID);
  // A perk grants a catalogue tower (appended) or swaps it in for the buildable replacePID.
  static void AddBuildable(int prefabID, int replacePID);

  // Builds a copy of the template on a node: paid first when useRsc (nothing is built when
  // the stock falls short), registered with the node occupied; isUpgrade skips the route
  // update and typeID >= 0 keeps the type of the tower it replaces. The new tower, or nullptr.
  static UnitTower* BuildTower(UnitTower* tmpl, BuildPlatform* platform, int nodeID, bool useRsc,
                               bool isUpgrade, int typeID);
  // Registers a tower placed in the level by hand: on the nearest node of the platform under
  // it, else on a one-node platform of its own.
  static void PreBuildTower(UnitTower* tower);
  // The inactive one-node platform of a tower standing off the grid, parented under it.
  static BuildPlatform* CreatePlatformForTower(UnitTower* tower, float size);
  // Registers a tower as standing (instance number, lists, node, type counter, support links).
  static void AddTower(UnitTower* tower, BuildPlatform* platform, int nodeID, bool updatePath);
  // Unregisters it; clearing its node is the caller's work.
  static void RemoveTower(UnitTower* tower);
  // Standing towers closer to the point than range plus their own radius.
  static std::vector<Unit*> GetUnitsWithinRange(const Unit* srcUnit, float range);
  static std::vector<Unit*> GetUnitsWithinRange(const eng::Vec3& pos, float range);

  // --- placement queries ---
  static void InitMask();
  // What may be built where the ray (from the pointer, or any other) meets a platform or the
  // terrain. A positive ID (one drag) answers the record of its last query again while the
  // ray stays on the same node of the same platform; the interface passes -1 and gets a fresh
  // record. towerSize is the footprint radius checked in free-form placement.
  static SelectInfoPtr GetSelectInfo(const eng::Ray& ray, int ID = -1, float towerSize = 1);
  // The standing tower the ray meets as a record of its own node, or nullptr.
  static SelectInfoPtr GetTowerSelectInfo(const eng::Ray& ray, int ID = -1, float towerSize = 1);

  // --- preview copies ---
  // Shows the preview of a buildable tower on the selection and selects it.
  static void ShowSampleTower(int prefabID, const SelectInfo& info);
  static void ShowSampleTower(int prefabID, const SelectInfoPtr& info);
  static void HideSampleTower();
  // Swaps the materials of a preview copy's renderers for their transparent variants.
  void MakeSampleTowerTransparent(eng::GameObject& obj);
  // Preview copies of every tower reachable through tower's upgrade lists.
  void AddUpgradeTowers(UnitTower* tower);

  // --- drag and drop ---
  // Starts a drag with a new copy of the template; nullptr without a manager or template.
  static UnitTower* CreateDragNDropTower(UnitTower* tmpl);
  // Screen offset between the pointer and the dragged tower (z is dropped).
  static void SetDragNDropOffset(const eng::Vec2& v);
  // While a tower is dragged, and for kDnDGuard of unscaled time after a start or a drop.
  static bool InDragNDropPhase();
  static UnitTower* GetDragNDropTower();
  static bool DnDHasValidPos();
  // Ends the drag without building.
  static void ExitDragNDropPhase();
  // Drops the dragged tower on a selection made for it, as the release of the pointer does
  // with the pointer's: built and paid, or refused with the player's notice and the drag
  // ended. True when it was built.
  static bool DropDragNDropTower(const SelectInfoPtr& info);

  static void ResetStatics();

 private:
  // One frame of the drag phase.
  void DragNDropStep();
  // The drop where the pointer was last: built and paid, or refused with a message.
  void DropTower();
  bool DropTowerOn(const SelectInfoPtr& info);
  // An authored gridSize goes to the grid settings (one outside the limits is reported and
  // replaced by 1 first).
  void AdoptGridSize();
};

}  // namespace vorn
