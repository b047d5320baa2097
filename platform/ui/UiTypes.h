#pragma once

namespace plat {

class TypeRegistry;

// Registers the scene-file fields of the UI components.
void registerUiTypes(TypeRegistry& r);

}  // namespace plat
