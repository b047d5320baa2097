#pragma once
// One place decides where coroutine support comes from, so toolchains whose
// standard library still ships it as experimental build too.
#if __has_include(<coroutine>)
#include <coroutine>
namespace plat::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace plat::co
#else
#include <experimental/coroutine>
namespace plat::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace plat::co
#endif
