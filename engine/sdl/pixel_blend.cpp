#include "pixel_blend.h"

#include <algorithm>

#include "eng/vector_clones.h"

namespace eng::sdl {

namespace {

// x / 255 for x in [0, 255 * 255], without a division.
inline unsigned div255(unsigned x) {
  return (x + 1 + (x >> 8)) >> 8;
}

// d: ABGR, s: ARGB.
inline std::uint32_t blendOne(std::uint32_t d, std::uint32_t s, const Modulation& m) {
  const unsigned a = div255((s >> 24) * m.a), keep = 255 - a;
  const unsigned r = div255(div255(((s >> 16) & 0xff) * m.r) * a);
  const unsigned g = div255(div255(((s >> 8) & 0xff) * m.g) * a);
  const unsigned b = div255(div255((s & 0xff) * m.b) * a);
  return (a + div255((d >> 24) * keep)) << 24 | (b + div255(((d >> 16) & 0xff) * keep)) << 16 |
         (g + div255(((d >> 8) & 0xff) * keep)) << 8 | (r + div255((d & 0xff) * keep));
}

// Loops over bytes in 32-byte blocks (eight pixels, R G B A each in memory), with per-byte
// factors repeating every pixel, so that they vectorise (a block's 16-bit lanes fill two of the
// widest registers the copies are built for).

constexpr int kBlock = 32;
constexpr int kBlockPixels = kBlock / 4;

// div255 in 16-bit lanes, for x in [0, 255 * 255]: no step overflows 16 bits, and written so
// the vector code keeps to them (twice the lanes of 32-bit arithmetic).
inline std::uint16_t div255x16(std::uint16_t x) {
  const auto up = static_cast<std::uint16_t>(x + 1);
  return static_cast<std::uint16_t>(static_cast<std::uint16_t>(up + (x >> 8)) >> 8);
}

// out = in * keep / 255 + add, byte by byte.
ENG_VECTOR_CLONES void scaleAddBlocks(std::uint8_t* __restrict d, int blocks, std::uint16_t keep,
                                      const std::uint8_t* __restrict add) {
  for (int b = 0; b < blocks; ++b, d += kBlock) {
    for (int j = 0; j < kBlock; ++j) {
      const auto t = static_cast<std::uint16_t>(d[j] * keep);
      d[j] = static_cast<std::uint8_t>(div255x16(t) + add[j]);
    }
  }
}

// out = (src * m / 255) * f / 255 + out * keep / 255, byte by byte.
ENG_VECTOR_CLONES void modulateBlocks(std::uint8_t* __restrict d, const std::uint8_t* __restrict s,
                                      int blocks, const std::uint16_t* __restrict m,
                                      const std::uint16_t* __restrict f, std::uint16_t keep) {
  for (int b = 0; b < blocks; ++b, d += kBlock, s += kBlock) {
    for (int j = 0; j < kBlock; ++j) {
      const auto t0 = static_cast<std::uint16_t>(s[j] * m[j]);
      const auto t1 = static_cast<std::uint16_t>(div255x16(t0) * f[j]);
      const auto t2 = static_cast<std::uint16_t>(d[j] * keep);
      d[j] = static_cast<std::uint8_t>(div255x16(t1) + div255x16(t2));
    }
  }
}

// d: ABGR, t: ARGB.
inline std::uint32_t blendTexel(std::uint32_t d, std::uint32_t t) {
  const std::uint32_t s = targetTexel(t), a = s >> 24;
  const std::uint32_t rb =
      ((d & 0xff00ff) + (((s & 0xff00ff) - (d & 0xff00ff)) * a >> 8)) & 0xff00ff;
  const std::uint32_t g = ((d & 0xff00) + (((s & 0xff00) - (d & 0xff00)) * a >> 8)) & 0xff00;
  const std::uint32_t blended = rb | g | (a + ((d >> 24) * (255 - a) >> 8)) << 24;
  return a == 0 ? d : a == 255 ? s : blended;
}

ENG_VECTOR_CLONES void blendTexels(std::uint32_t* __restrict dst,
                                   const std::uint32_t* __restrict src, int n) {
  for (int i = 0; i < n; ++i) dst[i] = blendTexel(dst[i], src[i]);
}

ENG_VECTOR_CLONES void copyTexels(std::uint32_t* __restrict dst,
                                  const std::uint32_t* __restrict src, int n) {
  for (int i = 0; i < n; ++i) dst[i] = targetTexel(src[i]);
}

}  // namespace

void blendRow(std::uint32_t* dst, const std::uint32_t* src, int n) {
  blendTexels(dst, src, n);
}

void blendRowMapped(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src,
                    const int* __restrict columns, int n) {
  for (int i = 0; i < n; ++i) dst[i] = blendTexel(dst[i], src[columns[i]]);
}

void copyRow(std::uint32_t* dst, const std::uint32_t* src, int n) {
  copyTexels(dst, src, n);
}

void blendModulatedOpaqueRow(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src,
                             int n, Modulation m) {
  // Every texel's alpha is m.a: colour bytes are scaled by m and then by m.a, the alpha byte
  // by m.a and then by 255 (which keeps it).
  std::uint16_t mod[kBlock], second[kBlock];
  for (int j = 0; j < kBlock; j += 4) {
    mod[j] = static_cast<std::uint16_t>(m.r);
    mod[j + 1] = static_cast<std::uint16_t>(m.g);
    mod[j + 2] = static_cast<std::uint16_t>(m.b);
    mod[j + 3] = static_cast<std::uint16_t>(m.a);
    second[j] = second[j + 1] = second[j + 2] = static_cast<std::uint16_t>(m.a);
    second[j + 3] = 255;
  }
  // The texels in the pixels' channel order first, a stretch at a time, so that the bytes of
  // the two line up.
  constexpr int kStretch = 256;
  std::uint32_t texels[kStretch];
  for (int at = 0; at < n; at += kStretch) {
    const int len = std::min(kStretch, n - at), blocks = len / kBlockPixels;
    copyTexels(texels, src + at, blocks * kBlockPixels);
    modulateBlocks(reinterpret_cast<std::uint8_t*>(dst + at),
                   reinterpret_cast<const std::uint8_t*>(texels), blocks, mod, second,
                   static_cast<std::uint16_t>(255 - m.a));
    for (int i = at + blocks * kBlockPixels; i < at + len; ++i) {
      dst[i] = blendOne(dst[i], src[i], m);
    }
  }
}

void blendModulatedRow(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int n,
                       Modulation m) {
  for (int i = 0; i < n; ++i) dst[i] = blendOne(dst[i], src[i], m);
}

void blendModulatedRowMapped(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src,
                             const int* __restrict columns, int n, Modulation m) {
  for (int i = 0; i < n; ++i) dst[i] = blendOne(dst[i], src[columns[i]], m);
}

void blendFillRow(std::uint32_t* __restrict dst, int n, std::uint8_t r, std::uint8_t g,
                  std::uint8_t b, std::uint8_t a) {
  const unsigned keep = 255u - a;
  const std::uint8_t pr = static_cast<std::uint8_t>(div255(unsigned{r} * a)),
                     pg = static_cast<std::uint8_t>(div255(unsigned{g} * a)),
                     pb = static_cast<std::uint8_t>(div255(unsigned{b} * a));
  std::uint8_t add[kBlock];
  for (int j = 0; j < kBlock; j += 4) add[j] = pr, add[j + 1] = pg, add[j + 2] = pb, add[j + 3] = a;
  const int blocks = n / kBlockPixels;
  scaleAddBlocks(reinterpret_cast<std::uint8_t*>(dst), blocks, static_cast<std::uint16_t>(keep),
                 add);
  for (int i = blocks * kBlockPixels; i < n; ++i) {
    const std::uint32_t d = dst[i];
    dst[i] = (div255((d >> 24) * keep) + a) << 24 | (div255(((d >> 16) & 0xff) * keep) + pb) << 16 |
             (div255(((d >> 8) & 0xff) * keep) + pg) << 8 | (div255((d & 0xff) * keep) + pr);
  }
}

void stretchMap(int from, int to, int first, int n, int* out) {
  // 16.16 fixed point, from the middle of the first pixel, as SDL steps it.
  const std::uint32_t step =
      (static_cast<std::uint32_t>(from) << 16) / static_cast<std::uint32_t>(to);
  std::uint32_t pos = step / 2 + step * static_cast<std::uint32_t>(first);
  for (int i = 0; i < n; ++i, pos += step) out[i] = static_cast<int>(pos >> 16);
}

}  // namespace eng::sdl
