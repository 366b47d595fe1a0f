#pragma once
// Fields: each component declares the values a designer sets on a placed object, once:
//
//   void DryMachine::DeclareFields(FieldList& f) {
//     f("Maxput", Maxput)("_loadArea", _loadArea)("_outStack", _outStack);
//   }
//
// The same declaration drives the level loader and prefab instantiation (platform/Prefab.h), and
// the content check. A field's JSON value must match its kind:
//   bool, int, float, string          JSON bool, integer, number, string
//   glm::vec2, glm::vec3              [x, y], [x, y, z]
//   glm::quat                         Euler angles in degrees, [x, y, z], as an object's rotation
//   enumerations                      the value's name (see EnumTraits) or its number
//   std::vector<T>                    an array of T
//   Ref<GameObject>                   an object path, "Shop/Washer1/LoadArea" (absolute, from the
//                                     level root) or "./LoadArea" (relative to the object itself)
//   Ref<SomeComponent>                an object path; the component is looked up on that object
// Problems are reported as text by the reader; the loader adds the file and the object path.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace suds {

// What the loader offers a field while it reads one object.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // The object a path names, or null. Relative paths start at `self`.
  virtual GameObject* Resolve(const std::string& path) = 0;
  // Runs `fix` once every object of the file exists (references may point forward).
  virtual void Defer(std::function<void()> fix) = 0;
  // Records a problem found while a deferred fix runs.
  virtual void Report(const std::string& problem) = 0;
};

// Enumerations used as fields specialise this with a lookup by name:
//   template <> struct EnumTraits<CarryType> {
//     static std::optional<CarryType> FromName(std::string_view name);
//   };
// A field of an enumeration without one does not compile, which is the point.
template <class E>
struct EnumTraits;

template <class T, class = void>
struct FieldTraits;

struct FieldDecl {
  std::string name;
  // Reads `value` into the field. Returns an empty string on success, else the problem.
  std::function<std::string(const nlohmann::json& value, FieldContext& ctx)> read;
};

struct FieldList {
  std::vector<FieldDecl> fields;

  template <class T>
  FieldList& operator()(const char* name, T& value) {
    fields.push_back({name, [&value](const nlohmann::json& j, FieldContext& ctx) {
                        return FieldTraits<T>::Read(j, ctx, value);
                      }});
    return *this;
  }
  const FieldDecl* Find(const std::string& name) const {
    for (const auto& f : fields)
      if (f.name == name) return &f;
    return nullptr;
  }
};

// [SECTION] Field kinds

template <>
struct FieldTraits<bool> {
  static std::string Read(const nlohmann::json& j, FieldContext&, bool& v) {
    if (!j.is_boolean()) return "expected true or false";
    v = j.get<bool>();
    return {};
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string Read(const nlohmann::json& j, FieldContext&, T& v) {
    if (!j.is_number_integer()) return "expected a whole number";
    // A value the field cannot hold would wrap silently (a price of 3000000000 turning negative).
    using Limits = std::numeric_limits<T>;
    const bool fits = j.is_number_unsigned()
                          ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max())
                          : j.get<std::int64_t>() >= static_cast<std::int64_t>(Limits::min()) &&
                                (Limits::is_signed || j.get<std::int64_t>() >= 0);
    if (!fits)
      return "expected a whole number from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max());
    v = j.get<T>();
    return {};
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string Read(const nlohmann::json& j, FieldContext&, T& v) {
    if (!j.is_number()) return "expected a number";
    v = j.get<T>();
    return {};
  }
};

template <>
struct FieldTraits<std::string> {
  static std::string Read(const nlohmann::json& j, FieldContext&, std::string& v) {
    if (!j.is_string()) return "expected a text";
    v = j.get<std::string>();
    return {};
  }
};

// A fixed-length list of numbers into a glm vector; `shape` names the expected form.
template <class V>
std::string ReadNumbers(const nlohmann::json& j, V& v, const char* shape) {
  constexpr int n = V::length();
  if (!j.is_array() || j.size() != static_cast<size_t>(n)) return std::string("expected ") + shape;
  V read{};
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) return std::string("expected ") + shape;
    read[i] = j[i].get<float>();
  }
  v = read;  // all or nothing: a half-read vector would be a value nobody wrote
  return {};
}

template <>
struct FieldTraits<glm::vec2> {
  static std::string Read(const nlohmann::json& j, FieldContext&, glm::vec2& v) { return ReadNumbers(j, v, "[x, y]"); }
};

template <>
struct FieldTraits<glm::vec3> {
  static std::string Read(const nlohmann::json& j, FieldContext&, glm::vec3& v) {
    return ReadNumbers(j, v, "[x, y, z]");
  }
};

template <>
struct FieldTraits<glm::quat> {
  static std::string Read(const nlohmann::json& j, FieldContext&, glm::quat& v) {
    glm::vec3 degrees{0.0f};
    std::string problem = ReadNumbers(j, degrees, "Euler angles [x, y, z]");
    if (problem.empty()) v = glm::quat(glm::radians(degrees));
    return problem;
  }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Read(const nlohmann::json& j, FieldContext&, E& v) {
    if (j.is_number_integer()) {
      v = static_cast<E>(j.get<int>());
      return {};
    }
    if (j.is_string()) {
      if (std::optional<E> found = EnumTraits<E>::FromName(j.get<std::string>())) {
        v = *found;
        return {};
      }
      return "unknown value \"" + j.get<std::string>() + "\"";
    }
    return "expected a value name";
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static std::string Read(const nlohmann::json& j, FieldContext& ctx, std::vector<T>& v) {
    if (!j.is_array()) return "expected a list";
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      std::string problem;
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        problem = FieldTraits<bool>::Read(j[i], ctx, b);
        v[i] = b;
      } else {
        problem = FieldTraits<T>::Read(j[i], ctx, v[i]);
      }
      if (!problem.empty()) return "item " + std::to_string(i) + ": " + problem;
    }
    return {};
  }
};

template <class T>
struct FieldTraits<Ref<T>> {
  static std::string Read(const nlohmann::json& j, FieldContext& ctx, Ref<T>& v) {
    if (j.is_null()) {
      v = nullptr;
      return {};
    }
    if (!j.is_string()) return "expected an object path";
    std::string path = j.get<std::string>();
    // Resolved once the whole file is built, so a reference may name a later object.
    ctx.Defer([&v, &ctx, path] {
      GameObject* target = ctx.Resolve(path);
      if (!target) {
        ctx.Report("refers to nothing: \"" + path + "\"");
        return;
      }
      if constexpr (std::is_same_v<T, GameObject>) {
        v = target;
      } else {
        T* component = target->GetComponent<T>();
        if (!component) {
          ctx.Report("\"" + path + "\" has no " + std::string(T::kTypeName));
          return;
        }
        v = component;
      }
    });
    return {};
  }
};

}  // namespace suds
