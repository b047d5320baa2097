#pragma once
// Runs a command line through the shell, stdout and stderr together.
#include <filesystem>
#include <string>

#include "tests/testkit/app/AppBinary.h"

namespace desktoptest {

inline testkit::AppRun Shell(const std::string& command) { return testkit::RunShell(command); }

inline std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace desktoptest
