// The XML table reader with every row type the app reads: words and popups
// (keyed), the scene catalogue and rhythm charts (lists). A table is either
// read whole or refused with a TableError; nothing else may come out.
#include <map>
#include <vector>

#include "app/tables/PopupData.h"
#include "app/tables/SceneData.h"
#include "app/tables/TableError.h"
#include "app/tables/WordData.h"
#include "app/tables/XmlManager.h"
#include "app/kits/rhythm/RhythmGame_Note.h"
#include "fuzz/FuzzSupport.h"
#include "platform/scene/Resources.h"

namespace {
namespace Core = Nuvra::Module::Core;
std::filesystem::path g_root;

template <class F>
void refusedOrRead(F&& read) {
  try {
    read();
  } catch (const Core::TableError&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::quietLog();
  g_root = fuzzsupport::scratchDir("xml");
  std::filesystem::create_directories(g_root / "Xml");
  plat::Resources::setRoots({g_root});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::writeFile(g_root / "Xml" / "fuzz.xml", fuzzsupport::asText(data, size));
  plat::Resources::clearCache();
  std::map<std::string, Core::WordData> words;
  std::map<std::string, Core::PopupData> popups;
  std::vector<Core::SceneData> scenes;
  std::vector<Core::RhythmGame_Note> notes;
  refusedOrRead([&] { Core::XmlManager::ReadXmlToDic("fuzz", words); });
  refusedOrRead([&] { Core::XmlManager::ReadXmlToDic("fuzz", popups); });
  refusedOrRead([&] { Core::XmlManager::ReadXmlToList("fuzz", scenes); });
  refusedOrRead([&] { Core::XmlManager::ReadXmlToList("fuzz", notes); });
  return 0;
}
