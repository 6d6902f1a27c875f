/*
 * Builds each sound clip by layering short synthesized voices, and lists the builders in a table
 * with a name, a purpose and a peak level. A typical builder makes a first buffer, adds others
 * with Mix at offsets in seconds, and may filter or saturate the sum. Gains inside a builder only
 * set the balance between layers, since Finish later scales the whole clip to the table's peak.
 * Noise seeds are fixed numbers, so a builder returns the same samples on each run, and changing a
 * seed or the order of random draws changes the sound.
 */
#include "tools/synth/sound_recipes.h"

#include <cmath>

namespace vorn::synth {

namespace {

// Equal-tempered note frequencies used below.
constexpr double kE3 = 164.81, kF3 = 174.61, kFs3 = 185.00, kG3 = 196.00, kC4 = 261.63, kD4 = 293.66,
                 kE4 = 329.63, kG4 = 392.00, kC5 = 523.25, kE5 = 659.26, kG5 = 783.99, kA5 = 880.00,
                 kB5 = 987.77, kC6 = 1046.50, kD6 = 1174.66, kE6 = 1318.51, kG6 = 1567.98, kA6 = 1760.00;

// The envelope shapes the noise before the filter, so a resonant filter can ring on a little after
// the envelope has fallen, up to the end of the buffer.
Buffer NoiseBand(double seconds, std::uint32_t seed, Filter kind, const Curve& cutoff, double q,
                 const Curve& amp) {
  Buffer b = WhiteNoise(seconds, seed, amp);
  Sweep(b, kind, cutoff, q);
  return b;
}

// Short wooden knock: a damped low tone under a band of noise.
Buffer Knock(double freq, std::uint32_t seed) {
  // The tone starts half as high again and settles within a few hundredths of a second: a 300 Hz
  // knock begins at 450 Hz.
  Buffer b = Osc(Wave::kSine, 0.12, ExpGlide(freq * 1.5, freq, 0.01), Perc(0.001, 0.03));
  Mix(b, NoiseBand(0.05, seed, Filter::kBandPass, Const(freq * 3), 4, Perc(0.0005, 0.01)), 0, 0.8f);
  return b;
}

Buffer Click() {
  // The noise layer is shorter than the tone, so the tone sets the clip's length.
  Buffer b = Osc(Wave::kSine, 0.05, Const(1800), Perc(0.0005, 0.008));
  Mix(b, NoiseBand(0.02, 7, Filter::kBandPass, Const(4000), 2, Perc(0.0002, 0.003)), 0, 0.4f);
  return b;
}

Buffer ShootArrow() {
  // Bow string twang and the whoosh of the arrow leaving.
  Buffer b = Pluck(110, 0.25, 0.985, 11);
  // The string alone fades too slowly: 0.25 s is about 27 periods at 110 Hz, and 0.985 to the 27th
  // still leaves about two thirds. This envelope cuts it to a short twang.
  for (std::size_t i = 0; i < b.size(); ++i) b[i] *= static_cast<float>(Perc(0.001, 0.07)(double(i) / kRate));
  Mix(b, NoiseBand(0.22, 12, Filter::kBandPass, ExpGlide(3200, 700, 0.07), 1.8, Perc(0.004, 0.06)), 0.005,
      1.2f);
  return b;
}

Buffer ShootCannon() {
  Buffer b = Osc(Wave::kSine, 0.65, ExpGlide(150, 42, 0.05), Perc(0.002, 0.18));
  Mix(b, NoiseBand(0.5, 21, Filter::kLowPass, ExpGlide(2500, 180, 0.07), 0.8, Perc(0.001, 0.12)), 0, 0.9f);
  // Saturating after the mix squeezes boom and blast together, so the loud start is flattened more
  // than the tail.
  Drive(b, 1.8f);
  return b;
}

Buffer ShootLaser() {
  Curve f = ExpGlide(1900, 280, 0.06);
  // The modulator runs at half the carrier's frequency, and the falling index makes the zap lose
  // brightness as it drops in pitch.
  Buffer b = Fm(0.28, f, 0.5, ExpGlide(2.5, 0.5, 0.08), Perc(0.002, 0.09));
  Mix(b,
      Fm(
          0.28, [f](double t) { return f(t) * 1.012; }, 0.5, Const(1.0), Perc(0.002, 0.07)),
      0, 0.5f);
  return b;
}

Buffer Hit() {
  Buffer b = Osc(Wave::kSine, 0.15, ExpGlide(230, 90, 0.02), Perc(0.001, 0.04));
  Mix(b, NoiseBand(0.05, 31, Filter::kLowPass, Const(3000), 0.7, Perc(0.0005, 0.012)), 0, 0.7f);
  return b;
}

Buffer HitMetal() {
  // Inharmonic partials of a struck plate.
  const double partials[][3] = {{520, 0.16, 1.0}, {1342, 0.10, 0.55}, {2213, 0.07, 0.35}, {3371, 0.05, 0.2}};
  Buffer b;
  for (const auto& p : partials)
    Mix(b, Osc(Wave::kSine, 0.4, Const(p[0]), Perc(0.001, p[1])), 0, float(p[2]));
  Mix(b, NoiseBand(0.03, 41, Filter::kHighPass, Const(2000), 0.7, Perc(0.0003, 0.006)), 0, 0.6f);
  return b;
}

Buffer Explosion() {
  Buffer b = NoiseBand(1.4, 51, Filter::kLowPass, ExpGlide(4200, 140, 0.16), 0.8,
                       [](double t) { return Perc(0.003, 0.35)(t); });
  Mix(b, Osc(Wave::kSine, 1.2, ExpGlide(70, 32, 0.25), Perc(0.005, 0.4)), 0, 0.8f);
  // Debris crackle in the first half second.
  Noise r(52);
  // Each grain draws its time first and its band centre second from the same generator. Later
  // grains are quieter: one at 0.3 s has a gain of about 0.18.
  for (int i = 0; i < 14; ++i) {
    const double at = r.Uniform(0.03, 0.55);
    Mix(b, NoiseBand(0.03, 60 + i, Filter::kBandPass, Const(r.Uniform(900, 3000)), 3, Perc(0.0005, 0.008)),
        at, static_cast<float>(0.5 * std::exp(-at / 0.3)));
  }
  Drive(b, 1.5f);
  return b;
}

Buffer Alarm() {
  // Life lost: three two-tone beeps, square softened by a low-pass.
  Buffer b;
  for (int i = 0; i < 3; ++i) {
    // Plays 880, 660, 880 Hz. The envelope reaches zero at 0.195 s, just before the buffer ends,
    // so the beep isn't cut off while sounding.
    Buffer beep = Osc(Wave::kSquare, 0.2, Const(i % 2 ? 660 : 880), Ar(0.005, 0.15, 0.04));
    Sweep(beep, Filter::kLowPass, Const(2800), 0.7);
    Mix(b, beep, i * 0.27);
  }
  return b;
}

Buffer NewWave() {
  // A war horn: a fifth rising, the second note held.
  Buffer b = Brass(kG3, 0.36);
  // Starts 0.06 s before the first note ends, so the two overlap without a gap. The next line
  // doubles it with the lower note at half gain.
  Mix(b, Brass(kD4, 0.7, 0.012), 0.3);
  Mix(b, Brass(kG3, 0.7, 0.008), 0.3, 0.5f);
  return b;
}

Buffer WaveCleared() {
  // A ratio of 2 puts the FM sidebands on whole multiples of the note, giving a purer chime than
  // the default 3.5.
  Buffer b = Bell(kE5, 0.7, 0.35, 2.0);
  Mix(b, Bell(kB5, 0.75, 0.4, 2.0), 0.12);
  return b;
}

Buffer Fanfare() {
  // Won: C major arpeggio up to a held chord, a few sparkles on top.
  Buffer b;
  const double notes[] = {kC4, kE4, kG4};
  // Notes last 0.2 s but start 0.15 s apart, so each runs slightly into the next.
  for (int i = 0; i < 3; ++i) Mix(b, Brass(notes[i], 0.2), i * 0.15, 0.8f);
  Mix(b, Brass(kC5, 1.4, 0.01), 0.45);
  // The three arpeggio notes return together under the top note, entering 0.05 s after it.
  for (double n : notes) Mix(b, Brass(n, 1.3, 0.006), 0.5, 0.45f);
  const double sparkle[] = {kC6, kE6, kG6};
  for (int i = 0; i < 3; ++i) Mix(b, Bell(sparkle[i], 0.5, 0.2), 0.55 + i * 0.08, 0.25f);
  return b;
}

Buffer SadJingle() {
  // Lost: four falling muted-trombone notes, the last one long and wobbling downwards.
  Buffer b;
  const double notes[] = {kG3, kFs3, kF3};
  for (int i = 0; i < 3; ++i) Mix(b, Brass(notes[i], 0.38, 0.004), i * 0.42);
  // The pitch sinks 3% over the second while a 6 Hz vibrato moves it 2% either way.
  Buffer last = Osc(
      Wave::kSaw, 1.0,
      [](double t) { return kE3 * (1.0 - 0.03 * t) * (1.0 + 0.02 * std::sin(2 * kPi * 6 * t)); },
      Ar(0.03, 0.75, 0.22));
  // The cutoff swings between 200 and 800 Hz three times a second, which gives the wobble in tone.
  Sweep(
      last, Filter::kLowPass, [](double t) { return 500 + 300 * std::sin(2 * kPi * 3 * t); }, 1.2);
  // The offset is three note spacings of 0.42 s, so this note falls where a fourth loop step
  // would.
  Mix(b, last, 1.26, 1.6f);
  // The mute: a gentle low-pass over everything.
  Sweep(b, Filter::kLowPass, Const(1400), 0.7);
  return b;
}

Buffer BuildStart() {
  // A ratchet winding up.
  Buffer b;
  // Five clicks 0.07 s apart, each centred 150 Hz above the last, from 2200 to 2800 Hz.
  for (int i = 0; i < 5; ++i)
    Mix(b, NoiseBand(0.03, 70 + i, Filter::kBandPass, Const(2200 + 150 * i), 5, Perc(0.0005, 0.006)),
        i * 0.07);
  // The glide aims an octave up but only nears it, reaching about 713 Hz when the tone ends.
  Mix(b, Osc(Wave::kTriangle, 0.42, ExpGlide(380, 760, 0.2), Ar(0.05, 0.25, 0.12)), 0, 0.25f);
  return b;
}

Buffer BuildComplete() {
  Buffer b = Knock(300, 80);
  Mix(b, Bell(kC6, 0.55, 0.25, 2.0), 0.08, 0.7f);
  return b;
}

Buffer UpgradeStart() {
  // The sine factor swings the level between 0.5 and 1 twelve times a second. The envelope's parts
  // add up to 0.64 s, just inside the 0.65 s buffer.
  Buffer b = Osc(Wave::kSaw, 0.65, ExpGlide(200, 620, 0.25), [](double t) {
    return Ar(0.04, 0.45, 0.15)(t) * (0.75 + 0.25 * std::sin(2 * kPi * 12 * t));
  });
  Sweep(b, Filter::kLowPass, ExpGlide(600, 2400, 0.3), 1.0);
  // This bell runs to 0.75 s, so it lengthens the clip beyond the saw.
  Mix(b, Bell(kA6, 0.3, 0.12), 0.45, 0.2f);
  return b;
}

Buffer UpgradeComplete() {
  Buffer b;
  const double notes[] = {kC5, kE5, kG5, kC6};
  // The last note is louder so that the run lands on it.
  for (int i = 0; i < 4; ++i) Mix(b, Bell(notes[i], 0.45, 0.22, 2.0), i * 0.07, i == 3 ? 1.0f : 0.7f);
  return b;
}

Buffer Sell() {
  // Coins: bright metallic pings at uneven times.
  Buffer b;
  Noise r(90);
  double at = 0;
  for (int i = 0; i < 5; ++i) {
    // Each coin takes two draws, pitch here and then the gap to the next one, so adding a draw
    // would shift all later coins.
    Mix(b, Bell(r.Uniform(2000, 2700), 0.3, 0.07, 1.41), at, 0.8f - 0.1f * i);
    at += r.Uniform(0.04, 0.08);
  }
  return b;
}

Buffer Perk() {
  // A quick rising pentatonic sparkle over a soft pad.
  Buffer b;
  const double notes[] = {kC6, kD6, kE6, kG6, kA6, kC6 * 2};
  for (int i = 0; i < 6; ++i) Mix(b, Bell(notes[i], 0.35, 0.12), i * 0.06, 0.6f);
  // The pad outlasts the final bell, which ends at 0.65 s, and so sets the clip's length.
  Mix(b, Osc(Wave::kTriangle, 0.8, Const(kC5), Ar(0.1, 0.4, 0.3)), 0, 0.25f);
  Mix(b, Osc(Wave::kTriangle, 0.8, Const(kG5), Ar(0.1, 0.4, 0.3)), 0, 0.15f);
  return b;
}

Buffer ErrorBuzz() {
  Buffer b;
  const double notes[] = {155, 130};
  // The second, lower buzz starts 0.03 s after the first has ended, so they are heard as two.
  for (int i = 0; i < 2; ++i) {
    Buffer n = Osc(Wave::kSquare, 0.13, Const(notes[i]), Ar(0.004, 0.1, 0.025));
    Sweep(n, Filter::kLowPass, Const(1200), 0.7);
    Mix(b, n, i * 0.16);
  }
  return b;
}

Buffer Hammer() {
  Buffer b;
  // Each blow is 20 Hz lower and a little softer than the one before, with its own noise seed so
  // the knocks aren't copies.
  for (int i = 0; i < 3; ++i) Mix(b, Knock(260 - 20 * i, 100 + i), i * 0.2, 1.0f - 0.15f * i);
  return b;
}

Buffer TowerDestroyed() {
  // A collapse: a low thump and rubble that keeps falling.
  Buffer b = Osc(Wave::kSine, 0.5, ExpGlide(110, 40, 0.08), Perc(0.003, 0.15));
  Mix(b, NoiseBand(1.0, 110, Filter::kLowPass, ExpGlide(1800, 250, 0.25), 0.8, Perc(0.01, 0.3)), 0, 0.7f);
  Noise r(111);
  // The latest knock starts before 0.8 s and lasts 0.12 s, so the rubble fits inside the 1.0 s
  // noise layer. The gain falls with time, to about 0.13 at 0.5 s.
  for (int i = 0; i < 18; ++i) {
    const double at = r.Uniform(0.05, 0.8);
    Mix(b, Knock(r.Uniform(150, 400), 120 + i), at, static_cast<float>(0.35 * std::exp(-at / 0.5)));
  }
  Drive(b, 1.3f);
  return b;
}

Buffer CreepSpawn() {
  // The envelope is half a sine, peaking at 0.24 s. The min holds it at the zero point from 0.48 s
  // on, where the sine would otherwise turn negative and swell again.
  Buffer b = NoiseBand(0.5, 130, Filter::kBandPass, ExpGlide(400, 2600, 0.2), 2.5,
                       [](double t) { return std::sin(kPi * std::min(1.0, t / 0.48)); });
  Mix(b, Osc(Wave::kSine, 0.45, ExpGlide(120, 240, 0.2), Ar(0.1, 0.2, 0.15)), 0, 0.3f);
  return b;
}

Buffer CreepDeath() {
  Buffer b = Osc(Wave::kTriangle, 0.3, ExpGlide(620, 110, 0.05), Perc(0.002, 0.08));
  Mix(b, NoiseBand(0.15, 140, Filter::kBandPass, ExpGlide(1800, 600, 0.05), 1.5, Perc(0.001, 0.03)), 0, 0.6f);
  return b;
}

Buffer CreepGoal() {
  Buffer b;
  const double notes[] = {kC5, kG4};
  for (int i = 0; i < 2; ++i)
    Mix(b, Osc(Wave::kTriangle, 0.2, Const(notes[i]), Ar(0.005, 0.14, 0.05)), i * 0.2);
  Mix(b, Knock(90, 150), 0, 0.6f);
  return b;
}

Buffer AbilityCast() {
  // A shimmering upward swirl.
  Curve f = ExpGlide(300, 900, 0.3);
  // A ratio just off 2 makes the sidebands drift slowly against the carrier, and the index swings
  // between 0.5 and 2.5 seven times a second, which makes the shimmer.
  Buffer b = Fm(
      0.9, f, 2.01, [](double t) { return 1.5 + 1.0 * std::sin(2 * kPi * 7 * t); }, Ar(0.06, 0.5, 0.3));
  Mix(b,
      Fm(
          0.9, [f](double t) { return f(t) * 1.5; }, 1.0, Const(0.8), Ar(0.1, 0.4, 0.35)),
      0, 0.4f);
  // The bells rise in equal steps of 200 Hz, not in musical intervals.
  for (int i = 0; i < 4; ++i) Mix(b, Bell(kE6 + 200 * i, 0.3, 0.1), 0.25 + i * 0.09, 0.2f);
  return b;
}

Buffer Lightning() {
  Buffer b = NoiseBand(0.25, 160, Filter::kHighPass, Const(1500), 0.7, Perc(0.0005, 0.04));
  Noise r(161);
  for (int i = 0; i < 10; ++i) {
    const double at = r.Uniform(0.01, 0.3);
    Mix(b, NoiseBand(0.02, 170 + i, Filter::kHighPass, Const(2500), 0.7, Perc(0.0002, 0.004)), at, 0.6f);
  }
  // A 300 Hz low-pass removes most of the white noise's energy, so the rumble needs a gain well
  // above 1 to be heard under the cracks.
  Mix(b, NoiseBand(0.8, 180, Filter::kLowPass, Const(300), 0.7, Perc(0.02, 0.25)), 0.02, 2.5f);
  return b;
}

// The order here is the order of listing and writing. Names become file names, so they must be
// unique or a later clip overwrites an earlier one.
constexpr Recipe kRecipes[] = {
    {"click", "interface button click", &Click, 0.5f},
    {"shoot_arrow", "bow or crossbow shot", &ShootArrow, 0.6f},
    {"shoot_cannon", "cannon shot", &ShootCannon, 0.85f},
    {"shoot_laser", "laser or zap shot", &ShootLaser, 0.55f},
    {"hit", "projectile hit", &Hit, 0.65f},
    {"hit_metal", "hit on an armoured target", &HitMetal, 0.5f},
    {"explosion", "explosion", &Explosion, 0.9f},
    {"alarm", "a life is lost", &Alarm, 0.32f},
    {"new_wave", "a new wave starts", &NewWave, 0.65f},
    {"wave_cleared", "a wave is cleared", &WaveCleared, 0.55f},
    {"fanfare", "level won", &Fanfare, 0.75f},
    {"sad_jingle", "level lost", &SadJingle, 0.6f},
    {"build_start", "tower construction starts", &BuildStart, 0.55f},
    {"build_complete", "tower built", &BuildComplete, 0.6f},
    {"upgrade_start", "tower upgrade starts", &UpgradeStart, 0.5f},
    {"upgrade_complete", "tower upgraded", &UpgradeComplete, 0.6f},
    {"sell", "tower sold (coins)", &Sell, 0.5f},
    {"perk", "perk purchased", &Perk, 0.55f},
    {"error", "invalid action", &ErrorBuzz, 0.38f},
    {"hammer", "tower being built", &Hammer, 0.6f},
    {"tower_destroyed", "tower destroyed", &TowerDestroyed, 0.8f},
    {"creep_spawn", "creep appears", &CreepSpawn, 0.45f},
    {"creep_death", "creep dies", &CreepDeath, 0.55f},
    {"creep_goal", "creep reaches the goal", &CreepGoal, 0.55f},
    {"ability_cast", "ability cast", &AbilityCast, 0.55f},
    {"lightning", "lightning strike ability", &Lightning, 0.8f},
};

}  // namespace

// The view stays valid for the whole run because the table has static storage.
std::span<const Recipe> Recipes() {
  return kRecipes;
}

}  // namespace vorn::synth
