/*
 * Passes one registry to each engine module's own register function, so a single call covers them
 * all; a new module needs its include and its call added here.
 */
#include "engine/reflect/engine_types.h"

#include "engine/ads/ads_types.h"
#include "engine/ai/ai_types.h"
#include "engine/audio/audio_types.h"
#include "engine/physics/physics_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/procedural/procedural_types.h"
#include "engine/render/render_types.h"
#include "engine/road/road_types.h"
#include "engine/ui/ui_types.h"

namespace cr {

void RegisterEngineTypes(TypeRegistry& types) {
  RegisterUiTypes(types);
  RegisterAudioTypes(types);
  RegisterPhysicsTypes(types);
  RegisterRenderTypes(types);
  RegisterProceduralTypes(types);
  RegisterAdsTypes(types);
  RegisterAiTypes(types);
  RegisterRoadTypes(types);
}

}  // namespace cr
