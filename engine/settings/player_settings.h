#pragma once
// What a desktop player sets once and expects to find again: the window, the graphics and the driving keys.
// Kept in the settings folder (settings_file.h), apart from the save store and its fixed keys.
//
// A new setting is two lines: its field here with its default, and one row in the table of
// player_settings.cpp (its name in the file and the values it may take).
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/key_bindings.h"

namespace cr {

struct PlayerSettings {
  bool fullscreen = false;
  bool ghost = true;  // a time trial shows the circuit's best run as a see-through car
  int windowWidth = 1280;  // the window's size when it last closed, not full screen
  int windowHeight = 720;
  int display = 0;  // the monitor the window opens on, 0 for the first
  // "auto" (the render scale and scenery reach follow the frame rate), "high" or "low".
  std::string graphics = "auto";
  // `--graphics` over `graphics` for this run only: never written to the file. Choosing a mode in the game
  // clears it, so the choice takes effect and is kept.
  std::string graphicsThisRun;
  const std::string& GraphicsInEffect() const { return graphicsThisRun.empty() ? graphics : graphicsThisRun; }
  KeyBindings keys;

  bool operator==(const PlayerSettings&) const = default;
};

// One row of the table: how a field reads from its JSON value (false with `why` when the value is not one
// the field can take; the field is left as it was) and how it writes itself.
struct SettingField {
  std::string name;
  std::function<bool(const nlohmann::json& value, PlayerSettings& settings, std::string& why)> read;
  std::function<void(const PlayerSettings& settings, nlohmann::json& value)> write;
  std::function<bool(const PlayerSettings& a, const PlayerSettings& b)> same;
};

const std::vector<SettingField>& PlayerSettingFields();

}  // namespace cr
