/*
 * Maps the four corners of a rectangle through an affine transform and returns the upright box
 * around them, so that a turned or mirrored rectangle still gives a box with its minimum corner
 * first.
 */
#include "eng/geometry.h"

#include <algorithm>

namespace eng {

Box Affine::applyToRect(const Box& r) const {
  const Point corners[4] = {apply({r.left(), r.bottom()}), apply({r.right(), r.bottom()}),
                            apply({r.left(), r.top()}), apply({r.right(), r.top()})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Point& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace eng
