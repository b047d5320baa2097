#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/EnumNames.h"

namespace Nuvra::Module::Core {

// The maker's products; this app is Bramblecove.
enum class EPackageName : std::int32_t {
  Saporina = 0,
  Bramblecove = 1,
  Tidewhirl = 2,
  Gearpatch = 3,
  Sunnook = 4,
  Mythglade = 5,
  Hearthnest = 6,
  Guardrill = 7,
  Frostwhim = 8,
};

// Games and lobbies; a lobby's member name is its scene's name.
enum class EGameType : std::int32_t {
  NotSet = -1,
  Bramblecove_Lobby = 10,
  Bramblecove_GuessWho = 11,
  Bramblecove_LesserPanda = 12,
  Bramblecove_CrocodileBus = 13,
  Bramblecove_DodiDozodo = 14,
  Bramblecove_VuravuHouse = 15,
};

enum class ESceneType : std::int32_t { Lobby = 0, Game = 1 };

// The members' names, for tables, files and the field registry alike.
inline constexpr auto kPackageNames = plat::enumNames<EPackageName>("EPackageName", {
    {"Saporina", EPackageName::Saporina},
    {"Bramblecove", EPackageName::Bramblecove},
    {"Tidewhirl", EPackageName::Tidewhirl},
    {"Gearpatch", EPackageName::Gearpatch},
    {"Sunnook", EPackageName::Sunnook},
    {"Mythglade", EPackageName::Mythglade},
    {"Hearthnest", EPackageName::Hearthnest},
    {"Guardrill", EPackageName::Guardrill},
    {"Frostwhim", EPackageName::Frostwhim},
});
inline constexpr auto kGameTypeNames = plat::enumNames<EGameType>("EGameType", {
    {"NotSet", EGameType::NotSet},
    {"Bramblecove_Lobby", EGameType::Bramblecove_Lobby},
    {"Bramblecove_GuessWho", EGameType::Bramblecove_GuessWho},
    {"Bramblecove_LesserPanda", EGameType::Bramblecove_LesserPanda},
    {"Bramblecove_CrocodileBus", EGameType::Bramblecove_CrocodileBus},
    {"Bramblecove_DodiDozodo", EGameType::Bramblecove_DodiDozodo},
    {"Bramblecove_VuravuHouse", EGameType::Bramblecove_VuravuHouse},
});
inline constexpr auto kSceneTypeNames =
    plat::enumNames<ESceneType>("ESceneType", {{"Lobby", ESceneType::Lobby}, {"Game", ESceneType::Game}});

// Member names, case-sensitive; a decimal value of a member is accepted too.
std::optional<EPackageName> ParseEPackageName(std::string_view text);
std::optional<EGameType> ParseEGameType(std::string_view text);
std::optional<ESceneType> ParseESceneType(std::string_view text);
std::string ToString(EPackageName v);
std::string ToString(EGameType v);
std::string ToString(ESceneType v);

}  // namespace Nuvra::Module::Core
