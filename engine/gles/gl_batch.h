// Inside the GL ES back-end: the one shader program and the batch that feeds it quads.
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

#include "eng/geometry.h"

namespace eng::gles {

struct Vertex {
  float x = 0.0f, y = 0.0f;  // design units, y up
  float u = 0.0f, v = 0.0f;
  std::uint8_t r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

// Where a picture lies in a texture: the texture coordinates of its left, top, right and bottom
// edges (top above bottom on screen, whichever way the texture's rows run).
struct Region {
  GLuint texture = 0;
  float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
};

enum class BlendMode {
  Normal,    // premultiplied over: (ONE, ONE_MINUS_SRC_ALPHA)
  Additive,  // colour added, alpha kept: (ONE, ONE) and (ZERO, ONE)
};

// Quads drawn one after another with the same texture and blend mode go to GL as one draw call;
// a change of either sends what was gathered first.
class Batch {
 public:
  // Compiles the program and makes the buffers; false (and logged) when GL refuses.
  bool make();
  // Deletes what make() made (with the context current), or forgets it (the context is gone).
  void release(bool contextAlive);

  // Before a frame or a change of target: the program, buffers and fixed state in place, and
  // design units (`designWidth` x `designHeight`, y up) spread over the viewport.
  void start(float designWidth, float designHeight);
  void add(GLuint texture, BlendMode mode, const Vertex (&quad)[4]);
  // A polygon in one draw call of its own, as triangles around its first vertex (which must see
  // all of it).
  void addFan(GLuint texture, const std::vector<Vertex>& fan);
  void flush();

  int drawCalls() const { return drawCalls_; }
  void resetDrawCalls() { drawCalls_ = 0; }

 private:
  void bind(GLuint texture, BlendMode mode);
  void apply();
  GLuint program_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  GLint scaleUniform_ = -1;
  std::vector<Vertex> vertices_;
  GLuint texture_ = 0;
  BlendMode mode_ = BlendMode::Normal;
  int drawCalls_ = 0;
};

}  // namespace eng::gles
