/*
 * Keeps the options in one table, kOptions, and serves their values from a cache in front of the
 * settings store. Each read goes through fresh(), which compares the store's revision with the
 * cached one and, on a difference, rereads every option and passes the volumes to the audio
 * system. A write goes the other way: set() snaps the value, stores it and calls fresh() so that
 * it takes effect immediately. Values are floats throughout, with choices held as their index, and
 * snap() keeps them in range on both the way in and the way out.
 */
#include "src/game/comfort/comfort_settings.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/audio/audio_system.h"
#include "engine/core/math.h"
#include "engine/platform/settings.h"

namespace nw::game {
namespace {

// In the order of ComfortOption, one name for each enumerator.
constexpr const char* kOptionNames[] = {"MasterVolume", "EffectsVolume", "AmbienceVolume", "LookSensitivity",
                                        "FieldOfView",  "HeadBob",       "Captions",       "CaptionSize",
                                        "FullScreen",   "ViewScale",     "ViewAdaptive",   "Language"};

constexpr const char* kOffOnEn[] = {"Off", "On"};
constexpr const char* kOffOnZh[] = {"关", "开"};
constexpr const char* kBobEn[] = {"Off", "Half", "Full"};
constexpr const char* kBobZh[] = {"关", "一半", "完整"};
constexpr const char* kSizeEn[] = {"Small", "Medium", "Large"};
constexpr const char* kSizeZh[] = {"小", "中", "大"};
constexpr const char* kLanguageNames[] = {"English", "中文"};
/// How the language is stored, by choice.
constexpr const char* kLanguageCodes[] = {"en", "zh"};
constexpr float kCaptionSizes[] = {22, 28, 36};

constexpr std::span<const char* const> kNone{};

// info() picks a row by its position while fresh() files values by the row's option field, so the
// rows must stay in enum order. For a choice, max has to be the last index of its label lists,
// because valueText() indexes them with the value.
const std::array<ComfortOptionInfo, 12> kOptions = {{
    {ComfortOption::MasterVolume, "comfort.masterVolume", SettingType::Float, 0, 1, 0.1f, 1, kNone, kNone,
     "%"},
    {ComfortOption::EffectsVolume, "comfort.effectsVolume", SettingType::Float, 0, 1, 0.1f, 1, kNone, kNone,
     "%"},
    {ComfortOption::AmbienceVolume, "comfort.ambienceVolume", SettingType::Float, 0, 1, 0.1f, 1, kNone, kNone,
     "%"},
    {ComfortOption::LookSensitivity, "comfort.lookSensitivity", SettingType::Float, 0.25f, 3, 0.25f, 1, kNone,
     kNone, "%"},
    // The player's lens in the shipped template is 65 degrees.
    {ComfortOption::FieldOfView, "comfort.fieldOfView", SettingType::Int, 60, 100, 5, 65, kNone, kNone, "°"},
    {ComfortOption::HeadBob, "comfort.headBob", SettingType::Int, 0, 2, 1, 2, kBobEn, kBobZh, ""},
    {ComfortOption::Captions, "comfort.captions", SettingType::Int, 0, 1, 1, 0, kOffOnEn, kOffOnZh, ""},
    {ComfortOption::CaptionSize, "comfort.captionSize", SettingType::Int, 0, 2, 1, 1, kSizeEn, kSizeZh, ""},
    {ComfortOption::FullScreen, "comfort.fullScreen", SettingType::Int, 0, 1, 1, 0, kOffOnEn, kOffOnZh, ""},
    {ComfortOption::ViewScale, "comfort.viewScale", SettingType::Float, 0.45f, 1, 0.05f, 0.45f, kNone, kNone,
     "%"},
    {ComfortOption::ViewAdaptive, "comfort.viewAdaptive", SettingType::Int, 0, 1, 1, 1, kOffOnEn, kOffOnZh,
     ""},
    {ComfortOption::Language, "comfort.language", SettingType::String, 0, 1, 1, 0, kLanguageNames,
     kLanguageNames, ""},
}};

/// The value clamped to the option's range and snapped to its step.
float snap(const ComfortOptionInfo& o, float value) {
  // NaN or an infinity gives the default, not an end of the range.
  if (!std::isfinite(value)) return o.def;
  // Steps are counted from min, not from zero: a field of view of 83 is (83 - 60) / 5 = 4.6 steps,
  // rounds to 5 and becomes 85.
  const float steps = std::round((clampf(value, o.min, o.max) - o.min) / o.step);
  // Rounded to a ten-thousandth, so that a stored 0.7 reads back as 0.7 and not as the float sum of steps.
  const double v = std::round((static_cast<double>(o.min) + steps * static_cast<double>(o.step)) * 1e4) / 1e4;
  // Rounding could pass max in a range that is not a whole number of steps, hence the second
  // clamp.
  return clampf(static_cast<float>(v), o.min, o.max);
}

// Stored values are snapped as well, so an out-of-range number in the store never reaches a
// caller.
float readStored(const ComfortOptionInfo& o) {
  switch (o.type) {
    case SettingType::Int:
      return snap(o, static_cast<float>(Settings::getInt(o.key, static_cast<int>(o.def))));
    case SettingType::Float:
      return snap(o, Settings::getFloat(o.key, o.def));
    case SettingType::String: {
      const std::string code = Settings::getString(o.key, kLanguageCodes[static_cast<size_t>(o.def)]);
      for (size_t i = 0; i < std::size(kLanguageCodes); ++i)
        if (code == kLanguageCodes[i]) return static_cast<float>(i);
      // A language code not in the list counts as the default, English.
      return o.def;
    }
  }
  return o.def;
}

struct Cache {
  std::array<float, kOptions.size()> values{};
  // Starts at the largest number, which a store's revision is not expected to equal, so the first
  // fresh() loads.
  uint64_t revision = std::numeric_limits<uint64_t>::max();
};

Cache& cache() {
  static Cache c;
  return c;
}

/// The cached values, read again from the store whenever it changed (a write, a reset, another store).
const Cache& fresh() {
  Cache& c = cache();
  if (c.revision == Settings::revision()) return c;
  for (const ComfortOptionInfo& o : kOptions) c.values[static_cast<size_t>(o.option)] = readStored(o);
  c.revision = Settings::revision();
  // The volumes are pushed only on a reload, so a change made directly in the store is heard at
  // the next get(), set() or apply().
  AudioSystem& audio = AudioSystem::instance();
  audio.setMasterVolume(c.values[static_cast<size_t>(ComfortOption::MasterVolume)]);
  audio.setBusVolume(AudioBus::Effects, c.values[static_cast<size_t>(ComfortOption::EffectsVolume)]);
  audio.setBusVolume(AudioBus::Ambience, c.values[static_cast<size_t>(ComfortOption::AmbienceVolume)]);
  return c;
}

}  // namespace

std::span<const char* const> enumNames(ComfortOption) { return kOptionNames; }

const ComfortOptionInfo& ComfortSettings::info(ComfortOption option) {
  return kOptions[static_cast<size_t>(option)];
}

std::span<const ComfortOptionInfo> ComfortSettings::all() { return kOptions; }

float ComfortSettings::get(ComfortOption option) { return fresh().values[static_cast<size_t>(option)]; }

void ComfortSettings::set(ComfortOption option, float value) {
  const ComfortOptionInfo& o = info(option);
  const float v = snap(o, value);
  switch (o.type) {
    case SettingType::Int:
      // The value is a whole number held as a float; lround keeps a tiny float error from
      // truncating it to the number below.
      Settings::setInt(o.key, static_cast<int>(std::lround(v)));
      break;
    case SettingType::Float:
      Settings::setFloat(o.key, v);
      break;
    case SettingType::String:
      Settings::setString(o.key, kLanguageCodes[static_cast<size_t>(std::lround(v))]);
      break;
  }
  fresh();
}

void ComfortSettings::step(ComfortOption option, int direction) {
  const ComfortOptionInfo& o = info(option);
  // A range needs no end check here, as set() clamps: 100 degrees plus 5 is stored as 100 again.
  float next = get(option) + static_cast<float>(direction) * o.step;
  if (!o.choicesEnglish.empty()) {
    // A choice wraps: caption size 2 plus 1 is 3, past max, and becomes 0; 0 minus 1 becomes 2.
    // The small margin keeps float error at an end from counting as past it.
    if (next > o.max + 1e-4f) next = o.min;
    if (next < o.min - 1e-4f) next = o.max;
  }
  set(option, next);
}

std::string ComfortSettings::valueText(ComfortOption option) {
  const ComfortOptionInfo& o = info(option);
  const float v = get(option);
  if (!o.choicesEnglish.empty()) {
    const auto index = static_cast<size_t>(std::lround(v));
    return language() == ComfortLanguage::Chinese ? o.choicesChinese[index] : o.choicesEnglish[index];
  }
  // Percent options are stored as factors, so a look sensitivity of 1.25 is shown as "125%", while
  // 85 degrees is printed as it is.
  const bool percent = std::string_view(o.unit) == "%";
  char text[32];
  std::snprintf(text, sizeof text, "%ld%s", std::lround(percent ? v * 100 : v), o.unit);
  return text;
}

void ComfortSettings::apply() { fresh(); }

float ComfortSettings::captionFontSize() {
  // Snapping holds the option to 0..2, which is what keeps this index inside the three sizes.
  return kCaptionSizes[static_cast<size_t>(std::lround(get(ComfortOption::CaptionSize)))];
}

// Returns a reference to one of its arguments. When literals are passed, that is a temporary which
// ends with the full expression, so the caller has to copy the text there and then. An empty
// Chinese text falls back to the English one.
const std::string& ComfortSettings::pick(const std::string& english, const std::string& chinese) {
  return language() == ComfortLanguage::Chinese && !chinese.empty() ? chinese : english;
}

}  // namespace nw::game
