// Cost of animating a crowd: 20,000 creeps (grunts, one in five a bat) walking the demo path
// network, a whole frame of logic timed (fixed steps and the update together, as the main loop
// runs them, nothing drawn), and the heap each creep takes.
//
//   BM_Frame_20000Creeps_Shared     the engine's Animator: one compiled controller per template,
//                                   shared by every copy
//   BM_Frame_20000Creeps_PerUnit    the baseline: the per-unit animator the engine had before,
//                                   kept below as ReferenceAnimator (each copy holds the whole
//                                   controller and its clips and looks names up every frame)
//   BM_Frame_20000Creeps_NoAnimator the same crowd with no animator running, for scale
//
// The baseline runs the same level and the same creeps: the reference animator is put on each
// creep template in place of the engine's, holding the same controller with the unit's clips
// already installed as its overrides. Only the engine's animator is told the walking speed, so
// the reference plays the walk at its default rate; the states, clips and tracks evaluated per
// frame are the same. Counters: frame_us (the whole frame; the benchmark's own time is the same
// figure), fixed_step_us (its fixed steps), the same per creep, creep_bytes (heap per spawned
// creep, everything its copy allocates) and animator_bytes (of that, the animator component
// and what it holds).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/bench_frame.h"
#include "engine/app/application.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/log/log.h"
#include "engine/math/math.h"
#include "engine/render/animator.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/statics.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "game/core/game_control.h"
#include "game/core/object_pool_manager.h"
#include "game/paths/path.h"
#include "game/register_types.h"
#include "game/spawning/spawn_manager.h"
#include "game/units/unit_creep.h"

// Live heap bytes, for the per-creep figures.
namespace {
std::atomic<long long> g_live{0};
}
void* operator new(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  g_live.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
  return p;
}
// Every operator new above takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  if (!p) return;
  g_live.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}
#pragma GCC diagnostic pop
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

namespace {

// ---- the per-unit animator the engine had before (baseline) ----------------------------------
// Copied from the engine as it was; only names changed. Each copy holds the whole controller,
// looks states, clips and parameters up by name every frame (with a remembered index checked by
// name first) and keeps its own overrides and track targets.

int LookupHint(const auto& list, std::string_view n, int& hint) {
  if (hint >= 0 && hint < static_cast<int>(list.size()) && list[static_cast<std::size_t>(hint)].name == n)
    return hint;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].name == n) return hint = static_cast<int>(i);
  return -1;
}

struct RefCondition {
  std::string parameter;
  eng::ConditionMode mode;
  float threshold;
  mutable int parameterHint = -1;
};
struct RefTransition {
  std::string from, to;
  std::vector<RefCondition> conditions;
  bool hasExitTime;
  float exitTime;
  bool canTransitionToSelf;
  mutable int toHint = -1;
  bool fromAny() const { return from.empty() || from == "Any"; }
};
struct RefState {
  std::string name, tag, clip;
  float speed;
  std::string speedParameter, cycleOffsetParameter;
  mutable int clipHint = -1, speedHint = -1, cycleHint = -1;
};
struct RefController {
  std::vector<eng::AnimatorParameter> parameters;
  std::vector<RefState> states;
  std::string defaultState;
  std::vector<RefTransition> transitions;
  std::vector<eng::AnimationClip> clips;
  int ParameterIndex(std::string_view n, int& hint) const { return LookupHint(parameters, n, hint); }
  int StateIndex(std::string_view n, int& hint) const { return LookupHint(states, n, hint); }
  int ClipIndex(std::string_view n, int& hint) const { return LookupHint(clips, n, hint); }
};

RefController Convert(const eng::AnimatorController& c) {
  RefController r;
  r.parameters = c.parameters;
  for (const auto& s : c.states)
    r.states.push_back({s.name, s.tag, s.clip, s.speed, s.speedParameter, s.cycleOffsetParameter});
  r.defaultState = c.defaultState;
  for (const auto& t : c.transitions) {
    RefTransition rt{t.from, t.to, {}, t.hasExitTime, t.exitTime, t.canTransitionToSelf};
    for (const auto& k : t.conditions) rt.conditions.push_back({k.parameter, k.mode, k.threshold});
    r.transitions.push_back(std::move(rt));
  }
  r.clips = c.clips;
  return r;
}

eng::Transform* FindPath(eng::Transform* root, std::string_view path) {
  eng::Transform* t = root;
  while (t && !path.empty()) {
    const size_t slash = path.find('/');
    t = t->Find(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return t;
}

class ReferenceAnimator final : public eng::Component {
  ENG_COMPONENT(ReferenceAnimator)

 public:
  RefController controller;
  std::vector<eng::AnimationClip> overrides;
  float speed = 1;

  void OnEnable() override {
    values_.clear();
    for (const auto& p : controller.parameters) values_.push_back(p.defaultValue);
    int start = -1;
    for (size_t i = 0; i < controller.states.size(); ++i)
      if (controller.states[i].name == controller.defaultState) start = static_cast<int>(i);
    if (start < 0 && !controller.states.empty()) start = 0;
    state_ = start;
    stateTime_ = 0;
    if (state_ >= 0) Apply();
  }
  void Update() override { Advance(eng::Time::deltaTime()); }

 private:
  float NormalizedTime() const {
    const eng::AnimationClip* c = StateClip(controller.states[state_]);
    const float len = c && c->length > 0 ? c->length : 1.0f;
    return stateTime_ / len;
  }
  bool Holds(const RefTransition& t) const {
    for (const auto& c : t.conditions) {
      const int p = controller.ParameterIndex(c.parameter, c.parameterHint);
      if (p < 0) return false;
      const float v = values_[static_cast<size_t>(p)];
      bool ok = false;
      switch (c.mode) {
        case eng::ConditionMode::If:
          ok = v != 0;
          break;
        case eng::ConditionMode::IfNot:
          ok = v == 0;
          break;
        case eng::ConditionMode::Greater:
          ok = v > c.threshold;
          break;
        case eng::ConditionMode::Less:
          ok = v < c.threshold;
          break;
        case eng::ConditionMode::Equals:
          ok = v == c.threshold;
          break;
        case eng::ConditionMode::NotEqual:
          ok = v != c.threshold;
          break;
      }
      if (!ok) return false;
    }
    return !t.hasExitTime || NormalizedTime() >= t.exitTime;
  }
  void Advance(float dt) {
    if (state_ < 0) return;
    const std::string& current = controller.states[state_].name;
    const RefTransition* fire = nullptr;
    for (int pass = 0; pass < 2 && !fire; ++pass)
      for (const auto& t : controller.transitions) {
        if (pass == 0 ? !t.fromAny() : (t.fromAny() || t.from != current)) continue;
        if (pass == 0 && t.to == current && !t.canTransitionToSelf) continue;
        if (Holds(t)) {
          fire = &t;
          break;
        }
      }
    if (fire) {
      for (const auto& c : fire->conditions) {
        const int p = controller.ParameterIndex(c.parameter, c.parameterHint);
        if (p >= 0 &&
            controller.parameters[static_cast<size_t>(p)].type == eng::AnimatorParameterType::Trigger)
          values_[static_cast<size_t>(p)] = 0;
      }
      const int next = controller.StateIndex(fire->to, fire->toHint);
      if (next >= 0) {
        state_ = next;
        stateTime_ = 0;
      }
    }
    const RefState& s = controller.states[state_];
    float rate = speed * s.speed;
    if (!s.speedParameter.empty()) {
      const int p = controller.ParameterIndex(s.speedParameter, s.speedHint);
      if (p >= 0) rate *= values_[static_cast<size_t>(p)];
    }
    stateTime_ += std::max(0.0f, dt) * rate;
    Apply();
  }
  const eng::AnimationClip* StateClip(const RefState& s) const {
    for (const auto& c : overrides)
      if (c.name == s.clip) return &c;
    const int i = controller.ClipIndex(s.clip, s.clipHint);
    return i >= 0 ? &controller.clips[static_cast<size_t>(i)] : nullptr;
  }
  void ResolveTargets(const eng::AnimationClip& clip) {
    eng::Transform* root = transform();
    const std::uint32_t version = root->subtreeVersion();
    const bool fresh = targetsRoot_ == root && targetsVersion_ == version;
    targetsRoot_ = root;
    targetsVersion_ = version;
    targets_.resize(clip.tracks.size());
    for (size_t i = 0; i < targets_.size(); ++i) {
      TrackTarget& tt = targets_[i];
      const std::string& path = clip.tracks[i].path;
      if (fresh && tt.target && tt.path == path) continue;
      tt.path = path;
      tt.target = FindPath(root, path);
    }
  }
  void Apply() {
    const RefState& s = controller.states[state_];
    const eng::AnimationClip* clip = StateClip(s);
    if (!clip) return;
    float t = stateTime_;
    if (clip->loop && clip->length > 0 && !s.cycleOffsetParameter.empty()) {
      const int p = controller.ParameterIndex(s.cycleOffsetParameter, s.cycleHint);
      if (p >= 0) t += values_[static_cast<size_t>(p)] * clip->length;
    }
    if (clip->length > 0) t = clip->loop ? std::fmod(t, clip->length) : std::min(t, clip->length);
    ResolveTargets(*clip);
    for (size_t i = 0; i < clip->tracks.size(); ++i) {
      const eng::AnimationTrack& track = clip->tracks[i];
      eng::Transform* target = targets_[i].target;
      if (!target || track.keys.empty()) continue;
      switch (track.property) {
        case eng::TrackProperty::Position:
          target->SetLocalPosition(track.SampleVec(t));
          break;
        case eng::TrackProperty::Rotation:
          target->SetLocalRotation(track.SampleRotation(t));
          break;
        case eng::TrackProperty::Scale:
          target->SetLocalScale(track.SampleVec(t));
          break;
      }
    }
  }

  std::vector<float> values_;
  int state_ = -1;
  float stateTime_ = 0;
  struct TrackTarget {
    std::string path;
    eng::Transform* target = nullptr;
  };
  std::vector<TrackTarget> targets_;
  const eng::Transform* targetsRoot_ = nullptr;
  std::uint32_t targetsVersion_ = 0;
};

// ---- the level --------------------------------------------------------------------------------

using vorn::Path;
using vorn::SpawnManager;
using vorn::UnitCreep;

constexpr double kStep = 0.02;  // one fixed step per frame
constexpr int kCreeps = 20000;

enum class Mode { Shared, PerUnit, NoAnimator };

// The placeholder clips of the shared unit controller and the unit's clip that replaces each
// (what Unit::InitAnimation installs).
std::vector<eng::AnimationClip> UnitOverrides(const vorn::Unit& u) {
  const std::pair<const char*, const eng::AnimationClip*> roles[] = {
      {"DummyIdle", &u.clipIdle},
      {"DummyHit", &u.clipHit},
      {"DummyAttack", &u.clipAttack},
      {"DummyDestroyed", &u.clipDestroyed},
      {"DummyMove", &u.clipMove},
      {"DummySpawn", &u.clipSpawn},
      {"DummyDestination", &u.clipDestination},
      {"DummyConstruct", &u.clipConstruct},
      {"DummyDeconstruct", &u.clipDeconstruct}};
  std::vector<eng::AnimationClip> out;
  for (const auto& [placeholder, clip] : roles) {
    if (!vorn::Unit::HasClip(*clip)) continue;
    out.push_back(*clip);
    out.back().name = placeholder;
  }
  return out;
}

class Crowd {
 public:
  Crowd(Mode mode, int creeps) : target_(creeps) {
    eng::Statics::ResetAll();
    const char* src = std::getenv("VORN_SOURCE_DIR");
    eng::Resources::SetRoot(std::string(src ? src : VORN_SOURCE_DIR_DEFAULT) + "/assets");
    std::vector<std::string> errors;
    auto scene = eng::LoadSceneFile(eng::Resources::FilePath("scenes/dev/demo_paths.json"), &errors);
    if (!scene || !errors.empty()) {
      std::fprintf(stderr, "animator bench: dev/demo_paths does not load%s%s\n", errors.empty() ? "" : ": ",
                   errors.empty() ? "" : errors[0].c_str());
      std::exit(1);
    }
    app_.clock().fixedDeltaTime = kStep;
    eng::SceneManager::SetActiveScene(std::move(scene));
    SpawnManager::instance->autoStart = false;
    vorn::GameControl::instance->life = 1 << 30;
    vorn::GameControl::StartGame();
    for (const char* name : {"StartA", "StartB"})
      starts_.push_back(eng::SceneManager::Active()->Find(name)->GetComponent<Path>());
    for (const char* path : {"templates/creeps/grunt", "templates/creeps/bat"}) {
      UnitCreep* u = eng::Resources::LoadTemplateComponent<UnitCreep>(path);
      if (!u || !u->animatorT) {
        std::fprintf(stderr, "animator bench: %s has no animated unit\n", path);
        std::exit(1);
      }
      Prepare(*u, mode);
      templates_.push_back(u);
    }
    for (vorn::Pool& p : vorn::ObjectPoolManager::instance->poolList) p.cap = 1 << 20;
    MeasureCopies(mode);
    vorn::ObjectPoolManager::New(templates_[0]->gameObject(), creeps * 85 / 100);
    vorn::ObjectPoolManager::New(templates_[1]->gameObject(), creeps * 25 / 100);
    eng::Random::Seed(7);
    // Fill at 40 a frame, then run until the crowd has spread along the roads.
    while (made_ < target_) Frame();
    for (int i = 0; i < 600; ++i) Frame();
  }
  ~Crowd() { eng::SceneManager::Shutdown(); }

  // One whole frame and its fixed steps' share.
  bench::FrameTimes Frame() {
    const bench::FrameTimes f = bench::SceneFrame(app_, kStep);
    Replenish();
    return f;
  }

  int Alive() const { return static_cast<int>(SpawnManager::GetActiveUnitList().size()); }
  double creepBytes() const { return creepBytes_; }
  double animatorBytes() const { return animatorBytes_; }

 private:
  static void Prepare(UnitCreep& u, Mode mode) {
    eng::GameObject* go = u.animatorT->gameObject();
    auto* engine = go->GetComponent<eng::Animator>();
    if (!engine) {
      std::fprintf(stderr, "animator bench: %s has no Animator\n", u.gameObject()->name().c_str());
      std::exit(1);
    }
    if (mode == Mode::Shared) return;
    engine->SetEnabled(false);  // copies are made disabled: the game still finds it, nothing runs
    if (mode == Mode::NoAnimator) return;
    auto* ref = go->AddComponent<ReferenceAnimator>();
    ref->controller = Convert(*engine->controller);
    ref->overrides = UnitOverrides(u);
  }

  // Heap per creep as a spawned one holds it (woken, its clips installed), averaged over
  // copies of the grunt made in the level and taken away again; and, of that, the animator: a
  // copy of the component with the unit's overrides installed.
  void MeasureCopies(Mode mode) {
    constexpr int kCopies = 200;
    eng::Scene* scene = eng::SceneManager::Active();
    std::vector<eng::GameObject*> made;
    const long long before = g_live.load();
    for (int i = 0; i < kCopies; ++i) made.push_back(scene->Instantiate(*templates_[0]->gameObject()));
    creepBytes_ = static_cast<double>(g_live.load() - before) / kCopies;
    for (eng::GameObject* go : made) scene->DestroyImmediate(go);

    std::vector<std::unique_ptr<eng::Component>> keep;
    eng::GameObject* go = templates_[0]->animatorT->gameObject();
    const long long start = g_live.load();
    for (int i = 0; i < kCopies && mode != Mode::NoAnimator; ++i) {
      if (mode == Mode::PerUnit) {
        keep.push_back(go->GetComponent<ReferenceAnimator>()->CloneComponent());
        continue;
      }
      auto copy = go->GetComponent<eng::Animator>()->CloneComponent();
      auto* a = static_cast<eng::Animator*>(copy.get());
      for (eng::AnimationClip& c : UnitOverrides(*templates_[0])) a->OverrideClip(c.name, std::move(c));
      keep.push_back(std::move(copy));
    }
    animatorBytes_ = static_cast<double>(g_live.load() - start) / kCopies;
  }

  // New creeps until the target is alive: 40 a frame while filling, then every arrival is
  // replaced at once. One in five is a bat.
  void Replenish() {
    const int perFrame = made_ < target_ ? 40 : target_;
    for (int k = 0; k < perFrame && Alive() < target_; ++k, ++made_) {
      UnitCreep* tmpl = templates_[made_ % 5 == 4 ? 1 : 0];
      if (UnitCreep* c = SpawnManager::instance->SpawnUnit(tmpl, 0, starts_[made_ % 2], nullptr))
        SpawnManager::AddActiveUnit(c);
    }
  }

  eng::Application app_;
  int target_;
  int made_ = 0;
  std::vector<Path*> starts_;
  std::vector<UnitCreep*> templates_;
  double creepBytes_ = 0;
  double animatorBytes_ = 0;
};

void Run(benchmark::State& state, Mode mode) {
  static bool registered = false;
  if (!registered) {
    vorn::RegisterGameTypes();
    registered = true;
  }
  eng::Log::SetMinLevel(eng::LogLevel::Warning);
  Crowd crowd(mode, kCreeps);
  bench::FrameTimes sum;
  for (auto _ : state) {
    const bench::FrameTimes f = crowd.Frame();
    state.SetIterationTime(f.whole);
    sum.fixed += f.fixed;
    sum.whole += f.whole;
  }
  bench::ReportFrames(state, sum, kCreeps);
  state.counters["creeps"] = crowd.Alive();
  state.counters["creep_bytes"] = crowd.creepBytes();
  state.counters["animator_bytes"] = crowd.animatorBytes();
}

void BM_Frame_20000Creeps_Shared(benchmark::State& state) {
  Run(state, Mode::Shared);
}
BENCHMARK(BM_Frame_20000Creeps_Shared)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_Frame_20000Creeps_PerUnit(benchmark::State& state) {
  Run(state, Mode::PerUnit);
}
BENCHMARK(BM_Frame_20000Creeps_PerUnit)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_Frame_20000Creeps_NoAnimator(benchmark::State& state) {
  Run(state, Mode::NoAnimator);
}
BENCHMARK(BM_Frame_20000Creeps_NoAnimator)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
