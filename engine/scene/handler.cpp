/*
 * Connects named component handlers to scene objects and calls them. ReadHandlerList turns a JSON
 * array into bindings, checking component names, handler names and arguments against the
 * registered types, and leaves target objects to the load context. When a HandlerList fires, its
 * bindings look up their component and handler again by name, so one whose target has gone is
 * skipped. Arguments are checked at load and again at the call, since bindings can also be made
 * from code.
 */
#include "engine/scene/handler.h"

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
      // The cast reads the int before the assignment replaces it, because i points into arg: int 3
      // becomes 3.0f. The reverse, a float for an int handler, is refused.
      if (const int* i = std::get_if<int>(&arg)) arg = static_cast<float>(*i);
      return std::holds_alternative<float>(arg);
    case ArgKind::Bool:
      return std::holds_alternative<bool>(arg);
    case ArgKind::String:
      return std::holds_alternative<std::string>(arg);
  }
  return false;
}

// Numbers compare by value across int and float, so int 2 equals float 2.0. Other arguments must
// hold the same alternative and value: int 2 and string "2" differ.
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

const char* ArgExpectation(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "takes no argument";
    case ArgKind::Int:
      return "takes an integer argument";
    case ArgKind::Float:
      return "takes a number argument";
    case ArgKind::Bool:
      return "takes a true/false argument";
    case ArgKind::String:
      return "takes a string argument";
  }
  return "";
}

// Returns empty text on success, otherwise a phrase that ReadHandlerList puts after the handler's
// name. JSON null counts as no argument, which suits only a handler that takes none.
std::string ReadArg(const Json* j, ArgKind kind, HandlerArg& out) {
  const bool given = j && !j->is_null();
  switch (kind) {
    case ArgKind::None:
      out = std::monostate{};
      return given ? ArgExpectation(kind) : "";
    case ArgKind::Int: {
      int v = 0;
      if (!given || !ReadInt(*j, v).empty()) return ArgExpectation(kind);
      out = v;
      return "";
    }
    case ArgKind::Float: {
      float v = 0;
      if (!given || !ReadFloat(*j, v).empty()) return ArgExpectation(kind);
      out = v;
      return "";
    }
    case ArgKind::Bool:
      if (!given || !j->is_boolean()) return ArgExpectation(kind);
      out = j->get<bool>();
      return "";
    case ArgKind::String:
      if (!given || !j->is_string()) return ArgExpectation(kind);
      out = j->get<std::string>();
      return "";
  }
  return "";
}

}  // namespace

bool HandlerBinding::Invoke() const {
  GameObject* object = target.Get();
  if (!object) return false;
  Component* component = object->GetComponent(this->component);
  if (!component || !component->type()) return false;
  const HandlerInfo* info = component->type()->FindHandler(handler);
  if (!info) return false;
  // FitArg may convert its argument in place, so it works on a copy and the stored binding keeps
  // its own value.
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
  // Bindings run before listeners, each in list order. The result is ignored, so a binding that
  // cannot be called does not stop the rest.
  for (const auto& b : bindingsNow) b.Invoke();
  for (const auto& l : listenersNow)
    if (l) l();
}

bool HandlerList::Calls(const std::string& handlerOrQualified, const HandlerArg* arg) const {
  // A dot in the name asks for component and handler together: "Menu.Open" matches only bindings
  // naming Menu, while "Open" matches that handler on any component. A null arg accepts any
  // argument.
  const bool qualified = handlerOrQualified.find('.') != std::string::npos;
  for (const auto& b : bindings) {
    const bool nameMatches = qualified ? b.Describe() == handlerOrQualified : b.handler == handlerOrQualified;
    if (nameMatches && (!arg || SameArg(b.arg, *arg))) return true;
  }
  return false;
}

// Returns empty text on success, or an error that starts with the entry's position, such as
// "[2].handler: ...". Reading stops at the first error, and entries before it stay in the list.
std::string ReadHandlerList(const Json& j, LoadContext& ctx, HandlerList& out) {
  if (!j.is_array()) return "expected an array of handler bindings";
  out.bindings.clear();
  // Sized once: the deferred target assignments below point into this vector.
  out.bindings.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string at = "[" + std::to_string(i) + "]";
    const Json& b = j[i];
    if (!b.is_object()) return at + ": expected {\"target\", \"component\", \"handler\", \"arg\"}";
    for (const auto& [key, value] : b.items())
      if (key != "target" && key != "component" && key != "handler" && key != "arg")
        return at + ": unknown key '" + key + "'";

    std::string path;
    // Starts true so that a missing "target" key gets the same error as a null one.
    bool isNull = true;
    if (b.contains("target"))
      if (auto e = ReadPath(b["target"], path, isNull); !e.empty()) return at + ".target: " + e;
    if (isNull) return at + ".target: a binding needs a target object";

    if (!b.contains("component") || !b["component"].is_string())
      return at + ".component: expected a component type name";
    const std::string component = b["component"].get<std::string>();
    const TypeInfo* type = ctx.types().Find(component);
    if (!type) return at + ".component: unknown component type '" + component + "'";

    if (!b.contains("handler") || !b["handler"].is_string()) return at + ".handler: expected a handler name";
    const std::string handler = b["handler"].get<std::string>();
    const HandlerInfo* info = type->FindHandler(handler);
    if (!info) return at + ".handler: '" + component + "' has no handler '" + handler + "'";

    HandlerBinding& slot = out.bindings[i];
    slot.component = component;
    slot.handler = handler;
    // A missing "arg" is passed as null, so it is an error unless the handler takes no argument.
    if (auto e = ReadArg(b.contains("arg") ? &b["arg"] : nullptr, info->arg, slot.arg); !e.empty())
      return at + ".arg: '" + component + "." + handler + "' " + e;

    HandlerBinding* target = &slot;
    // The path is captured by copy because it is local to this pass of the loop, while the slot is
    // captured by address. The list must therefore stay in place, and its vector must not
    // reallocate, until the callbacks have run.
    ctx.ResolveObject(path, [target, path](GameObject& o) {
      if (!o.GetComponent(target->component))
        return "object '" + path + "' has no component '" + target->component + "'";
      target->target.Reset(&o);
      return std::string();
    });
  }
  return "";
}

}  // namespace cr
