/*
 * Writes level-dependent values straight into a scene's components when the object holding this
 * component is created. The level picks one of two stored values per entry, the type registry
 * finds the component type and field by name, and the field's own reader converts the value
 * through a small read context. That context turns a bad value into an exception, caught per
 * entry, so one failure costs one value and not the rest.
 */
#include "app/parents/AssistTuning.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

namespace {

// Reads one plain value into a live component; references and assets are not values a level sets.
class AssistValueContext final : public plat::ReadContext {
 public:
  plat::ObjectRef resolveObject(const plat::Json&) override { fail("an assist value cannot name an object"); }
  plat::Component* resolveExternalComponent(const plat::Json&) override { return nullptr; }
  [[noreturn]] void fail(const std::string& problem) override { throw std::runtime_error(problem); }
  void warn(const std::string& problem) override { plat::Log::error("assist: " + problem); }
};

}  // namespace

void AssistTuning::onCreate() {
  // Apply treats every level but Easiest as Easier, so Standard has to be turned away before the
  // call.
  const EAssistLevel level = ParentSettings::Assist();
  if (level == EAssistLevel::Standard) return;
  const int set = Apply(level);
  const plat::SceneInfo* scene = world().scene(object().scene());
  plat::Log::info(std::string("assist ") + ParentSettings::AssistName(level) + ": " + std::to_string(set) +
                  " values of " + (scene ? scene->name : object().name()) + " changed");
}

int AssistTuning::Apply(EAssistLevel level) {
  int set = 0;
  for (const AssistValue& v : values) {
    const plat::Json& value = level == EAssistLevel::Easiest ? v.easiest : v.easier;
    if (value.is_null()) continue;
    const std::string where = object().path() + ": " + v.component + "." + v.field;
    plat::SceneObject* target = v.target.get();
    const plat::TypeInfo* type = plat::types().find(v.component);
    const plat::FieldInfo* field = type ? type->findField(v.field) : nullptr;
    // Null doubles as "not found": the components are tried in order and the first non-null self()
    // ends the search.
    void* self = nullptr;
    if (target && type)
      for (plat::Component* c : target->components())
        if ((self = type->self(c))) break;
    if (!target || !field || !self) {
      plat::Log::error("assist: " + where + (!target ? ": no target object" : !type ? ": no such component type"
                                             : !field ? ": no such field" : ": the target has no such component"));
      continue;
    }
    try {
      AssistValueContext ctx;
      field->read(self, value, ctx);
      // Counted only once read has returned, so a value that throws is left out of the total.
      ++set;
    } catch (const std::exception& e) {
      plat::Log::error("assist: " + where + ": " + e.what());
    }
  }
  return set;
}

}  // namespace Nuvra::Module::Core
