#pragma once
#include <cstdint>
#include <string>

namespace Bramblecove {

// The process's own memory as the kernel counts it (Linux /proc/self/status).
struct ProcessMemory {
  std::int64_t residentKb = -1;  // VmRSS
  std::int64_t peakKb = -1;      // VmHWM
  static ProcessMemory Read();
  // "resident N MB, peak M MB".
  static std::string Describe();
};

}  // namespace Bramblecove
