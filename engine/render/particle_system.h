#pragma once
// A simple CPU particle emitter drawn as camera-facing quads. Emits `rateOverTime` particles per
// game second plus bursts at given times of each cycle of `duration` seconds; each particle
// lives `startLifetime` seconds, moves at `startSpeed` from the emitter shape (along the
// object's +z for a cone), falls with gravity x gravityModifier, and scales its size and colour
// from 1 to sizeAtEnd / colorAtEnd over its life. Simulated in Update with game time.
//
// Enabling the component (also re-activating its object, as pooled effects are re-shown)
// restarts it from the beginning when playOnAwake is set. Randomness comes from the system's
// own generator, so particles never change the game's random sequence.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/renderer.h"

namespace eng {

enum class ParticleShape { Point, Sphere, Cone };
std::span<const char* const> EnumNames(ParticleShape*);
enum class SimulationSpace { Local, World };
std::span<const char* const> EnumNames(SimulationSpace*);

struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 10;
  void VisitFields(FieldVisitor& v) { v("time", time)("count", count); }
};

struct Particle {
  Vec3 position;  // in the simulation space
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;
  float rotation = 0;  // radians, about the view axis
  Color color;
};

class ParticleSystem final : public Renderer {
  ENG_COMPONENT(ParticleSystem)

 public:
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0;
  float startLifetime = 2;
  float lifetimeVariation = 0;  // 0..1: each lifetime is scaled by 1 - variation x random
  float startSpeed = 2;
  float speedVariation = 0;
  float startSize = 0.5f;
  float startRotation = 0;  // radians
  bool randomRotation = false;
  Color startColor{1, 1, 1, 1};
  float gravityModifier = 0;
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  int maxParticles = 1000;
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;  // cone half-angle, degrees
  float shapeRadius = 0.1f;
  float sizeAtEnd = 1;
  Color colorAtEnd{1, 1, 1, 1};  // multiplies startColor at the end of life
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int randomSeed = 0;  // 0: seeded from the object's identity

  RendererKind kind() const override { return RendererKind::Particles; }

  // Starts (or resumes) emitting; after a Stop it starts a new cycle.
  void Play();
  // Stops emitting; living particles play out unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // From Play until Stop; a non-looping system also stops once its cycle ended and its
  // particles died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }  // seconds into the current cycle

  // Advances the simulation by dt seconds (Update does this with the frame's game time).
  void Simulate(float dt);
  // A particle's position in world space and its size and colour now.
  Vec3 WorldPosition(const Particle& p) const;
  float CurrentSize(const Particle& p) const;
  Color CurrentColor(const Particle& p) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void VisitFields(FieldVisitor& v) override {
    v("duration", duration)("looping", looping)("playOnAwake", playOnAwake)("startDelay", startDelay)(
        "startLifetime", startLifetime)("lifetimeVariation", lifetimeVariation)("startSpeed", startSpeed)(
        "speedVariation", speedVariation)("startSize", startSize)("startRotation", startRotation)(
        "randomRotation", randomRotation)("startColor", startColor)("gravityModifier", gravityModifier)(
        "rateOverTime", rateOverTime)("bursts", bursts)("maxParticles", maxParticles)("shape", shape)(
        "shapeAngle", shapeAngle)("shapeRadius", shapeRadius)("sizeAtEnd", sizeAtEnd)(
        "colorAtEnd", colorAtEnd)("simulationSpace", simulationSpace)("randomSeed", randomSeed);
    Renderer::VisitFields(v);
  }

 protected:
  std::shared_ptr<Material> DefaultMaterial() const override;

 private:
  void Emit(int count);
  float Random01();
  void Restart();

  // A small generator in the system itself (PCG32): thousands of death puffs are copied and
  // enabled at once, and a heap-held generator per copy was most of that cost. The same seed
  // gives the same particles on every platform. A copy carries the state on.
  struct Pcg32 {
    std::uint64_t state = 0;
    void Seed(std::uint64_t seed) {
      state = 0;
      Next();
      state += seed;
      Next();
    }
    std::uint32_t Next() {
      const std::uint64_t old = state;
      state = old * 6364136223846793005ull + 1442695040888963407ull;
      const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
      const auto rot = static_cast<std::uint32_t>(old >> 59u);
      return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
  };

  std::vector<Particle> particles_;
  Pcg32 rng_;
  bool seeded_ = false;  // rng_ was seeded for this system (on its first draw)
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;       // into the current cycle, after the start delay
  float delayLeft_ = 0;  // start delay still to wait
  float emitCarry_ = 0;  // fractional particles owed by the rate
};

}  // namespace eng
