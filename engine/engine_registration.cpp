/*
 * Hands one registry to the UI, audio, physics, render, procedural, AI and road modules in turn,
 * each adding its own types to it; a new module's types need a call here too.
 */
#include "engine/engine_registration.h"

#include "engine/ai/ai_registration.h"
#include "engine/audio/audio_registration.h"
#include "engine/physics/physics_registration.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/procedural/procedural_registration.h"
#include "engine/render/render_registration.h"
#include "engine/road/road_registration.h"
#include "engine/ui/ui_registration.h"

namespace cr {

void RegisterEngineTypes(TypeRegistry& types) {
  RegisterUiTypes(types);
  RegisterAudioTypes(types);
  RegisterPhysicsTypes(types);
  RegisterRenderTypes(types);
  RegisterProceduralTypes(types);
  RegisterAiTypes(types);
  RegisterRoadTypes(types);
}

}  // namespace cr
