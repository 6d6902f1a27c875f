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
// --scene=FILE.json renders another scene file instead of the showcase.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
#include "engine/ui/register_ui_types.h"

namespace {

using namespace eng;

std::string g_screenshot;
std::string g_scene;  // --scene=FILE: another base scene

struct Gl {
  std::unique_ptr<GlfwWindow> window;
  std::unique_ptr<GlRenderDevice> device;
  std::string error;
};

Gl& Context() {
  static Gl gl = [] {
    Gl g;
    GlfwWindowOptions o;
    o.vsync = false;
    g.window = GlfwWindow::Create(1280, 720, "vorn render bench", o, &g.error);
    if (g.window) g.device = GlRenderDevice::Create(GlRenderOptions{}, &g.error);
    return g;
  }();
  return gl;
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
  const std::string file = g_scene.empty() ? Resources::FilePath("scenes/showcase.json") : g_scene;
  if (std::filesystem::exists(file)) {
    std::vector<std::string> errors;
    auto s = LoadSceneFile(file, &errors);
    if (s) {
      SceneManager::SetActiveScene(std::move(s));
      Warm(*SceneManager::Active(), 1.5);
      *which = std::filesystem::path(file).stem().string();
      return true;
    }
  }
  if (!g_scene.empty()) Log::Error("bench_render: cannot load " + g_scene + "; using the built-in shapes");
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
  *which = "built-in shapes (no assets/scenes/showcase.json)";
  return true;
}

void BM_RenderFrame(benchmark::State& state) {
  Gl& gl = Context();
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

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--screenshot=", 13) == 0) {
      g_screenshot = argv[i] + 13;
      continue;
    }
    if (std::strncmp(argv[i], "--scene=", 8) == 0) {
      g_scene = argv[i] + 8;
      continue;
    }
    args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  const char* src = std::getenv("VORN_SOURCE_DIR");
  Resources::SetRoot(std::string(src ? src : VORN_SOURCE_DIR_DEFAULT) + "/assets");
  RegisterRenderTypes();
  RegisterUiTypes();
  RegisterPhysicsTypes();
  bool listOnly = false;  // listing the cases needs no window
  for (char* a : args) listOnly |= std::strncmp(a, "--benchmark_list_tests", 22) == 0;
  benchmark::Initialize(&n, args.data());
  if (!listOnly && !Context().device) {
    std::fprintf(stderr, "bench_render needs a display (no OpenGL window: %s); run it as xvfb-run -a %s\n",
                 Context().error.c_str(), argv[0]);
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Context().device.reset();  // GL objects go while their context still exists
  Context().window.reset();
  return 0;
}
