#pragma once
// Runs a command line through the shell, stdout and stderr together.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/testkit/app/AppBinary.h"

namespace desktoptest {

// command is built from the tests' fixed strings and temporary paths they made.
inline testkit::AppRun Shell(const std::string& command) {
  testkit::AppRun r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace desktoptest
