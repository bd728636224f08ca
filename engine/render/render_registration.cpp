/*
 * Reads a Material from JSON and registers five rendering component types, with their fields, in
 * the type registry.
 */
#include "engine/render/render_registration.h"

#include "engine/reflect/type_registry.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace cr {

// Keys may be left out: only those present are written to out, and the rest keep the values it
// came with. An unknown key is an error, which catches misspellings.
std::string FieldCodec<Material>::Read(const Json& j, LoadContext&, Material& out) {
  if (!j.is_object()) return "expected a material object {\"baseColor\", \"emissive\", \"unlit\"}";
  for (const auto& [key, value] : j.items()) {
    std::string error;
    if (key == "baseColor")
      error = ReadColor(value, out.baseColor);
    else if (key == "emissive")
      error = ReadColor(value, out.emissive);
    else if (key == "unlit")
      error = ReadBool(value, out.unlit);
    else
      return "unknown material key '" + key + "' (baseColor, emissive, unlit)";
    // Reading stops at the first error, but keys handled before it have already changed out. The
    // key is put in front to show where the problem lies.
    if (!error.empty()) return key + ": " + error;
  }
  return "";
}

void RegisterRenderTypes(TypeRegistry& types) {
  types.Register<MeshRenderer>("MeshRenderer").CR_FIELD(material).CR_FIELD(detail).CR_FIELD(farCell).CR_FIELD(farLand);

  types.Register<Camera>("Camera").CR_FIELD(fieldOfView).CR_FIELD(nearClipPlane).CR_FIELD(farClipPlane).CR_FIELD(depth);

  types.Register<Light>("Light").CR_FIELD(color).CR_FIELD(intensity).CR_FIELD(ambientColor);

  types.Register<Environment>("Environment")
      .CR_FIELD(skyColor)
      .CR_FIELD(horizonColor)
      .CR_FIELD(groundColor)
      .CR_FIELD(fog)
      .CR_FIELD(fogColor)
      .CR_FIELD(fogStartDistance)
      .CR_FIELD(fogEndDistance);

  types.Register<BlobShadow>("BlobShadow").CR_FIELD(radius).CR_FIELD(opacity).CR_FIELD(offset).CR_FIELD(maxDistance);
}

}  // namespace cr
