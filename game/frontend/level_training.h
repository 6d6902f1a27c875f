#pragma once
// What the two scripted tutorials share: the hint children they show on authored objects, the
// locking of build platforms, and the slowed game time while a step waits for the player.
//
// Hint children, looked up by name directly under the object they point at: "TrainingArrow"
// (an arrow, an image) and "TrainingText" (a text beside it).

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/game_object.h"

namespace vorn {

class BuildPlatform;
class UIAbilityButton;

namespace training {

inline constexpr const char* kArrow = "TrainingArrow";
inline constexpr const char* kText = "TrainingText";
// The hint colour of "tap again".
inline constexpr eng::Color kOrange{1, 165.0f / 255.0f, 0, 1};
inline constexpr eng::Color kWhite{1, 1, 1, 1};

// The direct child of that name, or nullptr (also for a null parent).
eng::GameObject* Child(const eng::GameObject* parent, std::string_view name);
// Shows or hides the named child when there is one.
void ShowChild(const eng::GameObject* parent, std::string_view name, bool on);
// The arrow and text of a button: shown or hidden; when shown, with this text and colour.
void ShowButtonHint(const eng::GameObject* button, bool on, const std::string& text = "",
                    eng::Color color = kWhite);
// The parent of the bar's ability buttons ("Button0", "Button1", ...), once the bar has made
// them; nullptr without a bar.
eng::GameObject* AbilityButtonRow(const UIAbilityButton* bar);
// Locked platforms leave the platform layer, so no press or pointer query finds them.
void LockPlatform(BuildPlatform* platform, bool locked);
void LockPlatforms(const std::vector<eng::Ref<BuildPlatform>>& platforms, bool locked);

// The slowed game of the steps that wait for the player. Steps may overlap: the speed before
// the first hold is remembered, and it comes back when the last hold is given back, so an
// overlapping step never remembers a slowed speed as the one to return to.
class SlowTime {
 public:
  void Hold(float speed);
  // Nothing when there is no hold.
  void Release();
  bool Held() const { return holds_ > 0; }
  float Cached() const { return cached_; }

 private:
  int holds_ = 0;
  float cached_ = 1;
};

}  // namespace training
}  // namespace vorn
