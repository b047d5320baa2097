#pragma once
#include <cstdint>

namespace Nuvra::Module::Core {

// Kind of a chart note; charts name members by name.
enum class ENoteType : std::int32_t { SingleNote = 0 };

}  // namespace Nuvra::Module::Core
