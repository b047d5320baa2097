#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat {

class Component;
template <class... Args>
class Event;

// Token returned by Event::add; 0 is never a valid token.
using EventToken = std::uint32_t;

namespace detail {
// Shared by an event and the connections made to it, so a connection can tell
// that its event is gone (event is null then) instead of dangling.
struct EventLife {
  void* event = nullptr;
  void (*remove)(void* event, EventToken token) = nullptr;
  bool (*contains)(const void* event, EventToken token) = nullptr;
};
}  // namespace detail

// Removes its handler from the event when it goes out of scope or is reset;
// does nothing if the event has gone first.
class Connection {
 public:
  Connection() = default;
  Connection(std::shared_ptr<detail::EventLife> life, EventToken token) : life_(std::move(life)), token_(token) {}
  template <class... Args>
  Connection(Event<Args...>& e, std::type_identity_t<std::function<void(Args...)>> h);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& o) noexcept : life_(std::move(o.life_)), token_(o.token_) { o.token_ = 0; }
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      reset();
      life_ = std::move(o.life_);
      token_ = o.token_;
      o.token_ = 0;
    }
    return *this;
  }
  ~Connection() { reset(); }

  // The event still lives and still holds this handler.
  bool connected() const { return life_ && life_->event && life_->contains(life_->event, token_); }
  void reset() {
    if (life_ && life_->event) life_->remove(life_->event, token_);
    life_.reset();
    token_ = 0;
  }

 private:
  std::shared_ptr<detail::EventLife> life_;
  EventToken token_ = 0;
};

// Connections dropped together, for example those a component makes while it
// is enabled. Reset keeps the room, so re-enabling allocates nothing.
class Connections {
 public:
  Connections& operator+=(Connection c) {
    list_.push_back(std::move(c));
    return *this;
  }
  void reset() { list_.clear(); }

 private:
  std::vector<Connection> list_;
};

// Keeps the connection until the component is destroyed (see Component).
void tieToComponent(Component& owner, Connection connection);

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
  Event(Event&& o) noexcept
      : entries_(std::move(o.entries_)), pending_(std::move(o.pending_)), next_(o.next_), life_(std::move(o.life_)) {
    if (life_) life_->event = this;
  }
  Event& operator=(Event&& o) noexcept {
    if (this == &o) return *this;
    if (life_) life_->event = nullptr;  // the handlers it held are gone
    entries_ = std::move(o.entries_);
    pending_ = std::move(o.pending_);
    next_ = o.next_;
    life_ = std::move(o.life_);
    if (life_) life_->event = this;
    return *this;
  }
  ~Event() {
    if (destroyedFlag_) *destroyedFlag_ = true;
    if (life_) life_->event = nullptr;
  }

  EventToken add(Handler h) {
    EventToken t = next_++;
    if (next_ == 0) next_ = 1;
    // While raising, entries_ must not reallocate under the running handler.
    (raising_ > 0 ? pending_ : entries_).push_back(Entry{t, std::move(h)});
    return t;
  }

  // The handler stays until the returned connection is reset or destroyed.
  [[nodiscard]] Connection connect(Handler h) { return Connection(life(), add(std::move(h))); }
  template <class T, class M>
    requires std::is_member_function_pointer_v<M>
  [[nodiscard]] Connection connect(T* owner, M method) {
    return connect([owner, method](Args... args) { (owner->*method)(args...); });
  }

  // Ties the handler to the owner's life: destroying the owner removes it,
  // and an event destroyed first leaves the owner nothing to remove. The
  // handler may be a method of the owner or a callable.
  template <class T, class F>
    requires std::is_base_of_v<Component, T>
  EventToken add(T* owner, F&& f) {
    EventToken t;
    if constexpr (std::is_member_function_pointer_v<std::decay_t<F>>)
      t = add([owner, f](Args... args) { (owner->*f)(args...); });
    else
      t = add(Handler(std::forward<F>(f)));
    tieToComponent(*owner, Connection(life(), t));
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
  bool contains(EventToken token) const {
    if (token == 0) return false;
    for (const auto& e : entries_)
      if (e.token == token) return true;
    for (const auto& e : pending_)
      if (e.token == token) return true;
    return false;
  }
  const std::shared_ptr<detail::EventLife>& life() {
    if (!life_) {
      life_ = std::make_shared<detail::EventLife>();
      life_->event = this;
      life_->remove = [](void* e, EventToken t) { static_cast<Event*>(e)->remove(t); };
      life_->contains = [](const void* e, EventToken t) { return static_cast<const Event*>(e)->contains(t); };
    }
    return life_;
  }
  std::vector<Entry> entries_;
  std::vector<Entry> pending_;
  EventToken next_ = 1;
  int raising_ = 0;
  bool dirty_ = false;
  bool* destroyedFlag_ = nullptr;
  std::shared_ptr<detail::EventLife> life_;  // made by the first connection
};

template <class... Args>
Connection::Connection(Event<Args...>& e, std::type_identity_t<std::function<void(Args...)>> h) : Connection(e.connect(std::move(h))) {}

}  // namespace plat
