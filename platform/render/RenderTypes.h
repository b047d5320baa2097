#pragma once

namespace plat {

class TypeRegistry;

// Lets scene and template files use the drawing components: "Sprite",
// "SortingGroup", "SpriteMask", "Camera" (and the record "Rect", the
// enumerations "MaskInteraction" and "CameraClear").
void registerRenderTypes(TypeRegistry& r);

}  // namespace plat
