/*
 * Picks, at compile time, the codec for a field's C++ type: Describe names the expected JSON, Read
 * fills the field and Copy carries it over to an instantiated copy. Plain values go through the
 * Read functions and simple assignment, and assets are loaded through the LoadContext. References
 * are handed to the LoadContext to resolve and to the CopyContext to remap. The array codec calls
 * its element's codec, so it works for any element type that has one.
 */
#pragma once
// How each kind of scene-set field is read from JSON and copied by Instantiate.
// Read returns "" on success or what is wrong ("expected a number").
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/reflect/load_context.h"

namespace cr {

using Json = nlohmann::json;

// Declared but not defined, so a field of an unsupported type fails to compile. Enable is there
// for specialisations that cover a family of types by a condition, as the one for component
// references does.
template <class T, class Enable = void>
struct FieldCodec;  // no codec: the type cannot be a scene-set field

std::string ReadBool(const Json& j, bool& out);
std::string ReadInt(const Json& j, int& out);
std::string ReadFloat(const Json& j, float& out);
std::string ReadString(const Json& j, std::string& out);
std::string ReadVector2(const Json& j, Vector2& out);
std::string ReadVector3(const Json& j, Vector3& out);
std::string ReadColor(const Json& j, Color& out);
std::string ReadCurve(const Json& j, Curve& out);
// Object paths: a string, or null / "" for none.
std::string ReadPath(const Json& j, std::string& path, bool& isNull);

// For types that need neither context: reading depends on the JSON alone, and copying is an
// assignment.
#define CR_PLAIN_CODEC(Type, Reader, Name)                                                     \
  template <>                                                                                  \
  struct FieldCodec<Type> {                                                                    \
    static const char* Describe() { return Name; }                                             \
    static std::string Read(const Json& j, LoadContext&, Type& out) { return Reader(j, out); } \
    static void Copy(const Type& src, Type& dst, CopyContext&) { dst = src; }                  \
  };
CR_PLAIN_CODEC(bool, ReadBool, "boolean")
CR_PLAIN_CODEC(int, ReadInt, "integer")
CR_PLAIN_CODEC(float, ReadFloat, "number")
CR_PLAIN_CODEC(std::string, ReadString, "string")
CR_PLAIN_CODEC(Vector2, ReadVector2, "2D vector [x, y]")
CR_PLAIN_CODEC(Vector3, ReadVector3, "3D vector [x, y, z]")
CR_PLAIN_CODEC(Color, ReadColor, "colour [r, g, b, a] or \"#rrggbb\"")
CR_PLAIN_CODEC(Curve, ReadCurve, "curve [[time, value], ...]")
#undef CR_PLAIN_CODEC

template <>
struct FieldCodec<SpritePtr> {
  static const char* Describe() { return "sprite asset path"; }
  static std::string Read(const Json& j, LoadContext& ctx, SpritePtr& out) {
    // Null is a valid value that clears the field; the comma expression assigns and then returns
    // the empty string for success.
    if (j.is_null()) return out = nullptr, "";
    if (!j.is_string()) return "expected a sprite asset path";
    std::string error;
    // The result is assigned whether or not loading worked; only the returned text tells a
    // failure.
    out = ctx.LoadSprite(j.get<std::string>(), error);
    return error;
  }
  static void Copy(const SpritePtr& src, SpritePtr& dst, CopyContext&) { dst = src; }
};

template <>
struct FieldCodec<AudioClipPtr> {
  static const char* Describe() { return "audio clip asset path"; }
  static std::string Read(const Json& j, LoadContext& ctx, AudioClipPtr& out) {
    if (j.is_null()) return out = nullptr, "";
    // An empty string is not treated like null here: it goes on to LoadClip as a path.
    if (!j.is_string()) return "expected an audio clip asset path";
    std::string error;
    out = ctx.LoadClip(j.get<std::string>(), error);
    return error;
  }
  static void Copy(const AudioClipPtr& src, AudioClipPtr& dst, CopyContext&) { dst = src; }
};

// A prefab by name, loaded as a template the field keeps alive; Instantiate copies it at run time.
template <>
struct FieldCodec<PrefabPtr> {
  static const char* Describe() { return "prefab name"; }
  static std::string Read(const Json& j, LoadContext& ctx, PrefabPtr& out) {
    if (j.is_null()) return out = nullptr, "";
    if (!j.is_string()) return "expected a prefab name";
    std::string error;
    out = ctx.LoadPrefab(j.get<std::string>(), error);
    return error;
  }
  // The copy points at the same template; unlike an object reference, it is not remapped.
  static void Copy(const PrefabPtr& src, PrefabPtr& dst, CopyContext&) { dst = src; }
};

// An object reference; the scene builder fills the field once the whole scene exists.
template <>
struct FieldCodec<Ref<GameObject>> {
  static const char* Describe() { return "object path"; }
  static std::string Read(const Json& j, LoadContext& ctx, Ref<GameObject>& out) {
    std::string path;
    bool isNull = false;
    if (auto e = ReadPath(j, path, isNull); !e.empty()) return e;
    // Cleared first, so the field refers to nothing until the path is resolved.
    out = nullptr;
    // The context gets the field itself and not a copy, so the field must stay at this address
    // until it has been filled.
    if (!isNull) ctx.ResolveObject(path, out);
    return "";
  }
  // Goes through the context because the copy may have to refer to a different object than the
  // source does.
  static void Copy(const Ref<GameObject>& src, Ref<GameObject>& dst, CopyContext& ctx) { dst = ctx.Remap(src); }
};

// A reference to a component: the path of its object; the object's first component of that type.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static const char* Describe() { return "object path (of an object with the component)"; }
  static std::string Read(const Json& j, LoadContext& ctx, Ref<T>& out) {
    std::string path;
    bool isNull = false;
    if (auto e = ReadPath(j, path, isNull); !e.empty()) return e;
    out = nullptr;
    if (isNull) return "";
    // The lambda may run after Read has returned, so it holds the field's address by value and
    // touches no local of this function. The field must not move in the meantime.
    Ref<T>* slot = &out;
    ctx.ResolveComponent(path, [slot](Component& c) {
      // A component derived from T matches too. The result tells the caller whether this component
      // was taken.
      T* t = dynamic_cast<T*>(&c);
      if (t) slot->Reset(t);
      return t != nullptr;
    });
    return "";
  }
  static void Copy(const Ref<T>& src, Ref<T>& dst, CopyContext& ctx) {
    // The cast back to T is unchecked, so it relies on Remap returning either null or a component
    // of the source's type.
    dst = static_cast<T*>(ctx.Remap(static_cast<Component*>(src.Get())));
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static const char* Describe() { return "array"; }
  static std::string Read(const Json& j, LoadContext& ctx, std::vector<T>& out) {
    if (!j.is_array()) return std::string("expected an array of ") + FieldCodec<T>::Describe();
    out.clear();
    // Sized once before any element is read, because reference codecs hand the address of out[i]
    // to the context; growing the vector step by step would move the elements and leave those
    // addresses dangling.
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      std::string e = FieldCodec<T>::Read(j[i], ctx, out[i]);
      // Nested arrays chain their indices, as in "[2]: [0]: expected a number". Elements read
      // before the error stay in `out`.
      if (!e.empty()) return "[" + std::to_string(i) + "]: " + e;
    }
    return "";
  }
  static void Copy(const std::vector<T>& src, std::vector<T>& dst, CopyContext& ctx) {
    dst.clear();
    dst.resize(src.size());
    // Goes element by element and not by vector assignment, so that references inside the array
    // are remapped as well.
    for (size_t i = 0; i < src.size(); ++i) FieldCodec<T>::Copy(src[i], dst[i], ctx);
  }
};

}  // namespace cr
