#pragma once
#include <string>

#include "app/tables/IXmlReadableData.h"

namespace Nuvra::Module::Core {

// One localized text of the "words" table.
struct WordData : IXmlReadableData {
  std::string key;
  std::string kor;
  std::string eng;
  void Initialize(const XmlAttributes& a) override {
    key = a.Get("key");
    kor = a.Get("korWord");
    eng = a.Get("engWord");
  }
};

}  // namespace Nuvra::Module::Core
