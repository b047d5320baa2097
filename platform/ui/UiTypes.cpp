/*
 * Ties the names used in scene files to the UI components' enums, members and methods. Enum values
 * come first, then one block per component. A field binds a name straight to a data member, a
 * property goes through a getter and a setter, and a method binds a name to a member function.
 * Nothing is kept here; the result lives in the registry passed in.
 */
#include "platform/ui/UiTypes.h"

#include "platform/render/SortingLayers.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIGroup.h"
#include "platform/ui/UIRect.h"
#include "platform/core/World.h"

namespace plat {

// The strings are part of the scene-file format: changing one breaks the files that use it, while
// a C++ member can be renamed freely as long as its string stays.
void registerUiTypes(TypeRegistry& r) {
  r.enumeration<CanvasRenderMode>("CanvasRenderMode", {{"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera},
                                                       {"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay}});
  r.enumeration<CanvasScaleMode>("CanvasScaleMode", {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                                     {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
  r.enumeration<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                           {"UpperCenter", TextAnchor::UpperCenter},
                                           {"UpperRight", TextAnchor::UpperRight},
                                           {"MiddleLeft", TextAnchor::MiddleLeft},
                                           {"MiddleCenter", TextAnchor::MiddleCenter},
                                           {"MiddleRight", TextAnchor::MiddleRight},
                                           {"LowerLeft", TextAnchor::LowerLeft},
                                           {"LowerCenter", TextAnchor::LowerCenter},
                                           {"LowerRight", TextAnchor::LowerRight}});

  // The sorting layer is read and written by its name, through accessors; the other canvas
  // settings are bound as plain members.
  r.component<Canvas>("Canvas")
      .field("renderMode", &Canvas::renderMode)
      .field("worldCamera", &Canvas::worldCamera)
      .field("planeDistance", &Canvas::planeDistance)
      .field("overrideSorting", &Canvas::overrideSorting)
      .property<std::string>(
          "sortingLayer", [](const Canvas& c) { return c.sortingLayerName(); },
          [](Canvas& c, std::string n) { c.setSortingLayer(n); })
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("scaleMode", &Canvas::scaleMode)
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("scaleFactor", &Canvas::scaleFactor);

  // These go through the setters because the values depend on each other and on the object's
  // position. Setting anchoredPosition before the first layout also marks where the object is
  // then: a local position changed after that wins over it, one set earlier does not.
  r.component<UIRect>("UIRect")
      .property<Vec2>("anchorMin", [](const UIRect& u) { return u.anchorMin(); }, [](UIRect& u, Vec2 v) { u.setAnchorMin(v); })
      .property<Vec2>("anchorMax", [](const UIRect& u) { return u.anchorMax(); }, [](UIRect& u, Vec2 v) { u.setAnchorMax(v); })
      .property<Vec2>("pivot", [](const UIRect& u) { return u.pivot(); }, [](UIRect& u, Vec2 v) { u.setPivot(v); })
      .property<Vec2>("sizeDelta", [](const UIRect& u) { return u.sizeDelta(); }, [](UIRect& u, Vec2 v) { u.setSizeDelta(v); })
      .property<Vec2>(
          "anchoredPosition", [](const UIRect& u) { return u.anchoredPosition(); },
          [](UIRect& u, Vec2 v) { u.setAnchoredPosition(v); });

  // The file says sprite where the member is called picture, so the two names must not be mixed
  // up.
  r.component<Image>("Image")
      .field("sprite", &Image::picture)
      .field("color", &Image::color)
      .field("raycastTarget", &Image::raycastTarget)
      .field("preserveAspect", &Image::preserveAspect);

  r.component<Text>("Text")
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("wrap", &Text::wrap)
      .field("richText", &Text::richText)
      .field("lineSpacing", &Text::lineSpacing)
      .field("color", &Text::color)
      .field("raycastTarget", &Text::raycastTarget);

  // Plain members are enough here, because the group's own setter for alpha does nothing but
  // assign.
  r.component<UIGroup>("UIGroup")
      .field("alpha", &UIGroup::alpha)
      .field("blocksRaycasts", &UIGroup::blocksRaycasts)
      .field("interactable", &UIGroup::interactable);

  // The file's onClick fills onClickCalls, and Press is the name under which press is registered.
  r.component<Button>("Button")
      .field("interactable", &Button::interactable)
      .field("onClick", &Button::onClickCalls)
      .method("Press", &Button::press);

  // The isOn property writes through setIsOnWithoutNotify, so a value taken from a file goes by
  // the route meant to leave onValueChanged alone. The SetIsOn method is bound to the ordinary
  // setter instead; swapping the two would change what loading a scene sets off.
  r.component<Toggle>("Toggle")
      .field("interactable", &Toggle::interactable)
      .field("graphic", &Toggle::graphic)
      .property<bool>("isOn", [](const Toggle& t) { return t.isOn(); }, [](Toggle& t, bool v) { t.setIsOnWithoutNotify(v); })
      .field("onValueChanged", &Toggle::onValueChangedCalls)
      .method("SetIsOn", &Toggle::setIsOn);

  // As with the toggle, value uses the setter without notification while SetValue is bound to the
  // ordinary one. The range ends go through their setters rather than straight into members.
  r.component<Slider>("Slider")
      .field("interactable", &Slider::interactable)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .property<float>("minValue", [](const Slider& s) { return s.minValue(); }, [](Slider& s, float v) { s.setMinValue(v); })
      .property<float>("maxValue", [](const Slider& s) { return s.maxValue(); }, [](Slider& s, float v) { s.setMaxValue(v); })
      .property<float>("value", [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.setValueWithoutNotify(v); })
      .method("SetValue", &Slider::setValue);
}

}  // namespace plat
