#pragma once
#include <cstdint>

namespace Nuvra::Module::Popup {

// Kinds of server-driven popup; Length counts the kinds.
enum class EType : std::int32_t { None = -1, Advertisement = 0, Affiliate = 1, Length = 2 };

}  // namespace Nuvra::Module::Popup
