/*
 * Both tables are parsed into one shared static the first time either is asked for. The accessors
 * go through loaded(), which hands out the filled maps or rethrows the stored failure. GetWord
 * then picks the language's text and expands its written line breaks.
 */
#include "app/tables/DataManager.h"

#include <exception>
#include <optional>

#include "app/tables/XmlManager.h"
#include "platform/core/Log.h"

namespace Nuvra::Module::Core {
namespace {

struct Tables {
  bool tried = false;
  std::exception_ptr failure;
  std::map<std::string, WordData> words;
  std::map<std::string, PopupData> popups;
};

Tables& tables() {
  static Tables t;
  return t;
}

Tables& loaded() {
  Tables& t = tables();
  if (!t.tried) {
    // Set before reading, so a failed read is not tried again: later calls skip this block and
    // rethrow the stored exception.
    t.tried = true;
    try {
      XmlManager::ReadXmlToDic("words", t.words);
      XmlManager::ReadXmlToDic("popups", t.popups);
    } catch (...) {
      // If "popups" fails, "words" is already filled, so both are emptied.
      t.words.clear();
      t.popups.clear();
      t.failure = std::current_exception();
    }
  }
  if (t.failure) std::rethrow_exception(t.failure);
  return t;
}

std::string expandLineBreaks(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The bounds test comes before s[i + 1], so a backslash at the very end is copied as it
    // stands.
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

const std::map<std::string, WordData>& DataManager::wordConfigs() { return loaded().words; }
const std::map<std::string, PopupData>& DataManager::popupConfigs() { return loaded().popups; }

std::string DataManager::GetWord(const std::string& key, ELanguage language) {
  const auto& words = wordConfigs();
  auto it = words.find(key);
  if (it == words.end()) {
    plat::Log::error("word key \"" + key + "\" is not in the words table");
    return key;
  }
  switch (language) {
    case ELanguage::English: return expandLineBreaks(it->second.eng);
    case ELanguage::Korean: return expandLineBreaks(it->second.kor);
  }
  return {};
}

void DataManager::Load() { loaded(); }

// Also resets tried and failure, so the next access reads the tables again.
void DataManager::ResetForTests() { tables() = Tables{}; }

}  // namespace Nuvra::Module::Core
