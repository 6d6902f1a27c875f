#include "app/setup.h"

#include <cstdio>
#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_types.h"
#include "engine/backend/openal/openal_audio_device.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "game/core/game_control.h"
#include "game/register_types.h"

namespace vorn {

void RegisterAllTypes() {
  eng::RegisterPhysicsTypes();
  eng::RegisterAudioTypes();
  RegisterGameTypes();
}

std::string DefaultScene() {
  for (const char* name : {"Map", "showcase"})
    if (std::filesystem::exists(eng::Resources::FilePath(std::string("scenes/") + name + ".json"))) return name;
  return "Map";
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

void InstallHeadlessHooks(eng::HeadlessRunner& runner, const Options&) {
  using eng::HeadlessRunner;
  runner.SetFinished([] { return GameControl::IsGameOver(); });
  HeadlessRunner::AddSummaryField("state", [] {
    return GameControl::instance ? HeadlessRunner::Quote(GameControl::StateName(GameControl::instance->gameState))
                                 : std::string("null");
  });
  HeadlessRunner::AddSummaryField("won", [] { return GameControl::HasPlayerWon() ? "true" : "false"; });
  HeadlessRunner::AddSummaryField("life", [] { return std::to_string(GameControl::GetLife()); });
}

int RunWindowed(const Options&, const std::string&) {
  std::fprintf(stderr, "vorn: this build has no window backend yet; run with --headless\n");
  return 1;
}

}  // namespace vorn
