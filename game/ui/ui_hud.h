#pragma once
// The always-visible line of the level interface: wave, life, one item per currency, the
// ability energy and the perk currency, each section followed by a spacer, plus optional perk,
// fast-forward and pause buttons. The displays follow the hub events.
//
// Authored fields (object references): "waveItem", "spaceObjWave", "lifeItem", "spaceObjLife",
// "rscItemList" (item 0 only; the other currencies are cloned from it under the same parent,
// same name, placed right after it), "spaceObjRsc", "sliderAbilityRsc", "lbAbilityRsc",
// "imgAbilityRsc", "spaceObjAbility", "perkRscItem", "buttonPerk", "buttonFF", "buttonPause"
// (each may be left unset). Items: children "Image" (icon) and "Text" (the value). The
// fast-forward button's "Text" reads ">" or ">>".
//
// Without an ability manager (or when its abilities are paid with the currencies) the energy
// slot stays hidden, and without a perk manager the perk item and perk button do.

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"
#include "game/ui/ui_object.h"

namespace eng {
class Image;
class Slider;
class Text;
}  // namespace eng

namespace vorn {

class UIHUD : public eng::Behaviour {
  ENG_COMPONENT(UIHUD)

 public:
  UIObject waveItem;
  eng::Ref<eng::GameObject> spaceObjWave;
  UIObject lifeItem;
  eng::Ref<eng::GameObject> spaceObjLife;
  std::vector<UIObject> rscItemList;
  eng::Ref<eng::GameObject> spaceObjRsc;
  eng::Ref<eng::Slider> sliderAbilityRsc;
  eng::Ref<eng::Text> lbAbilityRsc;
  eng::Ref<eng::Image> imgAbilityRsc;
  eng::Ref<eng::GameObject> spaceObjAbility;
  UIObject perkRscItem;
  UIButton buttonPerk;
  UIButton buttonFF;
  UIButton buttonPause;

  static inline eng::Ref<UIHUD> instance;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  void UpdateLifeDisplay(int life);
  void UpdateWaveDisplay(int wave);
  void UpdateRscDisplay(const std::vector<int>& rscList);
  // "energy/cap" and the slider's fill.
  void UpdateAbilityRscDisplay(int rsc);
  void UpdatePerkRscDisplay(int points);

  // 1 -> 3, anything else -> 1; the label shows ">>" while fast.
  static void OnFFButton(UIButton& button);
  void OnPauseButton();

  static void ResetStatics() { instance = nullptr; }

 private:
  std::vector<eng::Ref<eng::GameObject>> rscItemRoots_;  // as authored
  eng::Routine LifeLostFlash();
  int shownLife_ = -1;
  bool flashing_ = false;
  eng::Color baseColor_;
  eng::RoutineHandle flash_;
  bool started_ = false;
};

}  // namespace vorn
