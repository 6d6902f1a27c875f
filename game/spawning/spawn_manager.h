#pragma once
// The level's waves: calls them one after another by countdown or at the player's request,
// spawns their creeps from the object pool with each sub-wave's overrides, keeps the list of
// living creeps that towers and abilities search, detects cleared waves, pays their rewards,
// and ends the level when the final wave has been called and every wave is cleared.
//
// Waves and sub-waves are addressed by position in waveList inside the routines, so the list
// may grow (endless mode) while they run.

#include <span>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "game/spawning/spawn_generator.h"
#include "game/spawning/wave.h"
#include "game/units/unit.h"

namespace vorn {

class Path;
class Unit;
class UnitCreep;

class SpawnManager : public eng::Behaviour {
  ENG_COMPONENT(SpawnManager)

 public:
  // When the countdown to the next wave runs: after a wave finished spawning, after it was
  // cleared, or never (the player calls every wave, only while no creep is alive).
  enum class _SpawnCDType { Spawned, Cleared, None };

  bool endlessMode = false;
  _SpawnCDType spawnCDType = _SpawnCDType::Spawned;
  bool skippable = true;  // the next wave may be called before the countdown ends
  int startFromWave = 1;  // 1-based; earlier waves are skipped and paid out
  bool genWaveOnStart = false;
  SpawnGenerator generator;  // the rules of generated waves (endless mode, genWaveOnStart)
  bool autoStart = false;    // the first wave is called after startTimer seconds
  float startTimer = 5;
  std::vector<eng::Ref<Path>> pathList;  // start paths, one entry per route
  std::vector<Wave> waveList;
  std::vector<Unit*> activeUnitList;  // living creeps of every wave; a creep leaving play removes itself
  static inline eng::Ref<SpawnManager> instance;

  void VisitFields(eng::FieldVisitor& v) override;
  // The rules of every authored wave and sub-wave (wave.h, sub_wave.h); outside endless mode
  // at least one wave, and startFromWave among them.
  void CheckFields(eng::FieldCheck& check) override;
  static constexpr std::size_t kMaxWaves = 1000;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // From the level controller's creation, after the path network: records the scene's manager
  // if none is, collects the start paths and numbers the waves.
  static void Init();

  static bool IsEndlessMode();
  static int GetTotalWaveCount();
  // Index of the last wave called (-1 before the first); 0 without a manager.
  static int GetCurrentWaveIndex();
  // The wave the next call starts (in endless mode already generated, since waves are made
  // ahead of their call); nullptr when none is left or without a manager.
  static const Wave* GetNextWave();
  static float GetTimeToNextWave();
  // Remaining over full countdown; 0 when no countdown runs.
  static float GetTimeToNextWaveRatio();
  // Game seconds until the first wave calls itself (autoStart), -1 when it will not (no
  // autoStart, or the game has started).
  static float GetTimeToAutoStart();
  static float GetAutoStartRatio();

  static const std::vector<Unit*>& GetActiveUnitList();
  static void AddActiveUnit(Unit* unit);
  static void RemoveActiveUnit(Unit* unit);
  // New list of living creeps closer to pos than range plus their own radius, of the group.
  static std::vector<Unit*> GetUnitsWithinRange(const eng::Vec3& pos, float range,
                                                Unit::_TargetGroup tgtGroup = Unit::_TargetGroup::All);
  static std::vector<Unit*> GetUnitsWithinRange(const Unit* srcUnit, float range,
                                                Unit::_TargetGroup tgtGroup = Unit::_TargetGroup::All);
  // Only in the None mode, with no wave spawning and no creep alive.
  static bool IsBetweenWaves();

  // The player's request to call the next wave.
  static void Spawn();
  // A creep spawned by another creep joins its wave.
  static void SubUnitSpawned(UnitCreep* creep);
  static void ClearCleanWaveFlag(int waveIdx);
  // A creep was destroyed (reachDest false) or arrived at a destination (true).
  static void CreepDestroyed(UnitCreep* creep, bool reachDest);
  // The final wave has been called.
  static bool OnFinalWave();

  // Takes a creep of `creep`'s template from the pool at the path's spawn point, applies the
  // sub-wave's overrides (template values without one) and starts it; nullptr when the
  // template or the path is missing.
  UnitCreep* SpawnUnit(UnitCreep* creep, int waveIdx, Path* path, const SubWave* subWave);

  // Counters for run summaries. Skipped waves (start-from-wave) count as cleared, not called.
  static int GetTotalCreepCount();
  static int GetCalledWaveCount();
  static int GetClearedWaveCount();
  static int GetCreepArrivedCount();
  static int GetCreepDestroyedCount();

  static void ResetStatics();

 private:
  static SpawnManager* Live();
  void _Spawn();
  void SpawnNextWave();
  void StartSpawnCountDown(float duration);
  void ReadyToSpawn();
  // Clear handling of a wave whose count may have reached 0.
  void CheckWaveCleared(Wave& wave);
  Wave* FindWave(int waveIdx);
  // Position in waveList of the wave to call as currentWaveIdx (endless: by waveIdx).
  int WavePosition(int waveIdx) const;
  Wave GenerateWave(int idx) { return generator.Generate(idx); }
  bool IsFinalWaveCalled() const;
  eng::Routine AutoStartRoutine();
  double autoStartAt_ = -1;  // game time of the automatic first call
  eng::Routine WaveRoutine(int pos);
  eng::Routine SubWaveRoutine(int pos, int sub);

  int currentWaveIdx = -1;
  float timeToNextWaveFull = -1;
  float timeToNextWave = -1;
  int totalCreepCount = 0;
  bool readyToSpawn = true;
  bool spawning = false;
  int subSpawning = 0;
  // A countdown that ran out while a wave was still spawning: call as soon as it is done.
  bool callPending = false;
  int wavesCalled = 0;
  int creepArrived = 0;
  int creepDestroyed = 0;
  bool inert_ = false;  // a second manager in the scene
};

std::span<const char* const> EnumNames(SpawnManager::_SpawnCDType*);

}  // namespace vorn
