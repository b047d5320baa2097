/*
 * Keeps the open popups on one stack and the dark background in step with it. CreatePopup makes
 * the canvas when needed, instantiates the kind's template under the popup root and pushes it;
 * DestroyPopup() pops the top and unwinds its track. Destroying a popup can make its back keys
 * report back through DestroyPopup(name), so DestroyObject first counts those reports in
 * _ownDrops, and the named call uses the counts up before it touches the stack.
 */
#include "modules/popup/stack/PopupManager.h"

#include "app/input/BackKey.h"
#include "modules/popup/stack/PopupExtension.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"

namespace Nuvra::Module::Popup {

namespace {
// A back-key entry going away drops the stack's popup of that name; it is no
// reason to make a stack.
[[maybe_unused]] const bool backKeyDropperInstalled = [] {
  Core::BackKey::SetDefaultPopupDropper([](const std::string& name) {
    if (PopupManager::IsExist()) PopupManager::Instance()->DestroyPopup(name);
  });
  return true;
}();
}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// PopupExtension, and the unique_ptr needs the full type to delete it.
PopupManager::PopupManager() = default;
PopupManager::~PopupManager() = default;

void PopupManager::onCreate() {
  Core::PersistentSingleton<PopupManager>::onCreate();
  // A template that fails to load is not reported here; EnsureCanvas and CreatePopup test for it
  // when a popup is asked for.
  popupCanvasTemplate = plat::Resources::load<plat::Template>(POPUP_CANVAS_PATH);
  advertisementTemplate = plat::Resources::load<plat::Template>(ADVERTISEMENT_PATH);
  affiliateTemplate = plat::Resources::load<plat::Template>(AFFILIATE_PATH);
  _popupStack.reserve(8);
  // Captures no this: the instance is looked up on each call, so a back key that goes after the
  // manager does nothing.
  Core::BackKey::SetPopupDropper([](const std::string& name) {
    if (PopupManager::IsExist()) PopupManager::Instance()->DestroyPopup(name);
  });
}

PopupExtension& PopupManager::Extension() {
  if (!_extension) _extension = std::make_unique<PopupExtension>(*this);
  return *_extension;
}

// Also null when the top entry's popup was destroyed elsewhere; such entries are pruned only by
// the DestroyPopup calls.
PopupBase* PopupManager::Top() const { return _popupStack.empty() ? nullptr : _popupStack.back().get(); }

bool PopupManager::EnsureCanvas() {
  if (!_popupCanvas) {
    if (!popupCanvasTemplate) {
      plat::Log::error(std::string("PopupManager: no popup canvas template \"") + POPUP_CANVAS_PATH + "\"");
      return false;
    }
    plat::SceneObject* canvas = plat::instantiate(*popupCanvasTemplate, &object());
    // The children are taken by position: 0 is the dark background, 1 the popup root, 2 the toast
    // root. Reordering them in the template would mix up the roles.
    if (!canvas || canvas->childCount() < 3) {
      plat::Log::error("PopupManager: the popup canvas needs a dark background, a popup root and a toast root");
      if (canvas) world().destroy(canvas);
      return false;
    }
    _popupCanvas = plat::ObjectRef(canvas);
    _darkBg = plat::ObjectRef(canvas->child(0));
    _popupRoot = plat::ObjectRef(canvas->child(1));
    _toastRoot = plat::ObjectRef(canvas->child(2));
    // Hidden until the first popup is on the stack.
    if (!ActiveCount()) _darkBg->setActive(false);
  }
  // Checked on every call and not just at creation, so a canvas made while there was no main
  // camera gets one at a later popup.
  if (auto* c = _popupCanvas->get<plat::Canvas>(); c && !c->worldCamera) {
    c->renderMode = plat::CanvasRenderMode::ScreenSpaceCamera;
    if (plat::Camera* cam = plat::Camera::main(world())) c->worldCamera = plat::Ref<plat::Camera>(cam);
    c->setSortingLayer("ScreenSpaceOverlay");
  }
  return true;
}

void PopupManager::SetDarkBg(bool visible) {
  if (_darkBg && _darkBg->activeSelf() != visible) _darkBg->setActive(visible);
}

// Every null return comes before the push, so a failed creation leaves the stack unchanged. A
// non-null endCallback runs once, during creation, when the popup is already on the stack.
PopupBase* PopupManager::CreatePopup(EType type, const PopupCallback& endCallback, int track, bool canRewind) {
  const plat::Asset<plat::Template>* tpl = nullptr;
  if (type == EType::Affiliate) tpl = &affiliateTemplate;
  else if (type == EType::Advertisement) tpl = &advertisementTemplate;
  if (!tpl) {
    plat::Log::info(INVALID_TYPE_LOG);
    return nullptr;
  }
  if (!*tpl) {
    plat::Log::error("PopupManager: the template of this popup kind did not load");
    return nullptr;
  }
  if (!EnsureCanvas()) return nullptr;

  plat::SceneObject* obj = plat::instantiate(**tpl, _popupRoot.get());
  PopupBase* popup = obj ? obj->get<PopupBase>() : nullptr;
  if (!popup) {
    plat::Log::error("PopupManager: the popup template carries no popup component");
    if (obj) world().destroy(obj);
    return nullptr;
  }
  SetDarkBg(true);
  popup->trackNumber = track;
  popup->canRewind = canRewind;
  // Only the direct top is hidden, and only on the same track: with A on top on track 2, opening B
  // on track 2 hides A, while opening it on track 3 or -1 leaves A visible.
  if (track != -1) {
    if (PopupBase* top = Top(); top && top->trackNumber == track) top->object().setActive(false);
  }
  _popupStack.push_back(plat::Ref<PopupBase>(popup));
  // Full size while endCallback and ResetPadding work on the popup; the scale drops to zero
  // afterwards as the start of the show tween.
  obj->setLocalScale({1, 1, 1});
  if (endCallback) endCallback(popup);
  popup->ResetPadding();
  obj->setLocalScale({0, 0, 0});
  plat::scaleTo(obj, 1.0f, SHOW_DURATION).ease(plat::Ease::OutBack).link(obj);
  return popup;
}

void PopupManager::DestroyObject(PopupBase* popup) {
  plat::SceneObject& obj = popup->object();
  // A second call must not count the same back keys again, or a later drop of that name would be
  // swallowed.
  if (obj.isDestroying()) return;
  // A running back key on it will report the removal: that drop is ours.
  if (obj.activeInHierarchy()) {
    std::vector<Core::BackKey*> keys;
    obj.getAllInChildren(keys);
    for (Core::BackKey* k : keys)
      if (k->enabled()) ++_ownDrops[k->object().name()];
  }
  world().destroy(&obj);
}

void PopupManager::DestroyPopup() {
  // Popups destroyed behind our back are forgotten on the way.
  while (!_popupStack.empty() && !_popupStack.back()) _popupStack.pop_back();
  if (_popupStack.empty()) return;
  PopupBase* p = _popupStack.back().get();
  _popupStack.pop_back();
  // Unwinds the track. With A below B on track 2, closing B shows A again if A can be rewound;
  // otherwise A is destroyed too and the next one down is tried. Another track ends the loop.
  if (p->trackNumber != -1) {
    while (!_popupStack.empty()) {
      PopupBase* top = _popupStack.back().get();
      if (!top) {
        _popupStack.pop_back();
        continue;
      }
      if (top->trackNumber != p->trackNumber) break;
      if (top->canRewind) {
        top->object().setActive(true);
        break;
      }
      _popupStack.pop_back();
      DestroyObject(top);
    }
  }
  // Goes before onDestroyed, so a popup opened by that callback keeps the dark background it
  // switched on.
  if (_popupStack.empty()) SetDarkBg(false);
  const plat::Ref<PopupBase> keep(p);
  if (p->onDestroyed) {
    // Runs a copy, since the callback may destroy the popup and with it the function being run;
    // keep then tells whether there is still something to destroy.
    auto done = p->onDestroyed;
    done();
  }
  if (keep) DestroyObject(p);
}

void PopupManager::DestroyPopup(const std::string& name) {
  if (auto it = _ownDrops.find(name); it != _ownDrops.end()) {
    if (--it->second == 0) _ownDrops.erase(it);
    return;
  }
  while (!_popupStack.empty() && !_popupStack.back()) _popupStack.pop_back();
  // Only the top is compared, so a name deeper in the stack changes nothing. On a match the entry
  // is just forgotten; its object is not destroyed here.
  if (_popupStack.empty() || _popupStack.back()->object().name() != name) return;
  _popupStack.pop_back();
  if (_popupStack.empty()) SetDarkBg(false);
}

}  // namespace Nuvra::Module::Popup
