/*
 * Ties the strings used in scene files to the members of the four stage types of this game. Each
 * type is registered with GameBase as its base, and its fields and methods are chained onto that
 * entry. The strings are separate from the C++ names: a member can be renamed freely, but a
 * changed string no longer matches the scenes that use it.
 */
#include "app/games/guess_who/GuessWhoTypes.h"

#include "app/games/guess_who/GuessWho.h"
#include "app/games/guess_who/GuessWho_Animal.h"
#include "app/games/guess_who/GuessWho_End.h"
#include "app/games/guess_who/GuessWho_Jigsaw.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

namespace Bramblecove {

void RegisterGuessWhoTypes(plat::TypeRegistry& r) {
  using Nuvra::Module::Core::GameBase;
  // orderedGames is left out because GuessWho::onCreate clears it and rebuilds it from these two
  // lists.
  r.component<GuessWho>("GuessWho")
      .base<GameBase>()
      .field("animalGames", &GuessWho::animalGames)
      .field("jigsawGames", &GuessWho::jigsawGames);
  // The three methods are registered by name beside the fields, so their signatures must stay as
  // registered here.
  r.component<GuessWho_Animal>("GuessWho_Animal")
      .base<GameBase>()
      .field("tovik", &GuessWho_Animal::tovik)
      .field("brell", &GuessWho_Animal::brell)
      .field("mainAnimal", &GuessWho_Animal::mainAnimal)
      .field("idleHand", &GuessWho_Animal::idleHand)
      .field("shelf", &GuessWho_Animal::shelf)
      .field("bubble", &GuessWho_Animal::bubble)
      .field("animalAnswer", &GuessWho_Animal::animalAnswer)
      .field("animalAnswerText", &GuessWho_Animal::animalAnswerText)
      .field("animalAnswerKey", &GuessWho_Animal::animalAnswerKey)
      .field("animalAnswerSound", &GuessWho_Animal::animalAnswerSound)
      .field("animalEff", &GuessWho_Animal::animalEff)
      .field("mainAnimalInput", &GuessWho_Animal::mainAnimalInput)
      .field("dragGame", &GuessWho_Animal::dragGame)
      .method("ShowHintBubbleWithSound", &GuessWho_Animal::ShowHintBubbleWithSound)
      .method("HideHintBubble", &GuessWho_Animal::HideHintBubble)
      .method("Success", &GuessWho_Animal::Success);
  r.component<GuessWho_Jigsaw>("GuessWho_Jigsaw").base<GameBase>().field("idleHand", &GuessWho_Jigsaw::idleHand);
  r.component<GuessWho_End>("GuessWho_End")
      .base<GameBase>()
      .field("animalInputs", &GuessWho_End::animalInputs)
      .field("characterInputs", &GuessWho_End::characterInputs)
      .field("gameEndTime", &GuessWho_End::gameEndTime);
}

}  // namespace Bramblecove
