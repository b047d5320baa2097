/*
 * Holds a scene row as parsed enums and the pieces of its path.
 */
#pragma once
#include <string>

#include "app/core/EPackageName.h"
#include "app/tables/IXmlReadableData.h"

namespace Nuvra::Module::Core {

// One row of the scene catalogue "sceneConfigurations".
struct SceneData : IXmlReadableData {
  EPackageName packageName{};
  EGameType gameType = EGameType::NotSet;
  ESceneType sceneType{};
  std::string sceneFolderPath;
  std::string SceneName;
  std::string sceneExtension;

  // Nothing is put between the parts: "a/", "b" and ".c" give "a/b.c", so the stored folder must
  // carry its own slash.
  std::string ScenePath() const { return sceneFolderPath + SceneName + sceneExtension; }
  void Initialize(const XmlAttributes& a) override;
};

}  // namespace Nuvra::Module::Core
