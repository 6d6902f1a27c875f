/*
 * Generates, filters and mixes mono sample buffers for short sounds. Generators read their curves
 * at i / kRate, so a curve's time zero is the start of its own buffer, not of the clip it is later
 * mixed into. Sweep and Drive rewrite a buffer in place, while Mix adds one into another at an
 * offset. Mixing can push levels beyond 1, so Finish, which measures the peak and rescales,
 * belongs after the other steps.
 */
#include "tools/synth/dsp.h"

#include <algorithm>
#include <cmath>

namespace vorn::synth {

namespace {
// Correction for a jump at the phase wrap, where t is the phase in 0..1 and dt the phase step per
// sample. It is nonzero only within one sample of the wrap: it climbs from 0 at 1 - dt towards 1,
// then from -1 at t = 0 back to 0 at dt. With dt = 0 neither branch runs, so nothing divides by
// zero.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

// Rounds to the nearest sample (0.12 s gives 5292) and turns negative times into 0, so sizes and
// offsets can't wrap around when made unsigned.
int Samples(double seconds) {
  return std::max(0, static_cast<int>(std::lround(seconds * kRate)));
}

Buffer Silence(double seconds) {
  return Buffer(Samples(seconds), 0.0f);
}

Buffer Osc(Wave wave, double seconds, const Curve& freq, const Curve& amp) {
  Buffer out(Samples(seconds));
  double phase = 0;  // 0..1
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // A negative frequency freezes the phase, and the upper bound caps the pitch at half the
    // sample rate.
    const double dt = std::clamp(freq(t) / kRate, 0.0, 0.5);
    double v = 0;
    switch (wave) {
      case Wave::kSine:
        v = std::sin(2 * kPi * phase);
        break;
      case Wave::kTriangle:
        v = 1.0 - 4.0 * std::abs(phase - 0.5);
        break;
      case Wave::kSaw:
        // At phase 0 the raw saw is -1 and the correction is -1, so the sample lands on 0, halfway
        // down the jump.
        v = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        break;
      case Wave::kSquare: {
        v = phase < 0.5 ? 1.0 : -1.0;
        v += PolyBlep(phase, dt);
        // The falling edge sits at phase 0.5, so the same correction is read half a cycle on and
        // applied with the opposite sign.
        v -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
        break;
      }
    }
    out[i] = static_cast<float>(v * amp(t));
    // Accumulating steps keeps the wave continuous while the frequency curve moves.
    phase += dt;
    phase -= std::floor(phase);
  }
  return out;
}

Buffer Fm(double seconds, const Curve& freq, double ratio, const Curve& index, const Curve& amp) {
  Buffer out(Samples(seconds));
  double pc = 0, pm = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = freq(t);
    const double mod = std::sin(2 * kPi * pm) * index(t);
    out[i] = static_cast<float>(std::sin(2 * kPi * pc + mod) * amp(t));
    pc += f / kRate;
    pm += f * ratio / kRate;
    pc -= std::floor(pc);
    pm -= std::floor(pm);
  }
  return out;
}

// The delay line holds one period of noise, and each pass averages neighbouring samples, so high
// partials die first while damping shrinks the whole. The period is a whole number of samples, so
// pitch is approximate: 110 Hz gives 401 samples, about 109.98 Hz. At least two slots are kept so
// that a sample has a distinct neighbour.
Buffer Pluck(double freq, double seconds, double damping, std::uint32_t seed) {
  Buffer out(Samples(seconds));
  const int period = std::max(2, static_cast<int>(std::lround(kRate / freq)));
  std::vector<float> line(period);
  Noise n(seed);
  // A softened noise burst as the initial shape gives a warmer string.
  float prev = 0;
  for (float& s : line) {
    prev = 0.5f * prev + 0.5f * n.Next();
    s = prev;
  }
  std::size_t at = 0;
  for (float& o : out) {
    const std::size_t next = (at + 1) % line.size();
    const float v = line[at];
    line[at] = static_cast<float>(damping * 0.5 * (line[at] + line[next]));
    o = v;
    at = next;
  }
  return out;
}

Buffer Bell(double freq, double seconds, double decay, double ratio) {
  // The index fades faster than the loudness, so the strike is bright and the ring ends close to a
  // plain sine.
  Curve index = [decay](double t) { return 2.5 * std::exp(-t / (decay * 0.4)); };
  return Fm(seconds, Const(freq), ratio, index,
            [decay](double t) { return Perc(0.002, decay)(t) * 0.8 + 0.2 * Perc(0.002, decay * 0.3)(t); });
}

Buffer Brass(double freq, double seconds, double vibratoDepth) {
  auto f = [freq, vibratoDepth](double t) {
    // Vibrato fades in so short notes stay steady.
    const double depth = vibratoDepth * std::min(1.0, t / 0.3);
    return freq * (1.0 + depth * std::sin(2 * kPi * 5.5 * t));
  };
  // Attack, hold and release add up to the note length, so it ends at zero. A 0.2 s note gets a
  // 0.08 s release and a 0.09 s hold.
  const double release = std::min(0.12, seconds * 0.4);
  Curve amp = Ar(0.03, seconds - 0.03 - release, release);
  Buffer a = Osc(Wave::kSaw, seconds, f, amp);
  // The second saw is 0.4% sharp, so the pair beats slowly, about 0.8 times a second at 196 Hz.
  Buffer b = Osc(
      Wave::kSaw, seconds, [f](double t) { return f(t) * 1.004; }, amp);
  Mix(a, b, 0, 1.0f);
  // Two passes (24 dB per octave) keep the saws warm rather than buzzy.
  Curve cutoff = [freq](double t) { return freq * (1.5 + 2.5 * std::min(1.0, t / 0.06)) + 300; };
  Sweep(a, Filter::kLowPass, cutoff, 0.8);
  Sweep(a, Filter::kLowPass, cutoff, 0.7);
  return a;
}

// Zero would map to itself forever, which is why the constructor replaces a zero seed with 1.
float Noise::Next() {
  // xorshift32
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ / 2147483648.0 - 1.0);
}

double Noise::Uniform(double lo, double hi) {
  return lo + (hi - lo) * (Next() * 0.5 + 0.5);
}

Buffer WhiteNoise(double seconds, std::uint32_t seed, const Curve& amp) {
  Buffer out(Samples(seconds));
  Noise n(seed);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(n.Next() * amp(double(i) / kRate));
  return out;
}

// Dividing by a0 here spares Process that term. The sample history is left alone, so coefficients
// can change in mid-signal without a restart.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::LowPass(double freq, double q) {
  // The clamp keeps w strictly between 0 and pi, so alpha stays positive for a positive q even
  // when a curve strays out of range.
  const double w = 2 * kPi * std::clamp(freq, 10.0, kRate * 0.45) / kRate, c = std::cos(w);
  const double alpha = std::sin(w) / (2 * q);
  Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::HighPass(double freq, double q) {
  const double w = 2 * kPi * std::clamp(freq, 10.0, kRate * 0.45) / kRate, c = std::cos(w);
  const double alpha = std::sin(w) / (2 * q);
  Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::BandPass(double freq, double q) {
  const double w = 2 * kPi * std::clamp(freq, 10.0, kRate * 0.45) / kRate, c = std::cos(w);
  const double alpha = std::sin(w) / (2 * q);
  Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::Process(float x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

void Sweep(Buffer& b, Filter kind, const Curve& cutoff, double q) {
  // The filter starts with empty history on each call and keeps it across coefficient updates.
  Biquad f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Coefficients every 32 samples are smooth enough and keep generation quick.
    if (i % 32 == 0) {
      const double c = cutoff(static_cast<double>(i) / kRate);
      if (kind == Filter::kLowPass) f.LowPass(c, q);
      if (kind == Filter::kHighPass) f.HighPass(c, q);
      if (kind == Filter::kBandPass) f.BandPass(c, q);
    }
    b[i] = f.Process(b[i]);
  }
}

// Reaches 1 at the end of the attack and falls to about 0.37 one decay later. It never quite gets
// to zero, so the buffer length decides where the sound is cut.
Curve Perc(double attack, double decay) {
  return [attack, decay](double t) {
    if (t < 0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
  };
}

Curve Ar(double attack, double hold, double release) {
  return [=](double t) {
    if (t < 0) return 0.0;
    if (t < attack) return t / attack;
    if (t < attack + hold) return 1.0;
    return std::max(0.0, 1.0 - (t - attack - hold) / release);
  };
}

Curve Const(double v) {
  return [v](double) { return v; };
}

// Covers about 63% of the distance in each tau: 150 to 42 with tau 0.05 is near 82 at 0.05 s.
Curve ExpGlide(double from, double to, double tau) {
  return [=](double t) { return to + (from - to) * std::exp(-t / tau); };
}

// A negative offset counts as 0. An empty dst is fine: it grows with zeros up to the end of src.
void Mix(Buffer& dst, const Buffer& src, double at, float gain) {
  const std::size_t start = static_cast<std::size_t>(Samples(at));
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

void Drive(Buffer& b, float amount) {
  // Dividing by tanh(amount) maps an input of 1 back to 1, while quieter samples come out louder.
  const float norm = std::tanh(amount);
  for (float& s : b) s = std::tanh(s * amount) / norm;
}

void Finish(Buffer& b, float peak) {
  if (b.empty()) return;
  // DC blocker.
  float x1 = 0, y1 = 0;
  for (float& s : b) {
    const float y = s - x1 + 0.995f * y1;
    x1 = s;
    y1 = y;
    s = y;
  }
  // Drop a tail too quiet to hear, so a clip's length is how long it sounds.
  float loud = 0;
  for (float s : b) loud = std::max(loud, std::abs(s));
  // Stops at one sample at the least. In a silent buffer nothing is below the zero threshold, so
  // nothing is cut.
  std::size_t end = b.size();
  while (end > 1 && std::abs(b[end - 1]) < loud * 0.002f) --end;
  b.resize(std::min(b.size(), end + static_cast<std::size_t>(Samples(0.01))));
  // Each fade is limited to a quarter of the clip so the two can't overlap in a very short one.
  const std::size_t fadeIn = std::min<std::size_t>(b.size() / 4, Samples(0.001));
  const std::size_t fadeOut = std::min<std::size_t>(b.size() / 4, Samples(0.015));
  for (std::size_t i = 0; i < fadeIn; ++i) b[i] *= static_cast<float>(i) / fadeIn;
  for (std::size_t i = 0; i < fadeOut; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / fadeOut;
  // The peak is measured after the DC blocker and fades because both change it. A silent clip
  // skips the scaling and its division by zero.
  float max = 0;
  for (float s : b) max = std::max(max, std::abs(s));
  if (max > 0) {
    const float scale = peak / max;
    for (float& s : b) s *= scale;
  }
}

}  // namespace vorn::synth
