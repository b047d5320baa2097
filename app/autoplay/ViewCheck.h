#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Ids.h"
#include "platform/core/World.h"
#include "platform/render/DrawList.h"

namespace plat {
class Picture;
class SceneObject;
}  // namespace plat

namespace Bramblecove::Autoplay {

// Looks at what a child must see or touch while the app plays on this screen's
// shape: a touch area, a drag item, a button or an object marked KeepInView
// that has come to rest (moved less than a tenth of a unit in a second) must be
// drawn wholly inside the view, measured on the opaque pixels of what it draws
// where code has put it, or by its touch shape when it draws nothing. An
// object marked off-stage may also rest wholly outside. Each object is
// reported once per scene visit.
class ViewCheck {
 public:
  explicit ViewCheck(plat::World& world) : world_(world) {}

  // Called once a frame while nothing fades; appends one line per new problem.
  void step(const std::string& where, std::vector<std::string>& problems);
  // A new scene: forgets what was at rest and what was reported.
  void reset();

 private:
  struct Rest {
    plat::Vec2 anchor;
    double since = 0;
  };
  struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool empty() const { return x1 < x0; }
    void add(plat::Vec2 p);
  };
  struct Opaque {
    int x0, y0, x1, y1;  // pixels of the source, x1 and y1 past the last; empty when x1 <= x0
  };
  Box drawnBounds(plat::SceneObject& o);
  const Opaque& opaqueOf(const plat::Picture& p, const plat::PixelRect& src);

  plat::World& world_;
  std::map<std::uint64_t, Rest> rest_;
  std::set<std::uint64_t> reported_;
  std::map<std::pair<const plat::Picture*, std::uint64_t>, Opaque> opaque_;
  std::vector<plat::Component*> components_;
  plat::DrawList list_;
};

}  // namespace Bramblecove::Autoplay
