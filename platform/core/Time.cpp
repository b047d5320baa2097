/*
 * Supplies the system's clock readings and holds the one process-wide clock that wallClock() hands
 * out.
 */
#include "platform/core/Time.h"

namespace plat {

std::int64_t SystemWallClock::nowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
std::int64_t SystemWallClock::unixMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {
std::shared_ptr<WallClock>& clockSlot() {
  static std::shared_ptr<WallClock> c = std::make_shared<SystemWallClock>();
  return c;
}
}  // namespace

WallClock& wallClock() { return *clockSlot(); }
void setWallClock(std::shared_ptr<WallClock> clock) {
  // A null clock puts a fresh system clock back, so the slot stays filled and wallClock() can
  // dereference it unchecked.
  clockSlot() = clock ? std::move(clock) : std::make_shared<SystemWallClock>();
}

}  // namespace plat
