/*
 * Keeps a list of network exchanges in memory and mirrors it to a text file when a data folder is
 * given. Open resets the shared state, hooks Record up to the network switch and loads the earlier
 * lines; after that each reported exchange is appended to both the list and the file. The tracked
 * file size decides when appending gives way to a rewrite, which trims the list first and then
 * replaces the file through a temporary one. Age trimming relies on the entries standing oldest
 * first.
 */
#include "app/parents/NetworkLedger.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "app/tables/DataManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/http/NetworkSwitch.h"

namespace Nuvra::Module::Core {

namespace {

constexpr std::int64_t kLedgerDayMs = 24LL * 3600 * 1000;

struct LedgerState {
  std::filesystem::path file;  // empty: memory only
  std::vector<NetworkLedger::Entry> entries;
  // Running size of the file, so Record can test the cap without asking the file system. It
  // changes only after a successful write or on loading.
  std::size_t fileBytes = 0;
};
LedgerState& ledgerState() {
  static LedgerState s;
  return s;
}

// Tabs and line breaks would break the line format; hosts never hold them.
std::string ledgerClean(std::string s) {
  // The cast matters where char is signed: bytes of 0x80 and above in UTF-8 text would otherwise
  // compare as negative and be blanked.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return s;
}

std::string ledgerLine(const NetworkLedger::Entry& e) {
  std::ostringstream o;
  o << e.unixMs << '\t' << ledgerClean(e.kind) << '\t' << ledgerClean(e.host) << '\t' << e.sent << '\t' << e.received << '\t'
    << (e.ok ? 1 : 0) << '\n';
  return o.str();
}

// Reads the six fields in the order ledgerLine writes them. On false, e may be partly filled, so
// the caller has to discard it.
bool ledgerParse(const std::string& text, NetworkLedger::Entry& e) {
  std::istringstream in(text);
  std::string ms, sent, received, ok;
  if (!std::getline(in, ms, '\t') || !std::getline(in, e.kind, '\t') || !std::getline(in, e.host, '\t') ||
      !std::getline(in, sent, '\t') || !std::getline(in, received, '\t') || !std::getline(in, ok))
    return false;
  try {
    std::size_t used = 0;
    e.unixMs = std::stoll(ms, &used);
    // stoll stops at the first non-digit, so a time such as "12x" is caught by comparing the
    // characters used.
    if (used != ms.size()) return false;
    e.sent = static_cast<std::size_t>(std::stoull(sent));
    e.received = static_cast<std::size_t>(std::stoull(received));
  } catch (const std::exception&) {
    // Covers text that is no number as well as numbers out of range, since stoll and stoull throw
    // for both.
    return false;
  }
  e.ok = ok == "1";
  return !e.kind.empty();
}

// Creates or appends without following a link planted in the folder.
bool ledgerWrite(const std::filesystem::path& path, const std::string& text, bool append) {
  // A fresh file is opened with O_EXCL and fails if the path already exists, so ledgerRewrite
  // removes a leftover temporary file first. Appending takes the file as it is or creates it.
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : (O_EXCL | O_TRUNC));
  const int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  // write may accept only part of the text, so the loop goes on from the first byte not yet
  // written.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool ok = done == text.size() && ::close(fd) == 0;
  return ok;
}

// Keeps the newest entries within half the cap, so the file is rewritten rarely.
void ledgerRewrite() {
  LedgerState& s = ledgerState();
  std::size_t bytes = 0, keepFrom = s.entries.size();
  // Walks from the newest entry backwards while the lines fit in 32768 bytes, half of 64 * 1024.
  // keepFrom ends as the index of the oldest entry kept; if even the newest line is too long, it
  // stays at size() and the list is emptied.
  while (keepFrom > 0) {
    const std::size_t n = ledgerLine(s.entries[keepFrom - 1]).size();
    if (bytes + n > NetworkLedger::MAX_BYTES / 2) break;
    bytes += n;
    --keepFrom;
  }
  s.entries.erase(s.entries.begin(), s.entries.begin() + static_cast<std::ptrdiff_t>(keepFrom));
  // A memory-only ledger needs just the trimming above.
  if (s.file.empty()) return;
  std::string text;
  for (const auto& e : s.entries) text += ledgerLine(e);
  std::filesystem::path tmp = s.file;
  tmp += ".tmp";
  std::error_code ec;
  std::filesystem::remove(tmp, ec);
  // The rename replaces the old file in one step, so a failure before it leaves the earlier ledger
  // in place. fileBytes then stays as it was, and the next Record over the cap tries again.
  if (!ledgerWrite(tmp, text, false) || (std::filesystem::rename(tmp, s.file, ec), ec)) {
    plat::Log::error("network ledger: cannot rewrite " + s.file.string());
    std::filesystem::remove(tmp, ec);
    return;
  }
  s.fileBytes = text.size();
}

// Stops at the first entry young enough. The limit is 7 * 86,400,000 = 604,800,000 ms, and an
// entry exactly that old is kept.
void ledgerDropOld(std::int64_t nowMs) {
  auto& v = ledgerState().entries;
  std::size_t old = 0;
  while (old < v.size() && v[old].unixMs < nowMs - NetworkLedger::KEEP_DAYS * kLedgerDayMs) ++old;
  v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(old));
}

}  // namespace

void NetworkLedger::Open(const std::filesystem::path& dataDir) {
  LedgerState& s = ledgerState();
  s = LedgerState{};
  // Set before the early returns below, so exchanges are recorded in memory-only mode too.
  plat::NetworkSwitch::setObserver([](const plat::NetworkUse& use) { Record(use); });
  if (dataDir.empty()) return;
  s.file = dataDir / FILE_NAME;
  std::error_code ec;
  if (std::filesystem::is_symlink(s.file, ec)) {
    plat::Log::error("network ledger: " + s.file.string() + " is a link; the ledger is kept in memory");
    s.file.clear();
    return;
  }
  std::ifstream in(s.file);
  std::string text;
  std::size_t bytes = 0;
  while (std::getline(in, text)) {
    // getline strips the line break, and the 1 counts it again to match the size on disk.
    bytes += text.size() + 1;
    Entry e;
    if (ledgerParse(text, e)) s.entries.push_back(std::move(e));
  }
  // Taken after parsing, so unreadable lines alone cause no rewrite; they stay in the file until
  // the next one.
  const std::size_t before = s.entries.size();
  ledgerDropOld(plat::wallClock().unixMs());
  s.fileBytes = bytes;
  if (s.entries.size() != before || bytes > MAX_BYTES) ledgerRewrite();
}

void NetworkLedger::Record(const plat::NetworkUse& use) {
  LedgerState& s = ledgerState();
  Entry e;
  e.unixMs = plat::wallClock().unixMs();
  e.kind = use.kind;
  e.host = use.host;
  e.sent = use.bytesSent;
  e.received = use.bytesReceived;
  e.ok = use.ok;
  // Formatted before e is moved into the list, as its strings can't be relied on afterwards.
  const std::string text = ledgerLine(e);
  s.entries.push_back(std::move(e));
  if (s.file.empty()) {
    // With no file there is no byte count to watch, so the number of entries triggers the
    // trimming.
    if (s.entries.size() > 2000) ledgerRewrite();
    return;
  }
  if (s.fileBytes + text.size() > MAX_BYTES) {
    // The new entry is already in the list, so the rewrite saves it and no append follows.
    ledgerDropOld(s.entries.back().unixMs);
    ledgerRewrite();
    return;
  }
  if (!ledgerWrite(s.file, text, true)) {
    plat::Log::error("network ledger: cannot write " + s.file.string());
    return;
  }
  s.fileBytes += text.size();
}

const std::vector<NetworkLedger::Entry>& NetworkLedger::Entries() { return ledgerState().entries; }

// Uses decimal units: 999 gives "999 B" and 1234 gives "1.2 kB".
std::string NetworkLedger::Size(std::size_t bytes) {
  char text[48];
  if (bytes < 1000) std::snprintf(text, sizeof text, "%zu B", bytes);
  else if (bytes < 1000 * 1000) std::snprintf(text, sizeof text, "%.1f kB", static_cast<double>(bytes) / 1000.0);
  else std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  return text;
}

std::string NetworkLedger::Describe(const Entry& e, ELanguage language) {
  const std::time_t t = static_cast<std::time_t>(e.unixMs / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  char when[64];
  std::snprintf(when, sizeof when, "%02d-%02d %02d:%02d", local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
  const std::string kind = DataManager::GetWord("ledger_kind_" + e.kind, language);
  const bool ko = language == ELanguage::Korean;
  // Links show a fixed phrase in place of byte counts.
  std::string sizes = e.kind == "link" ? std::string(ko ? "브라우저에서 열림" : "opened in the browser")
                                       : (ko ? "보냄 " + Size(e.sent) + ", 받음 " + Size(e.received)
                                             : Size(e.sent) + " sent, " + Size(e.received) + " received");
  if (!e.ok) sizes += ko ? " (실패)" : " (failed)";
  return std::string(when) + " · " + kind + " · " + e.host + " · " + sizes;
}

void NetworkLedger::ResetForTests() {
  ledgerState() = LedgerState{};
  plat::NetworkSwitch::setObserver({});
}

}  // namespace Nuvra::Module::Core
