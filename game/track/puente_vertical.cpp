/*
 * Joins one bridge object to the shared shuttle cycle: activateMove begins a leg, and the
 * inherited Update then places this object's own transform each frame until the leg ends and a
 * rest begins.
 */
#include "game/track/puente_vertical.h"

#include "engine/reflect/type_registry.h"
#include "engine/scene/transform.h"

void PuenteVertical::Awake() { move = false; }

void PuenteVertical::activateMove() { BeginLeg(); }

cr::Transform* PuenteVertical::Piece() const { return &transform(); }

void RegisterPuenteVertical(cr::TypeRegistry& types) {
  types.Register<PuenteVertical>("PuenteVertical")
      .Field<cr::Vector3>("startMarker", &PuenteVertical::startMarker)
      .Field<cr::Vector3>("endMarker", &PuenteVertical::endMarker)
      .Field<float>("speed", &PuenteVertical::speed)
      .Handler("activateMove", &PuenteVertical::activateMove)
      .Check([](const PuenteVertical& p, std::string& field) -> std::string {
        // The first failing check is the one reported, as both write to `field`. A NaN speed fails
        // as well, since it is not above 0.
        if (auto e = CheckShuttleSpeed(p.speed, field); !e.empty()) return e;
        return CheckShuttleEnds(p.startMarker, p.endMarker, "startMarker", "endMarker", field);
      });
}
