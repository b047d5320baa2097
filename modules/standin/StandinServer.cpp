/*
 * Runs a small HTTP server on the loopback interface that plays the game server according to a
 * named scenario. Starting binds the port, loads the scenario, whose text may contain the server's
 * own address, and then listens on a separate thread. Handlers record the request before they
 * answer and work on a shared pointer to the scenario, so a switch does not disturb an answer
 * under way. One mutex guards the scenario pointer, the request list and the release flag, and its
 * condition variable wakes delayed answers when the server stops. Pictures are drawn in memory
 * from their names.
 */
#include "modules/standin/StandinServer.h"

#include <algorithm>
#include <cmath>

#include <httplib.h>
#include <stb_image_write.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace standin {

namespace {

// Answers that no fixture file can hold: they stand for a broken or hostile server.
enum class Hostile { None, DeepJson, InvalidUtf8, HugeBody, ResetMidBody, Drip };

// Maps a scenario name to a special answer. Both the name list and the loader walk this table, so
// a new row can be selected at once, but it also needs a case in the init handler's switch.
struct HostileEntry {
  const char* name;
  Hostile kind;
};
constexpr HostileEntry kHostile[] = {
    {"deep_json", Hostile::DeepJson},         {"invalid_utf8", Hostile::InvalidUtf8},
    {"huge_body", Hostile::HugeBody},         {"reset_mid_body", Hostile::ResetMidBody},
    {"drip", Hostile::Drip},
};

// Gives 0 to 15, or -1 for anything else, which formDecode uses to recognise a malformed escape.
int fromHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes form text: "a+b%4A" becomes "a bJ", since 4 * 16 + 10 = 74 is 'J'. A percent sign
// without two hex digits after it, as in "100%", is kept as it stands.
std::string formDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out.push_back(' ');
    } else if (s[i] == '%' && i + 2 < s.size() + 0 && i + 2 <= s.size() - 1 + 0 && fromHex(s[i + 1]) >= 0 &&
               fromHex(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(fromHex(s[i + 1]) * 16 + fromHex(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// Splits before decoding, so an escaped & or = inside a value does not act as a separator.
// "a=1&&b" gives (a, 1) and (b, empty); "k=x=y" gives (k, x=y), because only the first = counts.
// Repeated names are kept in order.
std::vector<std::pair<std::string, std::string>> parseForm(std::string_view body) {
  std::vector<std::pair<std::string, std::string>> out;
  std::size_t start = 0;
  // After a trailing & start equals the size and one empty pair is skipped; after the last pair
  // start is size + 1, which ends the loop.
  while (start <= body.size() && !body.empty()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view pair = body.substr(start, end - start);
    if (!pair.empty()) {
      std::size_t eq = pair.find('=');
      if (eq == std::string_view::npos)
        out.emplace_back(formDecode(pair), std::string());
      else
        out.emplace_back(formDecode(pair.substr(0, eq)), formDecode(pair.substr(eq + 1)));
    }
    start = end + 1;
  }
  return out;
}

// The PNG writer may deliver its output in several pieces, so each is appended to the string
// behind context.
void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table.
std::uint32_t crc32(const unsigned char* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied only in the first case.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

// A PNG whose header claims w × h pixels and whose data is a token: decoding it
// would need w × h × 4 bytes.
std::string pngHeaderOnly(std::uint32_t w, std::uint32_t h) {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  // Four bytes of chunk type and 13 of data. The last three bytes stay 0 for compression, filter
  // and interlace method.
  unsigned char ihdr[17] = {'I', 'H', 'D', 'R'};
  auto be = [](unsigned char* at, std::uint32_t v) {
    at[0] = static_cast<unsigned char>(v >> 24);
    at[1] = static_cast<unsigned char>(v >> 16);
    at[2] = static_cast<unsigned char>(v >> 8);
    at[3] = static_cast<unsigned char>(v);
  };
  be(ihdr + 4, w);
  be(ihdr + 8, h);
  ihdr[12] = 8;  // bit depth
  ihdr[13] = 6;  // RGBA
  unsigned char len[4], crc[4];
  // PNG counts only the data in the length, hence 13, but the checksum covers the type as well,
  // hence all 17 bytes.
  be(len, 13);
  be(crc, crc32(ihdr, sizeof ihdr));
  out.append(reinterpret_cast<char*>(len), 4);
  out.append(reinterpret_cast<char*>(ihdr), sizeof ihdr);
  out.append(reinterpret_cast<char*>(crc), 4);
  return out;
}

// An FNV-1a hash of the name, so a name gets the same colour in every run. The low byte is alpha
// and is forced to 255.
unsigned colourFor(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return (h & 0xFFFFFF00u) | 0xFFu;
}

}  // namespace

namespace {
// A static inside a function is built at first use, so a call made while other statics are being
// initialised still finds it ready.
std::string& fixturesDefault() {
  static std::string dir = "tools/server/fixtures";
  return dir;
}
}  // namespace

std::string defaultFixturesDir() { return fixturesDefault(); }
// Affects only servers constructed afterwards with no directory of their own, since the
// constructor copies the value.
void setDefaultFixturesDir(std::string dir) { fixturesDefault() = std::move(dir); }

// Fills one colour, packed as 0xRRGGBBAA.
std::string makePng(int w, int h, unsigned rgba) {
  std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = static_cast<unsigned char>(rgba >> 24);
    px[i + 1] = static_cast<unsigned char>(rgba >> 16);
    px[i + 2] = static_cast<unsigned char>(rgba >> 8);
    px[i + 3] = static_cast<unsigned char>(rgba);
  }
  std::string out;
  stbi_write_png_to_func(&appendBytes, &out, w, h, 4, px.data(), w * 4);
  return out;
}

namespace {

// The promoted pictures look like the app's own cards: a cream card with a
// plum outline and rounded corners, a sky, a sun and two hills, and a ribbon
// in a colour of the name's own, so that each picture can be told apart.
struct Painter {
  int w, h;
  std::vector<unsigned char> px;
  // The pixels start as transparent black, so whatever is not painted stays see-through.
  Painter(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height * 4, 0) {}
  // Blends a 0xRRGGBB colour over the pixel. Coordinates outside the picture are ignored, and a
  // cover above 1 counts as 1.
  void put(int x, int y, unsigned rgb, float cover = 1.0f) {
    if (x < 0 || y < 0 || x >= w || y >= h || cover <= 0) return;
    unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
    const float a = cover > 1 ? 1 : cover;
    const unsigned char c[3] = {static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                                static_cast<unsigned char>(rgb)};
    for (int i = 0; i < 3; ++i) p[i] = static_cast<unsigned char>(p[i] * (1 - a) + c[i] * a);
    // Alpha only moves towards 255: a cover of 0.5 on an empty pixel gives 127.
    p[3] = static_cast<unsigned char>(p[3] + (255 - p[3]) * a);
  }
  // Distance from (x, y) to a rounded rectangle's edge, negative inside.
  static float roundedDistance(float x, float y, float x0, float y0, float x1, float y1, float r) {
    // Clamps the point to the rectangle shrunk by r and measures from there. For a 100 x 100 box
    // with r = 10, (50, 2) is 8 from (50, 10), giving -2; the corner (0, 0) gives 14.1 - 10 = 4.1,
    // outside. Deep inside the result stops at -r, so an outline must be thinner than r. The box
    // must be at least 2r in each direction for the clamp to be valid.
    const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r;
  }
};

// Picks by a hash of the name, so the choice is stable between runs, though two names may share a
// colour.
unsigned accentFor(const std::string& name) {
  static const unsigned accents[] = {0xFF8FA3, 0x6FA8FF, 0x8E7CFF, 0xFF9F43, 0x7FD8A6, 0xFF7A6E};
  std::uint32_t hsh = 2166136261u;
  for (char c : name) hsh = (hsh ^ static_cast<unsigned char>(c)) * 16777619u;
  return accents[hsh % (sizeof accents / sizeof accents[0])];
}

std::string paintCard(int w, int h, const std::string& name) {
  Painter p(w, h);
  const unsigned plum = 0x4A3B52, accent = accentFor(name);
  // For 720 x 440 the corner radius is 52.8 and the outline 440 / 55 = 8 pixels.
  const float r = std::min(w, h) * 0.12f, border = std::max(4.0f, std::min(w, h) / 55.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Measured at the pixel's centre, hence the half.
      const float fx = x + 0.5f, fy = y + 0.5f;
      const float d = Painter::roundedDistance(fx, fy, 0, 0, static_cast<float>(w), static_cast<float>(h), r);
      if (d > 0) continue;
      // Fades the last pixel at the edge: a quarter pixel inside gives 25 percent cover, one pixel
      // or more gives full cover.
      const float inside = std::min(1.0f, -d);
      // Sky from top to the horizon, then hills.
      const float t = fy / h;
      // Blends each 8-bit channel on its own; k = 0 gives a, k = 1 gives b.
      auto mix = [](unsigned a, unsigned b, float k) {
        unsigned out = 0;
        for (int sh = 0; sh <= 16; sh += 8) {
          const float ca = static_cast<float>((a >> sh) & 0xFF), cb = static_cast<float>((b >> sh) & 0xFF);
          out |= static_cast<unsigned>(ca + (cb - ca) * k) << sh;
        }
        return out;
      };
      // The gradient reaches its lower colour at 70 percent of the height and stays there.
      unsigned c = mix(0x7FC8F8, 0xD4F1FF, std::min(1.0f, t / 0.7f));
      const float far = h * (0.62f + 0.06f * std::sin(fx / w * 6.3f));
      const float near = h * (0.74f + 0.08f * std::sin(fx / w * 4.1f + 1.7f));
      // y grows downwards, so a larger fy lies below the hill's line. The near hill is tested
      // second and therefore covers the far one. From here on each layer overwrites c, so the
      // order of these tests is the drawing order.
      if (fy > far) c = 0xA8E08C;
      if (fy > near) c = 0x7BC96F;
      // The sun with its rim.
      const float sx = w * 0.78f, sy = h * 0.3f, sr = h * 0.14f;
      const float sd = std::sqrt((fx - sx) * (fx - sx) + (fy - sy) * (fy - sy));
      // The rim is a slightly larger disc, which the sun then covers except at its edge.
      if (sd < sr + border * 0.6f) c = 0xFFC93C;
      if (sd < sr) c = 0xFFE066;
      // A ribbon across the lower left in the name's colour.
      const float rd = Painter::roundedDistance(fx, fy, w * 0.08f, h * 0.12f, w * 0.52f, h * 0.42f, h * 0.08f);
      if (rd < border * 0.6f) c = plum;
      if (rd < 0) c = accent;
      // The card's outline is chosen last and so wins over every layer beneath it.
      p.put(x, y, -d < border ? plum : c, inside);
    }
  std::string out;
  stbi_write_png_to_func(&appendBytes, &out, w, h, 4, p.px.data(), w * 4);
  return out;
}

// The lobby icons: a cream tile with a plum outline, four coloured squares for
// more apps, a coral screen with a play sign for the video channel.
std::string paintIcon(int size, bool video) {
  Painter p(size, size);
  const unsigned plum = 0x4A3B52;
  // For a size of 160 the outline is 160 / 28 = 5.7 pixels and the corner radius 32.
  const float n = static_cast<float>(size), border = std::max(4.0f, n / 28.0f), r = n * 0.2f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      const float d = Painter::roundedDistance(fx, fy, 0, 0, n, n, r);
      if (d > 0) continue;
      unsigned c = 0xFFF4E0;
      if (video) {
        const float sd = Painter::roundedDistance(fx, fy, n * 0.16f, n * 0.24f, n * 0.84f, n * 0.76f, n * 0.1f);
        if (sd < border * 0.7f) c = plum;
        if (sd < 0) c = 0xFF7A6E;
        // A triangle pointing right, centred.
        const float tx = (fx - n * 0.42f) / (n * 0.22f), ty = (fy - n * 0.5f) / (n * 0.16f);
        // tx runs from 0 at the left side to 1 at the tip, and the allowed half height shrinks
        // with it. At size 160 the left side is at x = 67.2, the tip at 102.4 and the greatest
        // half height 25.6.
        if (tx >= 0 && tx <= 1 && std::fabs(ty) <= 1 - tx) c = 0xFFFFFF;
      } else {
        static const unsigned tiles[4] = {0x6FA8FF, 0xFF8FA3, 0xFFD35C, 0x6DD47E};
        for (int i = 0; i < 4; ++i) {
          // i % 2 picks the column and i / 2 the row, so tile 2 is the lower left one.
          const float x0 = n * (i % 2 ? 0.54f : 0.18f), y0 = n * (i / 2 ? 0.54f : 0.18f);
          const float td = Painter::roundedDistance(fx, fy, x0, y0, x0 + n * 0.28f, y0 + n * 0.28f, n * 0.06f);
          if (td < border * 0.6f) c = plum;
          if (td < 0) c = tiles[i];
        }
      }
      p.put(x, y, -d < border ? plum : c, std::min(1.0f, -d));
    }
  std::string out;
  stbi_write_png_to_func(&appendBytes, &out, size, size, 4, p.px.data(), size * 4);
  return out;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

// The name alone decides the picture, so repeated requests show the same one. The prefixes are
// tested first; names not covered by either test get an 8 x 8 square of one colour.
std::string pictureFor(const std::string& name) {
  if (startsWith(name, "affiliate") || startsWith(name, "notice")) return paintCard(720, 440, name);
  if (name == "more.png" || name == "youtube.png") return paintIcon(160, name == "youtube.png");
  return makePng(8, 8, colourFor(name));
}

// Returns the first value of that name. An absent field and an empty one both give an empty text;
// has() tells them apart.
std::string RecordedRequest::field(const std::string& name) const {
  for (const auto& [k, v] : form)
    if (k == name) return v;
  return {};
}

bool RecordedRequest::has(const std::string& name) const {
  for (const auto& kv : form)
    if (kv.first == name) return true;
  return false;
}

// Filled completely before it is published and only read afterwards, which is why handlers can use
// it without holding the lock. With hasInit false the init request is answered 404.
struct StandinServer::Scenario {
  std::string name;
  int status = 200;
  bool hasInit = false;
  std::string initBody;  // JSON text or raw text
  bool delay = false;
  Hostile hostile = Hostile::None;
  std::string legacyBody;
};

StandinServer::StandinServer(StandinOptions options) : options_(std::move(options)) {
  if (options_.fixturesDir.empty()) options_.fixturesDir = defaultFixturesDir();
}

StandinServer::~StandinServer() { stop(); }

// Also the list that names are validated against. The names written out here each need a fixture
// file of that name; those from kHostile do not.
std::vector<std::string> StandinServer::scenarios() {
  std::vector<std::string> out = {"normal", "force_update", "no_popups", "affiliates", "server_error", "malformed_json",
                                  "slow", "late", "hostile_pictures"};
  for (const auto& h : kHostile) out.emplace_back(h.name);
  return out;
}

// Meaningful only once start has bound the port.
std::string StandinServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string StandinServer::substitute(std::string text) const {
  auto replaceAll = [&text](const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the placeholder
    // is not expanded again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  };
  replaceAll("{base}", baseUrl());
  replaceAll("{own_package}", options_.ownPackage);
  return text;
}

// Returns false with error set when a file or the name is unusable. legacy.json is needed for
// every scenario, including those from kHostile, which return before any file of their own is
// looked for.
bool StandinServer::loadScenario(const std::string& name, Scenario& out, std::string& error) const {
  out = Scenario{};
  out.name = name;
  auto readJson = [&](const std::string& file, nlohmann::json& j) {
    std::ifstream in(std::filesystem::path(options_.fixturesDir) / file, std::ios::binary);
    if (!in) {
      error = "no scenario file " + file + " in " + options_.fixturesDir;
      return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      error = "scenario file " + file + " is not a JSON object";
      return false;
    }
    return true;
  };
  nlohmann::json legacy;
  if (!readJson("legacy.json", legacy)) return false;
  // Removed so that clients do not receive it.
  legacy.erase("description");
  out.legacyBody = substitute(legacy.dump());

  for (const auto& h : kHostile)
    if (name == h.name) {
      out.hostile = h.kind;
      out.hasInit = true;
      return true;
    }
  bool known = false;
  for (const auto& n : scenarios()) known = known || n == name;
  // Checked before the name becomes a file name, so a mistyped scenario is reported as unknown and
  // not as a missing file.
  if (!known) {
    error = "unknown scenario \"" + name + "\"";
    return false;
  }
  nlohmann::json j;
  if (!readJson(name + ".json", j)) return false;
  out.status = j.value("status", 200);
  out.delay = j.value("delay", false);
  // Raw text is sent exactly as written, without placeholders being replaced, and so may be broken
  // JSON. It takes precedence over init; with neither, hasInit stays false.
  if (j.contains("raw")) {
    out.hasInit = true;
    out.initBody = j["raw"].get<std::string>();
  } else if (j.contains("init")) {
    out.hasInit = true;
    out.initBody = substitute(j["init"].dump());
  }
  return true;
}

// Loads into a new object outside the lock and then swaps the pointer. If loading fails the
// earlier scenario stays in force; a handler still using the old one keeps it alive.
bool StandinServer::setScenario(const std::string& name) {
  auto s = std::make_shared<Scenario>();
  std::string error;
  if (!loadScenario(name, *s, error)) {
    lastError_ = error;
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  scenario_ = std::move(s);
  options_.scenario = name;
  return true;
}

std::string StandinServer::scenario() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return scenario_ ? scenario_->name : options_.scenario;
}

// Waits the full time and returns true, or returns false as soon as the server is stopping.
// releaseHeld does not shorten this wait.
bool StandinServer::holdFor(int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  return !stopCv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
}

// Like holdFor, but a release ends the wait early and still returns true. Once released_ is set,
// later holds pass at once.
bool StandinServer::holdAnswer(int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  stopCv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load() || released_; });
  return !stopping_;
}

void StandinServer::releaseHeld() {
  {
    // Set under the lock so that a waiter between testing its condition and going to sleep cannot
    // miss the wake-up.
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
  }
  stopCv_.notify_all();
}

void StandinServer::record(const void* request) {
  const auto& req = *static_cast<const httplib::Request*>(request);
  RecordedRequest r;
  r.method = req.method;
  r.path = req.path;
  r.contentType = req.get_header_value("Content-Type");
  r.body = req.body;
  // A prefix test, because the header may go on with a charset. The parsing is done before the
  // lock is taken.
  if (r.contentType.rfind("application/x-www-form-urlencoded", 0) == 0) r.form = parseForm(req.body);
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.push_back(std::move(r));
}

// Returns a copy, so the caller can read it while handlers go on recording.
std::vector<RecordedRequest> StandinServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<RecordedRequest> StandinServer::requestsTo(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<RecordedRequest> out;
  for (const auto& r : requests_)
    if (r.path == path) out.push_back(r);
  return out;
}

std::size_t StandinServer::countTo(const std::string& path) const { return requestsTo(path).size(); }

void StandinServer::clearRequests() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.clear();
}

// Sets up the routes on a newly made server, so it has to run on each start, before listening
// begins.
void StandinServer::install() {
  httplib::Server& s = *server_;
  auto current = [this] {
    std::lock_guard<std::mutex> lock(mutex_);
    return scenario_;
  };
  // Recorded before answering, so a client that has its answer finds its request recorded.
  auto recorded = [this](httplib::Server::Handler handler) {
    return [this, handler](const httplib::Request& req, httplib::Response& res) {
      record(&req);
      handler(req, res);
    };
  };

  s.Post(kInitPath, recorded([this, current](const httplib::Request&, httplib::Response& res) {
    auto sc = current();
    res.status = sc->status;
    switch (sc->hostile) {
      case Hostile::DeepJson: {
        constexpr std::size_t kDepth = 100000;
        // The brackets balance and make 200000 bytes: only the nesting is out of the ordinary.
        res.set_content(std::string(kDepth, '[') + std::string(kDepth, ']'), "application/json");
        return;
      }
      case Hostile::InvalidUtf8:
        // FF and FE never occur in UTF-8, and C3 needs a following byte that the closing quote is
        // not.
        res.set_content("{\"os\":\"\xff\xfe\",\"status_info\":{\"version\":\"\xc3\"}}", "application/json");
        return;
      case Hostile::HugeBody: {
        // 50 MiB in pieces of 64 KiB is 800 writes of blanks.
        constexpr std::size_t kChunk = 64 * 1024, kTotal = 50u << 20;
        // Shared with the provider because the library calls it after this handler has returned.
        auto sent = std::make_shared<std::size_t>(0);
        res.set_chunked_content_provider("application/json", [this, sent](size_t, httplib::DataSink& sink) {
          static const std::string chunk(kChunk, ' ');
          // Looks at stopping_ before every piece, so stop() need not wait for the whole body.
          if (stopping_ || !sink.write(chunk.data(), chunk.size())) return false;
          *sent += kChunk;
          if (*sent >= kTotal) sink.done();
          return true;
        });
        return;
      }
      case Hostile::ResetMidBody:
        res.set_content_provider(1000, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
          if (offset > 0) return false;  // drops the connection with 990 bytes owed
          sink.write("{\"os\":\"and", 10);
          return true;
        });
        return;
      case Hostile::Drip: {
        res.set_chunked_content_provider("application/json", [this](size_t offset, httplib::DataSink& sink) {
          static const std::string body = "{\"os\":\"android\",\"time\":1}";
          if (offset >= body.size()) {
            sink.done();
            return true;
          }
          // One byte a second: the 25 bytes take about 25 seconds, unless stopping ends the wait
          // and the connection with it.
          if (!holdFor(1000)) return false;
          return sink.write(body.data() + offset, 1);
        });
        return;
      }
      case Hostile::None:
        break;
    }
    // Returns without a body when the server stops during the delay.
    if (sc->delay && !holdAnswer(options_.slowMs)) return;
    if (!sc->hasInit) {
      res.status = 404;
      return;
    }
    res.set_content(sc->initBody, "application/json");
  }));

  // Serves the show, click and event reports alike. success is a text and not a boolean, as in
  // ResponseBase.
  auto logAnswer = [current](const httplib::Request&, httplib::Response& res) {
    auto sc = current();
    res.status = sc->status;
    if (sc->status >= 400)
      res.set_content("internal error", "text/plain");
    else
      res.set_content("{\"success\":\"true\",\"data\":\"logged\"}", "application/json");
  };
  s.Post(kShowPath, recorded(logAnswer));
  s.Post(kClickPath, recorded(logAnswer));
  s.Post(kEventPath, recorded(logAnswer));

  s.Post(kLegacyPath, recorded([current](const httplib::Request&, httplib::Response& res) {
    auto sc = current();
    res.status = sc->status;
    if (sc->status >= 400)
      res.set_content("internal error", "text/plain");
    else
      res.set_content(sc->legacyBody, "application/json");
  }));

  // The pattern admits no slash, so only names directly under /pictures/ get here.
  s.Get(R"(/pictures/([A-Za-z0-9_.-]+))", recorded([](const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    if (name == "missing.png") {
      res.status = 404;
    } else if (name == "broken.png") {
      // Carries the PNG signature, but bytes 12 to 15 are not "IHDR".
      res.set_content("\x89PNG\r\n\x1a\nthis is not a picture", "image/png");
    } else if (name == "huge.png") {
      // Decoded it would take 20000 * 20000 * 4 = 1.6 billion bytes, while the answer itself is 33
      // bytes long.
      res.set_content(pngHeaderOnly(20000, 20000), "image/png");
    } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
      res.set_content(pictureFor(name), "image/png");
    } else {
      res.status = 404;
    }
  }));

  auto probe = [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); };
  s.Get(kProbePath, recorded(probe));

  s.Get(R"(/pages/([A-Za-z0-9_-]+))", recorded([](const httplib::Request& req, httplib::Response& res) {
    res.set_content("<!doctype html><title>" + std::string(req.matches[1]) + "</title><p>Stand-in page.</p>",
                    "text/html");
  }));
}

// Returns true at once when already running. The scenario's name is checked before a port is
// taken; its files can be read only afterwards.
bool StandinServer::start() {
  if (running_) return true;
  stopping_ = false;
  {
    bool known = false;
    for (const auto& n : scenarios()) known = known || n == options_.scenario;
    if (!known) {
      lastError_ = "unknown scenario \"" + options_.scenario + "\"";
      return false;
    }
  }
  server_ = std::make_unique<httplib::Server>();
  server_->set_keep_alive_max_count(100);
  // An idle connection is given up after a second and does not occupy a server thread for longer.
  server_->set_keep_alive_timeout(1);
  install();
  if (options_.port > 0) {
    if (!server_->bind_to_port("127.0.0.1", options_.port)) {
      lastError_ = "cannot listen on 127.0.0.1:" + std::to_string(options_.port);
      server_.reset();
      return false;
    }
    port_ = options_.port;
  } else {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
      lastError_ = "cannot listen on 127.0.0.1";
      server_.reset();
      return false;
    }
  }
  // The fixtures name the base address, so the scenario is read once the port is known.
  const bool loaded = setScenario(options_.scenario);
  // The bound socket is closed only by a listening server's stop().
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::yield();
  running_ = true;
  // A scenario that failed to load is dealt with only now, when the server is listening and stop()
  // can close its socket. The reason is kept aside and put back after stopping, and the port is
  // cleared because stop() leaves it set.
  if (!loaded) {
    const std::string why = lastError_;
    stop();
    lastError_ = why;
    port_ = 0;
    return false;
  }
  return true;
}

// The order matters: the flag and the wake-up come first so that delayed handlers finish, then the
// server is told to stop, and only after the join is it destroyed, since the thread uses it until
// then. A second call finds no server and returns.
void StandinServer::stop() {
  if (!server_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  stopCv_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
  running_ = false;
}

}  // namespace standin
