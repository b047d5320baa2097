// bramble-scenefmt [--check] PATH...
// Lays out every *.scene.json and *.template.json file among PATH (folders are
// searched) in the files' one layout. With --check nothing is written: the
// files that would change are listed and the exit status is 1.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scene/SceneError.h"
#include "platform/scene/SceneFormat.h"

namespace fs = std::filesystem;

namespace {

// Applies only to what a folder search finds; main takes a file named on the command line whatever
// it is called. The name must be longer than the suffix, so a file called just ".scene.json" is
// passed over.
bool isSceneFile(const fs::path& p) {
  const std::string n = p.filename().string();
  auto ends = [&](const std::string& s) { return n.size() > s.size() && n.compare(n.size() - s.size(), s.size(), s) == 0; };
  return ends(".scene.json") || ends(".template.json");
}

// Binary mode keeps the bytes as they are, because main compares them with the laid-out text to
// decide whether the file changes. An empty file counts as read and gives empty text.
bool readText(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// Beside the file, created afresh (never through a link), then renamed over it.
bool replaceText(const fs::path& p, const std::string& text, std::string& why) {
  const fs::path tmp = p.string() + ".scenefmt-tmp";
  // O_EXCL makes this fail if the temporary name is already taken, and the scene file then stays
  // as it was.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  // A write may take only part of the text, so done carries the position on to the next call. An
  // interrupted call has written nothing and is simply repeated.
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Taken before close and unlink, which may overwrite errno.
      why = std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // The data is forced to disk before the rename, so a crash leaves either the old file or the
  // whole new one under the real name.
  if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(tmp.c_str(), p.c_str()) != 0) {
    why = std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--check") {
      check = true;
    } else if (a == "-h" || a == "--help") {
      std::cout << "usage: bramble-scenefmt [--check] PATH...\n"
                   "  lays out the *.scene.json and *.template.json files among PATH (folders are searched)\n"
                   "  --check  write nothing; list the files that are not laid out and exit 1\n";
      return 0;
    } else if (fs::is_directory(a)) {
      for (const auto& e : fs::recursive_directory_iterator(a))
        if (e.is_regular_file() && isSceneFile(e.path())) files.push_back(e.path());
    } else if (fs::is_regular_file(a)) {
      files.push_back(a);
    } else {
      std::cerr << "bramble-scenefmt: no such file or folder: " << a << "\n";
      return 2;
    }
  }
  if (files.empty()) {
    std::cerr << "bramble-scenefmt: no scene or template files given (see --help)\n";
    return 2;
  }
  // Directory iteration has no fixed order; sorting makes the output the same on each run.
  // Duplicates stay in, so with --check an unformatted file reached through two arguments is
  // listed twice.
  std::sort(files.begin(), files.end());
  int unformatted = 0, failed = 0;
  for (const auto& f : files) {
    std::string text;
    if (!readText(f, text)) {
      std::cerr << f.string() << ": cannot read\n";
      ++failed;
      continue;
    }
    std::string formatted;
    try {
      formatted = plat::formatSceneText(text, f.string());
    } catch (const plat::SceneError& e) {
      std::cerr << e.what() << "\n";
      ++failed;
      continue;
    }
    if (formatted == text) continue;
    ++unformatted;
    if (check) {
      std::cout << f.string() << "\n";
      continue;
    }
    std::string why;
    if (!replaceText(f, formatted, why)) {
      std::cerr << f.string() << ": cannot write: " << why << "\n";
      ++failed;
    }
  }
  // Failures outrank the --check result: one unreadable file among three unformatted ones gives 2,
  // not 1. Without --check, files that were rewritten still give 0.
  if (failed) return 2;
  return check && unformatted ? 1 : 0;
}
