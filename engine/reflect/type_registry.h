#pragma once
// The registry of component types that scene files may name: how to make one, its scene-set fields and
// its handlers (no argument, or one int, float, bool or string).
//
// A type is registered in its area's registration list (engine/<x>/<x>_registration.cpp, or the game's
// game/<x>/<x>_behaviours.cpp), one line per field or handler, each named once, as the scene files spell it:
//
//   types.Register<UIController>("UIController")
//       .CR_FIELD(timeBar)
//       .CR_FIELD(m_hoverForce)
//       .CR_HANDLER(SetPause);
//
// CR_FIELD(member) registers the member under its own name; CR_HANDLER(method) likewise for a handler;
// CR_PRIVATE_FIELD(mass) registers the private member `mass_` as "mass". Where a scene name is some other
// spelling, or a handler is overloaded, the long form names both (and keeps working everywhere):
//
//   types.Register<Car>("Car").Field("maxSpeed", &Car::topSpeed).Handler("Play", &Car::Play);
//
// Base types are registered first, `Register<Image, Graphic>("Image")`, and their fields are inherited.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/reflect/field_codec.h"
#include "engine/reflect/handler_arg.h"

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

// A pointer to a member of T, also when the member is declared in a base of T.
template <class T, class M, class Owner>
M T::*MemberOf(M Owner::*member) {
  return static_cast<M T::*>(member);
}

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

  // The form behind CR_FIELD: `pick` maps a (null) T* to a pointer to the member, so the macro can name the
  // member without naming T.
  template <class Pick>
  TypeBuilder& FieldOf(std::string name, Pick pick) {
    return Field(std::move(name), MemberOf<T>(pick(static_cast<T*>(nullptr))));
  }
  // The form behind CR_HANDLER.
  template <class Pick>
  TypeBuilder& HandlerOf(std::string name, Pick pick) {
    return Handler(std::move(name), pick(static_cast<T*>(nullptr)));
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

// One registration line per field or handler, named once (see the top of this file).
#define CR_FIELD(member) FieldOf(#member, [](auto* self) { return &std::remove_pointer_t<decltype(self)>::member; })
// A private member kept as `name_` and set from scene files as "name" (the class befriends its registration).
#define CR_PRIVATE_FIELD(name) \
  FieldOf(#name, [](auto* self) { return &std::remove_pointer_t<decltype(self)>::name##_; })
#define CR_HANDLER(method) HandlerOf(#method, [](auto* self) { return &std::remove_pointer_t<decltype(self)>::method; })
