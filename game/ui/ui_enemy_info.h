#pragma once
// New-enemy badges: the first time a creep kind is met (the first creep of a sub-wave), a badge
// with its icon shows for WARNING_DURATION seconds of game time; a click on it opens the creep
// window (UIEnemyModal). The names met are kept in the store across plays and levels, joined
// with ",". A kind met while the badges are off stays unseen; a full column lets its oldest
// badge go.
//
// UIEnemyInfo authored fields: "layout" (parent of the badges), "newEnemyItem" (the badge
// template: a button with "Image" and "Text"), "enemyModal".
// UIEnemyModal: "title", "textMessage", "image", "button" (OK), "health", "armor".

#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/ui/ui_screen.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace vorn {

class UnitCreep;

// What the creep window tells about a kind, taken when it is met: the creep itself may be
// back in its pool or gone by the time the badge is pressed.
struct EnemyFacts {
  std::string unitName;
  std::string desp;
  std::string icon;
  float fullHP = 0;
  std::string armorName;
  static EnemyFacts Of(const UnitCreep& creep);
};

class UIEnemyModal : public UIScreen {
  ENG_COMPONENT(UIEnemyModal)

 public:
  eng::Ref<eng::Text> title;
  eng::Ref<eng::Text> textMessage;
  eng::Ref<eng::Image> image;
  eng::Ref<eng::Button> button;
  eng::Ref<eng::Text> health;
  eng::Ref<eng::Text> armor;
  EnemyFacts enemy;  // set before showing

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;

  // Pauses the game until closed.
  void Show();
  void Hide();

 protected:
  bool OnBack() override;
};

class UIEnemyInfo : public eng::Behaviour {
  ENG_COMPONENT(UIEnemyInfo)

 public:
  static constexpr const char* SEEN_ENEMIES_KEY = "param_seen_enemies";
  static constexpr char SEEN_ENEMIES_SPLITER = ',';
  static constexpr float WARNING_DURATION = 20;

  eng::Ref<eng::GameObject> layout;
  eng::Ref<eng::GameObject> newEnemyItem;
  eng::Ref<UIEnemyModal> enemyModal;
  std::vector<std::string> seenEnemies;
  std::map<std::string, float> warnings;
  std::map<std::string, eng::Ref<eng::GameObject>> warningItems;

  static inline eng::Ref<UIEnemyInfo> instance;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Met before (in this or an earlier play).
  bool IsSeen(const std::string& name) const;
  // A badge click: the badge goes next frame and the creep window opens.
  void OnBadge(const std::string& name);

  static void ResetStatics() { instance = nullptr; }

 private:
  void OnNewSubWave(UnitCreep* creep);
  // How many badges the column holds, one under the other.
  int BadgesThatFit() const;
  void RetireBadge(const std::string& name);
  std::map<std::string, EnemyFacts> facts_;
  std::string storedList_;  // the stored value as read (names with a "," in them are found in it)
  bool subscribed_ = false;
};

}  // namespace vorn
