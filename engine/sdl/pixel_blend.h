// Pixel loops the software renderer runs itself where SDL's own are slow: the same arithmetic as
// SDL 2's generic blitters, to the bit, from ARGB8888 texels onto ABGR8888 pixels (the
// back-end's texture and target formats), so that a frame is the same whichever draws it. Only
// engine/sdl includes this.
#pragma once

#include <cstdint>

namespace eng::sdl {

// What SDL's blend of a copy with colour and alpha modulation gives: per texel
// a = A * ma / 255, s = (S * m / 255) * a / 255 and d = s + (255 - a) * d / 255 (alpha alike).
struct Modulation {
  unsigned r = 255, g = 255, b = 255, a = 255;
};
void blendModulatedRow(std::uint32_t* dst, const std::uint32_t* src, int n, Modulation m);
// The same for a source whose every texel is opaque (alpha 255), which is much faster.
void blendModulatedOpaqueRow(std::uint32_t* dst, const std::uint32_t* src, int n, Modulation m);
// The same with source texel i taken from src[columns[i]].
void blendModulatedRowMapped(std::uint32_t* dst, const std::uint32_t* src, const int* columns,
                             int n, Modulation m);

// SDL's blend of a copy without modulation, by the texels' own alpha: a clear texel leaves the
// pixel, an opaque one replaces it, and else, per colour, d + (s - d) * a / 256 (rounded down;
// red and blue reckoned together, as SDL does) and in the alpha a + d * (255 - a) / 256.
void blendRow(std::uint32_t* dst, const std::uint32_t* src, int n);
// The same with source texel i taken from src[columns[i]].
void blendRowMapped(std::uint32_t* dst, const std::uint32_t* src, const int* columns, int n);
// An unblended copy.
void copyRow(std::uint32_t* dst, const std::uint32_t* src, int n);

// SDL's blended fill of one colour: d = (255 - a) * d / 255 + c * a / 255 (alpha: + a).
void blendFillRow(std::uint32_t* dst, int n, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                  std::uint8_t a);

// The source columns (or rows) SDL's nearest-neighbour stretch of `from` texels onto `to` pixels
// samples for pixels [first, first + n) of the destination.
void stretchMap(int from, int to, int first, int n, int* out);

// An ARGB8888 texel as an ABGR8888 pixel.
inline std::uint32_t targetTexel(std::uint32_t argb) {
  return (argb & 0xff00ff00u) | (argb >> 16 & 0xffu) | (argb & 0xffu) << 16;
}

}  // namespace eng::sdl
