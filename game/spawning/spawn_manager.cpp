/*
 * Runs the level's waves through one live manager that the static calls reach. Init numbers the
 * waves and Start settles the first wave and fills the list. A wave is called by Spawn or by the
 * countdown in FixedUpdate; both lead to SpawnNextWave, which starts WaveRoutine and, through it,
 * a routine per sub-wave that creates the creeps. Creeps report back through CreepDestroyed, which
 * lowers their wave's count until CheckWaveCleared can close it, and that opens the next call or
 * ends the game.
 */
#include "game/spawning/spawn_manager.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_control.h"
#include "game/core/object_pool_manager.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/paths/path.h"
#include "game/units/unit_creep.h"

namespace vorn {

std::span<const char* const> EnumNames(SpawnManager::_SpawnCDType*) {
  static const char* const names[] = {"Spawned", "Cleared", "None"};
  return names;
}

void SpawnManager::VisitFields(eng::FieldVisitor& v) {
  v("endlessMode", endlessMode)("spawnCDType", spawnCDType)("skippable", skippable)(
      "startFromWave", startFromWave)("genWaveOnStart", genWaveOnStart)("generator", generator)(
      "autoStart", autoStart)("startTimer", startTimer)("pathList", pathList)("waveList", waveList);
}

// The length limit and the waves' own checks apply in both modes, while the start wave and an
// empty list matter only for authored waves. A template may leave its list empty.
void SpawnManager::CheckFields(eng::FieldCheck& check) {
  check.AtMost("waveList", waveList, kMaxWaves);
  for (std::size_t i = 0; i < waveList.size(); ++i)
    waveList[i].CheckFields(check, "waveList/" + std::to_string(i));
  if (endlessMode) return;  // the generator makes the waves
  if (!waveList.empty()) {
    check.Within("startFromWave", startFromWave, 1, static_cast<int>(waveList.size()), 1);  // 1-based
  } else if (!check.inTemplate()) {
    check.Error("waveList", "is empty; without waves (or endlessMode) the level never ends");
  }
}

// --- set-up --------------------------------------------------------------------------------

void SpawnManager::Awake() {
  // A second manager turns inert instead of taking over: its Start and FixedUpdate do nothing and
  // Live never returns it.
  if (instance && instance.get() != this) {
    eng::Log::Error("Error, there are multiple instance of SpawnManager in the scene");
    inert_ = true;
    return;
  }
  instance = this;
}

void SpawnManager::OnDestroy() {
  // Only the registered manager clears the reference, so destroying an inert duplicate leaves the
  // running one in place.
  if (instance.get() == this) instance.reset();
}

void SpawnManager::ResetStatics() {
  instance.reset();
}

// The static calls go through here, so without a usable manager they do nothing or return a
// neutral value such as 0, -1 or null.
SpawnManager* SpawnManager::Live() {
  SpawnManager* m = instance.get();
  return m && !m->inert_ ? m : nullptr;
}

// A manager registered here before its own Awake passes the duplicate check there, because
// instance already points to it.
void SpawnManager::Init() {
  if (!instance) {
    // Its own creation may come after the level controller's.
    for (SpawnManager* m : eng::FindObjectsOfType<SpawnManager>()) {
      if (!m->inert_) {
        instance = m;
        break;
      }
    }
  }
  SpawnManager* m = Live();
  if (!m) return;
  m->activeUnitList.clear();
  // Replaces whatever pathList held; SubWaveRoutine falls back on it for sub-waves without a path.
  m->pathList = Path::GetAllStartingPath();
  // Outside endless mode a wave's index must equal its position in the list, as WavePosition and
  // FindWave use one for the other.
  for (std::size_t i = 0; i < m->waveList.size(); ++i) m->waveList[i].waveIdx = static_cast<int>(i);
}

void SpawnManager::Start() {
  if (inert_) return;
  const int count = static_cast<int>(waveList.size());
  if (!endlessMode) {
    // Start-from-wave beyond the authored waves starts at the last one.
    if (startFromWave < 1) {
      eng::Log::Warning("SpawnManager: startFromWave " + std::to_string(startFromWave) +
                        " is below 1; starting from wave 1");
      startFromWave = 1;
    } else if (startFromWave > std::max(1, count)) {
      eng::Log::Warning("SpawnManager: startFromWave " + std::to_string(startFromWave) + " is beyond the " +
                        std::to_string(count) + " waves; starting from wave " +
                        std::to_string(std::max(1, count)));
      startFromWave = std::max(1, count);
    }
  }
  if (startFromWave > 1) {
    // currentWaveIdx is the last wave called and counts from 0, while startFromWave counts from 1.
    // Starting from wave 4 sets it to 2, and the next call raises it to 3, the fourth wave.
    currentWaveIdx = startFromWave - 2;
    // The skipped waves are paid as the first resource of their creeps' bounties.
    int sum = 0;
    // Has to run before the generated waves replace the authored ones below. Five creeps whose
    // template pays 3 of the first resource add 15; sub-wave overrides are not considered. The
    // bound by count matters in endless mode, where startFromWave is not capped.
    for (int i = 0; i <= startFromWave - 2 && i < count; ++i) {
      for (const SubWave& s : waveList[static_cast<std::size_t>(i)].subWaveList) {
        const UnitCreep* t = s.prefab.get();
        if (t && !t->rscGainOnDestroyed.empty()) sum += s.spawnCount * t->rscGainOnDestroyed[0];
      }
    }
    RscManager::GainRsc(std::vector<int>{sum}, RscManager::_GainType::Generic);
  }

  if (endlessMode) {
    // Two waves are made ahead, and SpawnNextWave adds the one two past the wave it calls: calling
    // wave 0 adds wave 2. That leaves the next wave ready for GetNextWave.
    waveList = {GenerateWave(0), GenerateWave(1)};
  } else if (genWaveOnStart) {
    // Generated waves take the place of the authored ones, whose number still sets the length of
    // the level.
    for (int i = 0; i < count; ++i) waveList[static_cast<std::size_t>(i)] = GenerateWave(i);
  }

  // The skipped waves count as spawned and cleared, or the level could never be won.
  if (!endlessMode) {
    // Comes after the generation, which would overwrite the flags with new waves.
    for (int i = 0; i <= startFromWave - 2 && i < static_cast<int>(waveList.size()); ++i) {
      waveList[static_cast<std::size_t>(i)].spawned = true;
      waveList[static_cast<std::size_t>(i)].cleared = true;
    }
  }

  if (autoStart) StartRoutine(AutoStartRoutine());
}

// Until the procedural generator comes, a generated wave has one sub-wave without a template:
// it is skipped with its warning and the wave clears at once.
eng::Routine SpawnManager::AutoStartRoutine() {
  // The due time is kept so that GetTimeToAutoStart can report the remaining wait.
  autoStartAt_ = eng::Time::time() + startTimer;
  co_await eng::WaitSeconds(startTimer);
  // The first wave may have been called by hand during the wait; without this test a second call
  // would follow.
  if (!GameControl::HasGameStarted()) Spawn();
}

// --- queries -------------------------------------------------------------------------------

bool SpawnManager::IsEndlessMode() {
  return Live() && instance->endlessMode;
}

int SpawnManager::GetTotalWaveCount() {
  return Live() ? static_cast<int>(instance->waveList.size()) : 0;
}

int SpawnManager::GetCurrentWaveIndex() {
  return Live() ? instance->currentWaveIdx : 0;
}

// Null once the last authored wave has been called. The pointer goes into waveList, so don't keep
// it across a wave call in endless mode: the added wave can move the others in memory.
const Wave* SpawnManager::GetNextWave() {
  SpawnManager* m = Live();
  if (!m) return nullptr;
  const int next = m->currentWaveIdx + 1;
  if (!m->endlessMode)
    return next < static_cast<int>(m->waveList.size()) ? &m->waveList[static_cast<std::size_t>(next)]
                                                       : nullptr;
  for (const Wave& w : m->waveList)
    if (w.waveIdx == next) return &w;
  return nullptr;
}

float SpawnManager::GetTimeToNextWave() {
  return Live() ? instance->timeToNextWave : -1;
}

float SpawnManager::GetTimeToNextWaveRatio() {
  SpawnManager* m = Live();
  // The full time is -1 while no countdown runs, so this also covers the idle state as well as a
  // division by 0. With 3 of 12 seconds left the ratio is 0.25.
  if (!m || m->timeToNextWaveFull <= 0) return 0;
  return std::clamp(m->timeToNextWave / m->timeToNextWaveFull, 0.0f, 1.0f);
}

float SpawnManager::GetTimeToAutoStart() {
  SpawnManager* m = Live();
  // -1 means no automatic start is pending, either because none was set up or because the game is
  // already running.
  if (!m || m->autoStartAt_ < 0 || GameControl::HasGameStarted()) return -1;
  return static_cast<float>(std::max(0.0, m->autoStartAt_ - eng::Time::time()));
}

float SpawnManager::GetAutoStartRatio() {
  SpawnManager* m = Live();
  const float t = GetTimeToAutoStart();
  if (!m || t < 0 || m->startTimer <= 0) return 0;
  return std::clamp(t / m->startTimer, 0.0f, 1.0f);
}

// Returns the live list itself, from which CreepDestroyed erases. A loop that may destroy creeps
// has to work on a copy.
const std::vector<Unit*>& SpawnManager::GetActiveUnitList() {
  static const std::vector<Unit*> none;
  SpawnManager* m = Live();
  return m ? m->activeUnitList : none;
}

void SpawnManager::AddActiveUnit(Unit* unit) {
  SpawnManager* m = Live();
  if (!m || !unit) return;
  // A unit is entered once even if it is reported twice, so a single removal is enough. The list
  // holds plain pointers, so a unit must be removed before it goes away.
  if (std::find(m->activeUnitList.begin(), m->activeUnitList.end(), unit) == m->activeUnitList.end())
    m->activeUnitList.push_back(unit);
}

void SpawnManager::RemoveActiveUnit(Unit* unit) {
  SpawnManager* m = Live();
  if (!m) return;
  auto it = std::find(m->activeUnitList.begin(), m->activeUnitList.end(), unit);
  if (it != m->activeUnitList.end()) m->activeUnitList.erase(it);
}

std::vector<Unit*> SpawnManager::GetUnitsWithinRange(const eng::Vec3& pos, float range,
                                                     Unit::_TargetGroup tgtGroup) {
  std::vector<Unit*> out;
  SpawnManager* m = Live();
  if (!m) return out;
  for (Unit* u : m->activeUnitList) {
    if (tgtGroup == Unit::_TargetGroup::Air && !u->IsFlying()) continue;
    if (tgtGroup == Unit::_TargetGroup::Ground && u->IsFlying()) continue;
    // The unit's radius extends the range, so touching its edge nearly counts: with range 5 and
    // radius 0.5 a unit at 5.4 is included and one at exactly 5.5 is not. The result is a separate
    // list, which callers may walk while units leave the active one.
    if (eng::math::Distance(pos, u->GetPos()) < range + u->GetRadius()) out.push_back(u);
  }
  return out;
}

std::vector<Unit*> SpawnManager::GetUnitsWithinRange(const Unit* srcUnit, float range,
                                                     Unit::_TargetGroup tgtGroup) {
  if (!srcUnit) return {};
  return GetUnitsWithinRange(srcUnit->GetPos(), range, tgtGroup);
}

bool SpawnManager::IsBetweenWaves() {
  SpawnManager* m = Live();
  // True only in the mode without a countdown; the other modes answer false even when the field is
  // empty.
  return m && m->spawnCDType == _SpawnCDType::None && !m->spawning && m->activeUnitList.empty();
}

bool SpawnManager::OnFinalWave() {
  SpawnManager* m = Live();
  return m && m->IsFinalWaveCalled();
}

bool SpawnManager::IsFinalWaveCalled() const {
  // With 3 waves this turns true when index 2 is called, not when that wave has finished spawning
  // or is cleared.
  return currentWaveIdx >= static_cast<int>(waveList.size()) - 1;
}

int SpawnManager::GetTotalCreepCount() {
  return Live() ? instance->totalCreepCount : 0;
}

int SpawnManager::GetCalledWaveCount() {
  return Live() ? instance->wavesCalled : 0;
}

// Waves skipped by startFromWave are marked cleared and so count here, though not in
// GetCalledWaveCount.
int SpawnManager::GetClearedWaveCount() {
  SpawnManager* m = Live();
  if (!m) return 0;
  return static_cast<int>(
      std::count_if(m->waveList.begin(), m->waveList.end(), [](const Wave& w) { return w.cleared; }));
}

int SpawnManager::GetCreepArrivedCount() {
  return Live() ? instance->creepArrived : 0;
}

int SpawnManager::GetCreepDestroyedCount() {
  return Live() ? instance->creepDestroyed : 0;
}

// --- calling waves -------------------------------------------------------------------------

void SpawnManager::Spawn() {
  if (SpawnManager* m = Live()) m->_Spawn();
}

// readyToSpawn drops with each call and returns through ReadyToSpawn, which blocks repeated calls.
// Once the game runs, the mode without a countdown also wants the field empty, and the other modes
// accept an early call only if waves are skippable.
void SpawnManager::_Spawn() {
  if (GameControl::IsGameOver() || !readyToSpawn) return;
  if (GameControl::HasGameStarted()) {
    if (spawnCDType == _SpawnCDType::None) {
      if (!activeUnitList.empty()) return;
    } else if (!skippable) {
      return;
    }
  }
  SpawnNextWave();
}

int SpawnManager::WavePosition(int waveIdx) const {
  if (!endlessMode) return waveIdx;
  for (std::size_t i = 0; i < waveList.size(); ++i)
    if (waveList[i].waveIdx == waveIdx) return static_cast<int>(i);
  return 0;
}

void SpawnManager::SpawnNextWave() {
  if (!endlessMode && currentWaveIdx + 1 >= static_cast<int>(waveList.size())) {
    eng::Log::Warning("SpawnManager: there is no wave left to call");
    return;
  }
  if (!GameControl::HasGameStarted()) GameControl::StartGame();
  if (spawning) return;

  // Stops a countdown still running, or FixedUpdate would call a further wave when it ran out.
  timeToNextWave = timeToNextWaveFull = -1;
  readyToSpawn = false;
  currentWaveIdx += 1;
  wavesCalled += 1;
  // Added before the position is looked up. Growing the vector can move its waves, which is why
  // the routines are given positions and not references.
  if (endlessMode) waveList.push_back(GenerateWave(currentWaveIdx + 2));
  const int pos = WavePosition(currentWaveIdx);
  StartRoutine(WaveRoutine(pos));
  // Listeners get the wave number counted from 1.
  VORN::OnNewWave(currentWaveIdx + 1);
  AudioManager::OnNewWave();
}

void SpawnManager::FixedUpdate() {
  if (inert_ || spawnCDType == _SpawnCDType::None || GameControl::IsGameOver()) return;
  // A countdown fires once: the step that brings it to 0 or below makes the call, and later steps
  // fail this test. The idle value -1 never fires.
  if (timeToNextWave > 0) {
    timeToNextWave -= eng::Time::fixedDeltaTime();
    if (timeToNextWave <= 0) {
      // A call refused because a wave is still spawning would lose the countdown.
      if (spawning)
        callPending = true;
      else
        SpawnNextWave();
    }
  }
}

// The duration must be above 0, since FixedUpdate counts down only positive times.
void SpawnManager::StartSpawnCountDown(float duration) {
  timeToNextWave = timeToNextWaveFull = duration;
  VORN::OnSpawnCountDown();
}

void SpawnManager::ReadyToSpawn() {
  readyToSpawn = true;
  VORN::OnEnableSpawn();
}

eng::Routine SpawnManager::WaveRoutine(int pos) {
  spawning = true;
  const int waveIdx = waveList[static_cast<std::size_t>(pos)].waveIdx;
  eng::Log::Info("Spawning wave-" + std::to_string(waveIdx));

  const int subCount = static_cast<int>(waveList[static_cast<std::size_t>(pos)].subWaveList.size());
  // Set to the full number before the first sub-wave starts, so the wait below can't end early.
  // Every sub-wave must lower it exactly once, including those that are skipped; otherwise the
  // wave would never finish spawning.
  subSpawning = subCount;
  for (int s = 0; s < subCount; ++s) {
    if (!waveList[static_cast<std::size_t>(pos)].subWaveList[static_cast<std::size_t>(s)].prefab) {
      subSpawning -= 1;
      eng::Log::Warning("Prefab for sub-wave is unassigned");
      continue;
    }
    StartRoutine(SubWaveRoutine(pos, s));
  }
  while (subSpawning > 0) co_await eng::NextFrame();

  // Looked up after the last wait; no reference into waveList is held across one.
  Wave& wave = waveList[static_cast<std::size_t>(pos)];
  wave.spawned = true;
  // In this mode the next countdown starts as soon as the wave is out, even with creeps still on
  // the field. After the final wave there is nothing left to count down to.
  if (spawnCDType == _SpawnCDType::Spawned && !IsFinalWaveCalled()) {
    StartSpawnCountDown(wave.timeToNextWave);
    if (skippable) ReadyToSpawn();
  }
  // A wave whose creeps are all gone already (or that had none) is cleared now: nothing
  // else would look at it again.
  if (wave.activeUnitCount <= 0) CheckWaveCleared(wave);

  eng::Log::Info("Done spawning wave-" + std::to_string(waveIdx));
  // Must be false before the pending call, because SpawnNextWave returns while a wave is spawning.
  spawning = false;
  if (callPending) {
    callPending = false;
    if (!GameControl::IsGameOver()) SpawnNextWave();
  }
}

eng::Routine SpawnManager::SubWaveRoutine(int pos, int sub) {
  const auto subWave = [this, pos, sub]() -> SubWave& {
    return waveList[static_cast<std::size_t>(pos)].subWaveList[static_cast<std::size_t>(sub)];
  };
  co_await eng::WaitSeconds(subWave().delay);

  // References that have gone empty are dropped before the draw. The path drawn is stored in the
  // sub-wave, so all its creeps take the same route.
  if (!subWave().path) {
    std::erase_if(pathList, [](const eng::Ref<Path>& p) { return !p; });
    if (pathList.empty()) {
      eng::Log::Warning("SpawnManager: no start path for a sub-wave of wave-" +
                        std::to_string(waveList[static_cast<std::size_t>(pos)].waveIdx) + "; it is skipped");
      subSpawning -= 1;
      co_return;
    }
    subWave().path =
        pathList[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(pathList.size())))];
  }

  const int count = subWave().spawnCount;
  for (int i = 0; i < count; ++i) {
    SubWave& s = subWave();
    UnitCreep* creep =
        SpawnUnit(s.prefab.get(), waveList[static_cast<std::size_t>(pos)].waveIdx, s.path.get(), &s);
    // Only creeps that were really created are counted; a failed spawn would otherwise keep the
    // wave open for good.
    if (creep) {
      AddActiveUnit(creep);
      waveList[static_cast<std::size_t>(pos)].activeUnitCount += 1;
      if (i == 0) VORN::OnNewSubWave(creep);
    }
    // No wait follows the last creep, so 4 creeps at a spacing of 2 take 6 seconds.
    if (i < count - 1) co_await eng::WaitSeconds(subWave().spacing);
  }
  subSpawning -= 1;
}

// Returns null without a template, a path or a usable copy from the pool, and the creep totals
// stay as they were. The caller enters the unit in the active list and the wave's count.
UnitCreep* SpawnManager::SpawnUnit(UnitCreep* creep, int waveIdx, Path* path, const SubWave* subWave) {
  if (!creep || !path) return nullptr;
  eng::GameObject* obj =
      ObjectPoolManager::Spawn(creep->gameObject(), path->GetSpawnPoint(), eng::math::Identity());
  UnitCreep* unit = obj ? obj->GetComponent<UnitCreep>() : nullptr;
  if (!unit) {
    eng::Log::Warning("SpawnManager: the creep template '" + creep->gameObject()->name() +
                      "' could not be spawned");
    return nullptr;
  }

  // A copy reused from the pool starts from its template's values.
  unit->ResetHP();
  unit->ResetSH();
  unit->ResetSpeed();
  unit->ResetRscGainOnDestroy();

  // -1 stands for no override. Values of 0 or below in the sub-wave leave it unchanged.
  float hp = -1, sh = -1, spd = -1;
  std::vector<int> bounty;
  bool hasBounty = false;
  if (subWave) {
    // The template needs at least one stats entry, as front on an empty list is undefined.
    const Stats& base = creep->statsList.front();
    // As a multiplier, HP 1.5 on a template with 40 gives 60; otherwise the sub-wave's number is
    // the creep's HP itself.
    if (subWave->IsOverrideMultiplier()) {
      if (subWave->HP > 0) hp = subWave->HP * base.hp;
      if (subWave->SH > 0) sh = subWave->SH * base.sh;
      if (subWave->speed > 0) spd = subWave->speed * base.speed;
      if (subWave->overrideRscGain) {
        // The shorter list sets the length: a template paying {10, 2} with multipliers {2} gives
        // {20}.
        const std::size_t n = std::min(creep->rscGainOnDestroyed.size(), subWave->rscGain.size());
        for (std::size_t i = 0; i < n; ++i)
          bounty.push_back(creep->rscGainOnDestroyed[i] * subWave->rscGain[i]);
        hasBounty = true;
      }
    } else {
      if (subWave->HP > 0) hp = subWave->HP;
      if (subWave->SH > 0) sh = subWave->SH;
      if (subWave->speed > 0) spd = subWave->speed;
      if (subWave->overrideRscGain) {
        bounty = subWave->rscGain;
        hasBounty = true;
      }
    }
  }
  unit->SetHP(hp);
  unit->SetSH(sh);
  unit->SetSpeed(spd);
  // The flag, not the list's size, tells an override from none, so an empty override is still
  // passed on as one.
  unit->SetRscGainOnDestroy(hasBounty ? &bounty : nullptr);

  unit->Init(waveIdx, path, -1, -1, true, false, nullptr, nullptr);
  totalCreepCount += 1;
  // Numbers start at 1 and share their counter with SubUnitSpawned, so creeps from both sources
  // get different ones.
  unit->instanceID = totalCreepCount;
  return unit;
}

// --- creeps leaving and joining --------------------------------------------------------------

Wave* SpawnManager::FindWave(int waveIdx) {
  // Unlike WavePosition this gives null for an index outside the list, which callers take as a
  // creep belonging to no wave.
  if (!endlessMode) {
    if (waveIdx < 0 || waveIdx >= static_cast<int>(waveList.size())) return nullptr;
    return &waveList[static_cast<std::size_t>(waveIdx)];
  }
  for (Wave& w : waveList)
    if (w.waveIdx == waveIdx) return &w;
  return nullptr;
}

// Adds a creep made outside the sub-wave routines to the wave named by its waveIdx, which must be
// set beforehand. If it comes from a dying creep, report it before that one's CreepDestroyed, or
// the count may reach 0 and the wave clear too soon.
void SpawnManager::SubUnitSpawned(UnitCreep* creep) {
  SpawnManager* m = Live();
  if (!m || !creep) return;
  AddActiveUnit(creep);
  m->totalCreepCount += 1;
  creep->instanceID = m->totalCreepCount;
  if (Wave* w = m->FindWave(creep->waveIdx)) {
    w->activeUnitCount += 1;
    if (w->cleared) eng::Log::Warning("Spawning subwave for cleared wave?");
  }
}

void SpawnManager::ClearCleanWaveFlag(int waveIdx) {
  SpawnManager* m = Live();
  if (!m) return;
  if (Wave* w = m->FindWave(waveIdx)) w->clean = false;
}

// The creep leaves the active list before the clear check, because a wave call without a countdown
// is refused while the list holds any. An arrival also marks the wave as not clean before it can
// be closed. A creep without a wave changes the totals only.
void SpawnManager::CreepDestroyed(UnitCreep* creep, bool reachDest) {
  SpawnManager* m = Live();
  if (!m || !creep) return;
  RemoveActiveUnit(creep);
  if (reachDest)
    m->creepArrived += 1;
  else
    m->creepDestroyed += 1;
  Wave* w = m->FindWave(creep->waveIdx);
  if (!w) return;
  if (reachDest) w->clean = false;
  w->activeUnitCount -= 1;
  m->CheckWaveCleared(*w);
}

void SpawnManager::CheckWaveCleared(Wave& wave) {
  if (!wave.CheckClear()) return;
  // A creep that joined an already cleared wave can bring its count back to 0; stopping here keeps
  // the steps below from running twice.
  if (wave.cleared) {
    eng::Log::Warning("Error? Wave already cleared?");
    return;
  }
  AudioManager::OnWaveCleared();
  const float next = wave.timeToNextWave;
  const int idx = wave.waveIdx;
  wave.Cleared();
  eng::Log::Info("Wave-" + std::to_string(idx) + " cleared");

  // Endless levels always go on to another wave. In the Spawned mode nothing is done here, as
  // WaveRoutine has already started that countdown.
  if (endlessMode || !IsFinalWaveCalled()) {
    if (spawnCDType == _SpawnCDType::None) {
      ReadyToSpawn();
    } else if (spawnCDType == _SpawnCDType::Cleared) {
      if (skippable) ReadyToSpawn();
      StartSpawnCountDown(next);
    }
    return;
  }
  // Waves can overlap, so the final one may clear while creeps of an earlier wave remain. The game
  // then ends when that earlier wave clears and comes through here.
  const bool allCleared =
      std::all_of(waveList.begin(), waveList.end(), [](const Wave& w) { return w.cleared; });
  if (allCleared) GameControl::EndGame();
}

}  // namespace vorn
