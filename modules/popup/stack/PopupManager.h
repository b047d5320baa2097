#pragma once
#include <map>
#include <memory>
#include <stack>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/core/Singleton.h"
#include "modules/popup/stack/EType.h"
#include "modules/popup/stack/PopupBase.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneFile.h"

namespace Nuvra::Module::Popup {

class PopupExtension;

// Owns the server popups' canvas (dark background, popup root, toast root),
// makes popups of the EType kinds from their templates and keeps them on a
// stack. Popups on one track (not -1) cover each other: opening one hides the
// one below, closing it also closes the ones below unless one may be rewound.
class PopupManager : public Core::PersistentSingleton<PopupManager> {
 public:
  static constexpr const char* POPUP_CANVAS_PATH = "PopupResources/Prefabs/PopupCanvas";
  static constexpr const char* ADVERTISEMENT_PATH = "PopupResources/Prefabs/Advertisement";
  static constexpr const char* AFFILIATE_PATH = "PopupResources/Prefabs/Affiliate";
  static constexpr const char* INVALID_TYPE_LOG = "유효하지 않는 팝업 타입입니다. 팝업이 생성되지 않습니다.";
  static constexpr float SHOW_DURATION = 0.25f;

  plat::Asset<plat::Template> popupCanvasTemplate;
  plat::Asset<plat::Template> advertisementTemplate;
  plat::Asset<plat::Template> affiliateTemplate;

  PopupExtension& Extension();
  int ActiveCount() const { return static_cast<int>(_popupStack.size()); }

  PopupBase* CreatePopup(EType type, const PopupCallback& endCallback, int track, bool canRewind);
  void DestroyPopup();
  // The back key lost a popup it watched: forget the top popup if it is that one.
  void DestroyPopup(const std::string& name);

  // Read-only views for callers and tests.
  plat::SceneObject* PopupCanvas() const { return _popupCanvas.get(); }
  plat::SceneObject* DarkBg() const { return _darkBg.get(); }
  plat::SceneObject* PopupRoot() const { return _popupRoot.get(); }
  PopupBase* Top() const;

  PopupManager();
  ~PopupManager() override;

 protected:
  void onCreate() override;

 private:
  bool EnsureCanvas();
  void DestroyObject(PopupBase* popup);
  void SetDarkBg(bool visible);

  plat::ObjectRef _popupCanvas;
  plat::ObjectRef _darkBg;
  plat::ObjectRef _popupRoot;
  plat::ObjectRef _toastRoot;
  std::vector<plat::Ref<PopupBase>> _popupStack;
  std::map<int, std::vector<plat::Ref<PopupBase>>> _popupTrackDic;
  std::map<int, plat::ObjectRef> _popupTrackRootDic;
  std::unique_ptr<PopupExtension> _extension;
  // Back-key drops we caused ourselves by destroying a watched popup: the
  // name is then already off the stack and must not take another popup with it.
  std::unordered_map<std::string, int> _ownDrops;
};

}  // namespace Nuvra::Module::Popup
