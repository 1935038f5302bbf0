#pragma once
// The player's comfort and access settings: volumes, look sensitivity, field of view, head bob, captions,
// full screen, the 3D view's quality and the language of the game's own texts. They live in the settings
// store under keys of their own ("comfort." and the option's name), are read back after a restart and take
// effect at once: the components that use them read them every frame. None of them changes what the game
// computes (speed, stride length, what a monster hears); they scale only what the player sees and hears.

#include <span>
#include <string>
#include <string_view>

#include "engine/platform/settings_store.h"

namespace nw::game {

enum class ComfortOption {
  MasterVolume,
  EffectsVolume,
  AmbienceVolume,
  LookSensitivity,
  FieldOfView,
  HeadBob,
  Captions,
  CaptionSize,
  FullScreen,
  ViewScale,
  ViewAdaptive,
  Language,
};
std::span<const char* const> enumNames(ComfortOption);

enum class ComfortLanguage { English, Chinese };

/// What an option holds and how it is stored.
struct ComfortOptionInfo {
  ComfortOption option;
  /// The settings key ("comfort.fieldOfView").
  const char* key;
  /// How the value is stored: volumes and scales as floats, counts and choices as ints, the language as
  /// its code ("en", "zh").
  SettingType type;
  float min, max, step, def;
  /// For a choice: its labels by value (English, then Chinese); empty for a range.
  std::span<const char* const> choicesEnglish;
  std::span<const char* const> choicesChinese;
  /// For a range: the unit after the number ("%" shows the value × 100).
  const char* unit;
};

class ComfortSettings {
 public:
  ComfortSettings() = delete;

  /// The prefix of every comfort key in the settings store.
  static constexpr std::string_view kKeyPrefix = "comfort.";

  static const ComfortOptionInfo& info(ComfortOption option);
  static std::span<const ComfortOptionInfo> all();

  /// The option's value: a stored value (clamped to its range and step), else its default. For a choice,
  /// the index of the choice.
  static float get(ComfortOption option);
  /// Stores `value`, clamped to the range and snapped to its step, and applies it at once.
  static void set(ComfortOption option, float value);
  /// One step up (+1) or down (-1): a range stops at its ends, a choice goes round.
  static void step(ComfortOption option, int direction);
  /// The value as the settings screen shows it, in the chosen language ("90°", "50%", "Half").
  static std::string valueText(ComfortOption option);

  /// Pushes the settings that act outside the game's components (the player's volumes) to the engine.
  /// get() and set() do it whenever the store changed; call it once after the store is opened.
  static void apply();

  static float masterVolume() { return get(ComfortOption::MasterVolume); }
  static float effectsVolume() { return get(ComfortOption::EffectsVolume); }
  static float ambienceVolume() { return get(ComfortOption::AmbienceVolume); }
  /// Factor on the look control's degrees per drag, 0.25..3.
  static float lookSensitivity() { return get(ComfortOption::LookSensitivity); }
  /// The player's vertical field of view, degrees, 60..100.
  static float fieldOfView() { return get(ComfortOption::FieldOfView); }
  /// Factor on the head's bob offsets: 0 off, 0.5 half, 1 full.
  static float headBobScale() { return get(ComfortOption::HeadBob) * 0.5f; }
  static bool captionsOn() { return get(ComfortOption::Captions) > 0.5f; }
  /// Caption text height, pixels on the reference canvas.
  static float captionFontSize();
  static bool fullScreen() { return get(ComfortOption::FullScreen) > 0.5f; }
  /// Smallest share of the window the 3D view is drawn at, 0.45..1; the size it keeps when not adapting.
  static float viewScaleFloor() { return get(ComfortOption::ViewScale); }
  static bool viewAdaptive() { return get(ComfortOption::ViewAdaptive) > 0.5f; }
  static ComfortLanguage language() { return static_cast<ComfortLanguage>(get(ComfortOption::Language)); }
  /// `english` or `chinese`, whichever the chosen language asks for.
  static const std::string& pick(const std::string& english, const std::string& chinese);
};

}  // namespace nw::game
