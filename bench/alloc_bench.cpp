// Steady frames of the busiest scene, the basketball court (the most nodes of any level, and a
// window-sized eraser texture): what a frame's update costs while the mop rubs with two finger
// events in every frame, and how many heap allocations an idle or a rubbing frame makes, counted
// by replacing the program's allocator (operator new always; malloc too outside sanitizer
// builds, so that SDL's own allocations count as well).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "eng/engine.h"
#include "eng_sdl/media.h"
#include "game_stage.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_allocations{0};

void counted() {
  if (g_counting.load(std::memory_order_relaxed)) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
  }
}

}  // namespace

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// glibc's own allocator under its own names, which the program's malloc hands on to.
// NOLINTBEGIN(readability-identifier-naming)
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
  counted();
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
  counted();
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
  counted();
  return __libc_realloc(p, n);
}
void free(void* p) {
  __libc_free(p);
}
}
// NOLINTEND(readability-identifier-naming)
#define TIDORA_RAW_ALLOC(n) __libc_malloc(n)
#define TIDORA_RAW_FREE(p) __libc_free(p)
#else
#define TIDORA_RAW_ALLOC(n) std::malloc(n)
#define TIDORA_RAW_FREE(p) std::free(p)
#endif

void* operator new(std::size_t n) {
  counted();
  if (void* p = TIDORA_RAW_ALLOC(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  counted();
  return TIDORA_RAW_ALLOC(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return operator new(n, std::nothrow);
}
void operator delete(void* p) noexcept {
  TIDORA_RAW_FREE(p);
}
void operator delete[](void* p) noexcept {
  TIDORA_RAW_FREE(p);
}
void operator delete(void* p, std::size_t) noexcept {
  TIDORA_RAW_FREE(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  TIDORA_RAW_FREE(p);
}

namespace {

// The court after half its floor is erased, the mop back in the finger at the end of its last
// stroke (over texels it has already cleared, so that rubbing changes nothing that counts).
constexpr float kMopX = 1010, kMopY = 480;

void reachCourt() {
  bench::playUntil("basketball_level.txt", "04_floor_half_erased");
  eng::Headless& h = bench::driver();
  h.frames(30);
}

// The allocations `measured` makes per frame, over `frames` frames each readied by `ready`.
template <class Ready, class Measured>
double allocationsPerFrame(int frames, Ready ready, Measured measured) {
  g_allocations = 0;
  for (int i = 0; i < frames; ++i) {
    ready(i);
    g_counting = true;
    measured(i);
    g_counting = false;
  }
  return static_cast<double>(g_allocations.load()) / frames;
}

// Two moves of the finger in one frame, back and forth over a stretch already wiped.
void rub(eng::Headless& h, int i) {
  static std::vector<eng::Headless::TouchEvent> moves(2);
  const float x = kMopX - 30.0f - static_cast<float>(i % 8) * 4.0f;
  moves[0] = {eng::InputRouter::FingerPhase::Moved, {x, kMopY}, 0};
  moves[1] = {eng::InputRouter::FingerPhase::Moved, {x - 2.0f, kMopY}, 0};
  h.touches(moves);
}

void BM_IdleFrame(benchmark::State& state) {
  reachCourt();
  eng::Headless& h = bench::driver();
  eng::sdl::Offscreen off;
  off.renderFrame();
  for (auto _ : state) h.frames(1);
  auto nothing = [](int) {};
  state.counters["allocs_update"] = allocationsPerFrame(120, nothing, [&](int) { h.frames(1); });
  state.counters["allocs_draw"] = allocationsPerFrame(
      60, [&](int) { h.frames(1); }, [&](int) { off.renderFrame(); });
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

void BM_RubbingFrame(benchmark::State& state) {
  reachCourt();
  eng::Headless& h = bench::driver();
  h.down(kMopX, kMopY);
  for (int i = 0; i < 60; ++i) rub(h, i);  // the first pass over each texel is done
  eng::sdl::Offscreen off;
  off.renderFrame();
  int i = 0;
  for (auto _ : state) rub(h, i++);
  state.counters["allocs_update"] = allocationsPerFrame(
      120, [](int) {}, [&](int k) { rub(h, k); });
  state.counters["allocs_draw"] = allocationsPerFrame(
      60, [&](int k) { rub(h, k); }, [&](int) { off.renderFrame(); });
  h.up(kMopX, kMopY);
}
BENCHMARK(BM_RubbingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
