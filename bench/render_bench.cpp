// Frame time of the real OpenGL renderer (run it under xvfb-run: Mesa llvmpipe renders on the
// CPU) with 0, 200, 2,000 and 10,000 moving meshes added to the showcase scene. Every added
// mesh shares one mesh and one material, so the draw-call count must stay flat while the
// object count grows: the counters show both.
//
//   xvfb-run -a build/default/bench/bench_render [--screenshot=FILE.png] [benchmark flags]
//
// Without a display it says so once and exits with 1.
//
// --screenshot saves the frame of the 200-mesh run, for looking at the renderer's output;
// --scene=FILE.json renders another scene file instead of the showcase (one that does not load
// stops the program with exit code 1).
//
// BM_Overlays: 3,000 standing creeps (the game's units) with and without the shipped world
// overlays, and then a burst of 500 damage texts every 40 frames (so 500 or more are always up). The
// counters give, per frame, the CPU time of the scene's late update (where the overlays move
// and fill their items, and the canvas lays itself out), of the health bars' step alone, of
// the canvas layout, and of the render call (the 3D pass, the
// interface batch and whatever of llvmpipe's rasterising the driver waits for), and the draw
// calls of the frame.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_assets.h"
#include "bench/bench_gl.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/backend/gl/gl_render_device.h"
#include "engine/backend/glfw/glfw_window.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas.h"
#include "game/core/vorn.h"
#include "game/register_types.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_overlay.h"
#include "game/units/unit_creep.h"

namespace {

using namespace eng;

std::string g_screenshot;
std::string g_scene;  // --scene=FILE: another base scene

// The first use fixes the window's size and title.
bench::GlBench& Context() {
  return bench::GlContext(1280, 720, "vorn render bench");
}

// Runs the scene's behaviours for `seconds` so particles, trails and animations are under way.
void Warm(Scene& scene, double seconds) {
  for (double t = 0; t < seconds; t += 1.0 / 60.0) {
    Time::clock().BeginFrame(1.0 / 60.0);
    scene.RunPendingStarts();
    scene.Update();
    scene.LateUpdate();
    scene.EndOfFrame();
  }
}

// The showcase scene (or --scene) when it exists, else a few lit shapes, a light and a camera.
bool LoadBaseScene(std::string* which) {
  const std::string file = g_scene.empty() ? Resources::FilePath("scenes/dev/showcase.json") : g_scene;
  if (!g_scene.empty() || std::filesystem::exists(file)) {
    SceneManager::SetActiveScene(bench::LoadSceneOrFail(file));
    Warm(*SceneManager::Active(), 1.5);
    *which = std::filesystem::path(file).stem().string();
    return true;
  }
  auto s = std::make_unique<Scene>("bench");
  Scene* sc = s.get();
  SceneManager::SetActiveScene(std::move(s));
  auto shape = [&](PrimitiveType t, Vec3 p, Color c, Vec3 scale) {
    GameObject* go = sc->CreateObject("shape");
    go->transform()->SetPosition(p);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = t;
    r->material()->color = c;
  };
  shape(PrimitiveType::Plane, Vec3(0), Color(0.55f, 0.6f, 0.5f), Vec3(6, 1, 6));
  shape(PrimitiveType::Cube, Vec3(-3, 0.5f, 0), Color(0.85f, 0.25f, 0.2f), Vec3(1));
  shape(PrimitiveType::Sphere, Vec3(0, 0.75f, 2), Color(0.25f, 0.45f, 0.9f), Vec3(1.5f));
  shape(PrimitiveType::Cylinder, Vec3(3, 1, 0), Color(0.9f, 0.75f, 0.2f), Vec3(1));
  GameObject* sun = sc->CreateObject("Sun");
  sun->transform()->SetEulerAngles(Vec3(50, -30, 0));
  sun->AddComponent<Light>();
  GameObject* cam = sc->CreateObject("MainCamera");
  cam->transform()->SetPosition(Vec3(0, 14, -18));
  cam->transform()->SetRotation(math::LookRotation(-cam->transform()->position()));
  cam->AddComponent<Camera>();
  *which = "built-in shapes (no assets/scenes/dev/showcase.json)";
  return true;
}

void BM_RenderFrame(benchmark::State& state) {
  bench::GlBench& gl = Context();
  if (!gl.device) {
    state.SkipWithError(("no OpenGL window: " + gl.error + " (run under xvfb-run)").c_str());
    return;
  }
  std::string base;
  LoadBaseScene(&base);
  Scene* scene = SceneManager::Active();
  const int n = static_cast<int>(state.range(0));
  auto material = std::make_shared<Material>("Crowd");
  material->color = Color(0.3f, 0.75f, 0.4f);
  std::vector<Transform*> movers;
  movers.reserve(static_cast<size_t>(n));
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  for (int i = 0; i < n; ++i) {
    GameObject* go = scene->CreateObject("Creep");
    go->transform()->SetLocalScale(Vec3(0.25f));
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveType::Cube;
    r->SetSharedMaterial(material);
    movers.push_back(go->transform());
  }
  const int w = gl.window->framebufferWidth(), h = gl.window->framebufferHeight();
  Input::SetScreenSize(w, h);
  const float spacing = 24.0f / static_cast<float>(std::max(side, 1));
  double t = 0;
  auto frame = [&] {
    t += 1.0 / 60.0;
    for (int i = 0; i < n; ++i) {
      const float x = (i % side - side * 0.5f) * spacing, z = (i / side - side * 0.5f) * spacing;
      const float bob = 0.3f + 0.25f * std::sin(static_cast<float>(t) * 3 + i * 0.37f);
      movers[i]->SetPositionAndRotation(Vec3(x + 0.2f * std::sin(static_cast<float>(t) + i), bob, z),
                                        math::Euler(0, static_cast<float>(t) * 90 + i, 0));
    }
    gl.device->Render(*scene, w, h);
    gl.window->SwapBuffers();
    glFinish();  // llvmpipe renders in worker threads: count the whole frame
  };
  frame();  // warm caches (mesh upload, shaders)
  for (auto _ : state) frame();
  state.counters["objects"] = n;
  state.counters["draw_calls"] = gl.device->lastDrawCalls();
  state.SetLabel(base);
  if (n == 200 && !g_screenshot.empty()) gl.device->SaveScreenshot(g_screenshot);
  SceneManager::Shutdown();
}

BENCHMARK(BM_RenderFrame)
    ->Arg(0)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

void BM_Overlays(benchmark::State& state) {
  bench::GlBench& gl = Context();
  if (!gl.device) {
    state.SkipWithError(("no OpenGL window: " + gl.error + " (run under xvfb-run)").c_str());
    return;
  }
  // 0: no overlays, 1: bars only, 2: bars and texts, 3: the bars of unhurt creeps (hidden).
  const bool overlays = state.range(0) != 0;
  // A text lives 45 frames at 60 fps; a burst every 40 keeps at least 500 up at every frame.
  constexpr int kCreeps = 3000, kBurstEvery = 40;
  const int kBurst = state.range(0) == 2 ? 500 : 0;
  std::string base;
  LoadBaseScene(&base);
  Scene* scene = SceneManager::Active();
  auto material = std::make_shared<Material>("Crowd");
  material->color = Color(0.75f, 0.3f, 0.25f);
  std::vector<vorn::UnitCreep*> creeps;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(kCreeps))));
  const float spacing = 24.0f / static_cast<float>(side);
  for (int i = 0; i < kCreeps; ++i) {
    GameObject* go = scene->CreateObject("Creep");
    go->transform()->SetLocalScale(Vec3(0.25f));
    go->transform()->SetPosition(
        Vec3((i % side - side * 0.5f) * spacing, 0.3f, (i / side - side * 0.5f) * spacing));
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveType::Cube;
    r->SetSharedMaterial(material);
    auto* c = go->AddComponent<vorn::UnitCreep>();
    c->faceTravelingDir = false;
    // Hit, so every bar shows; every other one with a shield.
    c->statsList[0].hp = 100;
    c->hp = state.range(0) == 3 ? 100 : 40 + (i % 60);
    c->statsList[0].sh = i % 2 ? 20 : 0;
    c->sh = i % 2 ? (state.range(0) == 3 ? 20 : 10) : 0;
    creeps.push_back(c);
  }
  const int w = gl.window->framebufferWidth(), h = gl.window->framebufferHeight();
  Input::SetScreenSize(w, h);
  vorn::UIOverlayHP* hpOverlay = nullptr;
  if (overlays) {
    GameObject* ctl = scene->CreateObject("UIControl");
    auto* control = ctl->AddComponent<vorn::UIControl>();
    control->isGameScene = false;
    control->showTextOverlay = true;
    if (GameObject* tmpl = Resources::LoadTemplate("templates/ui/overlays"))
      hpOverlay = scene->Instantiate(*tmpl)->GetComponentInChildren<vorn::UIOverlayHP>();
    if (!hpOverlay) state.SkipWithError("templates/ui/overlays did not load");
  }
  auto tick = [&] {
    Time::clock().BeginFrame(1.0 / 60.0);
    scene->RunPendingStarts();
    scene->Update();
  };
  tick();
  if (overlays)
    for (vorn::UnitCreep* c : creeps) vorn::VORN::OnNewUnit(c);
  int frameNo = 0;
  double lateMs = 0, layoutMs = 0, renderMs = 0, barsMs = 0;
  int measured = 0;
  auto frame = [&](bool measure) {
    if (frameNo++ % kBurstEvery == 0 && overlays)
      for (int i = 0; i < kBurst; ++i)
        vorn::VORN::TextOverlay(std::to_string(10 + i % 90), creeps[(i * 7) % kCreeps]->GetPos(), i % 3 - 1);
    tick();
    const auto t0 = std::chrono::steady_clock::now();
    scene->LateUpdate();
    const auto t1 = std::chrono::steady_clock::now();
    // The bars' own step once more, alone (it only places and fills them again).
    if (hpOverlay && measure) hpOverlay->LateUpdate();
    const auto t1b = std::chrono::steady_clock::now();
    scene->EndOfFrame();
    const auto t2 = std::chrono::steady_clock::now();
    Canvas::ForceUpdateCanvases();  // the render call's own pass then finds nothing to lay out
    const auto t3 = std::chrono::steady_clock::now();
    gl.device->Render(*scene, w, h);
    const auto t4 = std::chrono::steady_clock::now();
    gl.window->SwapBuffers();
    glFinish();
    if (measure) {
      lateMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
      barsMs += std::chrono::duration<double, std::milli>(t1b - t1).count();
      layoutMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
      renderMs += std::chrono::duration<double, std::milli>(t4 - t3).count();
      ++measured;
    }
  };
  for (int i = 0; i < 2 * kBurstEvery; ++i) frame(false);  // pools grown, glyphs rasterised
  for (auto _ : state) frame(true);
  state.counters["creeps"] = kCreeps;
  state.counters["late_update_ms"] = measured ? lateMs / measured : 0;
  state.counters["bars_step_ms"] = measured ? barsMs / measured : 0;
  state.counters["canvas_layout_ms"] = measured ? layoutMs / measured : 0;
  state.counters["render_cpu_ms"] = measured ? renderMs / measured : 0;
  state.counters["draw_calls"] = gl.device->lastDrawCalls();
  state.SetLabel(!overlays             ? "no overlays"
                 : kBurst              ? "bars and 500 texts"
                 : state.range(0) == 3 ? "hidden bars (full health)"
                                       : "bars only");
  if (kBurst && !g_screenshot.empty()) gl.device->SaveScreenshot(g_screenshot + ".overlays.png");
  SceneManager::Shutdown();
}

BENCHMARK(BM_Overlays)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args =
      bench::TakeOptions(argc, argv, {{"--screenshot=", &g_screenshot}, {"--scene=", &g_scene}});
  int n = static_cast<int>(args.size());
  bench::UseSourceAssets();
  vorn::RegisterGameTypes();
  const bool listOnly = bench::ListingOnly(argc, argv);
  benchmark::Initialize(&n, args.data());
  if (!listOnly && !Context().device) return bench::NoDisplay("bench_render", argv[0], Context());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Context().Release();
  return 0;
}
