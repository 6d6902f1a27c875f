#pragma once
// The level's tower manager. So far it carries what the build grid needs: the grid size every
// platform is formatted with, the texture tiling switch, and the formatting of the level's
// platforms; the build list, placement and the tower registry come with the towers.

#include "engine/scene/component.h"

namespace vorn {

class BuildPlatform;

class TowerManager : public eng::Behaviour {
  ENG_COMPONENT(TowerManager)

 public:
  // Edge of one grid cell in world units. Outside the limits a level would need millions of
  // nodes and path points; 1 is used instead.
  float gridSize = 1;
  static constexpr float kMinGridSize = 0.1f, kMaxGridSize = 100;
  bool autoAdjustTextureToGrid = true;  // one texture tile per cell on formatted platforms
  static inline eng::Ref<TowerManager> instance;

  void VisitFields(eng::FieldVisitor& v) override {
    v("gridSize", gridSize)("autoAdjustTextureToGrid", autoAdjustTextureToGrid);
  }
  void CheckFields(eng::FieldCheck& check) override;
  // Records itself as the live manager.
  void Awake() override;
  void OnDestroy() override;

  static TowerManager* GetInstance() { return instance.get(); }
  // From the level controller's creation: records the scene's manager if none is, then
  // formats every build platform of the scene.
  static void Init();
  // The live manager's grid size; 1 without one.
  static float GetGridSize();
  // Formats a platform with the grid size and texture switch (at most once per platform).
  static void FormatPlatform(BuildPlatform* platform);

  static void ResetStatics();

 private:
  // A grid size outside the limits (set from code) is reported and replaced by 1.
  void CheckGridSize();
};

}  // namespace vorn
