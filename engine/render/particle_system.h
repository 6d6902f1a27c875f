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
#include <random>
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

  // The generator's state is 5 KB and costly to set up: made on the first draw, not with
  // every copy of a template (a wave of death puffs copies thousands). A copy of a system that
  // has drawn carries its state on.
  struct LazyRng {
    std::unique_ptr<std::mt19937> gen;
    LazyRng() = default;
    LazyRng(const LazyRng& o) : gen(o.gen ? std::make_unique<std::mt19937>(*o.gen) : nullptr) {}
    LazyRng& operator=(const LazyRng& o) {
      if (this != &o) gen = o.gen ? std::make_unique<std::mt19937>(*o.gen) : nullptr;
      return *this;
    }
  };

  std::vector<Particle> particles_;
  LazyRng rng_;
  bool seeded_ = false;  // rng_ holds a generator seeded for this system
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;       // into the current cycle, after the start delay
  float delayLeft_ = 0;  // start delay still to wait
  float emitCarry_ = 0;  // fractional particles owed by the rate
};

}  // namespace eng
