/*
 * Announces creep kinds the player has not met and explains them on request. OnNewSubWave takes
 * the facts from the creep, clones a badge from the template and writes the list of met names back
 * to the store. Update then runs the badge's time down, and a click hands the stored facts to
 * UIEnemyModal. The time left, the badge object and the facts sit in three maps under the same
 * unit name; the facts outlive the badge. Start has to read the stored names before IsSeen can
 * recognise kinds from earlier plays.
 */
#include "game/ui/ui_enemy_info.h"

#include <algorithm>

#include "engine/math/math.h"
#include "engine/scene/scene.h"
#include "engine/store/key_value_store.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/damage_table_db.h"
#include "game/core/vorn.h"
#include "game/ui/ui.h"
#include "game/ui/ui_object.h"
#include "game/units/unit_creep.h"

namespace vorn {

EnemyFacts EnemyFacts::Of(const UnitCreep& creep) {
  EnemyFacts f;
  f.unitName = creep.unitName;
  f.desp = creep.desp;
  f.icon = creep.icon;
  f.fullHP = creep.GetFullHP();
  const auto& armors = DamageTable_DB::GetArmorList();
  const int a = creep.GetArmorType();
  // The armor type is an index into the list: with three entries, 0 to 2 give a name, while -1 or
  // 3 leave armorName empty and the window shows its label alone.
  if (a >= 0 && a < static_cast<int>(armors.size())) f.armorName = armors[static_cast<std::size_t>(a)].name;
  return f;
}

// --- creep window -------------------------------------------------------------------------------

void UIEnemyModal::VisitFields(eng::FieldVisitor& v) {
  v("title", title)("textMessage", textMessage)("image", image)("button", button)("health", health)("armor",
                                                                                                    armor);
}

void UIEnemyModal::Start() {
  // Show may have run before this first Start, and hiding then would close a window that has just
  // been opened.
  if (!IsModalOpen()) _Hide(true);
  if (button) button->onClick.SetListener([this] { Hide(); });
}

void UIEnemyModal::Show() {
  if (title) title->text = enemy.unitName;
  if (textMessage) textMessage->text = enemy.desp;
  if (image) {
    // A kind without an icon turns the image off; otherwise the picture of the kind shown before
    // would stay.
    image->gameObject()->SetActive(!enemy.icon.empty());
    if (!enemy.icon.empty()) UI::SetSprite(image.get(), enemy.icon);
  }
  if (health) health->text = "<color=#E0AB45>Health:</color>   " + eng::math::FormatGeneral(enemy.fullHP);
  if (armor) armor->text = "<color=#E0AB45>Armor:</color>   " + enemy.armorName;
  // The argument asks for the pause, which LeaveModal in Hide ends, so the two calls have to stay
  // paired.
  EnterModal(true);
  _Show(false);
}

void UIEnemyModal::Hide() {
  // The OK button and Back both end up here. Without this check a second call would leave the
  // modal state twice and report the popup closed again.
  if (!IsModalOpen()) return;
  LeaveModal();
  _Hide(false);
  VORN::PopupModalClosed();
}

bool UIEnemyModal::OnBack() {
  Hide();
  return true;
}

// --- badges -------------------------------------------------------------------------------------

void UIEnemyInfo::VisitFields(eng::FieldVisitor& v) {
  v("layout", layout)("newEnemyItem", newEnemyItem)("enemyModal", enemyModal);
}

void UIEnemyInfo::Awake() {
  instance = this;
}

void UIEnemyInfo::OnDestroy() {
  // Start does the subscribing, so an object destroyed before its first frame has nothing to undo.
  if (subscribed_) VORN::onNewSubWaveE.Unsubscribe(this, &UIEnemyInfo::OnNewSubWave);
  if (instance.get() == this) instance = nullptr;
}

void UIEnemyInfo::Start() {
  if (newEnemyItem) newEnemyItem->SetActive(false);
  // Subscribed ahead of the early return below: on a first play there is no stored list, yet new
  // creeps must still be noticed.
  VORN::onNewSubWaveE.Subscribe(this, &UIEnemyInfo::OnNewSubWave);
  subscribed_ = true;
  eng::KeyValueStore& store = eng::Store::Get();
  if (!store.HasKey(SEEN_ENEMIES_KEY)) return;
  storedList_ = store.GetString(SEEN_ENEMIES_KEY);
  std::size_t start = 0;
  // For "Orc,Elf" the pieces are 0 to 3 and 4 to 7; start then becomes 8, past the size of 7, and
  // the loop ends. The min turns the npos of the last search into the end of the text.
  while (start <= storedList_.size()) {
    const std::size_t end = std::min(storedList_.find(SEEN_ENEMIES_SPLITER, start), storedList_.size());
    seenEnemies.push_back(storedList_.substr(start, end - start));
    start = end + 1;
  }
}

bool UIEnemyInfo::IsSeen(const std::string& name) const {
  if (std::find(seenEnemies.begin(), seenEnemies.end(), name) != seenEnemies.end()) return true;
  // A name with the separator in it was split apart when the list was read: look for it
  // whole between separators of the stored text.
  const std::string& s = storedList_;
  // With "Orc,Big,Bad" stored, "Big,Bad" is found at 4, follows a separator and ends at 11, the
  // end of the text, so it counts as seen. "Or" is found at 0 but is followed by "c", so it does
  // not.
  for (std::size_t at = s.find(name); at != std::string::npos; at = s.find(name, at + 1)) {
    const bool startOk = at == 0 || s[at - 1] == SEEN_ENEMIES_SPLITER;
    const std::size_t after = at + name.size();
    const bool endOk = after == s.size() || s[after] == SEEN_ENEMIES_SPLITER;
    if (startOk && endOk) return true;
  }
  return false;
}

int UIEnemyInfo::BadgesThatFit() const {
  eng::GameObject* column = layout ? layout.get() : nullptr;
  // With no column to measure the answer is 1, so a new badge takes the place of the one before.
  if (!column || !newEnemyItem) return 1;
  const auto* group = column->GetComponent<eng::VerticalLayoutGroup>();
  const float gap = group ? group->spacing : 0;
  const float room = eng::RectTransform::Of(column)->rect().height;
  const float each = eng::RectTransform::Of(newEnemyItem.get())->rect().height + gap;
  // n badges need n heights but n - 1 gaps, hence the gap added to the room. With room 340, height
  // 80 and gap 10, 350 / 90 gives 3. At least 1 is returned, so a column too low for one badge
  // still shows the newest.
  return each > 0 ? std::max(1, static_cast<int>((room + gap) / each)) : 1;
}

void UIEnemyInfo::OnNewSubWave(UnitCreep* creep) {
  if (!creep || IsSeen(creep->unitName)) return;
  // While the badges are off (a tutorial hides them) a kind stays unseen: its badge comes when
  // it is next met with them on, rather than all piled up at once when they come back.
  if (!gameObject()->activeInHierarchy()) return;
  const std::string name = creep->unitName;
  // Taken now because OnBadge looks the facts up by name later, without the creep.
  facts_[name] = EnemyFacts::Of(*creep);
  if (newEnemyItem) {
    // A full column lets its oldest badge go, so the badges never run past it.
    while (!warnings.empty() && static_cast<int>(warnings.size()) >= BadgesThatFit()) {
      // Badges start with the same duration and lose the same time per frame, so the least time
      // left marks the oldest. One already clicked stands at 0 and goes first.
      const auto oldest = std::min_element(warnings.begin(), warnings.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
      RetireBadge(oldest->first);
    }
    eng::Transform* parent = layout ? layout->transform() : newEnemyItem->transform()->parent();
    eng::GameObject* badge = newEnemyItem->scene()->Instantiate(*newEnemyItem, parent);
    badge->SetName("NewEnemy " + name);
    // The template was switched off in Start, so its copy has to be switched on.
    badge->SetActive(true);
    UIButton b(badge);
    b.SetIcon(creep->icon);
    // The name is captured by value because the listener outlives this call.
    if (b.button) b.button->onClick.SetListener([this, name] { OnBadge(name); });
    warningItems[name] = badge;
    warnings[name] = WARNING_DURATION;
  }
  // The name is recorded even when there is no template to make a badge from.
  seenEnemies.push_back(name);
  std::string joined;
  // The order of the names matters: a name holding a separator comes back as neighbouring pieces,
  // and joining them in the same order restores its text for IsSeen.
  for (const std::string& n : seenEnemies)
    joined += (joined.empty() ? "" : std::string(1, SEEN_ENEMIES_SPLITER)) + n;
  eng::Store::Get().SetString(SEEN_ENEMIES_KEY, joined);
  eng::Store::Get().Commit();
}

void UIEnemyInfo::Update() {
  // Game time: badges stand still while the game is paused.
  const float dt = eng::Time::deltaTime();
  std::map<std::string, float> modifyList;
  // The new times go into a separate map, since retiring a badge erases from warnings and must not
  // disturb the loop over it.
  for (const auto& [name, left] : warnings) modifyList[name] = left - dt;
  for (const auto& [name, left] : modifyList) {
    if (left > 0) {
      warnings[name] = left;
      continue;
    }
    RetireBadge(name);
  }
}

void UIEnemyInfo::RetireBadge(const std::string& name) {
  warnings.erase(name);
  if (auto it = warningItems.find(name); it != warningItems.end()) {
    if (it->second) it->second->SetActive(false);
    warningItems.erase(it);
  }
}

void UIEnemyInfo::OnBadge(const std::string& name) {
  // At 0 the next Update retires the badge even if the open window has stopped game time: 0 minus
  // 0 is still not above 0.
  if (auto it = warnings.find(name); it != warnings.end()) it->second = 0;
  UIEnemyModal* modal = enemyModal.get();
  auto f = facts_.find(name);
  if (!modal || f == facts_.end()) return;
  // Show fills its texts from this copy, so it must be set first.
  modal->enemy = f->second;
  modal->Show();
}

}  // namespace vorn
