#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/ELanguage.h"

namespace plat {
struct NetworkUse;
}

namespace Nuvra::Module::Core {

// What the app sent and fetched over the last days, for a parent to read:
// when, what for, which host and how many bytes; never what was in it. Kept
// in the data folder as one tab-separated line per exchange
// (unix_ms, kind, host, bytes sent, bytes received, 1/0 worked), created
// private to the user without following links, cut to the last KEEP_DAYS
// days and MAX_BYTES.
class NetworkLedger {
 public:
  static constexpr const char* FILE_NAME = "network-ledger.tsv";
  static constexpr std::int64_t KEEP_DAYS = 7;
  static constexpr std::size_t MAX_BYTES = 64 * 1024;

  struct Entry {
    std::int64_t unixMs = 0;
    std::string kind, host;
    std::size_t sent = 0, received = 0;
    bool ok = false;
  };

  // Reads the folder's ledger, drops what is too old, and starts keeping it:
  // every exchange the network switch hears of is added. An empty folder
  // keeps the ledger in memory only.
  static void Open(const std::filesystem::path& dataDir);
  static void Record(const plat::NetworkUse& use);
  // Oldest first.
  static const std::vector<Entry>& Entries();
  // One entry in plain words: "12-25 09:41 · Start-up request · 127.0.0.1 · 320 B sent, 1.2 kB received".
  static std::string Describe(const Entry& entry, ELanguage language);
  // "320 B", "1.2 kB", "3.4 MB".
  static std::string Size(std::size_t bytes);

  static void ResetForTests();
};

}  // namespace Nuvra::Module::Core
