#pragma once
// The level's one sound player: a pool of 15 emitters for effect sounds in the world and a
// pool of 8 for interface sounds heard at the camera, the two persisted volumes, and one
// static hook per game event that the managers call directly. Every static entry point does
// nothing when the scene has no manager (the volume setters still store their values).
//
// The effect volume is the engine's master listener volume, so it scales every sound; the
// interface volume is set on each interface emitter, so an interface sound is heard at
// effect x interface volume. Both are written to the store without a commit.

#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace vorn {

class AudioManager : public eng::Behaviour {
  ENG_COMPONENT(AudioManager)

 public:
  using Clip = eng::AssetRef<eng::AudioClip>;

  static constexpr int kWorldEmitters = 15;
  static constexpr int kUIEmitters = 8;
  static constexpr const char* vol_SaveString_SFX = "VORN_Volume_SFX";
  static constexpr const char* vol_SaveString_UI = "VORN_Volume_UI";

  std::vector<eng::Ref<eng::AudioSource>> audioSourceList;     // the world pool
  std::vector<eng::Ref<eng::AudioSource>> audioSourceList_UI;  // the interface pool
  static inline eng::Ref<AudioManager> instance;
  eng::Ref<eng::Transform> cameraT;  // interface sounds play here

  // One clip per event hook; any may be left empty.
  Clip playerWon, playerLost, lostLife, newWave, waveCleared, buildStart, buildComplete, upgradeStart,
      upgradeComplete, towerSold, perkPurchased, invalidAction;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  // The stored volumes, 1 when absent.
  static float GetVolumeSFX();
  static void SetVolumeSFX(float value);
  static float GetVolumeUI();
  static void SetVolumeUI(float value);

  // Once, on a free emitter of the world pool at pos (every caller of the game gives none: the
  // world origin). An empty clip is ignored; with every emitter busy the first is restarted.
  static void PlaySound(const Clip& clip, const eng::Vec3& pos = eng::Vec3(0));
  // Once, at the camera, on a free emitter of the interface pool.
  static void PlayUISound(const Clip& clip);

  static void OnPlayerWon();
  static void OnPlayerLost();
  static void OnLostLife();
  static void OnNewWave();
  static void OnWaveCleared();
  static void OnBuildStart();
  static void OnBuildComplete();
  static void OnUpgradeStart();
  static void OnUpgradeComplete();
  static void OnTowerSold();
  static void OnPerkPurchased();
  static void OnInvalidAction();

  // The emitter the next sound of a pool would take: the first not playing, else 0.
  static int PickEmitter(const std::vector<eng::Ref<eng::AudioSource>>& pool);

  static void ResetStatics();

 private:
  void _PlaySound(const Clip& clip, const eng::Vec3& pos);
  void _PlayUISound(const Clip& clip);
  static void PlayEventClip(Clip AudioManager::*clip);
  void BuildPool(std::vector<eng::Ref<eng::AudioSource>>& pool, int count, const char* prefix, float volume);
  eng::Vec3 CameraPosition();
};

}  // namespace vorn
