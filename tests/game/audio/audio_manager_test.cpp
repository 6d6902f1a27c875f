// The audio manager: its two pools, the choice of emitter, where sounds play, the stored
// volumes, the event hooks and the single instance.
#include "game/audio/audio_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_types.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene.h"
#include "game/core/game_control.h"
#include "tests/game/core/game_test.h"

namespace vorn {
namespace {

// A silent clip of `seconds`, made in memory.
AudioManager::Clip MakeClip(const std::string& name, double seconds = 1) {
  // The sample count is rate times seconds, so 1 second gives 8000 zero samples and 0.01 gives 80.
  // The path gets the "sounds/" prefix, and that prefixed form is what the tests compare to tell
  // which clip an emitter holds.
  const int rate = 8000;
  AudioManager::Clip c;
  c.Set("sounds/" + name,
        std::make_shared<eng::AudioClip>(
            name, rate, 1, std::vector<std::int16_t>(static_cast<std::size_t>(rate * seconds))));
  return c;
}

class AudioManagerTest : public test::GameTest {
 protected:
  // The listener volume is static and outlives a test. Without this reset, a test that leaves it
  // at 0.3 would break the default of 1 expected by another.
  AudioManagerTest() { eng::AudioListener::SetVolume(1); }
  // A level with a camera at (0, 10, -8) and a manager, set up by `configure` first.
  AudioManager* MakeLevel(const std::function<void(AudioManager&)>& configure = nullptr) {
    eng::GameObject* cam = Building().CreateObject("MainCamera");
    cam->transform()->SetPosition(eng::Vec3(0, 10, -8));
    cam->AddComponent<eng::Camera>();
    AudioManager* m = Building().CreateObject("AudioManager")->AddComponent<AudioManager>();
    // Runs before Wake, so whatever it assigns is already on the manager when the scene wakes. The
    // pools can be indexed once MakeLevel has returned.
    if (configure) configure(*m);
    Wake();
    return m;
  }
  // Returns the emitter at index i, whether or not it is playing; callers check isPlaying
  // themselves. The index must lie inside the pool.
  static const eng::AudioSource* PlayingClip(const std::vector<eng::Ref<eng::AudioSource>>& pool, int i) {
    return pool[static_cast<std::size_t>(i)].get();
  }
};

TEST_F(AudioManagerTest, CreationBuildsBothPoolsAtTheDefaultVolumes) {
  AudioManager* m = MakeLevel();
  EXPECT_EQ(AudioManager::instance.get(), m);
  ASSERT_EQ(m->audioSourceList.size(), 15u);
  ASSERT_EQ(m->audioSourceList_UI.size(), 8u);
  EXPECT_EQ(AudioManager::GetVolumeSFX(), 1);
  EXPECT_EQ(AudioManager::GetVolumeUI(), 1);
  EXPECT_EQ(eng::AudioListener::volume(), 1);
  for (const auto& src : m->audioSourceList) {
    EXPECT_EQ(src->volume, 1);
    EXPECT_FALSE(src->loop);
    EXPECT_FALSE(src->playOnAwake);
    // The emitters hang under the manager's own transform, so moving the manager moves them too
    // unless a sound places them itself.
    EXPECT_EQ(src->transform()->parent(), m->transform());
  }
  for (const auto& src : m->audioSourceList_UI) EXPECT_EQ(src->volume, 1);
  EXPECT_NE(m->audioSourceList[0]->gameObject()->name(), m->audioSourceList_UI[0]->gameObject()->name());
  ASSERT_TRUE(m->cameraT);
  EXPECT_EQ(m->cameraT->gameObject()->name(), "MainCamera");
}

TEST_F(AudioManagerTest, StoredVolumesAreAppliedAtCreation) {
  // Both values go into the store before MakeLevel, because the manager applies them while it is
  // being created.
  w.store().SetFloat("VORN_Volume_SFX", 0.3f);
  w.store().SetFloat("VORN_Volume_UI", 0.6f);
  AudioManager* m = MakeLevel();
  // The two volumes act in different places: the effects volume goes to the listener, the
  // interface volume to each interface emitter. That is why the world emitters keep 1 below.
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.3f);
  for (const auto& src : m->audioSourceList) EXPECT_EQ(src->volume, 1) << "world emitters stay at 1";
  for (const auto& src : m->audioSourceList_UI) EXPECT_FLOAT_EQ(src->volume, 0.6f);
}

TEST_F(AudioManagerTest, SoundsTakeTheFirstFreeEmitterAndTheSixteenthRestartsTheFirst) {
  AudioManager* m = MakeLevel();
  std::vector<AudioManager::Clip> clips;
  for (int i = 0; i < 16; ++i) clips.push_back(MakeClip("s" + std::to_string(i)));
  for (int i = 0; i < 15; ++i) {
    // PickEmitter only reports an index. It moves on to i because the PlaySound calls of earlier
    // rounds keep emitters 0 to i-1 busy; no time passes in this loop, so none of the one-second
    // clips can end.
    EXPECT_EQ(AudioManager::PickEmitter(m->audioSourceList), i);
    AudioManager::PlaySound(clips[static_cast<std::size_t>(i)]);
  }
  for (int i = 0; i < 15; ++i) {
    const eng::AudioSource* src = PlayingClip(m->audioSourceList, i);
    EXPECT_TRUE(src->isPlaying()) << i;
    EXPECT_EQ(src->clip.path(), "sounds/s" + std::to_string(i));
  }
  EXPECT_EQ(AudioManager::PickEmitter(m->audioSourceList), 0) << "all busy";
  // Half a second in, emitter 0 stands near 0.5. A time near 0 after the next sound therefore
  // proves a restart and not a clip that simply went on.
  w.StepSeconds(0.5);
  AudioManager::PlaySound(clips[15]);
  EXPECT_EQ(m->audioSourceList[0]->clip.path(), "sounds/s15") << "emitter 0 cut off and restarted";
  EXPECT_NEAR(m->audioSourceList[0]->time(), 0, 1e-9);

  // The clock is now at 1.25 seconds. Emitters 1 to 14 ended at 1, but emitter 0 restarted at 0.5
  // and runs until 1.5, so the first free index is 1.
  w.StepSeconds(0.75);  // the others end after their second
  EXPECT_EQ(AudioManager::PickEmitter(m->audioSourceList), 1) << "the first free one";
}

TEST_F(AudioManagerTest, WorldSoundsPlayWhereAskedAtTheOriginByDefaultAndInterfaceSoundsAtTheCamera) {
  AudioManager* m = MakeLevel();
  // Moves the manager off the origin, so a sound left at its parent's position would not pass for
  // one played at the world origin.
  m->transform()->SetPosition(eng::Vec3(4, 0, 4));
  const AudioManager::Clip shot = MakeClip("shot");
  AudioManager::PlaySound(shot);
  EXPECT_EQ(m->audioSourceList[0]->worldPosition(), eng::Vec3(0)) << "no position: the world origin";
  AudioManager::PlaySound(shot, eng::Vec3(3, 1, 2));
  // The first shot still occupies emitter 0, so this one lands on emitter 1.
  EXPECT_EQ(m->audioSourceList[1]->worldPosition(), eng::Vec3(3, 1, 2));

  m->cameraT->SetPosition(eng::Vec3(1, 12, -6));  // the camera moved since creation
  // The position has to be taken from the camera at the moment of playing; one remembered from
  // creation would give (0, 10, -8).
  AudioManager::PlayUISound(shot);
  EXPECT_TRUE(m->audioSourceList_UI[0]->isPlaying());
  EXPECT_EQ(m->audioSourceList_UI[0]->worldPosition(), eng::Vec3(1, 12, -6));

  AudioManager::PlaySound(AudioManager::Clip{});
  AudioManager::PlayUISound(AudioManager::Clip{});
  // World emitters 0 and 1 and interface emitter 0 are still busy, so index 2 here and index 1
  // below are where an empty clip would have shown up.
  EXPECT_FALSE(m->audioSourceList[2]->isPlaying()) << "an empty clip is ignored";
  EXPECT_FALSE(m->audioSourceList_UI[1]->isPlaying());
}

TEST_F(AudioManagerTest, VolumesAreStoredWithoutACommitEvenWithoutAManager) {
  Building();
  Wake();
  // Taken before the setters run, so the later comparisons show that changing a volume leaves the
  // write pending instead of committing it.
  const int commits = w.store().CommitCount();
  AudioManager::SetVolumeSFX(0.25f);
  AudioManager::SetVolumeUI(0.4f);
  EXPECT_FLOAT_EQ(w.store().GetFloat("VORN_Volume_SFX"), 0.25f);
  EXPECT_FLOAT_EQ(w.store().GetFloat("VORN_Volume_UI"), 0.4f);
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.25f);
  EXPECT_EQ(w.store().CommitCount(), commits);
  EXPECT_TRUE(w.store().HasPendingChanges());

  AudioManager* m = MakeLevel();  // the next manager applies them
  for (const auto& src : m->audioSourceList_UI) EXPECT_FLOAT_EQ(src->volume, 0.4f);
  // With a manager present the setter also reaches the existing interface emitters at once, with
  // no new level needed.
  AudioManager::SetVolumeUI(0.9f);
  for (const auto& src : m->audioSourceList_UI) EXPECT_FLOAT_EQ(src->volume, 0.9f);
  for (const auto& src : m->audioSourceList) EXPECT_EQ(src->volume, 1);
  EXPECT_EQ(w.store().CommitCount(), commits);
}

TEST_F(AudioManagerTest, HooksPlayTheirOwnClipAtTheCamera) {
  using Hook = void (*)();
  // Pairs a static hook with a pointer to the member holding its clip, so one loop can fill the
  // fields and another can fire the hooks.
  struct Row {
    Hook hook;
    AudioManager::Clip AudioManager::*clip;
  };
  const std::vector<Row> rows = {
      {&AudioManager::OnPlayerWon, &AudioManager::playerWon},
      {&AudioManager::OnPlayerLost, &AudioManager::playerLost},
      {&AudioManager::OnLostLife, &AudioManager::lostLife},
      {&AudioManager::OnNewWave, &AudioManager::newWave},
      {&AudioManager::OnWaveCleared, &AudioManager::waveCleared},
      {&AudioManager::OnBuildStart, &AudioManager::buildStart},
      {&AudioManager::OnBuildComplete, &AudioManager::buildComplete},
      {&AudioManager::OnUpgradeStart, &AudioManager::upgradeStart},
      {&AudioManager::OnUpgradeComplete, &AudioManager::upgradeComplete},
      {&AudioManager::OnTowerSold, &AudioManager::towerSold},
      {&AudioManager::OnPerkPurchased, &AudioManager::perkPurchased},
      {&AudioManager::OnInvalidAction, &AudioManager::invalidAction},
  };
  for (const Row& r : rows) r.hook();  // no manager: nothing, no error

  AudioManager* m = MakeLevel([&rows](AudioManager& x) {
    // Each field gets a clip named after its row. A hook wired to a neighbour's field would show
    // the wrong path: row 3, the new wave, must give "sounds/event3".
    for (std::size_t i = 0; i < rows.size(); ++i)
      x.*rows[i].clip = MakeClip("event" + std::to_string(i), 0.01);
  });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Once the previous clip has ended, emitter 0 is free again and each row can be checked on
    // that same emitter. Otherwise the next sound would go to emitter 1.
    w.StepFrames(2);  // the previous clip is over
    rows[i].hook();
    const eng::AudioSource* src = m->audioSourceList_UI[0].get();
    EXPECT_TRUE(src->isPlaying()) << i;
    EXPECT_EQ(src->clip.path(), "sounds/event" + std::to_string(i));
    EXPECT_EQ(src->worldPosition(), eng::Vec3(0, 10, -8));
  }
  w.StepFrames(2);
  m->waveCleared.reset();
  AudioManager::OnWaveCleared();
  EXPECT_FALSE(m->audioSourceList_UI[0]->isPlaying()) << "an empty clip plays nothing";
  for (const auto& src : m->audioSourceList)
    EXPECT_FALSE(src->isPlaying()) << "hooks never use the world pool";
}

TEST_F(AudioManagerTest, GameControlPlaysLostLifeUntilTheLossThatEndsTheGame) {
  eng::GameObject* gcObj = Building().CreateObject("GameControl");
  // With two lives the first loss leaves one and the second reaches zero, which covers both
  // sounds.
  gcObj->AddComponent<GameControl>()->life = 2;
  AudioManager* m = MakeLevel([](AudioManager& x) {
    x.lostLife = MakeClip("alarm", 0.01);
    x.playerLost = MakeClip("sad_jingle", 0.01);
    x.invalidAction = MakeClip("error", 0.01);
  });
  const eng::AudioSource* src = m->audioSourceList_UI[0].get();
  GameControl::LostLife(1);
  EXPECT_EQ(src->clip.path(), "sounds/alarm");
  w.StepFrames(2);
  GameControl::LostLife(1);
  EXPECT_EQ(src->clip.path(), "sounds/sad_jingle") << "the last life: the loss sound instead";
  // Had both sounds been played, the second would have taken emitter 1, as emitter 0 was already
  // busy.
  EXPECT_FALSE(m->audioSourceList_UI[1]->isPlaying()) << "and no lost-life sound beside it";
  w.StepFrames(2);
  GameControl::InvalidAction("Insufficient Gold");
  EXPECT_EQ(src->clip.path(), "sounds/error");
}

TEST_F(AudioManagerTest, ASecondManagerStaysInertAndADestroyedOneMakesRoom) {
  AudioManager* first = MakeLevel();
  eng::Scene& s = *first->gameObject()->scene();
  AudioManager* second = s.CreateObject("AudioManager2")->AddComponent<AudioManager>();
  EXPECT_EQ(AudioManager::instance.get(), first);
  // Empty pools show that the extra manager built nothing, and the first one keeps the instance.
  EXPECT_TRUE(second->audioSourceList.empty());
  EXPECT_TRUE(second->audioSourceList_UI.empty());

  s.Destroy(first->gameObject());
  w.StepFrames(1);
  EXPECT_FALSE(AudioManager::instance) << "a destroyed manager does not count";
  // If the destroyed manager still held the instance, this one would stay inert like the second
  // above, with no emitters. The 15 checked below show that it set itself up fully.
  AudioManager* next = MakeLevel();  // the next level's manager registers
  EXPECT_EQ(AudioManager::instance.get(), next);
  EXPECT_EQ(next->audioSourceList.size(), 15u);
}

}  // namespace
}  // namespace vorn
