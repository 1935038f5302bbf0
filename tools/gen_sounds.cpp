// gen_sounds OUT_DIR: synthesises every sound of the game as 16-bit mono WAV files in OUT_DIR (the list is
// in tools/README.md). Noise, oscillators, envelopes and filters with fixed seeds: each build makes the
// same sounds, and nothing is recorded or downloaded.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/wav_writer.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kRate = 44100;

using Samples = std::vector<float>;

struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1) {}
  /// -1..1.
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state & 0xffffff) / 8388607.5f - 1.0f;
  }
};

Samples silence(float seconds, int rate = kRate) {
  return Samples(static_cast<size_t>(seconds * static_cast<float>(rate)), 0.0f);
}

/// Attack-decay envelope: rises over `attack` s, then falls exponentially with time constant `decay` s.
float envelope(float t, float attack, float decay) {
  if (t < attack) return attack > 0 ? t / attack : 1.0f;
  return std::exp(-(t - attack) / decay);
}

/// One-pole low-pass of cut-off `hz`.
struct LowPass {
  float a, y = 0;
  LowPass(float hz, int rate = kRate) : a(1 - std::exp(-2 * kPi * hz / static_cast<float>(rate))) {}
  float operator()(float x) { return y += a * (x - y); }
};

/// Band-pass as the difference of two low-passes.
struct BandPass {
  LowPass hi, lo;
  BandPass(float low, float high, int rate = kRate) : hi(high, rate), lo(low, rate) {}
  float operator()(float x) { return hi(x) - lo(x); }
};

/// Adds `add` into `into` starting at `at` seconds, scaled by `gain`.
void place(Samples& into, const Samples& add, float at, float gain = 1, int rate = kRate) {
  const size_t start = static_cast<size_t>(at * static_cast<float>(rate));
  if (into.size() < start + add.size()) into.resize(start + add.size(), 0.0f);
  for (size_t i = 0; i < add.size(); ++i) into[start + i] += add[i] * gain;
}

/// A few feedback delays for the hollow, empty-corridor tail.
Samples reverb(const Samples& in, float seconds, float wet, int rate = kRate) {
  Samples out = in;
  out.resize(in.size() + static_cast<size_t>(seconds * static_cast<float>(rate)), 0.0f);
  const float delays[] = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
  Samples tail(out.size(), 0.0f);
  for (float d : delays) {
    const size_t n = static_cast<size_t>(d * static_cast<float>(rate));
    Samples line(out.size(), 0.0f);
    const float feedback = std::pow(0.001f, d / seconds);
    for (size_t i = 0; i < out.size(); ++i) {
      const float x = (i < in.size() ? in[i] : 0.0f) + (i >= n ? line[i - n] * feedback : 0.0f);
      line[i] = x;
      tail[i] += x * 0.25f;
    }
  }
  for (size_t i = 0; i < out.size(); ++i) out[i] = out[i] * (1 - wet) + tail[i] * wet;
  return out;
}

/// Scales to the peak `level` and fades the last 5 ms so nothing clicks.
void finish(Samples& s, float level, int rate = kRate) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  if (peak > 0)
    for (float& v : s) v *= level / peak;
  const size_t fade = std::min(s.size(), static_cast<size_t>(rate / 200));
  for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

/// A footfall: a low thump and a short scuff of filtered noise.
Samples footstep(uint32_t seed, float pitch, float heaviness) {
  Samples s = silence(0.35f);
  Noise n(seed);
  BandPass scuff(300 * pitch, 2500 * pitch);
  LowPass body(180 * pitch);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float thump = std::sin(2 * kPi * 70 * pitch * t) * envelope(t, 0.003f, 0.05f * heaviness);
    s[i] = body(thump * heaviness) * 2 + scuff(n.next()) * envelope(t, 0.005f, 0.04f) * 0.6f;
  }
  return reverb(s, 0.4f, 0.25f);
}

/// A hinge creak: a scraped tone whose pitch wanders, sawtooth-rich.
Samples creak(uint32_t seed, float seconds, float baseHz) {
  Samples s = silence(seconds);
  Noise n(seed);
  LowPass wobble(6), tone(1800);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float hz = baseHz * (1 + 0.25f * std::sin(2 * kPi * 1.3f * t) + 0.4f * wobble(n.next()));
    phase += hz / kRate;
    phase -= std::floor(phase);
    const float saw = 2 * phase - 1;
    const float grit = (n.next() > 0.92f ? 1.0f : 0.0f);  // the stick-slip of a dry hinge
    const float env = std::min(1.0f, t / 0.05f) * std::min(1.0f, (seconds - t) / 0.15f);
    s[i] = tone(saw * 0.7f + grit * 0.5f) * env;
  }
  return s;
}

/// A wooden knock or slam: a damped low resonance with a noise crack.
Samples thud(uint32_t seed, float hz, float decay) {
  Samples s = silence(decay * 6 + 0.05f);
  Noise n(seed);
  LowPass crack(3000);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    s[i] = std::sin(2 * kPi * hz * t) * envelope(t, 0.002f, decay) +
           std::sin(2 * kPi * hz * 2.7f * t) * envelope(t, 0.002f, decay * 0.4f) * 0.4f +
           crack(n.next()) * envelope(t, 0.001f, 0.015f);
  }
  return s;
}

/// A struck metal object: inharmonic partials ringing out.
Samples clink(float hz, float decay, float seconds) {
  Samples s = silence(seconds);
  const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    float v = 0;
    for (int k = 0; k < 4; ++k)
      v += std::sin(2 * kPi * hz * ratios[k] * t) *
           envelope(t, 0.0005f, decay / (1 + static_cast<float>(k))) / (1 + static_cast<float>(k));
    s[i] = v;
  }
  return s;
}

/// A tone sweeping from `fromHz` to `toHz` with a soft square-ish timbre.
Samples sweep(float fromHz, float toHz, float seconds, float vibrato) {
  Samples s = silence(seconds);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float k = t / seconds;
    const float hz = fromHz * std::pow(toHz / fromHz, k) * (1 + vibrato * std::sin(2 * kPi * 6 * t));
    phase += hz / kRate;
    const float v = std::sin(2 * kPi * phase) + 0.3f * std::sin(6 * kPi * phase);
    s[i] = v * std::min(1.0f, t / 0.01f) * std::min(1.0f, (seconds - t) / 0.08f);
  }
  return s;
}

/// A chord of sine-and-overtone voices at the given frequencies, swelling and dying away.
Samples chord(const std::vector<float>& hz, float seconds, float attack, float detune) {
  Samples s = silence(seconds);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    float v = 0;
    for (size_t k = 0; k < hz.size(); ++k) {
      const float f = hz[k] * (1 + detune * static_cast<float>(k % 2 ? 1 : -1));
      v += std::sin(2 * kPi * f * t) + 0.35f * std::sin(4 * kPi * f * t) + 0.15f * std::sin(6 * kPi * f * t);
    }
    s[i] = v * std::min(1.0f, t / attack) * std::exp(-t / (seconds * 0.35f));
  }
  return s;
}

/// A moan: a throaty voice gliding down, with breath.
Samples moan(uint32_t seed, float hz, float seconds) {
  Samples s = silence(seconds);
  Noise n(seed);
  BandPass formant1(400, 900), formant2(1000, 1600);
  LowPass breathShape(1200);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float k = t / seconds;
    const float f = hz * (1.15f - 0.35f * k) * (1 + 0.02f * std::sin(2 * kPi * 5.5f * t));
    phase += f / kRate;
    phase -= std::floor(phase);
    const float pulse = (phase < 0.3f ? 1.0f : -0.43f) + 0.3f * breathShape(n.next());
    const float env = std::sin(kPi * std::min(1.0f, k)) * (0.8f + 0.2f * std::sin(2 * kPi * 2.1f * t));
    s[i] = (formant1(pulse) * 1.2f + formant2(pulse) * 0.6f) * env;
  }
  return reverb(s, 1.2f, 0.35f);
}

/// Slow dark ambience for a level: low drones beating against each other, wind and distant hits. Loops.
Samples music(uint32_t seed, float rootHz, float seconds, int rate) {
  Samples s = silence(seconds, rate);
  Noise n(seed);
  LowPass wind(250, rate), windSlow(0.3f, rate);
  const float voices[] = {rootHz, rootHz * 1.5f * 1.003f, rootHz * 2.0f * 0.997f, rootHz * 1.189f};
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    float v = 0;
    for (int k = 0; k < 4; ++k) {
      // Whole numbers of cycles per loop keep the seam clean.
      const float swell = 0.6f + 0.4f * std::sin(2 * kPi * (static_cast<float>(k) + 1) * t / seconds);
      v += std::sin(2 * kPi * voices[k] * t) * swell / (1 + static_cast<float>(k) * 0.5f);
    }
    const float gust = 0.5f + 0.5f * std::sin(2 * kPi * 3 * t / seconds);
    v += wind(n.next()) * 3.0f * gust * (0.5f + std::fabs(windSlow(n.next())) * 40);
    s[i] = v;
  }
  // Distant knocks at a few fixed moments.
  const float knocks[] = {0.13f, 0.41f, 0.44f, 0.78f};
  for (float at : knocks) {
    Samples k = thud(seed + static_cast<uint32_t>(at * 1000), 55, 0.12f);
    Samples resampled;
    for (size_t i = 0; i < k.size(); i += static_cast<size_t>(kRate / rate)) resampled.push_back(k[i]);
    place(s, resampled, at * seconds, 2.0f, rate);
  }
  s.resize(static_cast<size_t>(seconds * static_cast<float>(rate)));
  return s;
}

/// The mains hum of an old fluorescent tube: 100 Hz and its harmonics with a rattling buzz. Loops.
Samples lampBuzz() {
  Samples s = silence(2.0f);
  Noise n(91);
  BandPass rattle(2000, 5000);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    float v = 0;
    for (int h = 1; h <= 6; ++h)
      v += std::sin(2 * kPi * 100 * static_cast<float>(h) * t) / static_cast<float>(h);
    const float buzz = std::sin(2 * kPi * 100 * t) > 0.7f ? rattle(n.next()) * 2 : rattle(0);
    s[i] = v + buzz;
  }
  return s;
}

/// A rustle of cloth and wood: the closet or bed of a hideout.
Samples rustle(uint32_t seed) {
  Samples s = silence(0.9f);
  Noise n(seed);
  BandPass band(500, 4000);
  LowPass slow(12);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float gate = std::max(0.0f, slow(n.next()) * 8);
    s[i] = band(n.next()) * gate * std::sin(kPi * t / 0.9f);
  }
  place(s, thud(seed + 1, 90, 0.05f), 0.55f, 0.6f);
  return reverb(s, 0.5f, 0.2f);
}

bool writeWav(const std::filesystem::path& dir, const std::string& name, Samples s, float level,
              int rate = kRate) {
  finish(s, level, rate);
  const std::string path = (dir / (name + ".wav")).string();
  const bool ok = nw::writeWavPcm16(path, s, rate);
  if (!ok) std::fprintf(stderr, "gen_sounds: cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_sounds OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  bool ok = true;
  auto wav = [&](const std::string& name, Samples s, float level, int rate = kRate) {
    ok = writeWav(dir, name, std::move(s), level, rate) && ok;
  };

  // The player.
  for (int i = 0; i < 4; ++i)
    wav("footstep_" + std::to_string(i + 1),
        footstep(10 + static_cast<uint32_t>(i), 1.0f + 0.07f * static_cast<float>(i - 2), 0.8f), 0.6f);
  {
    Samples key = clink(1900, 0.25f, 0.6f);
    place(key, clink(2600, 0.2f, 0.5f), 0.08f, 0.7f);
    place(key, clink(2200, 0.2f, 0.5f), 0.17f, 0.5f);
    wav("key_pickup", reverb(key, 0.4f, 0.2f), 0.7f);
  }
  wav("hideout", rustle(30), 0.7f);
  wav("booster_speed_up", sweep(300, 1200, 0.6f, 0.0f), 0.5f);
  wav("booster_invisible", reverb(sweep(900, 500, 0.8f, 0.03f), 0.8f, 0.5f), 0.5f);
  wav("booster_silent", sweep(500, 250, 0.5f, 0.0f), 0.5f);
  wav("booster_invincible", chord({330, 415, 494, 660}, 1.0f, 0.02f, 0.0f), 0.5f);
  wav("booster_end", sweep(700, 350, 0.35f, 0.0f), 0.4f);

  // Stings.
  {
    Samples hit = thud(40, 45, 0.3f);
    place(hit, chord({110, 116.5f, 155.6f, 233}, 2.5f, 0.01f, 0.004f), 0.0f, 0.8f);
    wav("game_over_1", reverb(hit, 1.5f, 0.4f), 0.9f);
    wav("game_over_2", reverb(chord({73.4f, 77.8f, 110, 146.8f}, 3.5f, 0.4f, 0.006f), 2.0f, 0.5f), 0.8f);
  }
  {
    Samples win;
    const float notes[] = {261.6f, 329.6f, 392.0f, 523.3f};
    for (int i = 0; i < 4; ++i)
      place(win, chord({notes[i]}, 1.2f, 0.01f, 0.0f), 0.15f * static_cast<float>(i));
    wav("level_complete", reverb(win, 1.0f, 0.3f), 0.7f);
    place(win, chord({261.6f, 329.6f, 392.0f, 523.3f}, 2.5f, 0.05f, 0.002f), 0.7f, 0.8f);
    wav("game_complete", reverb(win, 1.5f, 0.35f), 0.7f);
  }

  // Music: loops at 22.05 kHz (drones need no more).
  wav("levels_1_2", music(60, 55.0f, 24.0f, 22050), 0.5f, 22050);
  wav("level_3", music(61, 49.0f, 24.0f, 22050), 0.55f, 22050);

  // Doors.
  {
    Samples open = creak(70, 1.1f, 420);
    place(open, thud(71, 110, 0.04f), 0.0f, 0.5f);
    wav("door_open", reverb(open, 0.6f, 0.3f), 0.7f);
    Samples close = creak(72, 0.6f, 360);
    place(close, thud(73, 80, 0.08f), 0.55f, 1.5f);
    wav("door_close", reverb(close, 0.7f, 0.3f), 0.8f);
    Samples locked;
    for (int i = 0; i < 3; ++i)
      place(locked, thud(74 + static_cast<uint32_t>(i), 140, 0.025f), 0.09f * static_cast<float>(i));
    place(locked, clink(1200, 0.06f, 0.2f), 0.02f, 0.4f);
    wav("locked_door", reverb(locked, 0.4f, 0.2f), 0.7f);
    Samples unlock = clink(1500, 0.05f, 0.25f);
    place(unlock, thud(78, 200, 0.02f), 0.12f, 0.8f);
    place(unlock, clink(900, 0.08f, 0.3f), 0.14f, 0.6f);
    wav("unlock_door", reverb(unlock, 0.4f, 0.2f), 0.7f);
  }

  // The monster.
  for (int i = 0; i < 4; ++i)
    wav("monster_step_" + std::to_string(i + 1),
        footstep(80 + static_cast<uint32_t>(i), 0.8f + 0.05f * static_cast<float>(i), 1.3f), 0.8f);
  for (int i = 0; i < 2; ++i)
    wav("monster_step_big_" + std::to_string(i + 1),
        footstep(90 + static_cast<uint32_t>(i), 0.55f + 0.05f * static_cast<float>(i), 2.0f), 0.9f);
  wav("monster_moan_1", moan(100, 110, 2.2f), 0.8f);
  wav("monster_moan_2", moan(101, 92, 2.8f), 0.8f);
  wav("monster_moan_3", moan(102, 130, 1.6f), 0.8f);
  wav("monster_scream", reverb(moan(103, 260, 1.4f), 1.0f, 0.3f), 0.9f);
  // The girl's call from somewhere on the lowest floor, just before every door slams.
  wav("girl_laugh", reverb(moan(104, 440, 1.6f), 1.6f, 0.45f), 0.7f);

  // Ambience.
  wav("lamp_buzz", lampBuzz(), 0.3f);
  wav("ambient_creak", reverb(creak(110, 1.8f, 180), 1.5f, 0.5f), 0.5f);
  {
    Samples drips;
    for (int i = 0; i < 3; ++i)
      place(drips, clink(2400 - 300 * static_cast<float>(i), 0.03f, 0.1f), 0.6f * static_cast<float>(i));
    wav("ambient_drip", reverb(drips, 1.2f, 0.5f), 0.4f);
  }
  {
    Samples knock;
    for (int i = 0; i < 3; ++i)
      place(knock, thud(120 + static_cast<uint32_t>(i), 70, 0.06f), 0.35f * static_cast<float>(i));
    wav("ambient_knock", reverb(knock, 1.5f, 0.5f), 0.6f);
  }
  return ok ? 0 : 1;
}
