#include "platform/ui/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace plat {

namespace {

struct FontState {
  bool searched = false;
  bool overridden = false;
  std::filesystem::path defaultFont;
  std::map<std::pair<std::string, int>, TTF_Font*> open;
  std::set<std::string> failed;
  bool missingLogged = false;
  void closeAll() {
    for (auto& [k, f] : open)
      if (f && TTF_WasInit()) TTF_CloseFont(f);
    open.clear();
  }
  ~FontState() { closeAll(); }
};

FontState& state() {
  static FontState s;
  return s;
}

bool ensureTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    static bool logged = false;
    if (!logged) Log::error(std::string("UI text: the font library did not start: ") + TTF_GetError());
    logged = true;
    return false;
  }
  return true;
}

std::filesystem::path search() {
  if (const char* env = std::getenv("BRAMBLE_FONT"); env && *env) {
    std::filesystem::path p(env);
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
    Log::error("UI text: BRAMBLE_FONT names \"" + p.string() + "\", which is not a file; looking for a system font");
  }
  // Families with Korean and Latin glyphs, most readable for children first.
  static const char* kPreferred[] = {"NanumGothic.ttf", "NanumBarunGothic.ttf", "NanumSquareRoundR.ttf",
                                     "NanumSquareR.ttf", "NanumMyeongjo.ttf"};
  std::vector<std::filesystem::path> dirs = {"/usr/share/fonts/truetype/nanum", "/usr/share/fonts",
                                             "/usr/local/share/fonts"};
  if (const char* home = std::getenv("HOME")) dirs.push_back(std::filesystem::path(home) / ".local/share/fonts");
  std::error_code ec;
  for (const char* name : kPreferred)
    for (const auto& d : dirs)
      if (std::filesystem::is_regular_file(d / name, ec)) return d / name;
  for (const auto& d : dirs) {
    if (!std::filesystem::is_directory(d, ec)) continue;
    for (auto it = std::filesystem::recursive_directory_iterator(d, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::string f = it->path().filename().string();
      if (f.rfind("Nanum", 0) == 0 && it->path().extension() == ".ttf") return it->path();
    }
  }
  return {};
}

}  // namespace

const std::filesystem::path& Fonts::defaultFont() {
  FontState& s = state();
  if (!s.searched && !s.overridden) {
    s.defaultFont = search();
    s.searched = true;
  }
  return s.defaultFont;
}

TTF_Font* Fonts::get(const std::filesystem::path& file, int pixelSize) {
  FontState& s = state();
  if (file.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 1024);
  auto key = std::make_pair(file.string(), pixelSize);
  if (auto it = s.open.find(key); it != s.open.end()) return it->second;
  if (s.failed.count(key.first) || !ensureTtf()) return nullptr;
  TTF_Font* f = TTF_OpenFont(key.first.c_str(), pixelSize);
  if (!f) {
    s.failed.insert(key.first);
    Log::error("UI text: cannot open the font \"" + key.first + "\": " + TTF_GetError());
    return nullptr;
  }
  s.open.emplace(key, f);
  return f;
}

TTF_Font* Fonts::getDefault(int pixelSize) {
  const auto& file = defaultFont();
  if (file.empty()) {
    FontState& s = state();
    if (!s.missingLogged) Log::error(kMissingFontLine);
    s.missingLogged = true;
    return nullptr;
  }
  return get(file, pixelSize);
}

void Fonts::setDefaultFont(std::filesystem::path file) {
  FontState& s = state();
  s.defaultFont = std::move(file);
  s.overridden = true;
  s.missingLogged = false;
}

void Fonts::resetForTests() {
  FontState& s = state();
  s.closeAll();
  s.searched = s.overridden = s.missingLogged = false;
  s.defaultFont.clear();
  s.failed.clear();
}

}  // namespace plat
