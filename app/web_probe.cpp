// clang-format off
// The JavaScript in this file's EM_JS and EM_ASM blocks is not C++: the formatter would split
// its operators (=== becomes == =), so the file is kept as written.
// What the page's own tests read from the running game (tools/browser/browser_test.js):
// vorn_probe() answers a JSON text; screen points in it are in drawing-buffer pixels from the
// bottom-left, as the engine's input has them. vorn_set_volume() sets the effects volume
// through the game's own setter and commits the store.

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"
#include "game/building/tower_manager.h"
#include "game/paths/build_platform.h"
#include "game/ui/camera_control.h"
#include "game/ui/ui_build_button.h"
#include "game/ui/ui_modal.h"
#include "engine/ui/button.h"

namespace {

nlohmann::json Point(eng::Vec2 p) { return {p.x, p.y}; }

nlohmann::json Probe() {
  using vorn::CameraControl;
  nlohmann::json j;
  j["scene"] = eng::SceneManager::Active() ? eng::SceneManager::ActiveName() : "";
  j["screen"] = {eng::Input::screenWidth(), eng::Input::screenHeight()};
  j["state"] = vorn::GameControl::instance ? vorn::GameControl::StateName(vorn::GameControl::instance->gameState)
                                           : std::string();
  const auto* towers = vorn::TowerManager::GetActiveTowerList();
  j["towers"] = towers ? towers->size() : 0;
  j["volume_sfx"] = vorn::AudioManager::GetVolumeSFX();
  j["gold"] = vorn::RscManager::instance && !vorn::RscManager::GetResourceList().empty()
                  ? vorn::RscManager::GetResourceList()[0]
                  : 0;
  eng::Camera* cam = eng::Camera::main() ? CameraControl::GetMainCam() : nullptr;
  if (cam) {
    const eng::Vec3 p = cam->transform()->position(), e = cam->transform()->eulerAngles();
    j["camera"] = {{"position", {p.x, p.y, p.z}}, {"euler", {e.x, e.y, e.z}}};
    // Free cells on screen, nearest the middle of the screen first.
    nlohmann::json spots = nlohmann::json::array();
    const eng::Vec2 mid(eng::Input::screenWidth() * 0.5f, eng::Input::screenHeight() * 0.5f);
    std::vector<std::pair<float, eng::Vec2>> free;
    for (vorn::BuildPlatform* platform : eng::FindObjectsOfType<vorn::BuildPlatform>()) {
      for (const vorn::NodeTD& n : platform->GetNodeGraph()) {
        if (n.IsOccupied() || n.IsBlockedForTower()) continue;
        const eng::Vec3 s = cam->WorldToScreenPoint(n.pos);
        if (s.z <= cam->nearClipPlane || s.x < 0 || s.y < 0 || s.x >= eng::Input::screenWidth() ||
            s.y >= eng::Input::screenHeight())
          continue;
        free.emplace_back(glm::length(eng::Vec2(s.x, s.y) - mid), eng::Vec2(s.x, s.y));
      }
    }
    std::sort(free.begin(), free.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < free.size() && i < 8; ++i) spots.push_back(Point(free[i].second));
    j["spots"] = spots;
  }
  nlohmann::json buttons = nlohmann::json::array();
  if (vorn::UIBuildButton::IsActive() && vorn::UIBuildButton::instance) {
    eng::Canvas::ForceUpdateCanvases();
    for (const vorn::UIButton& b : vorn::UIBuildButton::instance->buildButtons) {
      if (!b.rootObj || !b.rootObj->activeInHierarchy() || !b.rectT) continue;
      eng::Canvas* canvas = eng::Canvas::RootCanvasOf(b.rootObj.get());
      if (!canvas) continue;
      const auto c = b.rectT->GetWorldCorners();
      buttons.push_back(Point(canvas->WorldToScreenPoint((c[0] + c[2]) * 0.5f)));
    }
  }
  j["build_buttons"] = buttons;
  // The message window's OK button while one is shown (the level opens with one).
  if (vorn::UIModal::IsShown() && vorn::UIModal::instance && vorn::UIModal::instance->button) {
    eng::GameObject* ok = vorn::UIModal::instance->button->gameObject();
    eng::RectTransform* r = eng::RectTransform::Of(ok);
    if (eng::Canvas* canvas = eng::Canvas::RootCanvasOf(ok); canvas && r) {
      eng::Canvas::ForceUpdateCanvases();
      const auto c = r->GetWorldCorners();
      j["modal_ok"] = Point(canvas->WorldToScreenPoint((c[0] + c[2]) * 0.5f));
    }
  }
  return j;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* vorn_probe() {
  static std::string text;
  text = Probe().dump();
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void vorn_set_volume(float value) {
  vorn::AudioManager::SetVolumeSFX(value);
  eng::Store::Get().Commit();
}
