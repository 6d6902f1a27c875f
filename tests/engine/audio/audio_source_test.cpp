/*
 * Runs audio sources against a NullAudioDevice installed as the global AudioDevice, so playback
 * can be checked without sound hardware. The fixture hooks AudioDevice::FrameUpdate into the test
 * world; a test calls Play or Stop on a source, steps frames, then compares the source's own state
 * with the voices the device counts. Time passes at 60 frames per second, which makes clip lengths
 * exact frame counts. The listener tests use the same loop: a volume or camera change is made, and
 * the device is read after the next frame.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_types.h"
#include "engine/audio/null_audio_device.h"
#include "engine/scene/transform.h"
#include "tests/engine/audio/wav_bytes.h"
#include "tests/support/test_world.h"

namespace eng {
namespace {

// Goes through the WAV parser, so the clip's length comes from its sample count: 0.5 s is 4000
// samples at 8 kHz.
std::shared_ptr<const AudioClip> ClipOf(double seconds) {
  return AudioClip::ParseWav(test::WavOfLength(seconds), "clip", nullptr);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // Audio types are registered before a test adds an AudioSource. The raw pointer is taken before
  // the move, since `d` is empty afterwards, and the hook is what lets StepFrames move playback
  // on.
  AudioSourceTest() {
    RegisterAudioTypes();
    auto d = std::make_unique<NullAudioDevice>();
    device_ = d.get();
    AudioDevice::Set(std::move(d));
    world_.app().AddFrameHook(&AudioDevice::FrameUpdate);
  }
  AudioSource* MakeSource(double clipSeconds, const char* name = "speaker") {
    GameObject* go = world_.scene().CreateObject(name);
    AudioSource* s = go->AddComponent<AudioSource>();
    s->clip.Set("clip", ClipOf(clipSeconds));
    return s;
  }
  TestWorld world_;  // 60 frames per second
  // Borrowed: ownership went to AudioDevice::Set.
  NullAudioDevice* device_;
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthInRealTime) {
  // Frames are 1/60 s: a clip of n/60 s is playing after n-1 frames and over after n, at any
  // time scale (sounds are not slowed down or paused with the game).
  struct Case {
    double clip;
    int framesPlaying;
    double timeScale;
  } cases[] = {{0.5, 30, 1}, {0.25, 15, 1}, {1.0 / 60, 1, 1}, {0.5, 30, 0}, {0.5, 30, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clip << " s at time scale " << c.timeScale);
    world_.clock().timeScale = c.timeScale;
    AudioSource* s = MakeSource(c.clip);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // For the 0.25 s clip this steps 14 frames and the 15th ends it; for the 1/60 s clip it steps
    // none.
    world_.StepFrames(c.framesPlaying - 1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(device_->IsSounding(*s));
    world_.StepFrames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(device_->IsSounding(*s));
    // A finished source rewinds, so its time reads 0 and not the clip length.
    EXPECT_EQ(s->time(), 0.0);
  }
}

TEST_F(AudioSourceTest, LoopStopAndReplay) {
  AudioSource* looped = MakeSource(0.1);
  looped->loop = true;
  looped->Play();
  // Ten lengths of the 0.1 s clip.
  world_.StepSeconds(1.0);
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_TRUE(device_->IsSounding(*looped));
  looped->Stop();
  EXPECT_FALSE(looped->isPlaying());
  EXPECT_FALSE(device_->IsSounding(*looped));

  // Playing again restarts: a full length from the second Play.
  AudioSource* s = MakeSource(0.5);
  s->Play();
  world_.StepFrames(20);
  s->Play();
  world_.StepFrames(29);
  EXPECT_TRUE(s->isPlaying());
  // Counted from the second Play. Had the first 20 frames been kept, frame 49 would lie past the
  // 30-frame clip.
  EXPECT_NEAR(s->time(), 29.0 / 60, 1e-9);
  world_.StepFrames(1);
  EXPECT_FALSE(s->isPlaying());
  // One Play of the loop and two of `s`: a restart counts as a play.
  EXPECT_EQ(device_->playCount(), 3);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClip) {
  AudioSource* s = MakeSource(0.5);
  s->clip.reset();
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(device_->playCount(), 0);
}

TEST_F(AudioSourceTest, SameFrameStartsAllPlayAndEachCanBeFoundIdle) {
  // The game's emitter pool takes "the first one not playing".
  std::vector<AudioSource*> pool;
  for (int i = 0; i < 3; ++i) pool.push_back(MakeSource(0.5));
  for (AudioSource* s : pool) s->Play();
  for (AudioSource* s : pool) EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(device_->voiceCount(), 3);
  pool[1]->Stop();
  // The count drops from 3 to 2 because of the Stop; the other two clips still have 29 frames to
  // run.
  world_.StepFrames(1);
  EXPECT_EQ(device_->voiceCount(), 2);
  EXPECT_FALSE(pool[1]->isPlaying());
}

TEST_F(AudioSourceTest, ActivationPlaysOnAwakeAndDeactivationStops) {
  AudioSource* s = MakeSource(0.5);
  s->playOnAwake = true;
  world_.StepFrames(1);
  EXPECT_FALSE(s->isPlaying());  // it was already enabled when the flag was set
  // Going inactive and active again enables the source anew, and that is when playOnAwake takes
  // effect.
  s->gameObject()->SetActive(false);
  s->gameObject()->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(device_->IsSounding(*s));
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(
      world_.log().Contains(LogLevel::Warning, "AudioSource on \"speaker\": can't play while disabled"));
}

TEST_F(AudioSourceTest, ACopyKeepsTheFieldsButIsNotPlaying) {
  AudioSource* s = MakeSource(0.5);
  s->volume = 0.25f;
  s->loop = true;
  s->Play();
  // Copied while the original sounds, to show that the clip pointer is shared but the playing
  // state stays behind.
  GameObject* copy = world_.scene().Instantiate(*s->gameObject());
  AudioSource* c = copy->GetComponent<AudioSource>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->clip.get(), s->clip.get());
  EXPECT_FLOAT_EQ(c->volume, 0.25f);
  EXPECT_TRUE(c->loop);
  EXPECT_FALSE(c->isPlaying());
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, DestroyingASourceFreesItsVoice) {
  AudioSource* s = MakeSource(0.5);
  s->loop = true;
  s->Play();
  EXPECT_EQ(device_->voiceCount(), 1);
  world_.scene().Destroy(s->gameObject());
  // The voice is counted after a frame has run, so the test does not ask for it to be freed inside
  // Destroy.
  world_.StepFrames(1);
  EXPECT_EQ(device_->voiceCount(), 0);
}

TEST_F(AudioSourceTest, MasterVolumeIsClampedAndReachesTheDevice) {
  struct Case {
    // NaN needs its own case: comparisons with it are false, so a plain min/max clamp could let it
    // through. It must end up as silence.
    float set, expect;
  } cases[] = {{0.5f, 0.5f}, {0, 0}, {1, 1}, {-1, 0}, {2, 1}, {std::nanf(""), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    AudioListener::SetVolume(c.set);
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.expect);
    // The listener's value changes at once; the device gain is checked after a frame.
    world_.StepFrames(1);
    EXPECT_FLOAT_EQ(device_->listenerGain(), c.expect);
  }
}

TEST_F(AudioSourceTest, ListenerFollowsTheMainCamera) {
  world_.StepFrames(1);
  EXPECT_EQ(device_->listenerPosition(), Vec3(0));
  // An object with this name is enough, no camera component is added. Without an active one the
  // listener sits at the origin, as the first and last checks show.
  GameObject* cam = world_.scene().CreateObject("MainCamera");
  cam->transform()->SetPosition(Vec3(1, 2, 3));
  world_.StepFrames(1);
  EXPECT_EQ(device_->listenerPosition(), Vec3(1, 2, 3));
  cam->transform()->SetPosition(Vec3(4, 5, 6));
  world_.StepFrames(1);
  EXPECT_EQ(device_->listenerPosition(), Vec3(4, 5, 6));
  cam->SetActive(false);
  world_.StepFrames(1);
  EXPECT_EQ(device_->listenerPosition(), Vec3(0));
}

}  // namespace
}  // namespace eng
