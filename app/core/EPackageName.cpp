/*
 * Converts between enum members and text through the header's name tables, so both directions
 * share one list; text that is not accepted is reported as an empty optional.
 */
#include "app/core/EPackageName.h"

namespace Nuvra::Module::Core {

std::optional<EPackageName> ParseEPackageName(std::string_view t) { return kPackageNames.parse(t); }
std::optional<EGameType> ParseEGameType(std::string_view t) { return kGameTypeNames.parse(t); }
std::optional<ESceneType> ParseESceneType(std::string_view t) { return kSceneTypeNames.parse(t); }
std::string ToString(EPackageName v) { return kPackageNames.toString(v); }
std::string ToString(EGameType v) { return kGameTypeNames.toString(v); }
std::string ToString(ESceneType v) { return kSceneTypeNames.toString(v); }

}  // namespace Nuvra::Module::Core
