#pragma once
// Replaces the global allocation functions of the test executable that
// includes this (include it from exactly one file) to count heap allocations
// between start() and stop().
#include <atomic>
#include <cstdlib>
#include <new>

namespace testalloc {
inline std::atomic<long> g_allocations{0};
inline std::atomic<bool> g_counting{false};
inline void* counted(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
inline void start() {
  g_allocations = 0;
  g_counting = true;
}
inline long stop() {
  g_counting = false;
  return g_allocations.load();
}
}  // namespace testalloc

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
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

