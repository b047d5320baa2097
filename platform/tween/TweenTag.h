#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ids.h"
#include "platform/core/SceneObject.h"

namespace plat {

// What a group of tweens is known by: a scene object's identity, a
// component's identity, or a text. Texts are compared by content.
class TweenTag {
 public:
  enum class Kind : std::uint8_t { None, Object, Component, Text };

  TweenTag() = default;
  TweenTag(const SceneObject* o) : kind_(o ? Kind::Object : Kind::None), id_(o ? SlotId(o->id()) : SlotId{}) {}  // NOLINT
  TweenTag(ObjectId id) : kind_(id.isNone() ? Kind::None : Kind::Object), id_(id) {}                          // NOLINT
  TweenTag(const Component* c)  // NOLINT
      : kind_(c ? Kind::Component : Kind::None), id_(c ? SlotId(c->id()) : SlotId{}) {}
  TweenTag(std::string_view text) : kind_(Kind::Text), text_(text) {}  // NOLINT
  TweenTag(const std::string& text) : TweenTag(std::string_view(text)) {}  // NOLINT
  TweenTag(const char* text) : TweenTag(std::string_view(text ? text : "")) {}  // NOLINT

  Kind kind() const { return kind_; }
  SlotId id() const { return id_; }
  std::string_view text() const { return text_; }
  bool isNone() const { return kind_ == Kind::None; }

 private:
  Kind kind_ = Kind::None;
  SlotId id_;
  std::string_view text_;  // only while the call lasts; the pool keeps its own copy
};

}  // namespace plat
