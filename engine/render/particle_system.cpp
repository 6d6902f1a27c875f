/*
 * Runs a particle emitter on the CPU. Update passes the frame time to Simulate, which first ages
 * and moves the living particles, then spends the same time on the start delay, bursts and steady
 * rate, all of which create particles through Emit. Play and Stop steer this through playing_ and
 * emitting_; a finished one-shot system clears emitting_ first and playing_ once its last particle
 * is gone. WorldPosition, CurrentSize and CurrentColor derive a particle's present look without
 * changing it.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/render/line_renderer.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"

namespace eng {

std::span<const char* const> EnumNames(ParticleShape*) {
  static const char* const names[] = {"Point", "Sphere", "Cone"};
  return names;
}
std::span<const char* const> EnumNames(SimulationSpace*) {
  static const char* const names[] = {"Local", "World"};
  return names;
}

// Seeds on the first draw, so a later change to randomSeed has no effect, and Restart continues
// the sequence.
float ParticleSystem::Random01() {
  if (!seeded_) {
    rng_.Seed(randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed)
                              : static_cast<std::uint32_t>(InstanceId()));
    seeded_ = true;
  }
  // The upper 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
  return static_cast<float>(rng_.Next() >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Restart() {
  time_ = 0;
  delayLeft_ = startDelay;
  emitCarry_ = 0;
}

void ParticleSystem::Play() {
  // Does nothing while already emitting, but a one-shot whose last particles are still dying
  // starts over.
  if (!playing_ || !emitting_) Restart();
  playing_ = true;
  emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnAwake) {
    Clear();
    // Makes Play restart the cycle even if both flags were still set.
    playing_ = false;
    Play();
  }
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  Stop(true);
}

void ParticleSystem::Update() {
  Simulate(Time::deltaTime());
}

void ParticleSystem::Emit(int count) {
  const bool world = simulationSpace == SimulationSpace::World;
  const Mat4& m = transform()->localToWorldMatrix();
  const Quat rot = transform()->rotation();
  // Particles beyond maxParticles are dropped, not owed to a later frame.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Vec3 pos(0), dir(0, 0, 1);
    switch (shape) {
      case ParticleShape::Point: {
        // Any direction.
        const float z = Random01() * 2 - 1, a = Random01() * 2 * kPi,
                    r = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = Vec3(r * math::Cos(a), r * math::Sin(a), z);
        break;
      }
      case ParticleShape::Sphere: {
        const float z = Random01() * 2 - 1, a = Random01() * 2 * kPi,
                    r = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = Vec3(r * math::Cos(a), r * math::Sin(a), z);
        // The cube root spreads particles evenly through the volume; a plain random radius would
        // crowd the centre.
        pos = dir * (shapeRadius * std::cbrt(Random01()));
        break;
      }
      case ParticleShape::Cone: {
        // The square root does the same for the disc's area: a draw of 0.25 lands at half the
        // radius.
        const float a = Random01() * 2 * kPi, d = std::sqrt(Random01());
        const Vec2 disc(math::Cos(a) * d, math::Sin(a) * d);
        pos = Vec3(disc * shapeRadius, 0);
        const float spread = math::Tan(std::clamp(shapeAngle, 0.0f, 89.0f) * kDeg2Rad);
        // The tilt grows with distance from the axis: the centre goes straight ahead and the rim
        // leans by the full shapeAngle. The clamp keeps the tangent finite.
        dir = glm::normalize(Vec3(disc * spread, 1));
        break;
      }
    }
    Particle p;
    const float speed = startSpeed * (1 - speedVariation * Random01());
    p.position = world ? Vec3(m * Vec4(pos, 1)) : pos;
    p.velocity = (world ? rot * dir : dir) * speed;
    // The floor keeps lifetime above zero, as CurrentSize and CurrentColor divide by it.
    p.lifetime = std::max(1e-3f, startLifetime * (1 - lifetimeVariation * Random01()));
    p.size = startSize;
    p.rotation = startRotation + (randomRotation ? Random01() * 2 * kPi : 0.0f);
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age and move what exists.
  const Vec3 gravity(0, -9.81f * gravityModifier, 0);
  // In local space gravity still points down the world: turn it into the object's frame.
  const Vec3 g =
      simulationSpace == SimulationSpace::World ? gravity : glm::inverse(transform()->rotation()) * gravity;
  // One pass: a wave of death puffs is thousands of small systems, and the memory walk, not
  // the arithmetic, is the cost. The survivors keep their order.
  std::size_t kept = 0;
  for (std::size_t i = 0, n = particles_.size(); i < n; ++i) {
    Particle p = particles_[i];
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    // kept never passes i, so this overwrites only entries already read.
    if (!(p.age >= p.lifetime)) particles_[kept++] = p;
  }
  particles_.resize(kept);

  // Checked after the move, so particles left by a Stop without clear still play out.
  if (!playing_) return;
  if (emitting_) {
    float left = dt;
    if (delayLeft_ > 0) {
      const float wait = std::min(delayLeft_, left);
      delayLeft_ -= wait;
      left -= wait;
      if (delayLeft_ > 0) return;
    }
    // Splits a long frame at cycle ends: at time_ 4.9 of 5 with 0.3 left, a looping system takes
    // steps of 0.1 and 0.2.
    while (left > 0 && emitting_) {
      const float cycleEnd = duration > 0 ? duration : 1e9f;
      const float step = std::min(left, cycleEnd - time_);
      const float from = time_, to = time_ + step;
      // The window includes its start but not its end, so a burst on a boundary between two steps
      // does not fire twice.
      for (const ParticleBurst& b : bursts)
        if ((b.time >= from && b.time < to) || (from == 0 && b.time <= 0 && to > 0)) Emit(b.count);
      emitCarry_ += rateOverTime * step;
      // At rate 10 and steps of 0.016 the carry grows by 0.16; the seventh step reaches 1.12,
      // emits one and keeps 0.12.
      const int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      Emit(n);
      time_ = to;
      left -= step;
      if (time_ >= cycleEnd) {
        if (looping) {
          time_ = 0;
        } else {
          emitting_ = false;
        }
      }
      if (step <= 0) break;
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == SimulationSpace::World ? p.position : transform()->TransformPoint(p.position);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return p.size * (1 + (sizeAtEnd - 1) * t);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  // Blending starts from white, so a newborn particle shows its own colour unchanged.
  const Color m = LerpColor(Color(1, 1, 1, 1), colorAtEnd, t);
  return Color(p.color.r * m.r, p.color.g * m.g, p.color.b * m.b, p.color.a * m.a);
}

std::shared_ptr<Material> ParticleSystem::DefaultMaterial() const {
  // One material serves all systems that have none of their own.
  static const auto def = [] {
    auto m = std::make_shared<Material>("Default-Particle");
    m->lit = false;
    m->blend = BlendMode::Transparent;
    m->SetMainTexture("builtin:particle");
    return m;
  }();
  return def;
}

}  // namespace eng
