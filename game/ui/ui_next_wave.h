#pragma once
// What the next wave brings, before the player calls it: one item per creep kind with the
// kind's icon and how many come, summed over the wave's sub-waves, in the order the kinds first
// appear. Refreshed when the level starts and whenever a wave is called; the row hides when no
// wave is left to call. Endless levels make their waves ahead of the call, so the row shows
// the wave that will come, as generated.
//
// Authored fields: "row" (the object shown and hidden, parent of the items), "item" (the first
// item: "Image" the icon, "Text" the count "x5"; a kind without an icon shows its name there
// instead of the image). Further items are clones of the first, kept and reused.

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/ui/ui_object.h"

namespace vorn {

class UnitCreep;
class Wave;

class UINextWave : public eng::Behaviour {
  ENG_COMPONENT(UINextWave)

 public:
  eng::Ref<eng::GameObject> row;
  eng::Ref<eng::GameObject> item;
  std::vector<UIObject> items;

  // One creep kind of a wave and how many of it the wave spawns.
  struct Entry {
    UnitCreep* creep = nullptr;
    int count = 0;
  };
  // Sub-waves with the same template (or templates with the same prefabID) add up; sub-waves
  // without a template or with no creeps are left out.
  static std::vector<Entry> Contents(const Wave& wave);

  void VisitFields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;

  void Refresh();

 private:
  void OnNewWave(int /*wave*/) { dirty_ = true; }
  bool dirty_ = true;
};

}  // namespace vorn
