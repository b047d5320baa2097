#include "app/dev/StoreChurn.h"

#include <string>

#include "platform/store/KeyValueStore.h"

namespace Bramblecove {

StoreChurn::StoreChurn(plat::World& world) : world_(world) {
  // Goes on from what an earlier, killed run left.
  next_ = plat::keyValueStore().getInt(COUNTER_KEY, 0) + 1;
  world_.addSystem(this);
}

StoreChurn::~StoreChurn() { world_.removeSystem(this); }

void StoreChurn::afterFrame(plat::World&) {
  plat::KeyValueStore& store = plat::keyValueStore();
  std::string text = "churn:";
  const std::string n = std::to_string(next_);
  for (int i = 0; i < 1 + next_ % 64; ++i) text += n;
  // One save holding both keys: the text first with auto-save held back.
  if (auto* file = dynamic_cast<plat::FileKeyValueStore*>(&store)) {
    file->setAutoSave(false);
    store.setString(TEXT_KEY, text);
    store.setInt(COUNTER_KEY, next_);
    file->save();
    file->setAutoSave(true);
  } else {
    store.setString(TEXT_KEY, text);
    store.setInt(COUNTER_KEY, next_);
  }
  ++next_;
}

}  // namespace Bramblecove
