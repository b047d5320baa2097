#pragma once
// Replaces the global allocation functions of the test executable that
// includes this, to count heap allocations between start() and stop().
// Include it from exactly one file of an executable: a second copy of the
// replacements fails to link.
#include <atomic>
#include <cstdlib>
#include <new>

namespace testalloc {
inline std::atomic<long> g_allocations{0};
inline std::atomic<bool> g_counting{false};

inline void start() {
  g_allocations = 0;
  g_counting = true;
}
// Counted so far, still counting.
inline long count() { return g_allocations.load(); }
inline long stop() {
  g_counting = false;
  return g_allocations.load();
}

inline void note() {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
}
inline void* counted(std::size_t n) {
  note();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
inline void* countedAligned(std::size_t n, std::align_val_t a) {
  note();
  const std::size_t al = static_cast<std::size_t>(a);
  const std::size_t size = (n + al - 1) / al * al;
  if (void* p = std::aligned_alloc(al, size ? size : al)) return p;
  throw std::bad_alloc();
}
}  // namespace testalloc

// Every form, so each new pairs with its own delete.
void* operator new(std::size_t n) { return testalloc::counted(n); }
void* operator new[](std::size_t n) { return testalloc::counted(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return testalloc::counted(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return testalloc::counted(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t n, std::align_val_t a) { return testalloc::countedAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return testalloc::countedAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
