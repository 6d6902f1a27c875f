#pragma once
// What the vorn executable wires together: every component type, the game's hooks into the
// headless runner, and what a windowed run does around its frames, whichever backend drives
// them (backend_desktop.cpp: a GLFW window and a loop; backend_web.cpp: the browser's frames).

#include <memory>
#include <string>

#include "app/options.h"
#include "engine/app/platform.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/store/key_value_store.h"

namespace vorn {

// The main menu's scene.
inline constexpr const char* kMenuScene = "Map";
// The scene `vorn` opens without --scene: the main menu ("Map") once it exists, else the first
// playable level (level2), else the showcase.
std::string DefaultScene();
// Sound: the OpenAL device when asked and available, else the silent one that only keeps time.
void InstallAudio(eng::Application& app, bool realDevice);
// With --autoplay, every level scene the app shows gets the built-in player (game/frontend).
void InstallAutoplay(eng::Application& app, const Options& o);
// Summary fields and the end-of-level test of the game; a frame hook keeps the per-wave record.
void InstallHeadlessHooks(eng::Application& app, eng::HeadlessRunner& runner, const Options& o);

// Everything a windowed run does before its first frame: takes the window and renderer,
// starts the sound, opens the first scene. False when that scene did not load (the loader
// said why).
bool StartWindowed(eng::Application& app, std::unique_ptr<eng::Window> window,
                   std::unique_ptr<eng::RenderDevice> render, const Options& o,
                   const std::string& firstScene);
// The game time of one frame from the measured time: a fixed 1/60 s with --frames, so that a
// screenshot does not depend on the machine; a stall is capped.
double FrameStep(const Options& o, double measured);
// After the last frame: the screenshot asked for (not when the run was cut short), then the
// scene and the sound are let go. 1 when the screenshot failed.
int FinishWindowed(eng::Application& app, const Options& o, bool cutShort);

// Defined by the backend this build has. Returns the exit code, or kFramesHandedOver.
int RunWindowed(const Options& o, const std::string& firstScene);
// RunWindowed's answer when the browser drives the frames from now on: main returns at once
// and keeps everything it made, which the frames go on using.
inline constexpr int kFramesHandedOver = -1;
// The store for progress and settings in this backend: the SQLite file in dataDir on the
// desktop, the browser's storage on the web; a memory store when dataDir is "" on the desktop.
std::unique_ptr<eng::KeyValueStore> OpenStore(const std::string& dataDir);

}  // namespace vorn
