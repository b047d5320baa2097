#pragma once
#include <string>
#include <vector>

#include "app/parents/ParentSettings.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

namespace Nuvra::Module::Core {

// One number (or name) of a scene that the assist level changes: the field
// `field` of the first component of type `component` on `target`, set to
// `easier` or `easiest` when that level is chosen (left as the scene has it
// when the value is null, and at the standard level).
struct AssistValue {
  plat::ObjectRef target;
  std::string component;
  std::string field;
  plat::Json easier;
  plat::Json easiest;
};

// Maps the parents' assist level onto a scene's own numbers, as its author
// wrote them in the scene file: bigger tap and drop areas, slower falling
// things, a sooner hand guide, the easy chart, taps for drags and holds. Put
// on the scene's first object, it sets every value when it is created, before
// the stages below it start. A value that names no component or field is an
// error line, and the scene plays on at its own numbers.
class AssistTuning : public plat::Component {
 public:
  std::vector<AssistValue> values;

  // Sets the values of a level; returns how many were set.
  int Apply(EAssistLevel level);

 protected:
  void onCreate() override;
};

}  // namespace Nuvra::Module::Core
