/*
 * Keeps the player's figures on screen. Start builds the line once: it drops the sections that do
 * not apply to the scene or its managers, clones the currency items and writes the first values.
 * After that the hub events subscribed in OnEnable call the Update...Display methods, which
 * rewrite the labels. While Start works, lastSpace follows the last section shown, so that a
 * spacer with nothing after it can be hidden. A drop in life also starts a coroutine that flashes
 * the life label.
 */
#include "game/ui/ui_hud.h"

#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/abilities/ability_db.h"
#include "game/abilities/ability_manager.h"
#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/perks/perk_db.h"
#include "game/perks/perk_manager.h"
#include "game/spawning/spawn_manager.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_perk_screen.h"

namespace vorn {

namespace {

void SetActive(const eng::Ref<eng::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}

void SetItemIcon(UIObject& item, const std::string& icon) {
  // An empty icon name leaves the authored picture in place.
  if (!icon.empty()) UI::SetSprite(item.imgMain.get(), icon);
}

void SetLabel(UIObject& item, const std::string& text) {
  if (item.lbMain) item.lbMain->text = text;
}

}  // namespace

void UIHUD::VisitFields(eng::FieldVisitor& v) {
  v("waveItem", waveItem.rootObj)("spaceObjWave", spaceObjWave)("lifeItem", lifeItem.rootObj)(
      "spaceObjLife", spaceObjLife)("rscItemList", rscItemRoots_)("spaceObjRsc", spaceObjRsc)(
      "sliderAbilityRsc", sliderAbilityRsc)("lbAbilityRsc", lbAbilityRsc)("imgAbilityRsc", imgAbilityRsc)(
      "spaceObjAbility", spaceObjAbility)("perkRscItem", perkRscItem.rootObj)(
      "buttonPerk", buttonPerk.rootObj)("buttonFF", buttonFF.rootObj)("buttonPause", buttonPause.rootObj);
}

void UIHUD::Awake() {
  instance = this;
}

void UIHUD::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void UIHUD::OnEnable() {
  VORN::onLifeChangedE.Subscribe(this, &UIHUD::UpdateLifeDisplay);
  VORN::onRscChangedE.Subscribe(this, &UIHUD::UpdateRscDisplay);
  VORN::onNewWaveE.Subscribe(this, &UIHUD::UpdateWaveDisplay);
  VORN::onAbilityRscChangedE.Subscribe(this, &UIHUD::UpdateAbilityRscDisplay);
  VORN::onPerkRscChangedE.Subscribe(this, &UIHUD::UpdatePerkRscDisplay);
}

// Must mirror OnEnable line for line: a subscription left over would keep calling a disabled
// object, and enabling it again would add a second one.
void UIHUD::OnDisable() {
  VORN::onLifeChangedE.Unsubscribe(this, &UIHUD::UpdateLifeDisplay);
  VORN::onRscChangedE.Unsubscribe(this, &UIHUD::UpdateRscDisplay);
  VORN::onNewWaveE.Unsubscribe(this, &UIHUD::UpdateWaveDisplay);
  VORN::onAbilityRscChangedE.Unsubscribe(this, &UIHUD::UpdateAbilityRscDisplay);
  VORN::onPerkRscChangedE.Unsubscribe(this, &UIHUD::UpdatePerkRscDisplay);
}

void UIHUD::UpdatePerkRscDisplay(int points) {
  SetLabel(perkRscItem, std::to_string(points));
}

void UIHUD::Start() {
  // The spacer after the last section shown; hidden when nothing follows it.
  eng::GameObject* lastSpace = nullptr;
  const bool level = UIControl::IsGameScene();

  if (level) {
    lifeItem.Init();
    waveItem.Init();
    UpdateLifeDisplay(GameControl::GetLife());
    // Wave 1 stands here until the first wave event brings a number.
    UpdateWaveDisplay(1);
    lastSpace = spaceObjLife.get();
  } else {
    lifeItem.SetActive(false);
    waveItem.SetActive(false);
    SetActive(spaceObjLife, false);
    SetActive(spaceObjWave, false);
  }

  // The roots are the authored references; the items wrapped around them are what the displays
  // write to.
  if (rscItemList.empty())
    for (const eng::Ref<eng::GameObject>& obj : rscItemRoots_) rscItemList.emplace_back(obj.get());
  // Only the first item is authored; the others are made from it.
  if (rscItemList.size() > 1) rscItemList.resize(1);
  if (level && !rscItemList.empty() && rscItemList[0].rootObj) {
    eng::GameObject* first = rscItemList[0].rootObj.get();
    // Clones are placed by counting on from the first item: if it is child 4 and there are three
    // currencies, they become children 4, 5 and 6, in the order of the currency list.
    const int firstSibling = first->transform()->GetSiblingIndex();
    const int count = RscManager::GetResourceCount();
    for (int i = 0; i < count; ++i) {
      if (i >= 1) rscItemList.push_back(UIObject::Clone(first));
      // Taken after the push_back, because a growing vector may move its items and leave an
      // earlier reference dangling.
      UIObject& item = rscItemList[static_cast<std::size_t>(i)];
      item.Init();
      SetItemIcon(item, RscManager::GetRscIcon(i));
      if (item.rootT) item.rootT->SetSiblingIndex(firstSibling + i);
    }
    // Must be set before the next call, since UpdateRscDisplay returns at once without it. The
    // flag holds back currency events that arrive between OnEnable and this point, when the items
    // do not exist yet.
    started_ = true;
    UpdateRscDisplay(RscManager::GetResourceList());
    lastSpace = spaceObjRsc.get();
  } else {
    if (!rscItemList.empty()) rscItemList[0].SetActive(false);
    SetActive(spaceObjRsc, false);
  }

  // Ability energy, unless the level's abilities are paid with its currencies.
  if (level && AbilityManager::IsEnabled() && !AbilityManager::UseRscManagerForCost()) {
    if (imgAbilityRsc) {
      if (!Ability_DB::GetRscIcon().empty()) UI::SetSprite(imgAbilityRsc.get(), Ability_DB::GetRscIcon());
      UpdateAbilityRscDisplay(AbilityManager::GetRsc());
      lastSpace = spaceObjAbility.get();
    }
  } else {
    if (sliderAbilityRsc) sliderAbilityRsc->gameObject()->SetActive(false);
    SetActive(spaceObjAbility, false);
  }

  // The perk points, where a perk manager keeps them; without one the spacer before them goes.
  if (perkRscItem.rootObj) {
    if (PerkManager::IsEnabled()) {
      perkRscItem.Init();
      SetItemIcon(perkRscItem, Perk_DB::GetRscIcon());
      UpdatePerkRscDisplay(PerkManager::GetRsc());
    } else {
      perkRscItem.SetActive(false);
      // In a level without ability energy this is the spacer after the currencies. Outside a level
      // it may be null, as no section has set it.
      if (lastSpace) lastSpace->SetActive(false);
    }
  }

  // The perk screen opens where there is one to open.
  if (buttonPerk.rootObj) {
    buttonPerk.Init();
    // Checked once: a perk screen that appears after this Start does not bring the button back.
    buttonPerk.SetActive(PerkManager::IsEnabled() && UIPerkScreen::instance);
    if (buttonPerk.button) buttonPerk.button->onClick.SetListener([] { UIPerkScreen::Show(); });
  }
  // The other optional buttons, each skipped when left unset (level2 authors them on its
  // UIHUDButton instead).
  for (UIButton* b : {&buttonFF, &buttonPause})
    if (b->rootObj) b->Init();
  if (buttonFF.button) buttonFF.button->onClick.SetListener([this] { OnFFButton(buttonFF); });
  if (buttonPause.button) buttonPause.button->onClick.SetListener([this] { OnPauseButton(); });
}

void UIHUD::UpdateLifeDisplay(int life) {
  std::string text = std::to_string(life);
  if (GameControl::CapLife()) text += " / " + std::to_string(GameControl::GetLifeCap());
  SetLabel(lifeItem, text);
  // A life lost: the life item flashes red, so the player sees a creep got through.
  if (shownLife_ >= 0 && life < shownLife_ && lifeItem.lbMain) {
    // A second loss during a flash restarts it at full red instead of running two routines on one
    // label.
    if (flash_.IsRunning()) flash_.Stop();
    flash_ = StartRoutine(LifeLostFlash());
  }
  shownLife_ = life;
}

eng::Routine UIHUD::LifeLostFlash() {
  eng::Ref<eng::Text> label = lifeItem.lbMain;
  if (!label) co_return;
  // A flash stopped halfway leaves flashing_ true and the label partly red. Reading the color
  // again then would make that red the base color for good, so the one saved earlier is kept.
  if (!flashing_) baseColor_ = label->color;
  flashing_ = true;
  constexpr float kDuration = 0.8f;
  // Unscaled time gives the flash the same length at triple speed or in a pause. The label is
  // tested on each pass because it can be destroyed between frames.
  for (float t = 0; t < kDuration && label; t += eng::Time::unscaledDeltaTime()) {
    // k falls from 1 to 0, taking the label from red back to its base. At t = 0.4 k is 0.5, so a
    // base green of 1 shows as 0.6.
    const float k = 1 - t / kDuration;
    const auto mix = [k](float from, float to) { return from + (to - from) * k; };
    label->color =
        eng::Color(mix(baseColor_.r, 1), mix(baseColor_.g, 0.2f), mix(baseColor_.b, 0.2f), baseColor_.a);
    co_await eng::NextFrame();
  }
  if (label) label->color = baseColor_;
  flashing_ = false;
}

void UIHUD::UpdateWaveDisplay(int wave) {
  std::string text = std::to_string(wave);
  // Wave 3 of 10 reads "3 / 10"; endless mode has no total, so it reads "3".
  if (!SpawnManager::IsEndlessMode()) text += " / " + std::to_string(SpawnManager::GetTotalWaveCount());
  SetLabel(waveItem, text);
}

void UIHUD::UpdateRscDisplay(const std::vector<int>& rscList) {
  if (!started_) return;
  // Stops at the shorter of the two lists, so a length mismatch leaves the remaining labels as
  // they were.
  for (std::size_t i = 0; i < rscItemList.size() && i < rscList.size(); ++i)
    SetLabel(rscItemList[i], std::to_string(rscList[i]));
}

void UIHUD::UpdateAbilityRscDisplay(int /*rsc*/) {
  // The manager's figures, not the event's: the cap changes without its own event.
  if (lbAbilityRsc)
    lbAbilityRsc->text =
        std::to_string(AbilityManager::GetRsc()) + "/" + std::to_string(AbilityManager::GetRscCap());
  // Set without notifying, so that a display update does not run the slider's change listeners.
  if (sliderAbilityRsc) sliderAbilityRsc->SetValueWithoutNotify(AbilityManager::GetRscRatio());
}

void UIHUD::OnFFButton(UIButton& button) {
  // The button to relabel is passed in and the speed is read from the clock, so UIHUDButton can
  // share this method with its own button. Comparing with exactly 1 works because 1 is set as a
  // whole number, which a float holds exactly.
  if (eng::Time::timeScale() == 1) {
    eng::Time::SetTimeScale(3);
    if (button.lbMain) button.lbMain->text = ">>";
  } else {
    eng::Time::SetTimeScale(1);
    if (button.lbMain) button.lbMain->text = ">";
  }
}

void UIHUD::OnPauseButton() {
  // With no pause screen registered in the hook, the press does nothing.
  if (UIControl::hooks.showPauseScreen) UIControl::hooks.showPauseScreen();
}

}  // namespace vorn
