#pragma once

namespace plat {

class TypeRegistry;

// Lets scene and template files use "FrameClip", "ClipController" and
// "SkeletalFigure" (and the enumerations "ClipDirection", "ClipLoopMode").
void registerClipTypes(TypeRegistry& r);

}  // namespace plat
