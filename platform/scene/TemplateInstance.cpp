/*
 * Builds the nested template's copy when the component is created, and registers the one field
 * through which a scene file names that template.
 */
#include "platform/scene/TemplateInstance.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/TypeRegistry.h"

namespace plat {

void TemplateInstance::onCreate() {
  if (copy_) return;
  const Template* t = source.get();
  if (!t) {
    // A missing template is only logged; the object stays, without a copy.
    Log::error("TemplateInstance on \"" + object().path() + "\": no template to copy");
    return;
  }
  copy_ = ObjectRef(instantiate(*t, &object()));
}

void TemplateInstance::registerType(TypeRegistry& r) {
  r.component<TemplateInstance>("TemplateInstance").field("template", &TemplateInstance::source);
}

}  // namespace plat
