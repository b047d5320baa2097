// The ui and clip type lists create components through SceneObject::add,
// whose definition lives in World.h, which those files do not include; the
// instances they need are made here so the app links. Harmless once they do.
#include "platform/clip/ClipController.h"
#include "platform/clip/FrameClip.h"
#include "platform/clip/SkeletalFigure.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIGroup.h"
#include "platform/ui/UIRect.h"

template plat::Button* plat::SceneObject::add<plat::Button>();
template plat::Canvas* plat::SceneObject::add<plat::Canvas>();
template plat::Image* plat::SceneObject::add<plat::Image>();
template plat::Slider* plat::SceneObject::add<plat::Slider>();
template plat::Text* plat::SceneObject::add<plat::Text>();
template plat::Toggle* plat::SceneObject::add<plat::Toggle>();
template plat::UIGroup* plat::SceneObject::add<plat::UIGroup>();
template plat::UIRect* plat::SceneObject::add<plat::UIRect>();
template plat::FrameClip* plat::SceneObject::add<plat::FrameClip>();
template plat::ClipController* plat::SceneObject::add<plat::ClipController>();
template plat::SkeletalFigure* plat::SceneObject::add<plat::SkeletalFigure>();
