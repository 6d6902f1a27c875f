#pragma once
// Interface elements that draw the eye: a pulse of their scale on real time, so it goes on
// while the game is paused (UI_AnimateScale), and a fade between two opacities
// (UI_Flashing; a frequency of 0 or less does not flash).

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas_group.h"

namespace vorn {

class UI_AnimateScale : public eng::Behaviour {
  ENG_COMPONENT(UI_AnimateScale)

 public:
  float magnitude = 0.5f;
  float value = 0;
  eng::Vec3 defaultScale{1};

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  double startTime_ = 0;
};

class UI_Flashing : public eng::Behaviour {
  ENG_COMPONENT(UI_Flashing)

 public:
  bool inverse = false;
  float min = 0;
  float max = 1;
  float frequency = 1;
  float counter = 0;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

 private:
  eng::Ref<eng::CanvasGroup> group_;
};

}  // namespace vorn
