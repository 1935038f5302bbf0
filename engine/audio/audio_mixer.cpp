/*
 * Turns the voice list into output samples, or only moves the cursors on when no sound is needed.
 * Both paths use step() for the rate conversion, wrap looping voices and mark the others finished.
 * Finished voices stay in the list until its owner erases them, and the owner must also keep the
 * list unchanged during a call.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace nw {

void AudioMixer::setOutput(int sampleRate, int channels) {
  sampleRate_ = sampleRate > 0 ? sampleRate : 48000;
  channels_ = channels == 1 ? 1 : 2;
}

// Clip frames per output frame: a 24000 Hz clip on a 48000 Hz output steps by 0.5.
double AudioMixer::step(const AudioVoice& v) const {
  return static_cast<double>(v.clip->frequency()) / static_cast<double>(sampleRate_);
}

void AudioMixer::advance(size_t frames) {
  for (AudioVoice& v : voices) {
    if (v.finished || !v.clip) continue;
    const double length = static_cast<double>(v.clip->samples());
    v.cursor += static_cast<double>(frames) * step(v);
    if (v.cursor < length) continue;
    if (v.loop && length > 0) {
      // One long frame can pass a short clip several times: cursor 250 in a clip of 100 frames
      // goes on at 50.
      v.cursor = std::fmod(v.cursor, length);
    } else {
      v.cursor = length;
      v.finished = true;
    }
  }
}

void AudioMixer::mix(float* out, size_t frames) {
  const size_t outChannels = static_cast<size_t>(channels_);
  std::fill(out, out + frames * outChannels, 0.0f);
  for (AudioVoice& v : voices) {
    if (v.finished || !v.clip) continue;
    const std::vector<float>& data = v.clip->data();
    const size_t length = v.clip->samples();
    const size_t inChannels = static_cast<size_t>(v.clip->channels());
    const double dt = step(v);
    if (length == 0) {
      v.finished = true;
      continue;
    }
    for (size_t f = 0; f < frames; ++f) {
      if (v.cursor >= static_cast<double>(length)) {
        if (!v.loop) {
          v.cursor = static_cast<double>(length);
          v.finished = true;
          break;
        }
        v.cursor = std::fmod(v.cursor, static_cast<double>(length));
      }
      const size_t i0 = static_cast<size_t>(v.cursor);
      // A loop blends its last frame into frame 0; any other clip repeats its last frame, so the
      // read stays inside the data.
      const size_t i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : i0);
      const float t = static_cast<float>(v.cursor - static_cast<double>(i0));
      auto sample = [&](size_t channel) {
        const float a = data[i0 * inChannels + channel];
        const float b = data[i1 * inChannels + channel];
        return a + (b - a) * t;
      };
      const float left = sample(0);
      const float right = inChannels == 2 ? sample(1) : left;
      if (outChannels == 2) {
        out[f * 2] += left * v.gainLeft;
        out[f * 2 + 1] += right * v.gainRight;
      } else {
        out[f] += 0.5f * (left * v.gainLeft + right * v.gainRight);
      }
      v.cursor += dt;
    }
    // Catches a voice that ends exactly with this block, which the check inside the loop would
    // notice only on the next call.
    if (!v.loop && v.cursor >= static_cast<double>(length)) v.finished = true;
  }
  const float master = std::clamp(masterGain, 0.0f, 1.0f);
  for (size_t i = 0; i < frames * outChannels; ++i) out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
}

void NullAudioBackend::update(AudioMixer& mixer, double realSeconds) {
  if (!(realSeconds > 0)) return;
  // The fraction carries over: 100.6 frames owed twice move the voices by 100, then 101.
  pending_ += realSeconds * static_cast<double>(mixer.sampleRate());
  const double whole = std::floor(pending_);
  pending_ -= whole;
  mixer.advance(static_cast<size_t>(whole));
}

}  // namespace nw
