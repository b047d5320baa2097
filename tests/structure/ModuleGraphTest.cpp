// Holds app/ and modules/ to the module graph the build declares: a folder
// includes only its own headers, the engine's and those of the modules it
// names; folders include each other without a cycle; nothing includes tools/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// folder -> the targets it links, as written by app/CMakeLists.txt.
using Links = std::map<std::string, std::set<std::string>>;
// source file (relative to the root) -> the quoted includes it has.
using Includes = std::map<std::string, std::vector<std::string>>;

// "app/low/B.h" gives "app/low"; a path without a folder gives an empty string, which matches no
// app/ or modules/ folder.
std::string folderOf(const std::string& path) { return fs::path(path).parent_path().generic_string(); }
// Turns a folder into the form the link lists use: "app/high" becomes "app_high".
std::string targetOf(const std::string& folder) {
  std::string t = folder;
  for (char& c : t)
    if (c == '/') c = '_';
  return t;
}

// Reads lines such as "app/high=app_low app_other": the folder before the first '=', then its
// targets separated by blanks. Lines without '=' are skipped, and two lines for one folder are
// merged.
Links parseLinks(std::istream& in) {
  Links links;
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::istringstream names(line.substr(eq + 1));
    // Makes the entry even when no target follows, since being a key is what marks a folder as a
    // module.
    auto& set = links[line.substr(0, eq)];
    for (std::string n; names >> n;) set.insert(n);
  }
  return links;
}

// Reads the sources as text without preprocessing, so an include inside an inactive #if branch
// counts too. Keys are relative to the root with forward slashes, the same form as the include
// paths they are compared with.
Includes scanTree(const fs::path& root) {
  Includes out;
  for (const char* top : {"app", "modules"}) {
    for (const auto& e : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      // Adds the file before any include is found, so a folder whose files include nothing is
      // still checked for having a module.
      auto& incs = out[fs::relative(e.path(), root).generic_string()];
      std::ifstream f(e.path());
      for (std::string line; std::getline(f, line);) {
        const auto hash = line.find_first_not_of(" \t");
        if (hash == std::string::npos || line.compare(hash, 1, "#") != 0) continue;
        const auto inc = line.find("include", hash);
        const auto open = line.find('"', hash);
        // Drops other directives and angle-bracket includes: the quote has to come after the word
        // include.
        if (inc == std::string::npos || open == std::string::npos || open < inc) continue;
        const auto close = line.find('"', open + 1);
        if (close != std::string::npos) incs.push_back(line.substr(open + 1, close - open - 1));
      }
    }
  }
  return out;
}

// One line per include of a module the including folder does not link (or of
// a folder that is no module), and per include of tools/.
std::vector<std::string> unlinkedIncludes(const Includes& files, const Links& links) {
  std::vector<std::string> bad;
  for (const auto& [file, incs] : files) {
    const std::string from = folderOf(file);
    // May be end() when the including folder is no module; its includes of real modules elsewhere
    // are then all reported as not linked.
    const auto own = links.find(from);
    for (const std::string& inc : incs) {
      const std::string to = folderOf(inc);
      if (inc.rfind("tools/", 0) == 0) {
        bad.push_back(file + " includes " + inc + " (tools/ is no part of the app)");
      } else if (inc.rfind("app/", 0) == 0 || inc.rfind("modules/", 0) == 0) {
        if (to == from) continue;
        // Tested before the links, so a folder that is no module gets its own message instead of
        // one about a missing link. Includes outside tools/, app/ and modules/, such as platform/
        // headers, pass unreported.
        if (!links.count(to))
          bad.push_back(file + " includes " + inc + ": " + to + " is no module");
        else if (own == links.end() || !own->second.count(targetOf(to)))
          bad.push_back(file + " includes " + inc + " but " + from + " does not link " + targetOf(to));
      }
    }
  }
  return bad;
}

// Each cycle of the folder include graph, as "a -> b -> a".
std::vector<std::string> folderCycles(const Includes& files) {
  // A set keeps one edge per pair of folders however many files include across it, and includes
  // within a folder make no edge.
  std::map<std::string, std::set<std::string>> edges;
  for (const auto& [file, incs] : files)
    for (const std::string& inc : incs)
      if (inc.rfind("app/", 0) == 0 || inc.rfind("modules/", 0) == 0)
        if (folderOf(inc) != folderOf(file)) edges[folderOf(file)].insert(folderOf(inc));
  std::vector<std::string> cycles;
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  // Depth-first walk; the lambda takes itself as an argument so that it can recurse.
  auto visit = [&](auto&& self, const std::string& v) -> void {
    state[v] = 1;
    path.push_back(v);
    // The lookup may add an empty entry for a folder that includes nothing, while the loop below
    // is walking the same map. That is allowed because inserting into a std::map leaves its
    // iterators valid.
    for (const std::string& w : edges[v]) {
      // An edge back to a folder on the current path closes a cycle, which runs from that folder
      // to the path's end. With the path {a, b} and b including a, the text is "a -> b -> " plus
      // "a".
      if (state[w] == 1) {
        std::string c;
        for (auto it = std::find(path.begin(), path.end(), w); it != path.end(); ++it) c += *it + " -> ";
        cycles.push_back(c + w);
      } else if (state[w] == 0) {
        self(self, w);
      }
    }
    path.pop_back();
    // A finished folder is not entered again, so shared dependencies are walked once and are not
    // taken for cycles.
    state[v] = 2;
  };
  for (const auto& [v, _] : edges)
    if (state[v] == 0) visit(visit, v);
  return cycles;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "  " + l + "\n";
  return s;
}

TEST(ModuleGraph, TheCheckSeesUnlinkedIncludesCyclesAndTools) {
  // The graph is small and made up: high may include low, but low also includes high, which is
  // both an unlinked include and a cycle.
  const Links links = {{"app/low", {}}, {"app/high", {"app_low"}}, {"app/other", {}}};
  const Includes files = {
      {"app/high/A.cpp", {"app/high/A.h", "app/low/B.h", "platform/core/World.h"}},
      {"app/low/B.cpp", {"app/high/A.h", "tools/server/X.h"}},
      {"app/other/C.cpp", {"app/gone/D.h"}},
  };
  // The order is fixed by the map of files, which is sorted by path. A.cpp adds nothing: its
  // includes are its own folder's, a linked module's and the platform's.
  EXPECT_EQ(unlinkedIncludes(files, links),
            (std::vector<std::string>{
                "app/low/B.cpp includes app/high/A.h but app/low does not link app_high",
                "app/low/B.cpp includes tools/server/X.h (tools/ is no part of the app)",
                "app/other/C.cpp includes app/gone/D.h: app/gone is no module",
            }));
  // The walk starts at the first folder in sorted order, app/high, so the cycle is written from
  // there and reported once.
  EXPECT_EQ(folderCycles(files), (std::vector<std::string>{"app/high -> app/low -> app/high"}));
}

TEST(ModuleGraph, EveryFolderIncludesOnlyTheModulesItLinks) {
  std::ifstream in(BRAMBLE_MODULE_LINKS);
  ASSERT_TRUE(in) << "no module graph at " << BRAMBLE_MODULE_LINKS;
  const Links links = parseLinks(in);
  const Includes files = scanTree(BRAMBLE_SOURCE_ROOT);
  // Guards against a wrong root: with few or no files scanned, the checks below would pass without
  // having looked at anything.
  ASSERT_GT(files.size(), 100u);
  // Every folder with sources is a module of its own.
  std::set<std::string> unbuilt;
  // The exact folder has to be listed; an entry for its parent does not cover it.
  for (const auto& [file, _] : files)
    if (!links.count(folderOf(file))) unbuilt.insert(folderOf(file));
  EXPECT_TRUE(unbuilt.empty()) << "folders no module builds: " << joined({unbuilt.begin(), unbuilt.end()});
  const auto bad = unlinkedIncludes(files, links);
  EXPECT_TRUE(bad.empty()) << joined(bad);
}

// Works from the includes alone, so a cycle is found even when the link lists would permit each of
// its steps.
TEST(ModuleGraph, FoldersIncludeEachOtherWithoutACycle) {
  const auto cycles = folderCycles(scanTree(BRAMBLE_SOURCE_ROOT));
  EXPECT_TRUE(cycles.empty()) << joined(cycles);
}

}  // namespace
