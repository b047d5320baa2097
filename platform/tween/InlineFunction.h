#pragma once
// A move-only callable that keeps small callables (up to Size bytes, the usual
// lambda capturing a few pointers or handles) inside itself, so storing one in
// a pooled tween does not touch the heap. Larger callables still work but are
// moved to the heap once, when stored.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace plat {

template <class Sig, std::size_t Size = 48>
class InlineFunction;

template <class R, class... Args, std::size_t Size>
class InlineFunction<R(Args...), Size> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}  // NOLINT: implicit by design
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction> &&
                                              std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
  InlineFunction(F&& f) {  // NOLINT: implicit by design
    using Fn = std::decay_t<F>;
    if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn>) {
      if (!f) return;
    }
    if constexpr (fitsInline<Fn>()) {
      ::new (static_cast<void*>(buf_)) Fn(std::forward<F>(f));
      ops_ = &inlineOps<Fn>;
    } else {
      *reinterpret_cast<Fn**>(buf_) = new Fn(std::forward<F>(f));
      ops_ = &heapOps<Fn>;
    }
  }
  InlineFunction(InlineFunction&& o) noexcept { moveFrom(o); }
  InlineFunction& operator=(InlineFunction&& o) noexcept {
    if (this != &o) {
      reset();
      moveFrom(o);
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  R operator()(Args... args) const { return ops_->call(const_cast<unsigned char*>(buf_), std::forward<Args>(args)...); }
  void reset() {
    if (ops_) ops_->destroy(buf_);
    ops_ = nullptr;
  }
  // True when the stored callable lives on the heap (too big or not nothrow-movable).
  bool onHeap() const { return ops_ && ops_->heap; }

 private:
  struct Ops {
    R (*call)(void*, Args&&...);
    void (*move)(void* from, void* to) noexcept;
    void (*destroy)(void*) noexcept;
    bool heap;
  };
  template <class Fn>
  static constexpr bool fitsInline() {
    return sizeof(Fn) <= Size && alignof(Fn) <= alignof(std::max_align_t) &&
           std::is_nothrow_move_constructible_v<Fn>;
  }
  template <class Fn>
  static constexpr Ops inlineOps = {
      [](void* p, Args&&... a) -> R { return (*static_cast<Fn*>(p))(std::forward<Args>(a)...); },
      [](void* from, void* to) noexcept {
        ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
        static_cast<Fn*>(from)->~Fn();
      },
      [](void* p) noexcept { static_cast<Fn*>(p)->~Fn(); },
      false,
  };
  template <class Fn>
  static constexpr Ops heapOps = {
      [](void* p, Args&&... a) -> R { return (**static_cast<Fn**>(p))(std::forward<Args>(a)...); },
      [](void* from, void* to) noexcept { *static_cast<Fn**>(to) = *static_cast<Fn**>(from); },
      [](void* p) noexcept { delete *static_cast<Fn**>(p); },
      true,
  };
  void moveFrom(InlineFunction& o) noexcept {
    if (!o.ops_) return;
    o.ops_->move(o.buf_, buf_);
    ops_ = o.ops_;
    o.ops_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char buf_[Size];
  const Ops* ops_ = nullptr;
};

using TweenCallback = InlineFunction<void()>;

}  // namespace plat
