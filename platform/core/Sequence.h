#pragma once
// Step sequences: coroutines owned by a component, resumed by the world once
// per frame. They stop when their owner is disabled or destroyed.
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Coroutine.h"
#include "platform/core/Ids.h"

namespace plat {

struct SequenceState;

class Task {
 public:
  struct promise_type {
    SequenceState* state = nullptr;
    co::coroutine_handle<> continuation;
    std::exception_ptr exception;

    Task get_return_object() { return Task(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept {
        if (auto c = h.promise().continuation) return c;
        return co::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }
  Handle release() { return std::exchange(h_, {}); }

  // Awaiting a task runs it inside the awaiting sequence.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  co::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() {
    if (h_ && h_.promise().exception) std::rethrow_exception(h_.promise().exception);
  }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

enum class WaitKind { None, NextFrame, ScaledUntil, UnscaledUntil, Condition };

// Per running sequence; lives in the world's sequence table.
struct SequenceState {
  Task root;
  co::coroutine_handle<> current;  // innermost suspended coroutine
  ComponentId owner;
  WaitKind wait = WaitKind::None;
  std::uint64_t frame = 0;  // frame in which it suspended (NextFrame)
  double until = 0;         // resume time (ScaledUntil / UnscaledUntil)
  std::function<bool()> condition;
  bool running = false;        // inside resume()
  bool stopRequested = false;  // stopped while running: freed after resume returns
};

// Awaitables. Waits use the owning world's time.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitSeconds {
  float seconds;
  bool unscaled = false;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Task::Handle h);
  void await_resume() const noexcept {}
};

inline NextFrame nextFrame() { return {}; }
// Scaled seconds: stands still while the game is paused.
inline WaitSeconds seconds(float s) { return {s, false}; }
inline WaitSeconds realSeconds(float s) { return {s, true}; }
inline WaitUntil until(std::function<bool()> c) { return {std::move(c)}; }
inline WaitUntil whileTrue(std::function<bool()> c) {
  return {[c = std::move(c)] { return !c(); }};
}

// A reference to a started sequence; reads as not running once it ended or was stopped.
class SequenceRef {
 public:
  SequenceRef() = default;
  explicit SequenceRef(SequenceId id) : id_(id) {}
  bool running() const;
  void stop();
  SequenceId id() const { return id_; }
  explicit operator bool() const { return running(); }

 private:
  SequenceId id_;
};

// Waits until another sequence has ended.
WaitUntil waitFor(SequenceRef ref);

}  // namespace plat
