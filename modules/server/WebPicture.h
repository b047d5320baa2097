#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Picture.h"

namespace Nuvra::Module::Server {

// A downloaded picture as the renderer draws it.
using Texture = std::shared_ptr<plat::Picture>;

// Decodes picture bytes. The header's size is checked before any pixel is
// decoded: a side above maxSide (or an unknown format) is refused with error set.
Texture DecodePicture(std::string_view bytes, int maxSide, std::string* error);

// A new image of the whole texture, pivot at its centre, 100 pixels a world unit.
Texture MakeSprite(const Texture& texture);

}  // namespace Nuvra::Module::Server
