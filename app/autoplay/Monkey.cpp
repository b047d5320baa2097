/*
 * Storms the running scene with pseudo-random touch, mouse and back-key events, then works through
 * a list of scenes until the event budget is spent. After each frame a small burst goes out
 * through sendOne, which draws gestures from the seeded generator and tracks what is held in down_
 * and mouseDown_. When a scene's share is used up, nextScene lets go of everything and starts an
 * asynchronous load; nothing is sent until that is done. The object registers itself with the
 * world and unregisters on destruction, so the world must outlive it.
 */
#include "app/autoplay/Monkey.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/core/Log.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneLoader.h"

namespace Bramblecove::Autoplay {

namespace {
constexpr int kFingers = 5;  // ids 0..4; the autoplay's own finger (9) stays out of it
}

Monkey::Monkey(plat::World& world, Options options)
    : world_(world), options_(std::move(options)), rng_(options_.seed) {
  down_.reserve(kFingers);
  world_.addSystem(this);
  // The scene running at start is the first one stormed.
  const std::uint64_t perScene =
      options_.scenes.empty() ? options_.events : options_.events / options_.scenes.size();
  // With 1000 events and 3 scenes the first one ends at 333. The floor of 1 keeps the share from
  // being 0 when there are fewer events than scenes.
  sceneBudgetEnd_ = std::max<std::uint64_t>(perScene, 1);
}

Monkey::~Monkey() { world_.removeSystem(this); }

std::vector<std::string> Monkey::ShippedScenes() {
  std::set<std::string> names;
  for (const auto& root : plat::Resources::roots()) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(root / "scenes", ec)) {
      const std::string file = e.path().filename().string();
      const std::string ext = ".scene.json";
      // The size test keeps the unsigned subtraction from wrapping. "Intro.scene.json" has 16
      // characters, 11 of them extension, and yields "Intro".
      if (e.is_regular_file() && file.size() > ext.size() && file.compare(file.size() - ext.size(), ext.size(), ext) == 0)
        names.insert(file.substr(0, file.size() - ext.size()));
    }
  }
  // The road a child takes first, then the rest by name.
  std::vector<std::string> out;
  for (const char* first : {"Intro", "Policy", "Bramblecove_Lobby"})
    if (names.erase(first)) out.emplace_back(first);
  out.insert(out.end(), names.begin(), names.end());
  return out;
}

int Monkey::randomInt(int lo, int hiExclusive) {
  return std::uniform_int_distribution<int>(lo, hiExclusive - 1)(rng_);
}

plat::Vec2 Monkey::randomPoint() {
  plat::Vec2 size = options_.screenSize ? options_.screenSize() : plat::Vec2{1280, 720};
  // A little outside the screen now and then: fingers slide off the edge.
  std::uniform_real_distribution<float> x(-0.05f * size.x, 1.05f * size.x), y(-0.05f * size.y, 1.05f * size.y);
  // A braced list is evaluated left to right, so x is drawn before y and a seed keeps giving the
  // same points.
  return {x(rng_), y(rng_)};
}

void Monkey::releaseAll() {
  auto& input = plat::PointerInput::instance();
  for (int id : down_) input.release(plat::PointerKind::Touch, id);
  down_.clear();
  if (mouseDown_) input.release(plat::PointerKind::MouseButton, 0);
  mouseDown_ = false;
}

void Monkey::sendOne() {
  auto& input = plat::PointerInput::instance();
  // A roll whose branch can't apply falls through to a later one: with all five fingers down a
  // roll below 30 becomes a move, and with none down 30 to 89 all go to the mouse.
  const int roll = randomInt(0, 100);
  ++sent_;
  if (roll < 30 && static_cast<int>(down_.size()) < kFingers) {
    // A free id below kFingers must exist, since down_ holds distinct ids and isn't full; with 0
    // and 2 held the search stops at 1.
    int id = 0;
    while (std::find(down_.begin(), down_.end(), id) != down_.end()) ++id;
    input.touchDown(id, randomPoint());
    down_.push_back(id);
  } else if (roll < 65 && !down_.empty()) {
    const int id = down_[static_cast<std::size_t>(randomInt(0, static_cast<int>(down_.size())))];
    const plat::PointerAction* p = nullptr;
    for (const auto& a : input.activePointers())
      if (a->isTouch() && a->id == id) p = a.get();
    plat::Vec2 to = randomPoint();
    if (p && randomInt(0, 4) != 0) {  // mostly a short drag from where the finger is
      to = {p->position.x + static_cast<float>(randomInt(-120, 121)), p->position.y + static_cast<float>(randomInt(-120, 121))};
    }
    input.touchMove(id, to);
  } else if (roll < 85 && !down_.empty()) {
    const std::size_t i = static_cast<std::size_t>(randomInt(0, static_cast<int>(down_.size())));
    input.touchUp(down_[i], randomPoint());
    down_.erase(down_.begin() + static_cast<std::ptrdiff_t>(i));
  } else if (roll < 90) {
    // The mouse: press, drag or release its primary button.
    if (!mouseDown_) {
      input.press(plat::PointerKind::MouseButton, 0, randomPoint());
      mouseDown_ = true;
    } else if (randomInt(0, 2) == 0) {
      input.moveCursor(randomPoint());
    } else {
      input.release(plat::PointerKind::MouseButton, 0, randomPoint());
      mouseDown_ = false;
    }
  } else if (roll < 92) {
    input.pressBack();
    ++backKeys_;
  } else if (roll < 97) {
    // Several fingers land in the same instant.
    ++multiTouches_;
    // n is how many fingers should end up down: with 2 held and n = 4, two land and sent_ grows by
    // 2; with n or more already held, none land and sent_ stays as it was.
    const int n = randomInt(2, kFingers + 1);
    for (int id = 0; id < kFingers && n > static_cast<int>(down_.size()); ++id)
      if (std::find(down_.begin(), down_.end(), id) == down_.end()) {
        input.touchDown(id, randomPoint());
        down_.push_back(id);
        ++sent_;
      }
    --sent_;  // the burst counted its presses one by one
  } else {
    input.moveCursor(randomPoint());
  }
}

void Monkey::nextScene() {
  releaseAll();
  ++sceneIndex_;
  if (sceneIndex_ >= options_.scenes.size()) return;
  plat::SceneLoader* loader = plat::SceneLoader::of(world_);
  if (!loader) return;
  const std::string& name = options_.scenes[sceneIndex_];
  if (options_.print) options_.print("monkey: " + std::to_string(sent_) + " events sent; now " + name);
  loading_ = loader->loadAsync(name);
  loading_->allowActivation = true;
}

void Monkey::afterFrame(plat::World&) {
  if (finished_) return;
  if (loading_) {
    if (!loading_->isDone()) return;
    if (loading_->failed()) plat::Log::error("monkey: scene " + loading_->sceneName() + " failed: " + loading_->error());
    loading_.reset();
    // Counts from what was really sent, since a multi-finger burst can overrun a budget: if the
    // first of 3 scenes stopped at 335 of 1000, the second ends at 668 and the last takes the
    // remaining 332.
    const std::uint64_t perScene = options_.events / std::max<std::size_t>(options_.scenes.size(), 1);
    sceneBudgetEnd_ = std::min(options_.events, sent_ + std::max<std::uint64_t>(perScene, 1));
    if (sceneIndex_ + 1 >= options_.scenes.size()) sceneBudgetEnd_ = options_.events;
  }
  // Checked before sending, so the last presses live through a frame before they are released.
  if (sent_ >= options_.events) {
    releaseAll();
    finished_ = true;
    if (options_.print)
      options_.print("monkey: " + std::to_string(sent_) + " events sent (" + std::to_string(backKeys_) +
                     " back keys, " + std::to_string(multiTouches_) + " multi-touch bursts) over " +
                     std::to_string(std::min(sceneIndex_ + 1, options_.scenes.size())) + " scenes");
    if (options_.done) options_.done();
    return;
  }
  const int burst = randomInt(1, 9);
  for (int i = 0; i < burst && sent_ < sceneBudgetEnd_; ++i) sendOne();
  if (sent_ >= sceneBudgetEnd_ && sceneIndex_ + 1 < options_.scenes.size()) nextScene();
}

}  // namespace Bramblecove::Autoplay
