/*
 * Turns the program's arguments into a CommandLine value, or into an error action with a message.
 * parse walks the words once, checking and storing option values as it goes, and rejects bad
 * combinations after the loop, because options may come in any order. parseInt reads numbers for
 * the options and for a server's port. ServerChoiceUsable judges the --server value and has a
 * switch that demands https, which parse leaves off.
 */
#include "app/main/CommandLine.h"

#include "modules/standin/StandinServer.h"

#include <cerrno>
#include <cstdlib>

namespace Bramblecove {

namespace {

#ifdef BRAMBLE_DEV_TOOLS
// parse tests this as an ordinary condition, so the development checks are compiled in both kinds
// of build.
constexpr bool kDevTools = true;
#else
constexpr bool kDevTools = false;
#endif

// Reads a plain decimal number from lo to hi; out is untouched on failure. Digits alone are let
// through, so "-5", " 7" and "12x" fail, though strtoll would read a number from them. The limit
// of 19 characters is the length of INT64_MAX, and it counts leading zeros too.
bool parseInt(const std::string& s, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  if (s.empty() || s.size() > 19) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  // strtoll leaves errno alone on success, so an old value would look like a failure. Nineteen
  // nines pass the length test but overflow, and are caught here.
  errno = 0;
  long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (errno != 0 || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

// The adjacent literals join into one static string, so the caller has nothing to free. parse does
// not read this text: a new option needs an entry here and a branch there.
const char* CommandLine::usage() {
  return "usage: bramblecove [options]\n"
         "  --help                 show this help and exit\n"
         "  --version              show the version and exit\n"
         "  --dump-schema          list what scene files may write (every component and record\n"
         "                         with its fields, their kinds and defaults) and exit\n"
         "  --headless             run without a window: no frame cap, a fixed frame time\n"
         "                         (chosen by itself without a display when the run has an\n"
         "                         end: --frames, --autoplay, --monkey or --quit-in-*)\n"
         "  --frames N             run N frames, then exit\n"
         "  --windowed             open in a window\n"
         "  --fullscreen           open fullscreen (F11 or Alt+Enter toggles)\n"
         "  --software-renderer    draw with the software renderer\n"
         "  --draw                 headless: draw every frame off-screen, as a window does\n"
         "  --size WxH             window size, or the headless output size (e.g. 1024x768)\n"
         "  --mute                 play no sound (the sound device is not opened)\n"
         "  --play-minutes N       this run's play time a day in minutes (the parents' corner\n"
         "                         keeps the stored one); the stage playing when it runs out\n"
         "                         is finished, then the bedtime screen shows\n"
         "  --assist LEVEL         standard, easier or easiest for this run\n"
         "  --reduced-motion       calm motion: no shaking or flashes, slower transitions\n"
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
         "  --leave[=back]         with --autoplay: leave each game from its first stage through\n"
         "                         the exit button (or the back key) and the quit confirmation\n"
         "  --loops N              with --autoplay: play the chosen games N times over\n"
         "  --check-view           with --autoplay: report every touch area, button or marked\n"
         "                         friend that rests outside this screen's view (exit code 1)\n"
         "  --skip-intro           start without the intro splash (development)\n"
         "  --monkey N             send N random presses, drags, releases, back keys and\n"
         "                         multi-touch across every scene in turn (with --seed S);\n"
         "                         with --autoplay the games are played afterwards\n"
         "  --store-churn          rewrite two store keys every frame (crash tests; development\n"
         "                         build)\n"
         "  --record-audio FILE    play on the null device and write what it mixed to FILE\n"
         "                         (16-bit stereo WAV) and every sound started, with its\n"
         "                         start and end, to FILE.plays.tsv\n"
         "  --frame-costs FILE     headless, drawing every frame: per-frame logic, drawing,\n"
         "                         bare-SDL2 floor and allocations into FILE (benchmarks;\n"
         "                         development build)\n"
         "  --quit-in-lobby        quit once the lobby's first frame is drawn (start-up benchmark)\n"
         "  --quit-in-scene NAME   quit once the scene NAME is live (tests)\n"
         "  --settings FILE        read the build settings from FILE (development)\n"
         "  --server embedded:NAME the embedded stand-in with scenario NAME (development)\n";
}

// Expects the arguments without the program's name, which would be refused as an unknown option.
// The first error ends the parsing. A repeated option overwrites the earlier value, so --windowed
// --fullscreen ends up fullscreen. --help, --version and --dump-schema return at once: later words
// stay unread and the combination checks are skipped, but an error in an earlier word still wins.
CommandLine CommandLine::parse(const std::vector<std::string>& args) {
  CommandLine c;
  // Gives back a copy of c, which still holds the options read so far, so a caller has to look at
  // action first. The call has to be returned; by itself it does not stop the loop.
  auto fail = [&c](std::string why) {
    c.action = Action::Error;
    c.error = std::move(why);
    return c;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    if (arg.rfind("--", 0) == 0) {
      // Cut at the first =, so --data=a=b becomes --data with the value a=b. With --data= the
      // inline value is present but empty, which is different from having none.
      auto eq = arg.find('=');
      if (eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg.resize(eq);
      }
    }
    // Takes the inline value if there is one, else the next word, moving i on so the loop does not
    // read that word as an option. The word is taken as it stands, even if it begins with dashes.
    // Call it once per option, since a second call could swallow a further word.
    auto value = [&](std::string& out) -> bool {
      if (inlineValue) {
        out = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    // A switch with a value attached, such as --mute=1, is refused rather than having the value
    // ignored.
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
    } else if (arg == "--dump-schema") {
      if (!flag()) return fail(arg + " takes no value");
      c.action = Action::DumpSchema;
      return c;
    } else if (arg == "--headless" || arg == "--windowed" || arg == "--fullscreen" || arg == "--software-renderer" ||
               arg == "--autoplay" || arg == "--fresh" || arg == "--skip-intro" ||
               arg == "--store-churn" || arg == "--quit-in-lobby" || arg == "--mute" || arg == "--reduced-motion" ||
               arg == "--check-view" || arg == "--draw") {
      // One test serves the whole group, and the lines below pick the field by name. A switch
      // added to the condition above without a line here would be accepted and do nothing.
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
      if (arg == "--mute") c.mute = true;
      if (arg == "--reduced-motion") c.reducedMotion = true;
      if (arg == "--check-view") c.checkView = true;
    } else if (arg == "--frames" || arg == "--seed" || arg == "--screenshot-every" || arg == "--loops" ||
               arg == "--monkey") {
      if (!value(v)) return fail(arg + " needs a number");
      std::int64_t n = 0;
      // These two are stored as int, so they stop at 1'000'000'000, which fits in 32 bits, and
      // start at 1. The other three accept 0 and reach up to INT64_MAX.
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
               arg == "--settings" || arg == "--frame-costs" || arg == "--quit-in-scene" || arg == "--record-audio") {
      // An empty value, as in --data=, is refused like a missing one.
      if (!value(v) || v.empty()) return fail(arg + " needs a value");
      if (arg == "--data") c.dataDir = v;
      if (arg == "--content") c.contentDir = v;
      if (arg == "--scene") c.scene = v;
      if (arg == "--screenshots") c.screenshotDir = v;
      if (arg == "--server") {
        std::string why;
        // Plain http passes here, because httpsOnly is false. The reason written to why becomes
        // the end of the message.
        if (!ServerChoiceUsable(v, false, &why)) return fail("--server " + v + ": " + why);
        c.server = v;
      }
      if (arg == "--settings") c.settingsFile = v;
      if (arg == "--frame-costs") c.frameCosts = v;
      if (arg == "--quit-in-scene") c.quitInScene = v;
      if (arg == "--record-audio") c.recordAudio = v;
    } else if (arg == "--play-minutes") {
      std::int64_t n = 0;
      // The upper limit, 24 * 60 = 1440, is one whole day.
      if (!value(v) || !parseInt(v, 1, 24 * 60, n))
        return fail("--play-minutes needs a whole number of minutes from 1 to 1440");
      c.playMinutes = static_cast<int>(n);
    } else if (arg == "--assist") {
      if (!value(v) || (v != "standard" && v != "easier" && v != "easiest"))
        return fail("--assist takes standard, easier or easiest");
      c.assist = v;
    } else if (arg == "--leave") {
      // An optional value, written inline only: the next word may be another flag.
      const std::string how = inlineValue.value_or("button");
      if (how != "button" && how != "back") return fail("--leave takes button or back, not '" + how + "'");
      c.leave = how;
    } else if (arg == "--size") {
      if (!value(v)) return fail("--size needs WIDTHxHEIGHT, e.g. 1280x720");
      auto x = v.find('x');
      std::int64_t w = 0, h = 0;
      // The split is at the first small x: 1024x768 gives 1024 and 768. In 800x600x2 the second
      // part is 600x2, which parseInt refuses for its letter. A missing side is an empty string
      // and fails too.
      if (x == std::string::npos || !parseInt(v.substr(0, x), 64, 16384, w) || !parseInt(v.substr(x + 1), 64, 16384, h))
        return fail("--size takes WIDTHxHEIGHT with each side from 64 to 16384, not '" + v + "'");
      c.size = {static_cast<int>(w), static_cast<int>(h)};
    } else if (arg == "--game") {
      if (!value(v) || v.empty()) return fail("--game needs a game name or all");
      // The name is stored unchecked; a game that does not exist is not noticed here.
      c.game = v;
    } else if (arg == "--lang") {
      if (!value(v)) return fail("--lang needs ko or en");
      if (v != "ko" && v != "en") return fail("--lang takes ko or en, not '" + v + "'");
      c.lang = v;
    } else {
      // Quotes the word as typed, including any =value that was cut from arg.
      return fail("unknown option '" + args[i] + "'");
    }
  }
  // These checks wait for the end of the loop so that --game all --autoplay works as well as the
  // reverse order.
  if (c.fresh && c.dataDir) return fail("--fresh and --data exclude each other");
  if (c.game && !c.autoplay) return fail("--game needs --autoplay");
  // Compares with 1 rather than asking whether the option was given, so --loops 1 passes without
  // --autoplay.
  if (c.loops != 1 && !c.autoplay) return fail("--loops needs --autoplay");
  if (c.leave && !c.autoplay) return fail("--leave needs --autoplay");
  if (c.checkView && !c.autoplay) return fail("--check-view needs --autoplay");
  // Zero counts as a request here, so --monkey 0 also clashes with --frame-costs.
  if (c.frameCosts && c.monkey >= 0) return fail("--frame-costs and --monkey exclude each other");
  if (c.screenshotEvery > 0 && !c.screenshotDir) return fail("--screenshot-every needs --screenshots DIR");
  // The options are recognised in every build and refused here, so the user learns which build has
  // them instead of reading "unknown option".
  if (!kDevTools) {
    const std::string devBuild = "the development build (bramblecove-dev, or -DBRAMBLE_DEV_TOOLS=ON)";
    if (c.storeChurn) return fail("--store-churn is in " + devBuild + " only");
    if (c.frameCosts) return fail("--frame-costs is in " + devBuild + " only");
    // Tests for the prefix dev/ at the very start; other scene names pass in either build.
    if (c.scene && c.scene->rfind("dev/", 0) == 0)
      return fail("--scene " + *c.scene + ": the development scenes are in " + devBuild + " only");
  }
  return c;
}

// Accepts embedded, embedded: with a known scenario, or an http or https address with a host and
// an optional port. It looks at the text alone and contacts nothing. why may be null and is
// written only on refusal.
bool ServerChoiceUsable(const std::string& choice, bool httpsOnly, std::string* why) {
  auto no = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (choice == "embedded") return true;
  if (choice.rfind("embedded:", 0) == 0) {
    // Nine is the length of "embedded:". The name has to match a scenario exactly; otherwise the
    // message lists the known ones.
    const std::string name = choice.substr(9);
    for (const auto& known : standin::StandinServer::scenarios())
      if (known == name) return true;
    std::string list;
    for (const auto& known : standin::StandinServer::scenarios()) list += " " + known;
    return no("unknown scenario \"" + name + "\" (known:" + list + ")");
  }
  const bool https = choice.rfind("https://", 0) == 0;
  if (!https && choice.rfind("http://", 0) != 0) return no("takes an http:// or https:// address, or embedded");
  std::string rest = choice.substr(https ? 8 : 7);
  // Keeps what stands before the path, query or fragment: localhost:8080/a gives localhost:8080.
  // Without any of those marks the find returns npos and the whole rest is kept.
  const std::string hostPort = rest.substr(0, rest.find_first_of("/?#"));
  std::string host = hostPort, port;
  // An IPv6 address has colons of its own, so the port is looked for after the closing bracket.
  // [::1]:8080 gives the host [::1], brackets included, and the port 8080; other text right after
  // the bracket is refused.
  if (!hostPort.empty() && hostPort[0] == '[') {
    const auto close = hostPort.find(']');
    if (close == std::string::npos) return no("the address has no host");
    host = hostPort.substr(0, close + 1);
    if (close + 1 < hostPort.size()) {
      if (hostPort[close + 1] != ':') return no("the address has no host");
      port = hostPort.substr(close + 2);
    }
  } else if (const auto colon = hostPort.rfind(':'); colon != std::string::npos) {
    // For localhost:8080 the host is localhost and the port 8080. A colon with nothing after it is
    // an error here, while no colon at all leaves port empty.
    host = hostPort.substr(0, colon);
    port = hostPort.substr(colon + 1);
    if (port.empty()) return no("the port is empty");
  }
  // In a URL, what stands before an @ is user information and not the host, so such an address is
  // refused whole.
  if (host.empty() || hostPort.find('@') != std::string::npos) return no("the address has no host");
  // Covers the whole choice, path included. Without the cast, bytes above 127 would be negative
  // where char is signed, and would be refused as control characters.
  for (char ch : choice)
    if (static_cast<unsigned char>(ch) <= ' ' || ch == '\\') return no("the address holds a space or a control character");
  // With no port given there is no number to check. Port 0 and 65536 both fail the range.
  if (!port.empty()) {
    std::int64_t n = 0;
    if (!parseInt(port, 1, 65535, n)) return no("the port is a number from 1 to 65535");
  }
  const bool loopback = host == "127.0.0.1" || host == "localhost" || host == "[::1]";
  // Loopback traffic stays on the machine, so plain http to it is accepted even when https is
  // demanded.
  if (httpsOnly && !https && !loopback) return no("a release build talks to its server over https only");
  return true;
}

}  // namespace Bramblecove
