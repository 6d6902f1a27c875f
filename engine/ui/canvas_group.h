#pragma once
// Opacity and pointer behaviour for an element and everything under it. Groups nest: alpha
// multiplies, interactable and blocksRaycasts must hold for every group up to the root (or up
// to a group that ignores its parents). A disabled group counts as absent.

#include "engine/scene/component.h"

namespace eng {

class CanvasGroup final : public Component {
  ENG_COMPONENT(CanvasGroup)

 public:
  float alpha = 1;
  bool interactable = true;
  // Off: the elements below are invisible to pointer hits (a tooltip hidden by opacity only).
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void VisitFields(FieldVisitor& v) override {
    v("alpha", alpha)("interactable", interactable)("blocksRaycasts", blocksRaycasts)("ignoreParentGroups",
                                                                                      ignoreParentGroups);
  }

  // Combined values of the groups on `go` and its ancestors.
  static float EffectiveAlpha(const GameObject* go);
  static bool AllowsInteraction(const GameObject* go);
  static bool BlocksRaycasts(const GameObject* go);
};

}  // namespace eng
