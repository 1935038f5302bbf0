/*
 * Keeps one volume shared by every listener, clamped when set rather than when read.
 */
#include "engine/audio/audio_listener.h"

#include "engine/core/math.h"

namespace nw {
namespace {
float gListenerVolume = 1;
}  // namespace

float AudioListener::volume() { return gListenerVolume; }
void AudioListener::setVolume(float volume) { gListenerVolume = clamp01(volume); }

}  // namespace nw
