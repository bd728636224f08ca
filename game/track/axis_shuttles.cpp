#include "game/track/axis_shuttles.h"

#include "engine/reflect/type_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

void AscensorScript::Awake() {
  if (transform().childCount() > 0) elevador = transform().GetChild(0);
  VerticalShuttle::Awake();
}

namespace {

template <class T>
void RegisterVertical(cr::TypeRegistry& types, const char* name, bool movesFirstChild) {
  types.Register<T>(name)
      .template Field<float>("speed", &T::speed)
      .template Field<float>("startY", &T::startY)
      .template Field<float>("endY", &T::endY)
      .Check([movesFirstChild](const T& m, std::string& field) -> std::string {
        if (auto e = CheckShuttleSpeed(m.speed, field); !e.empty()) return e;
        if (auto e = CheckShuttleEnds({0, m.startY, 0}, {0, m.endY, 0}, "startY", "endY", field); !e.empty()) return e;
        if (movesFirstChild && m.transform().childCount() == 0)
          return "has no child: the elevator moves its first child, the platform";
        return "";
      });
}

}  // namespace

void RegisterAxisShuttles(cr::TypeRegistry& types) {
  types.Register<RampElevatedItems>("RampElevatedItems")
      .Field<float>("speed", &RampElevatedItems::speed)
      .Field("startX", &RampElevatedItems::startX)
      .Field("endX", &RampElevatedItems::endX)
      .Check([](const RampElevatedItems& m, std::string& field) -> std::string {
        if (auto e = CheckShuttleSpeed(m.speed, field); !e.empty()) return e;
        return CheckShuttleEnds({m.startX, 0, 0}, {m.endX, 0, 0}, "startX", "endX", field);
      });
  RegisterVertical<AscensorScript>(types, "AscensorScript", true);
  RegisterVertical<BarreraCarretera>(types, "BarreraCarretera", false);
  RegisterVertical<ContainerScript>(types, "ContainerScript", false);
}
