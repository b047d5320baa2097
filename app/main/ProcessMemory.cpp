/*
 * Picks two memory figures out of the kernel's status text; a figure that is not found stays at
 * -1.
 */
#include "app/main/ProcessMemory.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace Bramblecove {

ProcessMemory ProcessMemory::Read() {
  ProcessMemory m;
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    long long kb = 0;
    // The blank in the format also matches tabs and padding. A line with 20480 kB stores 20480,
    // which Describe prints as 20.0 MiB.
    if (std::sscanf(line.c_str(), "VmRSS: %lld kB", &kb) == 1) m.residentKb = kb;
    if (std::sscanf(line.c_str(), "VmHWM: %lld kB", &kb) == 1) m.peakKb = kb;
  }
  return m;
}

std::string ProcessMemory::Describe() {
  ProcessMemory m = Read();
  char text[96];
  std::snprintf(text, sizeof text, "resident %.1f MiB, peak %.1f MiB", static_cast<double>(m.residentKb) / 1024.0,
                static_cast<double>(m.peakKb) / 1024.0);
  return text;
}

}  // namespace Bramblecove
