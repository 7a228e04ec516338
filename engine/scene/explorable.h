#pragma once
// What a component shows of itself in the developer explorer: it lists its
// fields into a FieldSink, each with its value now and, for editable ones, how
// to write a new value back. Components that do not implement Explorable
// show their kind and enabled flag only.
//
//   void explore(FieldSink& f) override {
//     f.field("speed", speed);                                  // a member, written directly
//     f.property("size", size(), [this](Vec3 v) { setSize(v); });  // through a setter
//     f.readOnly("completing", isCompleted);
//   }
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/math.h"

namespace yw {

using FieldValue = std::variant<bool, int, float, Vec3, std::string>;

class FieldSink {
 public:
  virtual ~FieldSink() = default;
  // `set` is empty for a read-only field; it receives a value of the listed type.
  virtual void add(std::string_view name, FieldValue value, std::function<void(const FieldValue&)> set) = 0;

  template <class T>
  void field(std::string_view name, T& member) {
    static_assert(std::is_constructible_v<FieldValue, T>, "field: bool, int, float, Vec3 or std::string");
    add(name, member, [&member](const FieldValue& v) { member = std::get<T>(v); });
  }
  template <class T, class Set>
  void property(std::string_view name, T value, Set set) {
    add(name, FieldValue(value), [set](const FieldValue& v) { set(std::get<T>(v)); });
  }
  void readOnly(std::string_view name, FieldValue value) { add(name, std::move(value), {}); }
};

class Explorable {
 public:
  virtual ~Explorable() = default;
  virtual void explore(FieldSink& fields) = 0;
};

}  // namespace yw
