#include "app/setup.h"

#include <cmath>
#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/audio/audio_device.h"
#include "engine/backend/openal/openal_audio_device.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn_adapter.h"
#include "game/frontend/autoplay.h"
#include "game/frontend/level_record.h"
#include "game/register_types.h"
#include "game/spawning/spawn_manager.h"
#include "game/ui/ui_game_over_screen.h"
#include "game/units/combat_tally.h"

namespace vorn {

std::string DefaultScene() {
  for (const char* name : {kMenuScene, "level2", "dev/showcase"})
    if (std::filesystem::exists(eng::Resources::FilePath(std::string("scenes/") + name + ".json")))
      return name;
  return kMenuScene;
}

void InstallAudio(eng::Application& app, bool realDevice) {
  if (realDevice) {
    std::string why;
    if (auto dev = eng::CreateOpenAlAudioDevice(&why)) {
      eng::AudioDevice::Set(std::move(dev));
    } else {
      eng::Log::Warning(why);  // play on without sound
    }
  }
  app.AddFrameHook(&eng::AudioDevice::FrameUpdate);
}

void InstallAutoplay(eng::Application& app, const Options& o) {
  if (!o.autoplay) return;
  // Checked every frame so that a restarted or newly loaded level gets its player too.
  const auto ensure = [skill = o.autoplaySkill] {
    if (Autoplay::instance || !GameControl::instance) return;
    if (eng::Scene* s = eng::SceneManager::Active())
      s->CreateObject("Autoplay")->AddComponent<Autoplay>()->skill = skill;
  };
  ensure();
  app.AddFrameHook(ensure);
}

// The one place the summary line is put together: a new figure is one more field here, in the
// snake_case style of the others.
void InstallHeadlessHooks(eng::Application& app, eng::HeadlessRunner& runner, const Options&) {
  using eng::HeadlessRunner;
  static LevelRecord record;
  record = LevelRecord{};
  record.Poll();
  app.AddFrameHook([] { record.Poll(); });
  runner.SetFinished([] { return GameControl::IsGameOver(); });
  // Content that failed to load makes any result suspect; main exits with 3 when this is not 0.
  HeadlessRunner::AddSummaryField("load_errors",
                                  [] { return std::to_string(eng::Resources::Errors().size()); });
  HeadlessRunner::AddSummaryField("state", [] {
    return GameControl::instance
               ? HeadlessRunner::Quote(GameControl::StateName(GameControl::instance->gameState))
               : std::string("null");
  });
  HeadlessRunner::AddSummaryField("won", [] { return GameControl::HasPlayerWon() ? "true" : "false"; });
  HeadlessRunner::AddSummaryField("game_over_shown",
                                  [] { return UIGameOverScreen::IsActive() ? "true" : "false"; });
  HeadlessRunner::AddSummaryField("life", [] { return std::to_string(GameControl::GetLife()); });
  // The life the level started with, beside what is left (stars are rated on the life left).
  HeadlessRunner::AddSummaryField("life_total", [] { return std::to_string(record.LifeAtStart()); });
  // The rating of a won play (0: not won), as the game-over screen shows and the store keeps it.
  HeadlessRunner::AddSummaryField("stars", [] {
    return std::to_string(
        GameControl::IsGameOver() && GameControl::HasPlayerWon() ? VORNAdapter::CurrentStars() : 0);
  });
  HeadlessRunner::AddSummaryField("endless", [] { return SpawnManager::IsEndlessMode() ? "true" : "false"; });
  HeadlessRunner::AddSummaryField("rsc_left", [] {
    std::string list;
    // Asked only of a live bank: the look-up warns in a scene without one.
    if (RscManager::instance)
      for (int v : RscManager::GetResourceList()) list += (list.empty() ? "" : ",") + std::to_string(v);
    return "[" + list + "]";
  });
  // The level's waves and creeps (the spawn manager's counters).
  const auto count = [](const char* name, int (*get)()) {
    HeadlessRunner::AddSummaryField(name, [get] { return std::to_string(get()); });
  };
  count("waves", &SpawnManager::GetTotalWaveCount);
  count("waves_called", &SpawnManager::GetCalledWaveCount);
  count("waves_cleared", &SpawnManager::GetClearedWaveCount);
  count("creeps_spawned", &SpawnManager::GetTotalCreepCount);
  count("creeps_destroyed", &SpawnManager::GetCreepDestroyedCount);
  count("creeps_arrived", &SpawnManager::GetCreepArrivedCount);
  HeadlessRunner::AddSummaryField("creeps_alive",
                                  [] { return std::to_string(SpawnManager::GetActiveUnitList().size()); });
  // The fighting (the combat tally's counts).
  CombatTally::Install();
  HeadlessRunner::AddSummaryField("towers_built", [] { return std::to_string(CombatTally::towersBuilt); });
  HeadlessRunner::AddSummaryField("towers_destroyed",
                                  [] { return std::to_string(CombatTally::towersDestroyed); });
  // Hit points, to the whole point.
  HeadlessRunner::AddSummaryField("damage_dealt",
                                  [] { return std::to_string(std::llround(CombatTally::damageDealt)); });
  HeadlessRunner::AddSummaryField("tower_damage",
                                  [] { return std::to_string(std::llround(CombatTally::towerDamage)); });
  // The built-in player's own doings (0 without --autoplay).
  HeadlessRunner::AddSummaryField("autoplay", [] { return Autoplay::instance ? "true" : "false"; });
  HeadlessRunner::AddSummaryField(
      "autoplay_skill", [] { return std::to_string(Autoplay::instance ? Autoplay::instance->skill : 0); });
  HeadlessRunner::AddSummaryField(
      "builds", [] { return std::to_string(Autoplay::instance ? Autoplay::instance->builds : 0); });
  HeadlessRunner::AddSummaryField(
      "upgrades", [] { return std::to_string(Autoplay::instance ? Autoplay::instance->upgrades : 0); });
  HeadlessRunner::AddSummaryField(
      "casts", [] { return std::to_string(Autoplay::instance ? Autoplay::instance->casts : 0); });
  HeadlessRunner::AddSummaryField("perks_bought", [] {
    return std::to_string(Autoplay::instance ? Autoplay::instance->perksBought : 0);
  });
  // Last, and long: the life and resources at each wave's end.
  HeadlessRunner::AddSummaryField("per_wave", [] { return record.Json(); });
}

bool StartWindowed(eng::Application& app, std::unique_ptr<eng::Window> window,
                   std::unique_ptr<eng::RenderDevice> render, const Options& o,
                   const std::string& firstScene) {
  eng::Window* win = window.get();
  app.SetWindow(std::move(window));
  app.SetRenderDevice(std::move(render));
  InstallAudio(app, true);
  eng::Input::SetTouchFromMouse(o.mouseAsTouch);

  eng::SceneManager::LoadScene(firstScene);
  eng::SceneManager::ProcessPendingLoad();
  if (!eng::SceneManager::Active()) return false;  // the loader said why
  win->SetTitle("Vorn TD - " + eng::SceneManager::ActiveName());
  InstallAutoplay(app, o);
  return true;
}

double FrameStep(const Options& o, double measured) {
  if (o.frames) return 1.0 / 60.0;
  return measured > 0.25 ? 0.25 : measured;  // a stall (window drag, breakpoint) is not game time
}

int FinishWindowed(eng::Application& app, const Options& o, bool cutShort) {
  int rc = 0;
  if (!o.screenshot.empty() && !cutShort && !app.renderDevice()->SaveScreenshot(o.screenshot)) rc = 1;
  eng::SceneManager::Shutdown();
  eng::AudioDevice::Set(nullptr);
  return rc;
}

}  // namespace vorn
