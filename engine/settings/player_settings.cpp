/*
 * Builds the table that carries each stored setting between its JSON value and its member of
 * PlayerSettings. Row makes the closures of an entry from a pointer to member, and Flag, Whole,
 * Choice and Keys supply the checks for one kind of value. A reader that refuses a value puts the
 * reason in why and returns false, often in one statement through the comma operator.
 * graphicsThisRun has no row, so it is neither read nor written.
 */
#include "engine/settings/player_settings.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

namespace cr {

namespace {

using json = nlohmann::json;

template <class T>
SettingField Row(std::string name, T PlayerSettings::* member,
                 std::function<bool(const json&, T&, std::string&)> read, std::function<json(const T&)> write) {
  SettingField f;
  f.name = std::move(name);
  f.read = [member, read](const json& v, PlayerSettings& s, std::string& why) {
    // Reading goes through a copy, so a reader that fails halfway cannot leave the setting half
    // changed.
    T value = s.*member;
    if (!read(v, value, why)) return false;
    s.*member = value;
    return true;
  };
  f.write = [member, write](const PlayerSettings& s, json& v) { v = write(s.*member); };
  f.same = [member](const PlayerSettings& a, const PlayerSettings& b) { return a.*member == b.*member; };
  return f;
}

SettingField Flag(std::string name, bool PlayerSettings::* member) {
  return Row<bool>(
      std::move(name), member,
      [](const json& v, bool& out, std::string& why) {
        if (!v.is_boolean()) return why = "must be true or false", false;
        out = v.get<bool>();
        return true;
      },
      [](const bool& b) { return json(b); });
}

SettingField Whole(std::string name, int PlayerSettings::* member, int low, int high) {
  return Row<int>(
      std::move(name), member,
      [low, high](const json& v, int& out, std::string& why) {
        // A float without a fraction passes: 1280.0 is read as 1280, while 1280.5 is refused.
        const bool whole = v.is_number_integer() || (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>());
        const double d = v.is_number() ? v.get<double>() : 0;
        // The range is checked on the double, before the cast, so 1e20 is refused rather than
        // overflowing int. Both ends are allowed.
        if (!whole || d < low || d > high)
          return why = "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high), false;
        out = static_cast<int>(d);
        return true;
      },
      [](const int& i) { return json(i); });
}

SettingField Choice(std::string name, std::string PlayerSettings::* member, std::vector<std::string> choices) {
  return Row<std::string>(
      std::move(name), member,
      [choices](const json& v, std::string& out, std::string& why) {
        // The match is exact, case included: for graphics, "High" is refused with: must be one of
        // "auto", "high", "low".
        for (const std::string& c : choices)
          if (v.is_string() && v.get<std::string>() == c) return out = c, true;
        why = "must be one of";
        for (const std::string& c : choices) why += (c == choices.front() ? " \"" : ", \"") + c + "\"";
        return false;
      },
      [](const std::string& s) { return json(s); });
}

// {"accelerate": ["Up", "W"], "brake": ["Down", "S"], "left": [...], "right": [...]}: each action one or two
// key names. An action left out keeps its default keys, less those that the file gives to another.
bool ReadKeys(const json& v, KeyBindings& out, std::string& why) {
  if (!v.is_object()) return why = "must be an object of actions, each a list of one or two key names", false;
  // Starts from the default bindings and is copied to out only once the whole object has passed,
  // so one bad entry refuses all the bindings in the file.
  KeyBindings keys;
  std::vector<std::pair<Key, std::string>> claimed;  // keys the file gave, and to which action
  // A json object iterates in the order of its names, not that of the file, so a key given to both
  // accelerate and brake is reported at brake.
  for (const auto& [name, list] : v.items()) {
    auto action = KeyBindings::ActionFromName(name);
    if (!action) return why = name.substr(0, 40) + ": unknown action (accelerate, brake, left or right)", false;
    if (!list.is_array() || list.empty() || list.size() > KeyBindings::kSlots)
      return why = name + ": must be a list of one or two key names", false;
    KeyBindings::Slots slots{Key::Unknown, Key::Unknown};
    for (size_t slot = 0; slot < list.size(); ++slot) {
      const std::string where = name + "[" + std::to_string(slot) + "]";
      if (!list[slot].is_string()) return why = where + ": must be a key name", false;
      const std::string keyName = list[slot].get<std::string>();
      const Key key = KeyFromName(keyName);
      if (!KeyBindings::Bindable(key))
        return why = where + ": '" + keyName.substr(0, 40) + "' is not a key that can drive", false;
      // A repeat inside one action counts too: ["W", "W"] for accelerate fails at accelerate[1],
      // because the first slot has already claimed W.
      for (const auto& [taken, by] : claimed)
        if (taken == key) return why = where + ": " + keyName + " already drives " + by, false;
      claimed.emplace_back(key, name);
      slots[slot] = key;
    }
    keys.Set(*action, slots);
  }
  out = keys;
  return true;
}

SettingField Keys(std::string name, KeyBindings PlayerSettings::* member) {
  return Row<KeyBindings>(std::move(name), member, ReadKeys, [](const KeyBindings& keys) {
    json out = json::object();
    for (int a = 0; a < KeyBindings::kActions; ++a) {
      const DriveAction action = static_cast<DriveAction>(a);
      json list = json::array();
      // Empty slots are left out, so an action with one key is written as a list of one name, a
      // form ReadKeys accepts.
      for (Key k : keys.Of(action))
        if (k != Key::Unknown) list.push_back(KeyName(k));
      out[KeyBindings::ActionName(action)] = list;
    }
    return out;
  });
}

}  // namespace

// Built once, on the first call, and shared by loading and saving. The names are the keys in the
// file: after a rename, a value stored under the old name is no longer found and the default
// applies.
const std::vector<SettingField>& PlayerSettingFields() {
  static const std::vector<SettingField> fields = {
      Flag("fullscreen", &PlayerSettings::fullscreen),
      Whole("windowWidth", &PlayerSettings::windowWidth, 320, 16384),
      Whole("windowHeight", &PlayerSettings::windowHeight, 240, 16384),
      Whole("display", &PlayerSettings::display, 0, 63),
      Choice("graphics", &PlayerSettings::graphics, {"auto", "high", "low"}),
      Keys("keys", &PlayerSettings::keys),
      Flag("ghost", &PlayerSettings::ghost),
  };
  return fields;
}

}  // namespace cr
