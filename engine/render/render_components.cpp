// Enabling and disabling the drawable components keeps the scene's RenderWorld current.
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"
#include "engine/scene/game_object.h"

namespace cr {

namespace {

// The pointer to member picks the list, and its type ties T to a list of the same component. Add
// receives the component's own address, so each Join needs a Leave on the same list before the
// component goes away.
template <class T>
void Join(T* self, RenderWorld::Members<T> RenderWorld::*list) {
  (self->scene().template Service<RenderWorld>().*list).Add(self);
}

// Without a RenderWorld in the scene there is no list to leave, so nothing happens.
template <class T>
void Leave(T* self, RenderWorld::Members<T> RenderWorld::*list) {
  if (RenderWorld* world = self->scene().template FindService<RenderWorld>()) (world->*list).Remove(self);
}

}  // namespace

void MeshRenderer::OnEnable() { Join(this, &RenderWorld::renderers); }
void MeshRenderer::OnDisable() { Leave(this, &RenderWorld::renderers); }
void Camera::OnEnable() { Join(this, &RenderWorld::cameras); }
void Camera::OnDisable() { Leave(this, &RenderWorld::cameras); }
void Light::OnEnable() { Join(this, &RenderWorld::lights); }
void Light::OnDisable() { Leave(this, &RenderWorld::lights); }
void Environment::OnEnable() { Join(this, &RenderWorld::environments); }
void Environment::OnDisable() { Leave(this, &RenderWorld::environments); }
void BlobShadow::OnEnable() { Join(this, &RenderWorld::blobShadows); }
void BlobShadow::OnDisable() { Leave(this, &RenderWorld::blobShadows); }

Vector3 Light::Direction() const { return glm::normalize(transform().forward()); }

// The offset is turned by the object's rotation, so it follows its heading; the object's scale is
// not applied to it here.
Vector3 BlobShadow::Centre() const { return transform().position() + transform().rotation() * offset; }

}  // namespace cr
