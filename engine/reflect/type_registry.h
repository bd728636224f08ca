#pragma once
// The registry of component types that scene files may name: how to make one, its scene-set fields and
// its handlers (no argument, or one int, float, bool or string).
//
//   types.Register<UIController>("UIController")
//       .Field("timeBar", &UIController::timeBar)
//       .Handler("SetPause", &UIController::SetPause);
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/field_codec.h"
#include "engine/reflect/handler.h"

namespace cr {

struct FieldInfo {
  std::string name;
  std::string typeName;  // for messages
  std::function<std::string(Component&, const Json&, LoadContext&)> read;
  std::function<void(const Component&, Component&, CopyContext&)> copy;
};

struct HandlerInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const HandlerArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index cppType = typeid(void);
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;  // null for abstract types
  std::vector<FieldInfo> fields;
  std::vector<HandlerInfo> handlers;
  // Run by the scene loader once the whole file is built: "" when the component is fine, else what is wrong,
  // with `field` naming the field at fault when there is one. The load stops on the first fault.
  std::function<std::string(const Component&, std::string& field)> check;
  // Run by the scene loader as soon as the component's object and the file's children of it are built, before
  // references resolve and before the checks: may build objects below the object (a road from its data).
  // "" when fine, else the whole one-line error; the load stops.
  std::function<std::string(Component&)> generate;

  // Own and inherited.
  const FieldInfo* FindField(std::string_view fieldName) const;
  const HandlerInfo* FindHandler(std::string_view handlerName) const;
  bool IsA(std::string_view typeName) const;
  // Copies every scene-set field, own and inherited.
  void CopyFields(const Component& src, Component& dst, CopyContext& ctx) const;
};

const char* ArgKindName(ArgKind kind);

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldCodec<M>::Describe();
    f.read = [member](Component& c, const Json& j, LoadContext& ctx) {
      return FieldCodec<M>::Read(j, ctx, static_cast<T&>(c).*member);
    };
    f.copy = [member](const Component& src, Component& dst, CopyContext& ctx) {
      FieldCodec<M>::Copy(static_cast<const T&>(src).*member, static_cast<T&>(dst).*member, ctx);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& Check(std::function<std::string(const T&, std::string& field)> fn) {
    info_.check = [fn](const Component& c, std::string& field) { return fn(static_cast<const T&>(c), field); };
    return *this;
  }

  TypeBuilder& Generate(std::function<std::string(T&)> fn) {
    info_.generate = [fn](Component& c) { return fn(static_cast<T&>(c)); };
    return *this;
  }

  TypeBuilder& Handler(std::string name, void (T::*fn)()) {
    return Add(std::move(name), ArgKind::None, [fn](Component& c, const HandlerArg&) { (static_cast<T&>(c).*fn)(); });
  }
  TypeBuilder& Handler(std::string name, void (T::*fn)(int)) {
    return Add(std::move(name), ArgKind::Int,
               [fn](Component& c, const HandlerArg& a) { (static_cast<T&>(c).*fn)(std::get<int>(a)); });
  }
  TypeBuilder& Handler(std::string name, void (T::*fn)(float)) {
    return Add(std::move(name), ArgKind::Float,
               [fn](Component& c, const HandlerArg& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); });
  }
  TypeBuilder& Handler(std::string name, void (T::*fn)(bool)) {
    return Add(std::move(name), ArgKind::Bool,
               [fn](Component& c, const HandlerArg& a) { (static_cast<T&>(c).*fn)(std::get<bool>(a)); });
  }
  TypeBuilder& Handler(std::string name, void (T::*fn)(std::string)) {
    return Add(std::move(name), ArgKind::String,
               [fn](Component& c, const HandlerArg& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
  }
  TypeBuilder& Handler(std::string name, void (T::*fn)(const std::string&)) {
    return Add(std::move(name), ArgKind::String,
               [fn](Component& c, const HandlerArg& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
  }

 private:
  TypeBuilder& Add(std::string name, ArgKind kind, std::function<void(Component&, const HandlerArg&)> call) {
    info_.handlers.push_back({std::move(name), kind, std::move(call)});
    return *this;
  }
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  TypeRegistry();  // registers the engine's own components

  // Base must be registered first; its fields and handlers are inherited.
  template <class T, class Base = Component>
  TypeBuilder<T> Register(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = typeid(T);
    if constexpr (!std::is_same_v<Base, Component>) info->base = Of<Base>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    TypeInfo& ref = *info;
    Add(std::move(info));
    return TypeBuilder<T>(ref);
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index cppType) const;
  template <class T>
  const TypeInfo* Of() const {
    return Find(std::type_index(typeid(T)));
  }
  std::vector<const TypeInfo*> All() const;

 private:
  void Add(std::unique_ptr<TypeInfo> info);
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace cr
