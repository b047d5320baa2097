#pragma once
#include <cstdint>

namespace Nuvra::Module::Core {

// Used as an index-like switch: 0 Korean, 1 English. Other values read back
// from the store are kept as they are.
enum class ELanguage : std::int32_t { Korean = 0, English = 1 };

}  // namespace Nuvra::Module::Core
