#pragma once
// Small building blocks for the sound generator: mono float buffers at one rate, oscillators
// with swept frequency, envelopes, noise and biquad filters. Everything is deterministic
// (seeded noise), so a build writes the same files each time.

#include <cstdint>
#include <functional>
#include <vector>

namespace vorn::synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;
// A function of time in seconds since the start of a voice.
using Curve = std::function<double(double)>;

enum class Wave { kSine, kTriangle, kSaw, kSquare };

Buffer Silence(double seconds);
int Samples(double seconds);

// Oscillator whose frequency (Hz) and amplitude follow curves; saw and square are band-limited
// (polyBLEP) so high notes do not alias.
Buffer Osc(Wave wave, double seconds, const Curve& freq, const Curve& amp);
// Two-operator FM: carrier at freq, modulator at freq * ratio with modulation index curve.
Buffer Fm(double seconds, const Curve& freq, double ratio, const Curve& index, const Curve& amp);
// Plucked string (Karplus-Strong), decaying on its own.
Buffer Pluck(double freq, double seconds, double damping, std::uint32_t seed);
// Struck bell: FM with an inharmonic ratio and a fading index.
Buffer Bell(double freq, double seconds, double decay, double ratio = 3.5);
// Brass-like note: two detuned saws through a low-pass that opens with the attack.
Buffer Brass(double freq, double seconds, double vibratoDepth = 0.0);

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  float Next();  // uniform in [-1, 1)
  double Uniform(double lo, double hi);

 private:
  std::uint32_t state_;
};
Buffer WhiteNoise(double seconds, std::uint32_t seed, const Curve& amp);

// RBJ biquad. Coefficients may be changed per sample for sweeps.
class Biquad {
 public:
  void LowPass(double freq, double q);
  void HighPass(double freq, double q);
  void BandPass(double freq, double q);
  float Process(float x);

 private:
  void Set(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};
enum class Filter { kLowPass, kHighPass, kBandPass };
// Filters in place with a cutoff that follows a curve.
void Sweep(Buffer& b, Filter kind, const Curve& cutoff, double q);

// Envelopes.
Curve Perc(double attack, double decay);               // linear rise, exponential fall
Curve Ar(double attack, double hold, double release);  // rise, hold at 1, linear release
Curve Const(double v);
Curve ExpGlide(double from, double to, double tau);  // from → to with time constant tau

// Adds src (times gain) into dst starting at `at` seconds; dst grows as needed.
void Mix(Buffer& dst, const Buffer& src, double at, float gain = 1.0f);
// Gentle saturation, for body on drums and explosions.
void Drive(Buffer& b, float amount);
// Final touches: removes DC, fades the ends so the clip starts and ends at zero, scales to the
// given peak (below 1, so nothing clips).
void Finish(Buffer& b, float peak);

}  // namespace vorn::synth
