/*
 * Loads animator controllers from JSON, resolves their names to indices on first use, and lets
 * component fields share one controller or edit a private copy. A path goes through
 * AnimatorControllerRef::Load to Assets, with LoadAsset as the loader, and comes back as a const
 * object that several references may hold. Compiled() builds its index tables from that data and
 * keeps pointers into it, so changes have to come before the first call. Edit() respects this by
 * working on a fresh copy, which starts without tables.
 */
#include "engine/render/animator_controller.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/assets/resources.h"
#include "engine/serial/json_fields.h"

namespace eng {

// The names stand in enumerator order, since the position is the value: Bool is 2 and names[2] is
// "Bool". The pointer argument is unused and only selects the overload.
std::span<const char* const> EnumNames(AnimatorParameterType*) {
  static const char* const names[] = {"Float", "Int", "Bool", "Trigger"};
  return names;
}
std::span<const char* const> EnumNames(ConditionMode*) {
  static const char* const names[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
  return names;
}

namespace {
// A linear scan in which the first of several equal names wins; -1 means no match.
template <class List>
int IndexOf(const List& list, std::string_view n) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].name == n) return static_cast<int>(i);
  return -1;
}
}  // namespace

// ---- the authored controller

AnimatorController::AnimatorController() = default;
AnimatorController::~AnimatorController() = default;
// A move takes compiled_ along. The source pointers in its tables stay valid because moving the
// transitions vector hands over its buffer instead of copying the elements.
AnimatorController::AnimatorController(AnimatorController&&) noexcept = default;
AnimatorController& AnimatorController::operator=(AnimatorController&&) noexcept = default;

// compiled_ is left out on purpose: its transitions point into the vectors of o, so the copy has
// to build its own tables.
AnimatorController::AnimatorController(const AnimatorController& o)
    : name(o.name),
      parameters(o.parameters),
      states(o.states),
      defaultState(o.defaultState),
      transitions(o.transitions),
      clips(o.clips) {}

AnimatorController& AnimatorController::operator=(const AnimatorController& o) {
  // Copies into a temporary and then move-assigns it. The temporary has no compiled tables, so
  // this also drops those built for the old contents.
  if (this != &o) *this = AnimatorController(o);
  return *this;
}

const AnimatorState* AnimatorController::FindState(std::string_view n) const {
  const int i = IndexOf(states, n);
  // The pointer refers into the vector, so adding or removing states can invalidate it.
  return i >= 0 ? &states[static_cast<std::size_t>(i)] : nullptr;
}

const AnimationClip* AnimatorController::FindClip(std::string_view n) const {
  const int i = IndexOf(clips, n);
  return i >= 0 ? &clips[static_cast<std::size_t>(i)] : nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view n) const {
  const int i = IndexOf(parameters, n);
  return i >= 0 ? &parameters[static_cast<std::size_t>(i)] : nullptr;
}

const CompiledController& AnimatorController::Compiled() const {
  if (!compiled_) compiled_ = std::make_unique<const CompiledController>(*this);
  return *compiled_;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadAsset(const std::string& path,
                                                                  std::string* error) {
  const std::string file = Resources::FilePath(path + ".json");
  std::error_code ec;
  // With ec passed in, a file system error counts as a missing file instead of throwing.
  if (!std::filesystem::is_regular_file(file, ec)) {
    if (error) *error = "no animator controller file " + file;
    return nullptr;
  }
  ReadContext ctx{file, [](const std::string& line) { Resources::Report(line); }};
  Json j;
  if (!ReadJsonFile(file, j, ctx)) {
    if (error) *error = "unreadable animator controller file " + file;
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  // Fields of the wrong kind are reported (file and pointer) and keep their defaults.
  if (!ReadFields(
          j, [&c](FieldVisitor& v) { c->VisitFields(v); }, ctx, "", "AnimatorController")) {
    if (error) *error = file + " is not an animator controller";
    return nullptr;
  }
  return c;
}

// ---- compiled

CompiledController::CompiledController(const AnimatorController& c) {
  // types and defaults run parallel to the parameters, so one parameter index serves all three.
  for (const auto& p : c.parameters) {
    types.push_back(p.type);
    defaults.push_back(p.defaultValue);
  }
  auto transition = [&](const AnimatorTransition& t) {
    Transition out{};
    out.to = IndexOf(c.states, t.to);
    // Conditions of all transitions share one flat vector, so the start is taken before this
    // transition appends its own. With 3 conditions stored and 2 to add, firstCondition is 3 and
    // the new ones occupy 3 and 4.
    out.firstCondition = static_cast<std::uint32_t>(conditions.size());
    out.conditionCount = static_cast<std::uint32_t>(t.conditions.size());
    out.hasExitTime = t.hasExitTime;
    out.canTransitionToSelf = t.canTransitionToSelf;
    out.exitTime = t.exitTime;
    // Points into c.transitions, so the tables must not outlive that vector or a reallocation of
    // it.
    out.source = &t;
    for (const auto& k : t.conditions)
      conditions.push_back({IndexOf(c.parameters, k.parameter), k.mode, k.threshold});
    return out;
  };
  for (const auto& t : c.transitions)
    if (t.fromAny()) fromAny.push_back(transition(t));
  for (const auto& s : c.states) {
    State st{};
    // Duplicate names share one index: if states 0 and 2 are both "Idle", both get 0, which is
    // also what a transition to "Idle" resolves to.
    st.name = IndexOf(c.states, s.name);
    st.speed = s.speed;
    // The empty check keeps "no parameter" from matching a parameter whose own name is empty. An
    // unknown name also ends as -1.
    st.speedParameter = s.speedParameter.empty() ? -1 : IndexOf(c.parameters, s.speedParameter);
    st.cycleParameter = s.cycleOffsetParameter.empty() ? -1 : IndexOf(c.parameters, s.cycleOffsetParameter);
    // Each state owns a contiguous run in fromState. If state 0 adds 2 transitions, state 1 starts
    // at 2. States with the same name each get their own copy of the run.
    st.firstTransition = static_cast<std::uint32_t>(fromState.size());
    for (const auto& t : c.transitions)
      if (!t.fromAny() && t.from == s.name) fromState.push_back(transition(t));
    st.transitionCount = static_cast<std::uint32_t>(fromState.size()) - st.firstTransition;
    states.push_back(st);
  }
  if (!c.defaultState.empty()) {
    // The last state of that name, as it always was.
    for (std::size_t i = 0; i < c.states.size(); ++i)
      if (c.states[i].name == c.defaultState) defaultState = static_cast<int>(i);
    // Recorded before the fallback below hides it: an unknown default in a controller with states
    // sets defaultMissing and then starts at state 0. Without states, defaultState stays -1.
    defaultMissing = defaultState < 0;
  }
  if (defaultState < 0 && !c.states.empty()) defaultState = 0;
}

// ---- the reference to a shared controller

namespace {
// One shared empty instance keeps controller_ non-null in a default reference, and its address is
// how inlineValue recognises "nothing authored".
const std::shared_ptr<const AnimatorController>& EmptyController() {
  static const auto empty = std::make_shared<const AnimatorController>();
  return empty;
}
}  // namespace

AnimatorControllerRef::AnimatorControllerRef() : controller_(EmptyController()) {}

AnimatorControllerRef::AnimatorControllerRef(AnimatorController inlineController)
    : controller_(std::make_shared<const AnimatorController>(std::move(inlineController))) {}

AnimatorControllerRef& AnimatorControllerRef::operator=(AnimatorController inlineController) {
  path_.clear();
  controller_ = std::make_shared<const AnimatorController>(std::move(inlineController));
  return *this;
}

bool AnimatorControllerRef::Load(const std::string& path, std::string* error) {
  if (path.empty()) {
    *this = AnimatorControllerRef();
    return true;
  }
  // Registering on demand lets Load work before anything else has registered the loader.
  if (!Assets::HasLoader(typeid(AnimatorController)))
    Assets::RegisterLoader<AnimatorController>(&AnimatorController::LoadAsset);
  std::shared_ptr<const AnimatorController> c = Assets::Get<AnimatorController>(path, error);
  if (!c) return false;
  // Both members change only after the load succeeded, so a failure keeps the old path and
  // controller together.
  path_ = path;
  controller_ = std::move(c);
  return true;
}

AnimatorController& AnimatorControllerRef::Edit() {
  // Every call copies again, even for a controller that is already inline. Other holders keep the
  // old object, and a reference from an earlier Edit() does not reach the new one.
  auto mine = std::make_shared<AnimatorController>(*controller_);
  AnimatorController& out = *mine;
  path_.clear();
  controller_ = std::move(mine);
  return out;
}

const FieldType& FieldTraits<AnimatorControllerRef>::Get() {
  static const FieldType t = [] {
    FieldType f{FieldKind::kAsset, "animator controller"};
    f.getPath = [](const void* p) { return static_cast<const AnimatorControllerRef*>(p)->path(); };
    f.loadPath = [](void* p, const std::string& path, std::string* error) {
      return static_cast<AnimatorControllerRef*>(p)->Load(path, error);
    };
    f.editInline = [](void* p) -> void* { return &static_cast<AnimatorControllerRef*>(p)->Edit(); };
    // Returns null for the shared empty controller, and otherwise the controller even when it came
    // from a path.
    f.inlineValue = [](const void* p) -> const void* {
      const auto* r = static_cast<const AnimatorControllerRef*>(p);
      return r->get() == EmptyController().get() ? nullptr : r->get();
    };
    // Here p is the AnimatorController itself, as returned by editInline or inlineValue, while the
    // other callbacks receive the reference.
    f.visit = [](void* p, FieldVisitor& v) { static_cast<AnimatorController*>(p)->VisitFields(v); };
    return f;
  }();
  return t;
}

}  // namespace eng
