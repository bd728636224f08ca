#pragma once
// The driver commands of each engine area, registered from here so that the areas never know the driver.
// The game adds its own (ScriptRunner::AddCommand) after these.
namespace cr {

class ScriptRunner;

// Everything below, in order.
void RegisterEngineCommands(ScriptRunner& runner);

// wait, frames, until-scene, quit.
void RegisterTimeCommands(ScriptRunner& runner);
// axis, key.
void RegisterInputCommands(ScriptRunner& runner);
// set-int, set-string, save, expect-int, expect-string.
void RegisterSaveCommands(ScriptRunner& runner);
// expect-scene, expect-active, dump, dump-object.
void RegisterSceneCommands(ScriptRunner& runner);
// click, until-clickable, press, release, expect-text.
void RegisterUiCommands(ScriptRunner& runner);
// expect-speed, expect-height, expect-heading, expect-tilt; a body's velocity in dump-object.
void RegisterPhysicsCommands(ScriptRunner& runner);
// screenshot.
void RegisterRenderCommands(ScriptRunner& runner);
// ad-close, until-ad; the "ads" dump section.
void RegisterAdsCommands(ScriptRunner& runner);

}  // namespace cr
