#pragma once
#include "platform/core/Component.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneFile.h"

namespace plat {

class TypeRegistry;

// A template nested in a scene or another template: when created, a copy of
// `source` is built under this object (once). Scenes share a widget this way
// instead of carrying copies of its subtree.
class TemplateInstance : public Component {
 public:
  Asset<Template> source;

  // The copy, once built; none before or when the template is missing.
  ObjectRef copy() const { return copy_; }

  static void registerType(TypeRegistry& r);

 protected:
  void onCreate() override;

 private:
  ObjectRef copy_;
};

}  // namespace plat
