/*
 * Plays the game's sounds through two fixed pools of audio sources built in Awake, one for sounds
 * at a spot in the world and one for interface sounds and event clips. The static play calls and
 * event hooks forward to the registered manager and do nothing without one; the manager picks a
 * source from the matching pool, places it, sets the clip and starts it. The effects volume is
 * applied to the audio listener and the interface volume to each UI source, and both are kept in
 * the key-value store.
 */
#include "game/audio/audio_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/store/key_value_store.h"

namespace vorn {

void AudioManager::VisitFields(eng::FieldVisitor& v) {
  v("playerWon", playerWon)("playerLost", playerLost)("lostLife", lostLife)("newWave", newWave)(
      "waveCleared", waveCleared)("buildStart", buildStart)("buildComplete", buildComplete)(
      "upgradeStart", upgradeStart)("upgradeComplete", upgradeComplete)("towerSold", towerSold)(
      "perkPurchased", perkPurchased)("invalidAction", invalidAction);
}

void AudioManager::Awake() {
  // A second manager in the scene stays inert: no pools, the first keeps playing.
  if (instance && instance.get() != this) return;
  instance = this;

  eng::AudioListener::SetVolume(GetVolumeSFX());
  // World sources stay at volume 1 because the effects volume already sits on the listener;
  // setting it here as well would apply it twice.
  BuildPool(audioSourceList, kWorldEmitters, "AudioSource_", 1);
  BuildPool(audioSourceList_UI, kUIEmitters, "AudioSource_UI_", GetVolumeUI());
  if (eng::Camera* cam = eng::Camera::main()) cameraT = cam->transform();
}

// A destroyed manager no longer counts, so the next scene's manager registers.
void AudioManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void AudioManager::BuildPool(std::vector<eng::Ref<eng::AudioSource>>& pool, int count, const char* prefix,
                             float volume) {
  pool.clear();
  eng::Scene* scene = gameObject()->scene();
  // Object names count from 1 while the pool counts from 0, so AudioSource_1 is element 0.
  for (int i = 1; i <= count; ++i) {
    eng::GameObject* go = scene->CreateObject(prefix + std::to_string(i), transform());
    go->transform()->SetLocalPosition(eng::Vec3(0));
    eng::AudioSource* src = go->AddComponent<eng::AudioSource>();
    src->playOnAwake = false;
    src->loop = false;
    src->volume = volume;
    pool.emplace_back(src);
  }
}

// ---- volumes

float AudioManager::GetVolumeSFX() {
  // Full volume when nothing has been stored yet.
  return eng::Store::Get().GetFloat(vol_SaveString_SFX, 1);
}

void AudioManager::SetVolumeSFX(float value) {
  eng::AudioListener::SetVolume(value);
  eng::Store::Get().SetFloat(vol_SaveString_SFX, value);
}

float AudioManager::GetVolumeUI() {
  return eng::Store::Get().GetFloat(vol_SaveString_UI, 1);
}

void AudioManager::SetVolumeUI(float value) {
  // The current pool changes at once. Without a manager only the stored value changes, and the
  // next Awake hands it to BuildPool.
  if (instance)
    for (const eng::Ref<eng::AudioSource>& src : instance->audioSourceList_UI)
      if (src) src->volume = value;
  eng::Store::Get().SetFloat(vol_SaveString_UI, value);
}

// ---- playing

int AudioManager::PickEmitter(const std::vector<eng::Ref<eng::AudioSource>>& pool) {
  // The first idle source wins. When all are busy the answer is 0, and the new clip takes over
  // that source. An empty pool also gives 0, which is why callers test for emptiness before
  // indexing.
  for (std::size_t i = 0; i < pool.size(); ++i)
    if (pool[i] && !pool[i]->isPlaying()) return static_cast<int>(i);
  return 0;
}

void AudioManager::PlaySound(const Clip& clip, const eng::Vec3& pos) {
  if (instance) instance->_PlaySound(clip, pos);
}

void AudioManager::PlayUISound(const Clip& clip) {
  if (instance) instance->_PlayUISound(clip);
}

void AudioManager::_PlaySound(const Clip& clip, const eng::Vec3& pos) {
  if (!clip || audioSourceList.empty()) return;
  eng::AudioSource* src = audioSourceList[static_cast<std::size_t>(PickEmitter(audioSourceList))].get();
  // Reached with null only if the source at index 0 is gone and no other is idle; the sound is
  // then skipped.
  if (!src) return;
  src->transform()->SetPosition(pos);
  src->clip = clip;
  src->Play();
}

void AudioManager::_PlayUISound(const Clip& clip) {
  if (!clip || audioSourceList_UI.empty()) return;
  eng::AudioSource* src = audioSourceList_UI[static_cast<std::size_t>(PickEmitter(audioSourceList_UI))].get();
  if (!src) return;
  // Interface sounds have no place in the world, so the source is brought to the camera before
  // each play, as the camera may have moved since the last one.
  src->transform()->SetPosition(CameraPosition());
  src->clip = clip;
  src->Play();
}

// The camera taken at creation; looked up again when it was not there yet or is gone, and the
// listener's position when the scene has no camera at all.
eng::Vec3 AudioManager::CameraPosition() {
  if (!cameraT)
    if (eng::Camera* cam = eng::Camera::main()) cameraT = cam->transform();
  if (cameraT) return cameraT->position();
  eng::Vec3 pos;
  eng::Quat rot;
  eng::AudioListener::Pose(&pos, &rot);
  return pos;
}

// ---- event hooks

void AudioManager::PlayEventClip(Clip AudioManager::*clip) {
  // Hooks name a clip by member pointer, so none is read before the manager is known to exist.
  // OnNewWave, for instance, passes &AudioManager::newWave; an event whose clip was left unset
  // ends silently in _PlayUISound.
  if (instance) instance->_PlayUISound(instance.get()->*clip);
}

void AudioManager::OnPlayerWon() {
  PlayEventClip(&AudioManager::playerWon);
}
void AudioManager::OnPlayerLost() {
  PlayEventClip(&AudioManager::playerLost);
}
void AudioManager::OnLostLife() {
  PlayEventClip(&AudioManager::lostLife);
}
void AudioManager::OnNewWave() {
  PlayEventClip(&AudioManager::newWave);
}
void AudioManager::OnWaveCleared() {
  PlayEventClip(&AudioManager::waveCleared);
}
void AudioManager::OnBuildStart() {
  PlayEventClip(&AudioManager::buildStart);
}
void AudioManager::OnBuildComplete() {
  PlayEventClip(&AudioManager::buildComplete);
}
void AudioManager::OnUpgradeStart() {
  PlayEventClip(&AudioManager::upgradeStart);
}
void AudioManager::OnUpgradeComplete() {
  PlayEventClip(&AudioManager::upgradeComplete);
}
void AudioManager::OnTowerSold() {
  PlayEventClip(&AudioManager::towerSold);
}
void AudioManager::OnPerkPurchased() {
  PlayEventClip(&AudioManager::perkPurchased);
}
void AudioManager::OnInvalidAction() {
  PlayEventClip(&AudioManager::invalidAction);
}

void AudioManager::ResetStatics() {
  // Only forgets the manager, without destroying it; play calls stay silent until an Awake
  // registers one again.
  instance.reset();
}

}  // namespace vorn
