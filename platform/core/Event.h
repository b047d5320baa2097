#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace plat {

// Token returned by Event::add; 0 is never a valid token.
using EventToken = std::uint32_t;

// Ordered callback list. Raising iterates the handlers present when the raise
// began, in the order they were added; handlers may remove themselves or
// others, add new ones (called from the next raise on) or destroy the event
// itself while it is being raised.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  // Moving is for containers of records holding events; never move an event
  // while it is being raised.
  Event(Event&& o) noexcept : entries_(std::move(o.entries_)), pending_(std::move(o.pending_)), next_(o.next_) {}
  Event& operator=(Event&& o) noexcept {
    entries_ = std::move(o.entries_);
    pending_ = std::move(o.pending_);
    next_ = o.next_;
    return *this;
  }
  ~Event() {
    if (destroyedFlag_) *destroyedFlag_ = true;
  }

  EventToken add(Handler h) {
    EventToken t = next_++;
    if (next_ == 0) next_ = 1;
    // While raising, entries_ must not reallocate under the running handler.
    (raising_ > 0 ? pending_ : entries_).push_back(Entry{t, std::move(h)});
    return t;
  }

  // Removing an unknown or already removed token does nothing.
  void remove(EventToken token) {
    if (token == 0) return;
    for (auto& e : pending_) {
      if (e.token == token) {
        e.token = 0;
        dirty_ = true;
        return;
      }
    }
    for (auto& e : entries_) {
      if (e.token == token) {
        e.token = 0;
        if (raising_ == 0) compact();
        else dirty_ = true;
        return;
      }
    }
  }

  void clear() {
    for (auto& e : pending_) e.token = 0;
    for (auto& e : entries_) e.token = 0;
    if (raising_ == 0) compact();
    else dirty_ = true;
  }

  bool empty() const {
    for (const auto& e : entries_)
      if (e.token != 0) return false;
    for (const auto& e : pending_)
      if (e.token != 0) return false;
    return true;
  }
  std::size_t count() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.token != 0;
    for (const auto& e : pending_) n += e.token != 0;
    return n;
  }

  void raise(Args... args) {
    if (entries_.empty()) return;
    bool destroyed = false;
    bool* outerFlag = destroyedFlag_;
    destroyedFlag_ = &destroyed;
    ++raising_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      // A removed handler keeps its callable until the outermost raise ends,
      // so a handler removing itself does not free what is running.
      if (entries_[i].token == 0) continue;
      entries_[i].fn(args...);
      if (destroyed) {
        if (outerFlag) *outerFlag = true;
        return;
      }
    }
    --raising_;
    destroyedFlag_ = outerFlag;
    if (raising_ == 0) {
      if (!pending_.empty()) {
        for (auto& e : pending_) entries_.push_back(std::move(e));
        pending_.clear();
      }
      if (dirty_) compact();
    }
  }
  void operator()(Args... args) { raise(args...); }

 private:
  struct Entry {
    EventToken token;
    Handler fn;
  };
  void compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.token == 0; });
    dirty_ = false;
  }
  std::vector<Entry> entries_;
  std::vector<Entry> pending_;
  EventToken next_ = 1;
  int raising_ = 0;
  bool dirty_ = false;
  bool* destroyedFlag_ = nullptr;
};

// Removes its handler from the event when it goes out of scope. The event must
// outlive the connection.
template <class... Args>
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Event<Args...>& e, typename Event<Args...>::Handler h) : event_(&e), token_(e.add(std::move(h))) {}
  ScopedConnection(ScopedConnection&& o) noexcept : event_(o.event_), token_(o.token_) { o.event_ = nullptr; }
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      reset();
      event_ = o.event_;
      token_ = o.token_;
      o.event_ = nullptr;
    }
    return *this;
  }
  ~ScopedConnection() { reset(); }
  void reset() {
    if (event_) event_->remove(token_);
    event_ = nullptr;
  }

 private:
  Event<Args...>* event_ = nullptr;
  EventToken token_ = 0;
};

}  // namespace plat
