/*
 * Fills a scene row from its attributes, turning three of them into enum values through one
 * helper; the first missing or unknown value throws and ends the row.
 */
#include "app/tables/SceneData.h"

namespace Nuvra::Module::Core {
namespace {
template <class E, class Parse>
E parseEnum(const XmlAttributes& a, const char* name, Parse parse) {
  std::string s = a.Get(name);
  auto v = parse(s);
  // Fail never returns, so v holds a value when it is dereferenced.
  if (!v) a.Fail(name, "unknown member \"" + s + "\"");
  return *v;
}
}  // namespace

void SceneData::Initialize(const XmlAttributes& a) {
  packageName = parseEnum<EPackageName>(a, "packageName", ParseEPackageName);
  gameType = parseEnum<EGameType>(a, "gameType", ParseEGameType);
  sceneType = parseEnum<ESceneType>(a, "sceneType", ParseESceneType);
  sceneFolderPath = a.Get("sceneFolder");
  SceneName = a.Get("sceneName");
  sceneExtension = a.Get("sceneExtension");
}

}  // namespace Nuvra::Module::Core
