#pragma once
// The small readers of the game's files: input scripts, WAV sounds, PNG pictures and the stand-in JSON files
// of the data directory. Each returns something of what it read, so none of the work can be left out.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/runner/input_script.h"
#include "engine/audio/wav_reader.h"
#include "engine/platform/desktop_activity.h"
#include "engine/platform/desktop_audio_advert.h"
#include "engine/platform/json_record.h"
#include "engine/platform/texture.h"

namespace nw::fuzz {

inline size_t runInputScript(std::string_view text) {
  std::string error;
  auto script = runner::parseInputScript(std::string(text), "fuzz.txt", error);
  return script ? script->actions.size() : error.size();
}

inline size_t runWav(std::string_view bytes) {
  WavData wav;
  std::string error;
  const bool ok =
      parseWav({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, "fuzz.wav", wav, error);
  return ok ? wav.samples.size() : 0;
}

inline size_t runPng(std::string_view bytes) {
  Texture picture;
  std::string error;
  return decodeImage(bytes.data(), bytes.size(), picture, &error) ? picture.pixels.size() : 0;
}

/// The two stand-in records the desktop reads from JSON files of the data directory.
inline size_t runStandInJson(std::string_view text) {
  DesktopActivitySettings activity;
  DesktopAudioAdvertSettings advert;
  return static_cast<size_t>(readJson(text, activity).ok) + static_cast<size_t>(readJson(text, advert).ok);
}

}  // namespace nw::fuzz
