#pragma once
#include <string>

#include "app/tables/IXmlReadableData.h"

namespace Nuvra::Module::Core {

// One keyed local popup of the "popups" table.
struct PopupData : IXmlReadableData {
  std::string key;
  std::string popupModel;  // "OneButton", "TwoButton" or "InternetDisconnect"
  plat::Vec2 popupSize{};
  std::string mainWordKey;
  int mainFontSize = 0;
  std::string btn1WordKey;
  std::string btn2WordKey;  // empty when the row has no second button
  void Initialize(const XmlAttributes& a) override {
    key = a.Get("key");
    popupModel = a.Get("popupModel");
    popupSize = a.GetVec2Slash("popupSize");
    mainWordKey = a.Get("mainWordKey");
    mainFontSize = a.GetInt("mainFontSize");
    btn1WordKey = a.Get("btn1WordKey");
    btn2WordKey = a.GetOr("btn2WordKey", "");
  }
};

}  // namespace Nuvra::Module::Core
