/*
 * Describes the rhythm, spawner and movement types to the scene file registry under fixed text
 * names. Three kinds of entry do the work: field reaches a public member directly, property goes
 * through a getter and setter, and method makes a call available by name. Enumerations come first,
 * then the note record, then the components. A new member stays unknown to scenes until it gets an
 * entry here.
 */
#include "app/kits/KitsMotionTypes.h"

#include "app/kits/movement/CharacterMovement.h"
#include "app/kits/movement/ETransformConstraints.h"
#include "app/kits/spawner/InteractableObject.h"
#include "app/kits/spawner/InteractableObjectController.h"
#include "app/kits/spawner/LifeTimeEvent.h"
#include "app/kits/spawner/MovePosition.h"
#include "app/kits/spawner/Mover_Fish.h"
#include "app/kits/spawner/Mover_SetRigidbodyVelocity.h"
#include "app/kits/spawner/Mover_SetRigidbodyVelocityToward.h"
#include "app/kits/rhythm/RhythmGame.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/Sprite.h"
#include "platform/scene/TypeRegistry.h"

namespace Nuvra::Module::Core {

void RegisterKitsMotionTypes(plat::TypeRegistry& r) {
  // SingleNote is the one name listed, so a further note type needs its own pair before a scene
  // can name it.
  r.enumeration<ENoteType>("ENoteType", {{"SingleNote", ENoteType::SingleNote}});
  // Each pair carries its own value, so the order of the lines has no meaning. The combined names
  // FreezePosition, FreezeRotation and FreezeAll stand beside the single axes, letting a scene use
  // one name for a whole group.
  r.enumeration<ETransformConstraints>("ETransformConstraints",
                                       {{"None", ETransformConstraints::None},
                                        {"FreezePositionX", ETransformConstraints::FreezePositionX},
                                        {"FreezePositionY", ETransformConstraints::FreezePositionY},
                                        {"FreezePositionZ", ETransformConstraints::FreezePositionZ},
                                        {"FreezeRotationX", ETransformConstraints::FreezeRotationX},
                                        {"FreezeRotationY", ETransformConstraints::FreezeRotationY},
                                        {"FreezeRotationZ", ETransformConstraints::FreezeRotationZ},
                                        {"FreezePosition", ETransformConstraints::FreezePosition},
                                        {"FreezeRotation", ETransformConstraints::FreezeRotation},
                                        {"FreezeAll", ETransformConstraints::FreezeAll}});

  // A note is plain data and no component, hence a record.
  r.record<RhythmGame_Note>("RhythmGame_Note")
      .field("bit", &RhythmGame_Note::bit)
      .field("type", &RhythmGame_Note::type)
      .field("lineIndex", &RhythmGame_Note::lineIndex);
  // The two thresholds live in the object that rhythmGameBase() returns, out of reach of a
  // RhythmGame member pointer, so a pair of lambdas reads and writes them there. The other values
  // are members of the component itself and need no such detour.
  r.component<RhythmGame>("RhythmGame")
      .field("distancePerBit", &RhythmGame::distancePerBit)
      .field("music", &RhythmGame::music)
      .field("noteTemplate", &RhythmGame::noteTemplate)
      .field("lineZeroTimePositions", &RhythmGame::lineZeroTimePositions)
      .field("bpm", &RhythmGame::bpm)
      // The judging windows (seconds from a note's time), wider at the assist levels.
      .property<float>("goodThresholdTime", [](const RhythmGame& g) { return g.rhythmGameBase().goodThresholdTime; },
                       [](RhythmGame& g, float v) { g.rhythmGameBase().goodThresholdTime = v; })
      .property<float>("missThresholdTime", [](const RhythmGame& g) { return g.rhythmGameBase().missThresholdTime; },
                       [](RhythmGame& g, float v) { g.rhythmGameBase().missThresholdTime = v; })
      .method("Play", &RhythmGame::Play)
      .method("Stop", &RhythmGame::Stop)
      .method("ClickLine", &RhythmGame::ClickLine);

  // MaxHealth is a getter with a matching setter, so a value from a scene passes through
  // SetMaxHealth just as one set by code does. isCorrect is written straight to its member.
  r.component<InteractableObject>("InteractableObject")
      .field("isCorrect", &InteractableObject::isCorrect)
      .property<int>(
          "MaxHealth", [](const InteractableObject& o) { return o.MaxHealth(); },
          [](InteractableObject& o, int v) { o.SetMaxHealth(v); })
      .method("Die", &InteractableObject::Die)
      .method("TakeDamage", &InteractableObject::TakeDamage);
  // The two ways of clearing the spawned objects have separate names, so a caller by name has to
  // pick the one it wants.
  r.component<InteractableObjectController>("InteractableObjectController")
      .field("objectTemplate", &InteractableObjectController::objectTemplate)
      .field("genTime", &InteractableObjectController::genTime)
      .field("deviation", &InteractableObjectController::deviation)
      .field("lifeTime", &InteractableObjectController::lifeTime)
      .method("Play", &InteractableObjectController::Play)
      .method("Stop", &InteractableObjectController::Stop)
      .method("DestroyAllObjects", &InteractableObjectController::DestroyAllObjects)
      .method("DestroyAllWithFade", &InteractableObjectController::DestroyAllWithFade);

  // No base is named for the movers, so moveSpeed and speedDeviation are repeated in each entry
  // that has them. A setting meant for all of them has to be added to each one.
  r.component<Mover_SetRigidbodyVelocity>("Mover_SetRigidbodyVelocity")
      .field("direction", &Mover_SetRigidbodyVelocity::direction)
      .field("moveSpeed", &Mover_SetRigidbodyVelocity::moveSpeed)
      .field("speedDeviation", &Mover_SetRigidbodyVelocity::speedDeviation)
      .method("Move", &Mover_SetRigidbodyVelocity::Move);
  // Takes a target where the entry above takes a direction; the other keys are the same.
  r.component<Mover_SetRigidbodyVelocityToward>("Mover_SetRigidbodyVelocityToward")
      .field("target", &Mover_SetRigidbodyVelocityToward::target)
      .field("moveSpeed", &Mover_SetRigidbodyVelocityToward::moveSpeed)
      .field("speedDeviation", &Mover_SetRigidbodyVelocityToward::speedDeviation)
      .method("Move", &Mover_SetRigidbodyVelocityToward::Move);
  // Has the same two speed keys but lists no Move, so it can't be started by that name through the
  // registry.
  r.component<Mover_Fish>("Mover_Fish")
      .field("moveSpeed", &Mover_Fish::moveSpeed)
      .field("speedDeviation", &Mover_Fish::speedDeviation);
  // The key here is speed, not moveSpeed, so settings copied from a mover above need that key
  // renamed.
  r.component<MovePosition>("MovePosition")
      .field("speed", &MovePosition::speed)
      .field("direction", &MovePosition::direction);
  r.component<LifeTimeEvent>("LifeTimeEvent").field("startEvent", &LifeTimeEvent::startEvent);

  // Two settings and no methods: a scene can configure the movement, but the registry offers no
  // call to drive it.
  r.component<CharacterMovement>("CharacterMovement")
      .field("movementSpeed", &CharacterMovement::movementSpeed)
      .field("constraints", &CharacterMovement::constraints);
}

}  // namespace Nuvra::Module::Core
