#pragma once
// What the vorn executable wires together: every component type, the game's hooks into the
// headless runner, and the window loop.

#include <string>

#include "app/options.h"
#include "engine/backend/headless/headless_runner.h"

namespace vorn {

// The scene `vorn` opens without --scene: the main menu ("Map") once it exists, else the first
// playable level (level2), else the showcase.
std::string DefaultScene();
// Sound: the OpenAL device when asked and available, else the silent one that only keeps time.
void InstallAudio(eng::Application& app, bool realDevice);
// With --autoplay, every level scene the app shows gets the built-in player (game/frontend).
void InstallAutoplay(eng::Application& app, const Options& o);
// Summary fields and the end-of-level test of the game.
void InstallHeadlessHooks(eng::HeadlessRunner& runner, const Options& o);
int RunWindowed(const Options& o, const std::string& firstScene);

}  // namespace vorn
