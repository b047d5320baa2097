#include "app/core/EPackageName.h"

#include <charconv>
#include <utility>

namespace Nuvra::Module::Core {
namespace {

template <class E, std::size_t N>
std::optional<E> parse(std::string_view text, const std::pair<const char*, E> (&table)[N]) {
  for (const auto& [name, value] : table)
    if (text == name) return value;
  int n = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, n);
  if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
  for (const auto& entry : table)
    if (static_cast<int>(entry.second) == n) return entry.second;
  return std::nullopt;
}

template <class E, std::size_t N>
std::string name(E v, const std::pair<const char*, E> (&table)[N]) {
  for (const auto& [n, value] : table)
    if (value == v) return n;
  return std::to_string(static_cast<int>(v));
}

constexpr std::pair<const char*, EPackageName> kPackages[] = {
    {"Saporina", EPackageName::Saporina},   {"Bramblecove", EPackageName::Bramblecove},
    {"Tidewhirl", EPackageName::Tidewhirl}, {"Gearpatch", EPackageName::Gearpatch},
    {"Sunnook", EPackageName::Sunnook},     {"Mythglade", EPackageName::Mythglade},
    {"Hearthnest", EPackageName::Hearthnest}, {"Guardrill", EPackageName::Guardrill},
    {"Frostwhim", EPackageName::Frostwhim},
};
constexpr std::pair<const char*, EGameType> kGames[] = {
    {"NotSet", EGameType::NotSet},
    {"Bramblecove_Lobby", EGameType::Bramblecove_Lobby},
    {"Bramblecove_GuessWho", EGameType::Bramblecove_GuessWho},
    {"Bramblecove_LesserPanda", EGameType::Bramblecove_LesserPanda},
    {"Bramblecove_CrocodileBus", EGameType::Bramblecove_CrocodileBus},
    {"Bramblecove_DodiDozodo", EGameType::Bramblecove_DodiDozodo},
    {"Bramblecove_VuravuHouse", EGameType::Bramblecove_VuravuHouse},
};
constexpr std::pair<const char*, ESceneType> kSceneTypes[] = {
    {"Lobby", ESceneType::Lobby},
    {"Game", ESceneType::Game},
};

}  // namespace

std::optional<EPackageName> ParseEPackageName(std::string_view t) { return parse(t, kPackages); }
std::optional<EGameType> ParseEGameType(std::string_view t) { return parse(t, kGames); }
std::optional<ESceneType> ParseESceneType(std::string_view t) { return parse(t, kSceneTypes); }
std::string ToString(EPackageName v) { return name(v, kPackages); }
std::string ToString(EGameType v) { return name(v, kGames); }
std::string ToString(ESceneType v) { return name(v, kSceneTypes); }

}  // namespace Nuvra::Module::Core
