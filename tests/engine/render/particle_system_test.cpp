// Particle systems: rate and bursts, lifetime, play/stop/clear, start rotation, size and colour
// over life, restart on re-activation, and no use of the game's random sequence.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/particle_system.h"
#include "tests/support/test_world.h"

namespace eng {
namespace {

ParticleSystem* MakeSystem(TestWorld& w) {
  auto* ps = w.scene().CreateObject("fx")->AddComponent<ParticleSystem>();
  ps->rateOverTime = 10;
  ps->startLifetime = 0.45f;
  ps->duration = 1;
  return ps;
}

TEST(ParticleSystem, RateBurstsAndLifetime) {
  TestWorld w;
  auto* ps = MakeSystem(w);
  ps->bursts = {ParticleBurst{0.25f, 7}};
  ASSERT_TRUE(ps->isPlaying()) << "playOnAwake starts it when enabled";
  ps->Simulate(0.2f);
  EXPECT_EQ(ps->particleCount(), 2);
  ps->Simulate(0.1f);  // t = 0.3: one more from the rate and the burst at 0.25
  EXPECT_EQ(ps->particleCount(), 10);
  ps->Simulate(0.3f);  // t = 0.6: three more, nobody older than 0.45 s yet
  EXPECT_EQ(ps->particleCount(), 13);
  ps->Simulate(0.1f);  // t = 0.7: the first two are 0.5 s old and gone, one new
  EXPECT_EQ(ps->particleCount(), 12);
  ps->Simulate(0.5f);  // t = 1.2: into the second cycle; everything so far has died
  EXPECT_EQ(ps->particleCount(), 5);
  ps->Simulate(0.1f);  // t = 1.3: the burst fires again in the new cycle
  EXPECT_EQ(ps->particleCount(), 5 + 7 + 1);
}

// Lifetimes spread out so that the ones dying are scattered through the list: the survivors
// keep their order, each aged and moved by the step, and exactly the expired ones go.
TEST(ParticleSystem, ExpiredParticlesLeaveAndTheRestKeepTheirOrder) {
  TestWorld w;
  auto* ps = MakeSystem(w);
  ps->rateOverTime = 0;
  ps->bursts = {ParticleBurst{0, 40}};
  ps->startLifetime = 1;
  ps->lifetimeVariation = 0.9f;
  ps->Simulate(0.01f);
  ASSERT_EQ(ps->particleCount(), 40);
  ps->Stop();
  for (const float dt : {0.15f, 0.2f, 0.25f}) {
    const std::vector<Particle> before = ps->particles();
    ps->Simulate(dt);
    std::vector<Particle> expect;
    for (Particle p : before) {
      p.age += dt;
      if (p.age < p.lifetime) expect.push_back(p);
    }
    ASSERT_GT(before.size(), expect.size()) << "some must expire at dt " << dt;
    ASSERT_GT(expect.size(), 0u);
    ASSERT_EQ(ps->particles().size(), expect.size());
    for (std::size_t i = 0; i < expect.size(); ++i) {
      EXPECT_FLOAT_EQ(ps->particles()[i].lifetime, expect[i].lifetime) << i;
      EXPECT_FLOAT_EQ(ps->particles()[i].age, expect[i].age) << i;
    }
  }
}

// A seed gives one sequence; without one each system draws its own. A copy of a system that
// has drawn carries on its sequence rather than starting it again.
TEST(ParticleSystem, RandomSequencesBySeedAndAcrossCopies) {
  TestWorld w;
  const auto burst = [](ParticleSystem* ps) {
    ps->Clear();
    ps->Simulate(0.01f);  // five from the rate
    std::vector<float> out;
    for (const Particle& p : ps->particles()) out.push_back(p.lifetime);
    return out;
  };
  const auto make = [&w](int seed) {
    ParticleSystem* ps = MakeSystem(w);
    ps->lifetimeVariation = 0.9f;
    ps->rateOverTime = 500;
    ps->duration = 100;
    ps->randomSeed = seed;
    return ps;
  };
  ParticleSystem* a = make(7);
  ParticleSystem* b = make(7);
  const std::vector<float> first = burst(a);
  EXPECT_EQ(burst(b), first);
  EXPECT_NE(burst(make(0)), burst(make(0)));
  auto* copy = w.scene().Instantiate(*a->gameObject())->GetComponent<ParticleSystem>();
  const std::vector<float> next = burst(a);
  EXPECT_NE(next, first);
  EXPECT_EQ(burst(copy), next);
}

TEST(ParticleSystem, StopEndsEmissionPlayStartsAgainClearEmpties) {
  TestWorld w;
  auto* ps = MakeSystem(w);
  ps->Simulate(0.3f);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  const int alive = ps->particleCount();
  EXPECT_GT(alive, 0);
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), alive) << "stopped: living particles play out, none are added";
  ps->Simulate(1.0f);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->startRotation = 1.25f;
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  ps->Simulate(0.3f);
  ASSERT_GT(ps->particleCount(), 0);
  for (const auto& p : ps->particles()) EXPECT_FLOAT_EQ(p.rotation, 1.25f);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
}

TEST(ParticleSystem, NonLoopingSystemStopsAfterItsCycleAndParticles) {
  TestWorld w;
  auto* ps = MakeSystem(w);
  ps->looping = false;
  ps->Simulate(0.9f);
  EXPECT_TRUE(ps->isEmitting());
  ps->Simulate(0.2f);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying()) << "particles are still alive";
  ps->Simulate(0.6f);
  EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystem, SizeAndColourOverLife) {
  TestWorld w;
  auto* ps = MakeSystem(w);
  ps->startSize = 2;
  ps->sizeAtEnd = 0;
  ps->startColor = Color(1, 0.5f, 0, 1);
  ps->colorAtEnd = Color(1, 1, 1, 0);
  Particle p;
  p.size = 2;
  p.color = ps->startColor;
  p.lifetime = 1;
  p.age = 0.25f;
  EXPECT_FLOAT_EQ(ps->CurrentSize(p), 1.5f);
  EXPECT_FLOAT_EQ(ps->CurrentColor(p).a, 0.75f);
  EXPECT_FLOAT_EQ(ps->CurrentColor(p).g, 0.5f);
}

TEST(ParticleSystem, ReactivationRestartsFromTheBeginning) {
  TestWorld w;
  auto* ps = MakeSystem(w);
  ps->looping = false;
  ps->Simulate(2.0f);
  ps->Simulate(2.0f);
  ASSERT_FALSE(ps->isPlaying());
  ps->gameObject()->SetActive(false);
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FLOAT_EQ(ps->time(), 0);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->playOnAwake = false;
  ps->gameObject()->SetActive(false);
  ps->gameObject()->SetActive(true);
  EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystem, RunsInUpdateAndLeavesTheGameRandomSequenceAlone) {
  Random::Seed(7);
  Random::Value();
  const float expected = Random::Value();
  TestWorld w(7);
  auto* ps = MakeSystem(w);
  ps->shape = ParticleShape::Sphere;
  ps->randomRotation = true;
  Random::Value();
  w.StepFrames(30);
  EXPECT_GT(ps->particleCount(), 0);
  EXPECT_EQ(Random::Value(), expected);
}

TEST(ParticleSystem, WorldSpaceParticlesStayWhereTheyWereBorn) {
  TestWorld w;
  auto* ps = MakeSystem(w);
  ps->simulationSpace = SimulationSpace::World;
  ps->startSpeed = 0;
  ps->shapeRadius = 0;
  ps->transform()->SetPosition(Vec3(5, 0, 0));
  ps->Simulate(0.15f);
  ASSERT_EQ(ps->particleCount(), 1);
  ps->transform()->SetPosition(Vec3(-5, 0, 0));
  EXPECT_TRUE(math::Approximately(ps->WorldPosition(ps->particles()[0]), Vec3(5, 0, 0)));
  ps->simulationSpace = SimulationSpace::Local;
  ps->Clear();
  ps->Simulate(0.1f);
  ASSERT_EQ(ps->particleCount(), 1);
  ps->transform()->SetPosition(Vec3(1, 2, 3));
  EXPECT_TRUE(math::Approximately(ps->WorldPosition(ps->particles()[0]), Vec3(1, 2, 3)));
}

}  // namespace
}  // namespace eng
