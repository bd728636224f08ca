/*
 * Builds one AdsSettings by laying sources over each other, starting from the struct's defaults.
 * Files and environment variables both end up in Apply as JSON values, so one table of names and
 * one set of range checks serve them all. The first problem ends the whole load with a Disabled
 * result, and values applied before it are thrown away. The required ids are tested last, when no
 * source is left that could supply them. The prefix, path and environment helpers at the end
 * prepare the arguments for LoadAdsSettings.
 */
#include "engine/ads/ads_settings.h"

#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/assets/asset_store.h"
#include "engine/core/clip.h"
#include "engine/core/json_text.h"
#include "engine/core/number_text.h"
#include "engine/core/text_file.h"

namespace cr {

namespace {

using Json = nlohmann::json;

constexpr const char* kAssetPath = "ads.json";
// Expectation spells this limit out as 60 in its text, so the two have to change together.
constexpr double kMaxLatencySeconds = 60;

// The kind decides which JSON type is accepted, which range applies and which error text is given.
// Seconds, Fraction and Amount are all plain numbers and differ only in range.
enum class Kind { Text, Seconds, Fraction, Flag, Amount };

struct SettingInfo {
  const char* name;
  Kind kind;
};

// An entry here makes a name known, but Apply must also have a line that stores it; without one
// the value would pass the checks and be dropped. The order here is the order in the "known" list
// of the messages.
constexpr SettingInfo kSettings[] = {
    {"APP_ID", Kind::Text},      {"BANNER_ID", Kind::Text},   {"INTERSTITIAL_ID", Kind::Text},
    {"REWARDED_ID", Kind::Text}, {"LATENCY", Kind::Seconds},  {"FILL_RATE", Kind::Fraction},
    {"OFFLINE", Kind::Flag},     {"REWARD_TYPE", Kind::Text}, {"REWARD_AMOUNT", Kind::Amount},
};

// The match is exact and case-sensitive. The result points into the constant table, so it stays
// valid for the whole run.
const SettingInfo* FindSetting(const std::string& name) {
  for (const SettingInfo& s : kSettings)
    if (name == s.name) return &s;
  return nullptr;
}

std::string KnownNames() {
  std::string out;
  for (const SettingInfo& s : kSettings) out += (out.empty() ? "" : ", ") + std::string(s.name);
  return out;
}

const char* Expectation(Kind kind) {
  switch (kind) {
    case Kind::Text:
      return "expected a non-empty text";
    case Kind::Seconds:
      return "expected a number of seconds from 0 to 60";
    case Kind::Fraction:
      return "expected a number from 0 to 1";
    case Kind::Flag:
      return "expected true or false";
    case Kind::Amount:
      return "expected a number above 0";
  }
  return "";
}

// NaN and infinity are refused before any range is looked at. For example, 60 passes as Seconds
// and 60.5 does not, while 0 passes as a Fraction but not as an Amount.
bool InRange(Kind kind, double v) {
  if (!std::isfinite(v)) return false;
  switch (kind) {
    case Kind::Seconds:
      return v >= 0 && v <= kMaxLatencySeconds;
    case Kind::Fraction:
      return v >= 0 && v <= 1;
    case Kind::Amount:
      return v > 0;
    default:
      return true;
  }
}

// Stores one checked value; false when it does not fit the setting.
bool Apply(AdsSettings& s, const std::string& name, const Json& value) {
  // Both callers look the name up first, so for them false means a bad value, not an unknown name.
  const SettingInfo* info = FindSetting(name);
  if (!info) return false;
  if (info->kind == Kind::Text) {
    // The type is tested before get, which would throw on a value that is not a string.
    if (!value.is_string() || value.get<std::string>().empty()) return false;
    const std::string text = value.get<std::string>();
    if (name == "APP_ID") s.ids.appId = text;
    if (name == "BANNER_ID") s.ids.bannerId = text;
    if (name == "INTERSTITIAL_ID") s.ids.interstitialId = text;
    if (name == "REWARDED_ID") s.ids.rewardedId = text;
    if (name == "REWARD_TYPE") s.reward.type = text;
    return true;
  }
  if (info->kind == Kind::Flag) {
    if (!value.is_boolean()) return false;
    s.offline = value.get<bool>();
    return true;
  }
  // Whole and fractional numbers both count as numbers here, so 1 and 1.0 are equal; true and
  // false are turned down.
  if (!value.is_number()) return false;
  const double v = value.get<double>();
  if (!InRange(info->kind, v)) return false;
  if (name == "LATENCY") s.latencySeconds = v;
  if (name == "FILL_RATE") s.fillRate = v;
  if (name == "REWARD_AMOUNT") s.reward.amount = v;
  return true;
}

// Applies a settings file over `s`; the problem text (naming the file and the setting) on failure.
std::optional<std::string> ApplyFile(AdsSettings& s, const std::filesystem::path& file, const std::string& text) {
  const std::string where = Clip(file.string()) + ": ";
  std::string error;
  std::optional<Json> parsed = ParseJson(text, file.string(), error);
  if (!parsed) return error;
  const Json& j = *parsed;
  if (!j.is_object()) return where + "expected an object of settings";
  // Values are stored one at a time, so a failure halfway leaves `s` partly changed and the caller
  // must drop it. The JSON object iterates in name order, so of two bad settings the
  // alphabetically first is reported.
  for (const auto& [name, value] : j.items()) {
    const SettingInfo* info = FindSetting(name);
    if (!info) return where + "unknown setting '" + Clip(name) + "' (known: " + KnownNames() + ")";
    if (!Apply(s, name, value)) return where + name + ": " + Expectation(info->kind);
  }
  return std::nullopt;
}

// An environment value read as the JSON value its setting takes.
std::optional<Json> FromEnvironment(Kind kind, const std::string& text) {
  // Text is passed on even when empty; Apply is what refuses an empty one.
  if (kind == Kind::Text) return Json(text);
  if (kind == Kind::Flag) {
    // Only these exact lower-case spellings count: "TRUE" gives nullopt, and so a message about
    // the variable.
    if (text == "1" || text == "true" || text == "yes" || text == "on") return Json(true);
    if (text == "0" || text == "false" || text == "no" || text == "off") return Json(false);
    return std::nullopt;
  }
  double v = 0;
  // The bounds admit any finite double because the setting's own range is checked later. "75" for
  // LATENCY parses here and is then refused by InRange.
  if (!ParseNumber(text, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), v))
    return std::nullopt;
  return Json(v);
}

std::optional<std::string> ReadWhole(const std::filesystem::path& file, std::string& why) {
  return ReadTextFile(file, why);
}

}  // namespace

// Apart from `enabled` and `problem`, all fields keep their defaults, so the ids are empty.
AdsSettings AdsSettings::Disabled(std::string why) {
  AdsSettings s;
  s.enabled = false;
  s.problem = std::move(why);
  return s;
}

std::string AdsEnvironmentPrefix(const std::string& productId) {
  std::string prefix;
  // "my-game" becomes "MY_GAME", and the result is "MY_GAME_ADS_". The cast to unsigned char is
  // needed because toupper is undefined for negative values.
  for (char c : productId) prefix += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return prefix + "_ADS_";
}

AdsSettings LoadAdsSettings(const AssetStore& assets, const std::filesystem::path& userFile,
                            const std::map<std::string, std::string>& environment,
                            const std::string& environmentPrefix) {
  AdsSettings s;
  auto defaults = assets.Resolve(kAssetPath);
  if (!defaults) {
    std::string roots;
    for (const auto& r : assets.roots()) roots += (roots.empty() ? "" : ", ") + r.string();
    return AdsSettings::Disabled("missing asset '" + std::string(kAssetPath) + "' (looked in " +
                                 (roots.empty() ? "no folders" : roots) + ")");
  }
  std::string why;
  auto text = ReadWhole(*defaults, why);
  if (!text) return AdsSettings::Disabled(defaults->string() + ": cannot read the ads settings: " + why);
  if (auto problem = ApplyFile(s, *defaults, *text)) return AdsSettings::Disabled(*problem);

  std::error_code ec;
  // The user file is optional, and the error-code overload of exists reports trouble without
  // throwing.
  if (!userFile.empty() && std::filesystem::exists(userFile, ec)) {
    auto userText = ReadWhole(userFile, why);
    if (!userText) return AdsSettings::Disabled(userFile.string() + ": cannot read the ads settings: " + why);
    if (auto problem = ApplyFile(s, userFile, *userText)) return AdsSettings::Disabled(*problem);
  }

  for (const auto& [variable, value] : environment) {
    // A match at position 0 means the name starts with the prefix. The map is sorted, so the first
    // bad variable by name is the one reported.
    if (variable.rfind(environmentPrefix, 0) != 0) continue;
    const std::string name = variable.substr(environmentPrefix.size());
    // The setting is looked up before the value is read, since its kind tells how to read the
    // text.
    const SettingInfo* info = FindSetting(name);
    if (!info)
      return AdsSettings::Disabled(Clip(variable) + ": unknown setting '" + Clip(name) + "' (known: " + KnownNames() +
                                   ")");
    auto json = FromEnvironment(info->kind, value);
    // Two steps can fail with the same message: "abc" for FILL_RATE does not parse, while "2"
    // parses but lies outside its range.
    if (!json || !Apply(s, name, *json)) return AdsSettings::Disabled(variable + ": " + Expectation(info->kind));
  }

  // The ids have no value in code: the asset file must give them.
  const std::pair<const char*, const std::string*> required[] = {{"APP_ID", &s.ids.appId},
                                                                 {"BANNER_ID", &s.ids.bannerId},
                                                                 {"INTERSTITIAL_ID", &s.ids.interstitialId},
                                                                 {"REWARDED_ID", &s.ids.rewardedId}};
  // Apply never stores an empty text, so an empty id means that no source named it.
  for (const auto& [name, value] : required)
    if (value->empty()) return AdsSettings::Disabled(defaults->string() + ": " + name + ": missing");

  // This is the one place that turns ads on; each early return above leaves them disabled.
  s.enabled = true;
  return s;
}

std::filesystem::path DefaultUserAdsSettingsPath(const std::string& productId) {
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / productId / "ads.json";
  // An empty HOME counts as unset, since it would otherwise give a path relative to the working
  // directory.
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".config" / productId / "ads.json";
  // LoadAdsSettings takes an empty path as having no user file.
  return {};
}

std::map<std::string, std::string> AdsEnvironmentOfThisProcess(const std::string& prefix) {
  // Every variable with the prefix, so a misspelt one is reported rather than silently ignored.
  std::map<std::string, std::string> out;
  // The array ends with a null pointer, and the first test covers an environment that is null
  // altogether.
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string pair = *entry;
    size_t eq = pair.find('=');
    if (eq == std::string::npos || pair.rfind(prefix, 0) != 0) continue;
    // The split is at the first '=', so a value may contain more of them: "X_ADS_REWARD_TYPE=a=b"
    // gives the value "a=b".
    out[pair.substr(0, eq)] = pair.substr(eq + 1);
  }
  return out;
}

}  // namespace cr
