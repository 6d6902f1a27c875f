/*
 * Keeps the master volume in a process-wide variable and works out where sounds are heard from.
 * AudioDevice::FrameUpdate reads both once per frame and hands them to the device.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"

namespace eng {

namespace {
float g_volume = 1;
constexpr const char* kCameraName = "MainCamera";
}  // namespace

void AudioListener::SetVolume(float volume) {
  // NaN is caught first because its comparisons are false, so clamp would let it through.
  g_volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float AudioListener::volume() {
  return g_volume;
}

void AudioListener::Pose(Vec3* position, Quat* rotation) {
  // Cached between frames; looked up again only when it stops qualifying.
  static Ref<Transform> cached;
  Scene* scene = SceneManager::Active();
  Transform* t = cached.get();
  // Rechecked per call, since the object may have been deactivated, renamed or left behind by a
  // scene change.
  if (t && (t->gameObject()->scene() != scene || !t->gameObject()->activeInHierarchy() ||
            t->gameObject()->name() != kCameraName))
    t = nullptr;
  if (!t && scene) {
    GameObject* go = scene->Find(kCameraName);
    t = go ? go->transform() : nullptr;
  }
  cached = Ref<Transform>(t);
  *position = t ? t->position() : Vec3(0);
  *rotation = t ? t->rotation() : Quat(1, 0, 0, 0);
}

}  // namespace eng
