#include "platform/render/DrawList.h"

namespace plat {

void DrawList::submit(const DrawItem& item, const SceneObject* owner) { entries_.push_back(Entry{item, owner}); }

}  // namespace plat
