/*
 * Runs handler calls that are stored as names. Each call resolves a binding afresh: the target
 * object, its component, the handler in that component's type info, then the argument, and the
 * first step that fails ends the call with false. A list runs its bindings first and its plain
 * listeners after them, and can also be asked whether it holds a given call.
 */
#include "engine/reflect/handler.h"

#include <cstdio>

#include "engine/reflect/type_registry.h"
#include "engine/scene/game_object.h"

namespace cr {

namespace {

// Bindings made from code may carry an int for a float handler; anything else that does not fit is refused
// rather than handed to a handler that would read the wrong alternative.
bool FitArg(ArgKind kind, HandlerArg& arg) {
  switch (kind) {
    case ArgKind::None:
      return std::holds_alternative<std::monostate>(arg);
    case ArgKind::Int:
      return std::holds_alternative<int>(arg);
    case ArgKind::Float:
      // The int is replaced in place, so the check below sees a float: 3 becomes 3.0f and passes,
      // while a bool or string is left alone and refused.
      if (const int* i = std::get_if<int>(&arg)) arg = static_cast<float>(*i);
      return std::holds_alternative<float>(arg);
    case ArgKind::Bool:
      return std::holds_alternative<bool>(arg);
    case ArgKind::String:
      return std::holds_alternative<std::string>(arg);
  }
  return false;
}

// Numbers compare by value across int and float, so 2 equals 2.0f; anything else must hold the
// same alternative and the same value.
bool SameArg(const HandlerArg& a, const HandlerArg& b) {
  auto number = [](const HandlerArg& v, double& out) {
    if (const int* i = std::get_if<int>(&v)) return out = *i, true;
    if (const float* f = std::get_if<float>(&v)) return out = *f, true;
    return false;
  };
  double x = 0, y = 0;
  if (number(a, x) && number(b, y)) return x == y;
  return a == b;
}

}  // namespace

bool HandlerBinding::Invoke() const {
  GameObject* object = target.Get();
  if (!object) return false;
  Component* component = object->GetComponent(this->component);
  if (!component || !component->type()) return false;
  const HandlerInfo* info = component->type()->FindHandler(handler);
  if (!info) return false;
  // FitArg may convert its argument, so it works on a copy and the stored binding keeps its int.
  HandlerArg value = arg;
  if (!FitArg(info->arg, value)) return false;
  info->call(*component, value);
  return true;
}

std::string HandlerBinding::Describe() const { return component + "." + handler; }

void HandlerList::Invoke() const {
  // Copies first: a handler may destroy the button that owns this list, or change its bindings.
  const std::vector<HandlerBinding> bindingsNow = bindings;
  const std::vector<std::function<void()>> listenersNow = listeners;
  for (const auto& b : bindingsNow) b.Invoke();
  // Calling an empty std::function would throw, so empty listeners are skipped.
  for (const auto& l : listenersNow)
    if (l) l();
}

// A name with a dot must equal "component.handler"; one without matches that handler on whatever
// component it is bound to. A null `arg` accepts any argument.
bool HandlerList::Calls(const std::string& handlerOrQualified, const HandlerArg* arg) const {
  const bool qualified = handlerOrQualified.find('.') != std::string::npos;
  for (const auto& b : bindings) {
    const bool nameMatches = qualified ? b.Describe() == handlerOrQualified : b.handler == handlerOrQualified;
    if (nameMatches && (!arg || SameArg(b.arg, *arg))) return true;
  }
  return false;
}

std::string ArgToString(const HandlerArg& arg) {
  struct Visitor {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(float v) const {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
      return buf;
    }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{}, arg);
}

}  // namespace cr
