#pragma once
#include <cstdint>

namespace Bramblecove {

// Heap allocations made with operator new on the calling thread since it
// started (the app's operator new counts them; a thread-local add, nothing
// more). Always 0 in a sanitizer build.
std::uint64_t AllocationsOnThisThread();

}  // namespace Bramblecove
