// The vorn executable: picks a backend from the command line and opens the first scene.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/setup.h"
#include "engine/analytics/analytics.h"
#include "engine/analytics/file_analytics_sink.h"
#include "engine/app/application.h"
#include "engine/app/stop_signal.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/assets/validate.h"
#include "engine/audio/audio_device.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/log/log.h"
#include "engine/math/math.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/data_dir.h"
#include "engine/store/key_value_store.h"
#include "game/core/game_control.h"
#include "game/frontend/campaign.h"
#include "game/perks/progress_store.h"
#include "game/register_types.h"
#include "game/spawning/spawn_manager.h"

namespace {

std::string PickAssetsDir(const std::string& given) {
  if (!given.empty()) return given;
  if (std::filesystem::is_directory("assets/scenes")) return "assets";
  return VORN_SOURCE_ASSETS;
}

// During --validate every error is printed once, in the listing; other lines pass through.
class AllButErrors : public eng::LogSink {
 public:
  void Write(eng::LogLevel level, std::string_view text) override {
    if (level != eng::LogLevel::Error) stderr_.Write(level, text);
  }

 private:
  eng::StderrLogSink stderr_;
};

// Exit codes (README, "The vorn command line").
constexpr int kExitFailed = 1;           // could not run: no display, the scene did not load, no screenshot
constexpr int kExitUsage = 2;            // a wrong option or value
constexpr int kExitLoadErrors = 3;       // ran (or validated), but content had load errors
constexpr int kExitCampaignStopped = 4;  // a campaign stopped short: a level lost too often, or stuck
constexpr int kExitSignalBase = 128;     // + the signal that stopped a run, after a clean shutdown

int Validate(const std::string& assets) {
  AllButErrors sink;
  eng::Log::SetSink(&sink);
  const std::vector<std::string> errors = eng::ValidateAssets(assets);
  eng::Log::SetSink(nullptr);
  if (errors.empty()) {
    std::printf("vorn: %s: no errors\n", assets.c_str());
    return 0;
  }
  std::printf("vorn: %s: %zu error(s)\n", assets.c_str(), errors.size());
  for (const auto& e : errors) std::printf("%s\n", e.c_str());
  return kExitLoadErrors;
}

int UsageError(const std::string& error, bool withUsage) {
  std::fprintf(stderr, "vorn: %s\n%s", error.c_str(), withUsage ? vorn::Usage() : "");
  return kExitUsage;
}

// A level's frame and time limits: the ones given, else never unbounded: an hour of game time,
// and as many frames as that hour takes at normal speed, since game time stands while a
// pausing window waits for a player.
eng::HeadlessRunner::Limits LevelLimits(const vorn::Options& o) {
  eng::HeadlessRunner::Limits limits{o.frames, o.maxSeconds, o.maxRealSeconds};
  if (!limits.frames && !limits.maxGameSeconds && !limits.maxRealSeconds) {
    limits.maxGameSeconds = 3600;
    limits.frames = static_cast<long>(3600 / eng::HeadlessRunner::kFrameTime);
  }
  return limits;
}

void PrintSummary(const eng::HeadlessRunner::Result& result) {
  std::printf("%s\n", eng::HeadlessRunner::SummaryJson(result).c_str());
  std::fflush(stdout);
}

int RunHeadless(const vorn::Options& o, const std::string& firstScene) {
  eng::Application app;
  vorn::InstallAudio(app, false);
  eng::SceneManager::LoadScene(firstScene);
  eng::SceneManager::ProcessPendingLoad();
  if (!eng::SceneManager::Active()) return kExitFailed;  // the loader said why
  vorn::InstallAutoplay(app, o);
  eng::HeadlessRunner runner(app);
  vorn::InstallHeadlessHooks(app, runner, o);
  PrintSummary(runner.Run(LevelLimits(o)));
  eng::SceneManager::Shutdown();
  eng::AudioDevice::Set(nullptr);
  return 0;
}

// The menu's clicks and the loading screen take a few frames; a campaign that reaches no level
// in this many is stuck.
constexpr long kMenuFrames = 600;

// The levels one after another from the main menu (game/frontend/campaign.h): a summary line
// per level played, the reason it ended on stderr.
int RunCampaign(const vorn::Options& o) {
  eng::Application app;
  vorn::InstallAudio(app, false);
  eng::SceneManager::LoadScene(vorn::kMenuScene);
  eng::SceneManager::ProcessPendingLoad();
  if (!eng::SceneManager::Active()) return kExitFailed;  // the loader said why
  vorn::InstallAutoplay(app, o);
  eng::HeadlessRunner runner(app);
  vorn::InstallHeadlessHooks(app, runner, o);
  vorn::Campaign campaign;
  app.AddFrameHook([&campaign] { campaign.Frame(); });
  const eng::HeadlessRunner::Limits limits = LevelLimits(o);
  int rc = 0;
  std::string why;
  for (;;) {
    runner.SetFinished([&campaign] { return campaign.Ended() || vorn::Campaign::InLevel(); });
    eng::HeadlessRunner::Result r = runner.Run({kMenuFrames, {}, {}});
    if (r.stopReason == "signal") break;
    if (campaign.Ended() || !vorn::Campaign::InLevel()) {
      why = campaign.Ended() ? campaign.Why()
                             : "no level started within " + std::to_string(kMenuFrames) + " frames in " +
                                   eng::SceneManager::ActiveName();
      rc = campaign.Ended() && campaign.Outcome() == vorn::Campaign::Next::Done ? 0 : kExitCampaignStopped;
      break;
    }
    runner.SetFinished([] { return vorn::GameControl::IsGameOver(); });
    r = runner.Run(limits);
    PrintSummary(r);
    if (r.stopReason == "signal") break;
    const std::string scene = eng::SceneManager::ActiveName();
    if (r.stopReason != "finished") {
      // An endless level may well be cut by the limits; any other is stuck.
      const bool endless = vorn::SpawnManager::IsEndlessMode();
      why = scene +
            (endless ? " is endless and ran to a limit" : " was neither won nor lost within a limit") + " (" +
            r.stopReason + ")";
      rc = endless ? 0 : kExitCampaignStopped;
      break;
    }
    if (campaign.AfterLevel() != vorn::Campaign::Next::Play) {
      why = campaign.Why();
      rc = campaign.Outcome() == vorn::Campaign::Next::Done ? 0 : kExitCampaignStopped;
      break;
    }
  }
  if (!why.empty()) std::fprintf(stderr, "vorn: campaign ended: %s\n", why.c_str());
  eng::SceneManager::Shutdown();
  eng::AudioDevice::Set(nullptr);
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const vorn::ParseResult parsed = vorn::ParseOptions(args);
  if (!parsed.error.empty()) return UsageError(parsed.error, true);
  vorn::Options o = parsed.options;
  if (o.help) {
    std::printf("%s", vorn::Usage());
    return 0;
  }
  // Plain lines are development traces; a run shows only what the player should act on.
  if (!o.verbose) eng::Log::SetMinLevel(eng::LogLevel::Warning);

  const std::string assets = PickAssetsDir(o.assetsDir);
  std::error_code ec;
  if (!std::filesystem::is_directory(assets, ec))
    return UsageError("--assets " + assets + ": no such folder", false);
  eng::Resources::SetRoot(assets);
  vorn::RegisterGameTypes();
  if (o.validate) return Validate(assets);
  if (const std::string why = eng::CheckAssetFolder(assets); !why.empty()) {
    std::fprintf(stderr, "vorn: %s\n", why.c_str());
    return kExitFailed;
  }
  // Whatever can be told from the command line and the disk is told before anything starts.
  if (!o.scene.empty()) {
    if (std::string e = vorn::CheckScene(assets, o.scene); !e.empty()) return UsageError(e, false);
  }
  if (o.campaign) {
    std::string menu = vorn::kMenuScene;
    if (std::string e = vorn::CheckScene(assets, menu); !e.empty())
      return UsageError("--campaign starts from the main menu: " + e, false);
  }
  if (!o.screenshot.empty()) {
    if (std::string e = vorn::CheckScreenshotPath(o.screenshot); !e.empty()) return UsageError(e, false);
  }
  eng::InstallStopSignals();

  eng::Random::Seed(o.seed);
  std::string dataDir = o.dataDir.empty() ? eng::DefaultDataDir() : o.dataDir;
  std::unique_ptr<eng::KeyValueStore> store = vorn::OpenStore(dataDir);
  eng::Store::Set(store.get());
  vorn::RestoreProgress();  // the carried resources and perks a next level starts from
  std::unique_ptr<eng::FileAnalyticsSink> analytics;
  // A folder the store may not write (it has said so, once) takes no analytics file either.
  if (!o.noAnalytics && !dataDir.empty() && ::access(dataDir.c_str(), W_OK | X_OK) == 0) {
    analytics = std::make_unique<eng::FileAnalyticsSink>(dataDir + "/analytics.jsonl");
    eng::Analytics::SetSink(analytics.get());
  }
  eng::InstallSceneLoader();

  const std::string firstScene = o.scene.empty() ? vorn::DefaultScene() : o.scene;
  int rc = o.campaign   ? RunCampaign(o)
           : o.headless ? RunHeadless(o, firstScene)
                        : vorn::RunWindowed(o, firstScene);
  if (rc == vorn::kFramesHandedOver) {
    // The browser's frames go on using the store and the analytics sink.
    static_cast<void>(store.release());
    static_cast<void>(analytics.release());
    return 0;
  }

  eng::Analytics::SetSink(nullptr);
  eng::Store::Set(nullptr);
  store.reset();  // the SQLite store commits what is pending as it closes
  if (eng::StopSignal() != 0) return kExitSignalBase + eng::StopSignal();
  if (rc == 0 && !eng::Resources::Errors().empty()) {
    std::fprintf(stderr, "vorn: %zu content error(s) while loading; see above (vorn --validate lists them)\n",
                 eng::Resources::Errors().size());
    return kExitLoadErrors;
  }
  return rc;
}
