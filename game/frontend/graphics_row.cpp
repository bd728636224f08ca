#include "game/frontend/graphics_row.h"

#include <array>
#include <string>

#include "engine/game_services.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/text.h"

using namespace cr;

namespace {

constexpr std::array<const char*, 3> kModes = {"auto", "high", "low"};

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

void GraphicsRow::Start() { Show(); }

void GraphicsRow::onGraphics() {
  PlayerSettings& settings = services().settings;
  // A mode this build does not know (none can be read from the file) starts the round again at "auto".
  size_t next = 0;
  for (size_t i = 0; i < kModes.size(); ++i)
    if (settings.GraphicsInEffect() == kModes[i]) next = (i + 1) % kModes.size();
  settings.graphics = kModes[next];
  settings.graphicsThisRun.clear();
  services().SaveSettings();  // a file that cannot be written says so in the log; the mode holds for this run
  Show();
}

void GraphicsRow::Show() {
  if (Text* l = label.Get()) l->text = "GRAPHICS: " + Upper(services().settings.GraphicsInEffect());
}

void RegisterGraphicsRow(TypeRegistry& types) {
  types.Register<GraphicsRow>("GraphicsRow").CR_FIELD(label).CR_HANDLER(onGraphics);
}
