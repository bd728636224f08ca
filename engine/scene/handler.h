#pragma once
// A handler binding as scene data sets it on a button: target object, component type, handler, argument.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/field_codec.h"
#include "engine/reflect/handler_arg.h"

namespace cr {

class GameObject;
class Component;

struct HandlerBinding {
  Ref<GameObject> target;
  std::string component;  // registered type name
  std::string handler;
  HandlerArg arg;

  // Calls the handler on the target's component; false when the target or component is gone.
  bool Invoke() const;
  // "UIController.SetPause" (the driver lists handlers this way).
  std::string Describe() const;
};

// What a pointer event runs: the scene's bindings, then listeners added from code.
struct HandlerList {
  std::vector<HandlerBinding> bindings;
  std::vector<std::function<void()>> listeners;
  // Runs on copies of both lists, so a handler may destroy the owner or change the bindings.
  void Invoke() const;
  // Whether a binding calls "SetPause" or "UIController.SetPause" (with this argument, when given; an int
  // matches a float of the same value).
  bool Calls(const std::string& handlerOrQualified, const HandlerArg* arg = nullptr) const;
};

// Reads [{"target", "component", "handler", "arg"}, ...]; targets resolve once the whole scene exists.
std::string ReadHandlerList(const Json& j, LoadContext& ctx, HandlerList& out);

template <>
struct FieldCodec<HandlerList> {
  static const char* Describe() { return "list of handler bindings"; }
  static std::string Read(const Json& j, LoadContext& ctx, HandlerList& out) { return ReadHandlerList(j, ctx, out); }
  static void Copy(const HandlerList& src, HandlerList& dst, CopyContext& ctx) {
    dst.bindings = src.bindings;
    for (auto& b : dst.bindings) b.target = ctx.Remap(b.target);
  }
};

}  // namespace cr
