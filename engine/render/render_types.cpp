/*
 * Supplies the JSON reader for Material and registers the rendering components. Errors travel back
 * as text, with an empty string for success, while registration binds each field name to a member
 * pointer.
 */
#include "engine/render/render_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime.h"

namespace cr {

// An object with no keys is valid and leaves out untouched, since each member is written only when
// its key appears.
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
    // The key is put before the reader's own message, giving text such as "unlit: ...". Members
    // read earlier in the loop keep their new values, so out may be partly updated after a
    // failure.
    if (!error.empty()) return key + ": " + error;
  }
  return "";
}

// The name strings are independent of the C++ identifiers: renaming a member needs a new pointer
// here but leaves the registered name alone.
void RegisterRenderTypes(TypeRegistry& types) {
  types.Register<MeshRenderer>("MeshRenderer").Field("material", &MeshRenderer::material);

  types.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth);

  types.Register<Light>("Light")
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("ambientColor", &Light::ambientColor);

  types.Register<Environment>("Environment")
      .Field("skyColor", &Environment::skyColor)
      .Field("horizonColor", &Environment::horizonColor)
      .Field("groundColor", &Environment::groundColor)
      .Field("fog", &Environment::fog)
      .Field("fogColor", &Environment::fogColor)
      .Field("fogStartDistance", &Environment::fogStartDistance)
      .Field("fogEndDistance", &Environment::fogEndDistance);

  types.Register<BlobShadow>("BlobShadow")
      .Field("radius", &BlobShadow::radius)
      .Field("opacity", &BlobShadow::opacity)
      .Field("offset", &BlobShadow::offset)
      .Field("maxDistance", &BlobShadow::maxDistance);
}

}  // namespace cr
