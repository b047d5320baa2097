#pragma once

namespace plat {
class TypeRegistry;
}

namespace Bramblecove {

// Scene-file names of the guess-the-animal game's stages.
void RegisterGuessWhoTypes(plat::TypeRegistry& registry);

}  // namespace Bramblecove
