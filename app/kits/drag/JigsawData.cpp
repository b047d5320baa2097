/*
 * Turns JSON text into a JigsawData and registers a loader that does so for .jigsaw.json files.
 * Parse checks each part before using it and throws at the first problem with the layout's name in
 * the message, so a caller never receives a half-filled object. The piece count is read before the
 * lists because it decides how long the masks, borders and offsets must be.
 */
#include "app/kits/drag/JigsawData.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Nuvra::Module::Core {

namespace {

// Always throws, so the code after each check can rely on the check having passed.
[[noreturn]] void Bad(const std::string& name, const std::string& why) {
  throw std::runtime_error("jigsaw layout \"" + name + "\": " + why);
}

plat::Vec2 ReadVec2(const nlohmann::json& j, const std::string& name, const char* field) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    Bad(name, std::string(field) + " must be [x, y]");
  const double x = j[0].get<double>(), y = j[1].get<double>();
  // Checked as doubles: a value beyond a float's range has no float to become.
  constexpr double kLimit = 1e30;
  // Written as a negated <= so that NaN, which fails every such comparison, is refused too.
  if (!(std::fabs(x) <= kLimit) || !(std::fabs(y) <= kLimit))
    Bad(name, std::string(field) + " must be [x, y] of finite numbers");
  return {static_cast<float>(x), static_cast<float>(y)};
}

std::vector<plat::Asset<plat::Picture>> ReadPictures(const nlohmann::json& doc, const std::string& name, const char* field,
                                                     int count) {
  const auto it = doc.find(field);
  if (it == doc.end() || !it->is_array()) Bad(name, std::string(field) + " must be a list of picture names");
  // The length is checked before the loop, so 11 entries for 12 pieces are refused before a
  // picture of this list is loaded.
  if (static_cast<int>(it->size()) != count)
    Bad(name, std::string(field) + " has " + std::to_string(it->size()) + " entries for " + std::to_string(count) + " pieces");
  std::vector<plat::Asset<plat::Picture>> out;
  out.reserve(it->size());
  for (const auto& e : *it) {
    if (!e.is_string()) Bad(name, std::string(field) + " entries must be picture names");
    out.push_back(plat::Resources::load<plat::Picture>(e.get<std::string>()));
  }
  return out;
}

}  // namespace

std::shared_ptr<JigsawData> JigsawData::Parse(std::string_view json, const std::string& name) {
  // The final false turns the parser's exceptions off. Broken text gives a discarded value
  // instead, which the next line reports as the layout's own error.
  const nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) Bad(name, "not a JSON object");
  auto data = std::make_shared<JigsawData>();
  if (!doc.contains("puzzleImgPixelSize")) Bad(name, "no puzzleImgPixelSize");
  data->puzzleImgPixelSize = ReadVec2(doc["puzzleImgPixelSize"], name, "puzzleImgPixelSize");
  if (!(data->puzzleImgPixelSize.x > 0) || !std::isfinite(data->puzzleImgPixelSize.x))
    Bad(name, "puzzleImgPixelSize.x must be positive");
  // A missing key gives null, which fails the array test and so gets the same message as a wrong
  // shape.
  const auto& count = doc.value("piecesCount", nlohmann::json());
  if (!count.is_array() || count.size() != 2 || !count[0].is_number_integer() || !count[1].is_number_integer())
    Bad(name, "piecesCount must be [columns, rows]");
  data->piecesCount = {count[0].get<int>(), count[1].get<int>()};
  if (data->piecesCount.x < 1 || data->piecesCount.y < 1 || data->piecesCount.x > 64 || data->piecesCount.y > 64)
    Bad(name, "piecesCount must be 1..64 on each axis");
  const int n = data->PiecesCount();
  if (!doc.contains("puzzleLine") || !doc["puzzleLine"].is_string()) Bad(name, "puzzleLine must be a picture name");
  data->puzzleLine = plat::Resources::load<plat::Picture>(doc["puzzleLine"].get<std::string>());
  data->piecesMask = ReadPictures(doc, name, "piecesMask", n);
  data->piecesBorder = ReadPictures(doc, name, "piecesBorder", n);
  const auto it = doc.find("piecesOffset");
  if (it == doc.end() || !it->is_array() || static_cast<int>(it->size()) != n)
    Bad(name, "piecesOffset must list one [x, y] per piece");
  data->piecesOffset.reserve(static_cast<std::size_t>(n));
  for (const auto& e : *it) data->piecesOffset.push_back(ReadVec2(e, name, "piecesOffset"));
  return data;
}

void RegisterJigsawDataKind() {
  // Keeps a second call from registering the kind again.
  if (plat::Resources::hasKind(std::type_index(typeid(JigsawData)))) return;
  plat::Resources::registerKind<JigsawData>("jigsaw", {".jigsaw.json"}, [](const plat::ResourceFile& f) {
    // Parse errors are not caught here, so they leave the loader carrying f.name.
    const std::string text = plat::Resources::readFile(f.path);
    return JigsawData::Parse(text, f.name);
  });
}

}  // namespace Nuvra::Module::Core
