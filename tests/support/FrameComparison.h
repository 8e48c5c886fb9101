// How far two frames of the game drawn by different renderers lie apart, and whether they agree.
// Header only: the JVM tests, which take the engine from the device library, use it too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "eng/geometry.h"

namespace testkit {

// The renderers part ways only in detail: GL filters pictures linearly where SDL takes the
// nearest texel (small text on a shrunken picture reads differently), turns them by the exact
// transform where SDL turns a copy (edges a pixel apart), and both round their blending in their
// own way (a channel or two). So a pixel counts as differing when one of its channels is more
// than kChannelSlack apart, and two frames agree while
//  - at most kDifferingShare of all their pixels differ,
//  - their channels differ by at most kMeanSlack on average, and
//  - in no block of kBlock x kBlock pixels more than kBlockShare of the pixels differ, so that a
//    picture 32 pixels across or more, missing or out of place, never passes (it covers a whole
//    block wherever it lies).
// Measured on the media tests' scenes and every screen of runner::kScreens: at most 1.7 %
// differing, a mean of 1.9 and a block of 41 %.
struct FrameComparison {
  static constexpr int kChannelSlack = 48;
  static constexpr double kDifferingShare = 0.03;
  static constexpr double kMeanSlack = 3.0;
  static constexpr int kBlock = 16;
  static constexpr double kBlockShare = 0.6;

  double differingShare = 0.0;
  double meanDifference = 0.0;
  double worstBlock = 0.0;
  // Per pixel, bottom row first: the largest difference of its channels.
  std::vector<std::uint8_t> differences;

  bool agrees() const {
    return differingShare <= kDifferingShare && meanDifference <= kMeanSlack &&
           worstBlock <= kBlockShare;
  }
  std::string figures() const {
    return std::to_string(differingShare * 100) + " % of the pixels differ, by " +
           std::to_string(meanDifference) + " a channel on average, and " +
           std::to_string(worstBlock * 100) + " % of the worst block";
  }
};

// `a(x, y)` and `b(x, y)` give the frames' pixels, y up from the bottom row.
inline FrameComparison compareFrames(int width, int height,
                                     const std::function<eng::Rgba(int, int)>& a,
                                     const std::function<eng::Rgba(int, int)>& b) {
  using C = FrameComparison;
  FrameComparison c;
  c.differences.assign(static_cast<std::size_t>(width) * height, 0);
  const int blocksAcross = (width + C::kBlock - 1) / C::kBlock;
  std::vector<int> blocks(
      static_cast<std::size_t>(blocksAcross) * ((height + C::kBlock - 1) / C::kBlock), 0);
  std::uint64_t total = 0, differing = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const eng::Rgba p = a(x, y), q = b(x, y);
      const int d[3] = {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)};
      total += d[0] + d[1] + d[2];
      const int worst = std::max({d[0], d[1], d[2]});
      c.differences[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(worst);
      if (worst > C::kChannelSlack) {
        ++differing;
        ++blocks[static_cast<std::size_t>(y / C::kBlock) * blocksAcross + x / C::kBlock];
      }
    }
  }
  const double pixels = static_cast<double>(width) * height;
  c.differingShare = differing / pixels;
  c.meanDifference = total / (pixels * 3);
  c.worstBlock =
      *std::max_element(blocks.begin(), blocks.end()) / static_cast<double>(C::kBlock * C::kBlock);
  return c;
}

}  // namespace testkit
