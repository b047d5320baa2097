#include "app/main/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace Bramblecove {

namespace {

bool parseInt(const std::string& s, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  if (s.empty() || s.size() > 19) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  errno = 0;
  long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (errno != 0 || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

const char* CommandLine::usage() {
  return "usage: bramblecove [options]\n"
         "  --help                 show this help and exit\n"
         "  --version              show the version and exit\n"
         "  --headless             run without a window (also when there is no display)\n"
         "  --frames N             run N frames, then exit\n"
         "  --windowed             open in a window\n"
         "  --fullscreen           open fullscreen (F11 or Alt+Enter toggles)\n"
         "  --software-renderer    draw with the software renderer\n"
         "  --draw                 headless: draw every frame off-screen, as a window does\n"
         "  --screenshots DIR      folder for screenshots (F12, or every N-th headless frame)\n"
         "  --screenshot-every N   headless: save every N-th frame to the screenshots folder\n"
         "  --data DIR             folder of the user's data (default $XDG_DATA_HOME/bramblecove)\n"
         "  --content DIR          content folder to load scenes, tables and pictures from\n"
         "  --seed N               seed of the random source\n"
         "  --scene NAME           start in the named scene (development)\n"
         "  --lang ko|en           language on first start (default: the system's)\n"
         "  --server URL|embedded  the maker's server to talk to\n"
         "  --autoplay             let the built-in player play every game\n"
         "  --game NAME|all        with --autoplay: the game to play (GuessWho, LesserPanda,\n"
         "                         CrocodileBus, DodiDozodo, VuravuHouse) or all of them\n"
         "  --fresh                start with a new, empty temporary data folder\n"
         "  --loops N              with --autoplay: play the chosen games N times over\n"
         "  --skip-intro           start without the intro splash (development)\n"
         "  --monkey N             send N random presses, drags, releases, back keys and\n"
         "                         multi-touch across every scene in turn (with --seed S);\n"
         "                         with --autoplay the games are played afterwards\n"
         "  --store-churn          rewrite two store keys every frame (crash tests)\n"
         "  --frame-costs FILE     headless, drawing every frame: per-frame logic, drawing,\n"
         "                         bare-SDL2 floor and allocations into FILE (benchmarks)\n"
         "  --quit-in-lobby        quit once the lobby's first frame is drawn (start-up benchmark)\n"
         "  --quit-in-scene NAME   quit once the scene NAME is live (tests)\n"
         "  --settings FILE        read the build settings from FILE (development)\n"
         "  --server embedded:NAME the embedded stand-in with scenario NAME (development)\n";
}

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
  CommandLine c;
  auto fail = [&c](std::string why) {
    c.action = Action::Error;
    c.error = std::move(why);
    return c;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    if (arg.rfind("--", 0) == 0) {
      auto eq = arg.find('=');
      if (eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg.resize(eq);
      }
    }
    auto value = [&](std::string& out) -> bool {
      if (inlineValue) {
        out = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    auto flag = [&]() { return !inlineValue; };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      if (!flag()) return fail(arg + " takes no value");
      c.action = Action::Help;
      return c;
    } else if (arg == "--version") {
      if (!flag()) return fail(arg + " takes no value");
      c.action = Action::Version;
      return c;
    } else if (arg == "--headless" || arg == "--windowed" || arg == "--fullscreen" || arg == "--software-renderer" ||
               arg == "--autoplay" || arg == "--fresh" || arg == "--skip-intro" ||
               arg == "--store-churn" || arg == "--quit-in-lobby" || arg == "--draw") {
      if (!flag()) return fail(arg + " takes no value");
      if (arg == "--headless") c.headless = true;
      if (arg == "--windowed") c.fullscreen = false;
      if (arg == "--fullscreen") c.fullscreen = true;
      if (arg == "--software-renderer") c.softwareRenderer = true;
      if (arg == "--autoplay") c.autoplay = true;
      if (arg == "--fresh") c.fresh = true;
      if (arg == "--skip-intro") c.skipIntro = true;
      if (arg == "--store-churn") c.storeChurn = true;
      if (arg == "--quit-in-lobby") c.quitInLobby = true;
      if (arg == "--draw") c.draw = true;
    } else if (arg == "--frames" || arg == "--seed" || arg == "--screenshot-every" || arg == "--loops" ||
               arg == "--monkey") {
      if (!value(v)) return fail(arg + " needs a number");
      std::int64_t n = 0;
      const bool counted = arg == "--screenshot-every" || arg == "--loops";
      std::int64_t lo = counted ? 1 : 0;
      std::int64_t hi = counted ? 1'000'000'000 : INT64_MAX;
      if (!parseInt(v, lo, hi, n)) return fail(arg + " needs a whole number" + (lo ? " of at least 1" : "") + ", not '" + v + "'");
      if (arg == "--frames") c.frames = n;
      if (arg == "--seed") c.seed = static_cast<std::uint64_t>(n);
      if (arg == "--screenshot-every") c.screenshotEvery = static_cast<int>(n);
      if (arg == "--loops") c.loops = static_cast<int>(n);
      if (arg == "--monkey") c.monkey = n;
    } else if (arg == "--data" || arg == "--content" || arg == "--scene" || arg == "--screenshots" || arg == "--server" ||
               arg == "--settings" || arg == "--frame-costs" || arg == "--quit-in-scene") {
      if (!value(v) || v.empty()) return fail(arg + " needs a value");
      if (arg == "--data") c.dataDir = v;
      if (arg == "--content") c.contentDir = v;
      if (arg == "--scene") c.scene = v;
      if (arg == "--screenshots") c.screenshotDir = v;
      if (arg == "--server") c.server = v;
      if (arg == "--settings") c.settingsFile = v;
      if (arg == "--frame-costs") c.frameCosts = v;
      if (arg == "--quit-in-scene") c.quitInScene = v;
    } else if (arg == "--game") {
      if (!value(v) || v.empty()) return fail("--game needs a game name or all");
      c.game = v;
    } else if (arg == "--lang") {
      if (!value(v)) return fail("--lang needs ko or en");
      if (v != "ko" && v != "en") return fail("--lang takes ko or en, not '" + v + "'");
      c.lang = v;
    } else {
      return fail("unknown option '" + args[i] + "'");
    }
  }
  if (c.fresh && c.dataDir) return fail("--fresh and --data exclude each other");
  if (c.game && !c.autoplay) return fail("--game needs --autoplay");
  if (c.loops != 1 && !c.autoplay) return fail("--loops needs --autoplay");
  if (c.frameCosts && c.monkey >= 0) return fail("--frame-costs and --monkey exclude each other");
  if (c.screenshotEvery > 0 && !c.screenshotDir) return fail("--screenshot-every needs --screenshots DIR");
  return c;
}

}  // namespace Bramblecove
