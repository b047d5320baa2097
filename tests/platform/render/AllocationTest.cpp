// A warm frame of drawing makes no heap allocation of ours.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/render/Camera.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteMask.h"
#include "tests/testkit/Headless.h"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
}  // namespace

// Every form of the global allocation functions, so they all pair up.
namespace {
void* counted(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* countedAligned(std::size_t n, std::align_val_t a) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  std::size_t al = static_cast<std::size_t>(a);
  return std::aligned_alloc(al, (n + al - 1) / al * al);
}
}  // namespace

void* operator new(std::size_t n) {
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = countedAligned(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  if (void* p = countedAligned(n, a)) return p;
  throw std::bad_alloc();
}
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

namespace {

using namespace plat;

Asset<Picture> square(int side) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(side) * side * 4, 200);
  return Asset<Picture>(std::make_shared<Picture>(side, side, std::move(px)), "square");
}

TEST(DrawAllocationTest, WarmFramesAllocateNothing) {
  testkit::Headless h;
  OffscreenSurface surface(160, 90);
  RenderSystem rs(h.world());
  rs.setSurface(&surface);
  h.world().createObject("cam")->add<Camera>();
  auto pic = square(32);
  for (int i = 0; i < 60; ++i) {
    SceneObject* o = h.world().createObject("s");
    o->setPosition({i * 0.1f - 3, 0, 0});
    o->setRotation(i * 7.0f);
    o->add<Sprite>(pic)->sortingOrder = i % 5;
  }
  SceneObject* piece = h.world().createObject("piece");
  piece->add<SortingGroup>();
  h.world().createObject("mask", piece)->add<SpriteMask>(square(16));
  SceneObject* img = h.world().createObject("img", piece);
  img->add<Sprite>(pic)->maskInteraction = MaskInteraction::VisibleInsideMask;

  h.stepFrames(3);
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 10; ++i) {
    piece->setPosition({i * 0.05f, 0, 0});  // the piece moves with its mask
    h.stepFrames(1);
  }
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_EQ(rs.lastStats().drawn, 61u);
}

}  // namespace
