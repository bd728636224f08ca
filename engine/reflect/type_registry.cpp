/*
 * Stores the registered component types and answers lookups on them. The registry owns each type
 * info under its name and indexes the same object by C++ type. Field, handler and ancestry queries
 * start at the type itself and climb the base links, so a derived entry hides a base entry of the
 * same name.
 */
#include "engine/reflect/type_registry.h"

namespace cr {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Int:
      return "an integer";
    case ArgKind::Float:
      return "a number";
    case ArgKind::Bool:
      return "a boolean";
    case ArgKind::String:
      return "a string";
  }
  return "?";
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

const HandlerInfo* TypeInfo::FindHandler(std::string_view handlerName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& h : t->handlers)
      if (h.name == handlerName) return &h;
  return nullptr;
}

bool TypeInfo::IsA(std::string_view typeName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t->name == typeName) return true;
  return false;
}

// Both components must be of this type or derived from it, because the field copiers cast without
// checking.
void TypeInfo::CopyFields(const Component& src, Component& dst, CopyContext& ctx) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields) f.copy(src, dst, ctx);
}

void TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  // The raw pointer is taken before the move below; moving the unique_ptr leaves the object where
  // it is.
  byType_[info->cppType] = info.get();
  std::string name = info->name;
  byName_[name] = std::move(info);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index cppType) const {
  auto it = byType_.find(cppType);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  // The map is ordered by name, so the result is too, whatever the order of registration.
  for (const auto& [name, info] : byName_) out.push_back(info.get());
  return out;
}

}  // namespace cr
