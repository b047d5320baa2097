#pragma once
// What a scene or template file may write: every registered component and
// record with its fields (kind and default) and author-callable methods, and
// every enumeration with its members.
#include <string>

namespace plat {

class World;

// One readable listing, sorted by name. Each component type is made once on
// an inactive object of `scratch` (no hook runs) to read its defaults; the
// object is destroyed again.
std::string describeSchema(World& scratch);

}  // namespace plat
