#pragma once
// The ability tooltip: the ability's name and description in a box that grows with the text.
// Hidden by opacity only, so it stays active and never takes pointer hits.

#include <string>

#include "engine/math/math.h"
#include "engine/ui/text.h"
#include "game/abilities/ability.h"
#include "game/ui/ui_screen.h"

namespace vorn {

class UITooltip : public UIScreen {
  ENG_COMPONENT(UITooltip)

 public:
  eng::Ref<eng::Text> labelName;
  eng::Ref<eng::Text> labelDesp;
  float minHeight = 120;

  static inline eng::Ref<UITooltip> instance;

  void VisitFields(eng::FieldVisitor& v) override {
    v("labelName", labelName)("labelDesp", labelDesp)("minHeight", minHeight);
  }
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // At local position (10, 10, 0), pivot corner 0.
  static void Show(const Ability& ability);
  // At pos + offset with the pivot at corner pivotCorner (0 bottom-left, 1 top-left,
  // 2 top-right, 3 bottom-right).
  static void Show(const Ability& ability, eng::Vec3 pos, int pivotCorner, eng::Vec3 offset);
  // Hides the tower tooltip too.
  static void Hide();
  // One more line under the shown description (e.g. what a second tap does).
  static void AppendLine(const std::string& line);

  using UIScreen::_Show;
  void _Show(const Ability& ability, eng::Vec3 pos, int pivotCorner, eng::Vec3 offset);
  // "Cost 20 energy   Cooldown 8s   Radius 2.5" (the radius of an aimed ability only).
  static std::string FactsLine(const Ability& ability);

  static void ResetStatics() { instance = nullptr; }
};

}  // namespace vorn
