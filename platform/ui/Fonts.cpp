/*
 * Finds a default UI font and keeps opened SDL_ttf fonts for reuse by path and pixel size. The
 * default is a path set by the program, else the file named in BRAMBLE_FONT, else a fontconfig
 * match that prefers Korean coverage over Latin alone. Search results, open fonts and failures
 * live in one shared state, so a search or a failed open is not repeated until that state is
 * reset.
 */
#include "platform/ui/Fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <initializer_list>
#include <cstdlib>
#include <vector>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace plat {

namespace {

struct Faces {
  std::filesystem::path korean, latin;
};

struct FontState {
  bool searched = false;
  bool overridden = false;
  std::filesystem::path defaultFont;
  std::map<std::pair<std::string, int>, TTF_Font*> open;
  std::set<std::string> failed;
  bool missingLogged = false;
  // Fonts may be closed only while SDL_ttf is running. This also runs when the static state is
  // destroyed at exit, when the library may already have been shut down.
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

// A face for a language through fontconfig: the first installed family of
// the list, else the best face fontconfig knows for the language; empty
// unless it really covers the language.
std::filesystem::path matchFace(FcConfig* config, std::initializer_list<const char*> families, const char* lang,
                                FcChar32 probe) {
  FcPattern* want = FcPatternCreate();
  for (const char* family : families) FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddString(want, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  FcPatternAddBool(want, FC_SCALABLE, FcTrue);
  // Both substitutions have to be applied to the pattern before FcFontMatch() to get a proper
  // match.
  FcConfigSubstitute(config, want, FcMatchPattern);
  FcDefaultSubstitute(want);
  FcResult result = FcResultNoMatch;
  FcPattern* got = FcFontMatch(config, want, &result);
  FcPatternDestroy(want);
  std::filesystem::path file;
  if (got) {
    FcChar8* path = nullptr;
    FcCharSet* chars = nullptr;
    // fontconfig returns the nearest face, which may lack the language, so the face must contain
    // the probe character to be accepted.
    const bool covers = FcPatternGetCharSet(got, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, probe);
    // The path string belongs to the matched pattern, so it is copied into file before the pattern
    // is destroyed.
    if (covers && FcPatternGetString(got, FC_FILE, 0, &path) == FcResultMatch)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(got);
  }
  return file;
}

Faces search() {
  if (const char* env = std::getenv("BRAMBLE_FONT"); env && *env) {
    std::filesystem::path p(env);
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return {p, p};
    Log::error("UI text: BRAMBLE_FONT names \"" + p.string() + "\", which is not a file; looking for a system font");
  }
  Faces faces;
  // Its own configuration each search, so a changed FONTCONFIG_FILE is seen.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    Log::error("UI text: the font configuration could not be read");
    return faces;
  }
  // Families with Korean and Latin glyphs, most readable for children first.
  faces.korean = matchFace(config, {"NanumGothic", "NanumBarunGothic", "NanumSquareRound", "NanumSquare"}, "ko",
                           0xD55C /* 한 */);
  // The second try drops the family names and asks for the language alone.
  if (faces.korean.empty()) faces.korean = matchFace(config, {}, "ko", 0xD55C);
  // A Korean face serves for Latin too; a separate Latin face is looked up only when no Korean one
  // was found.
  faces.latin = faces.korean.empty() ? matchFace(config, {"sans-serif"}, "en", 'A') : faces.korean;
  FcConfigDestroy(config);
  return faces;
}

}  // namespace

const std::filesystem::path& Fonts::defaultFont() {
  FontState& s = state();
  // A search that finds nothing still counts as done, and a path set through setDefaultFont()
  // prevents the search, even an empty one.
  if (!s.searched && !s.overridden) {
    const Faces faces = search();
    s.searched = true;
    s.defaultFont = faces.korean.empty() ? faces.latin : faces.korean;
    if (faces.korean.empty() && !faces.latin.empty())
      Log::error(std::string(kMissingKoreanLine) + "; Latin text uses " + faces.latin.string());
  }
  return s.defaultFont;
}

TTF_Font* Fonts::get(const std::filesystem::path& file, int pixelSize) {
  FontState& s = state();
  if (file.empty()) return nullptr;
  // The clamped size goes into the key, so requests for 5000 and 1024 share one font, and 0
  // becomes 1.
  pixelSize = std::clamp(pixelSize, 1, 1024);
  auto key = std::make_pair(file.string(), pixelSize);
  if (auto it = s.open.find(key); it != s.open.end()) return it->second;
  // Failures are kept by path alone: one failed open blocks that file at sizes not already open. A
  // library that did not start is not recorded, so later calls try again.
  if (s.failed.count(key.first) || !ensureTtf()) return nullptr;
  TTF_Font* f = TTF_OpenFont(key.first.c_str(), pixelSize);
  if (!f) {
    s.failed.insert(key.first);
    Log::error("UI text: cannot open the font \"" + key.first + "\": " + TTF_GetError());
    return nullptr;
  }
  s.open.emplace(key, f);
  // The cache owns the font: callers must not close it, and the pointer is valid only until
  // closeAll().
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
  // Lets the missing-font line be logged once more for the new setting.
  s.missingLogged = false;
}

void Fonts::resetForTests() {
  FontState& s = state();
  // Font pointers handed out earlier are invalid after this.
  s.closeAll();
  s.searched = s.overridden = s.missingLogged = false;
  s.defaultFont.clear();
  s.failed.clear();
}

}  // namespace plat
