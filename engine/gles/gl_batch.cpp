/*
 * Gathers quads of one texture and blend mode and sends them to GL in a single indexed draw. make
 * builds the program and buffers once per context, start sets the GL state, add collects, and
 * flush draws what was collected. bind flushes before a change of texture or mode and when the
 * batch is full, so quads are drawn in the order they were added. A run of adds must end with
 * flush, because start drops whatever is still gathered.
 */
#include "gl_batch.h"

#include <cstddef>
#include <string>

#include "eng/services.h"

namespace eng::gles {

namespace {

// Up to this many quads per draw call: their indices fit in 16 bits.
constexpr std::size_t kMaxQuads = 16384;

// make ties these numbers to the shader's names, and start sets the vertex pointers by the same
// numbers.
enum Attribute : GLuint { Position = 0, Texel = 1, Colour = 2 };

constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texel;
attribute vec4 a_colour;
uniform vec2 u_scale;
varying vec2 v_texel;
varying vec4 v_colour;
void main() {
  v_texel = a_texel;
  v_colour = a_colour;
  gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
}
)";

// Texture coordinates into a 2048-texel atlas need more than mediump's ten bits.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texel;
varying vec4 v_colour;
void main() {
  gl_FragColor = texture2D(u_texture, v_texel) * v_colour;
}
)";

// Gives 0 on failure, after logging the driver's message.
GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char text[512] = {};
  glGetShaderInfoLog(shader, sizeof text, nullptr, text);
  logf("GL ES drawing off: a shader does not compile (%s)", text);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

bool Batch::make() {
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (vs == 0 || fs == 0) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  // Attribute locations take effect at linking, so they are set before it.
  glBindAttribLocation(program_, Position, "a_position");
  glBindAttribLocation(program_, Texel, "a_texel");
  glBindAttribLocation(program_, Colour, "a_colour");
  glLinkProgram(program_);
  // GL only marks an attached shader for deletion; it goes when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    log("GL ES drawing off: the program does not link");
    glDeleteProgram(program_);
    program_ = 0;
    return false;
  }
  scaleUniform_ = glGetUniformLocation(program_, "u_scale");
  glUseProgram(program_);
  // Unit 0 is the one start makes active. The uniform goes to the program in use, hence
  // glUseProgram first.
  glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);

  // Two triangles a quad, over the corners in the order bottom-left, bottom-right, top-left,
  // top-right.
  std::vector<GLushort> indices;
  indices.reserve(kMaxQuads * 6);
  // Quad 2 has base 8 and gives 8, 9, 10, 10, 9, 11. The last quad ends at index 65535, the
  // largest a GLushort holds, so kMaxQuads cannot grow with this index type.
  for (std::size_t q = 0; q < kMaxQuads; ++q) {
    const auto base = static_cast<GLushort>(q * 4);
    for (GLushort k : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<GLushort>(base + k));
  }
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
               indices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &vertexBuffer_);
  return glGetError() == GL_NO_ERROR;
}

// The names are zeroed in both cases, so make must run again before start.
void Batch::release(bool contextAlive) {
  if (contextAlive) {
    if (program_ != 0) glDeleteProgram(program_);
    if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_ != 0) glDeleteBuffers(1, &indexBuffer_);
  }
  program_ = vertexBuffer_ = indexBuffer_ = 0;
  vertices_.clear();
}

void Batch::start(float designWidth, float designHeight) {
  vertices_.clear();
  texture_ = 0;
  glUseProgram(program_);
  // Maps design units to clip space together with the shader's - 1.0: at a width of 1024, x = 0
  // gives -1, 512 gives 0 and 1024 gives 1.
  glUniform2f(scaleUniform_, 2.0f / designWidth, 2.0f / designHeight);
  // The pointers below refer to the buffer bound at this moment, so the bind comes first. flush
  // and addFan refill whatever buffer is bound here, so no other may be bound in between.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glEnableVertexAttribArray(Position);
  glEnableVertexAttribArray(Texel);
  glEnableVertexAttribArray(Colour);
  glVertexAttribPointer(Position, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glVertexAttribPointer(Texel, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  // Normalised: a byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(Colour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, r)));
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_DITHER);
  glEnable(GL_BLEND);
  mode_ = BlendMode::Normal;
}

void Batch::bind(GLuint texture, BlendMode mode) {
  // The flush must precede the assignments below, because apply reads texture_ and mode_ for the
  // quads already gathered. The size is tested before adding, so a batch stops at exactly 65536
  // vertices.
  if (texture != texture_ || mode != mode_ || vertices_.size() >= kMaxQuads * 4) flush();
  texture_ = texture;
  mode_ = mode;
}

// Textures are made and filled between draws (a picture on its first use), so the texture and
// blend of what was gathered are set when it is drawn.
void Batch::apply() {
  glBindTexture(GL_TEXTURE_2D, texture_);
  if (mode_ == BlendMode::Additive) {
    // Colours are added in full and the target's alpha is left as it was.
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    // The source is premultiplied, so its factor is one: 0.25 at alpha 0.5 over 0.8 gives 0.25 +
    // 0.8 * 0.5 = 0.65.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

void Batch::add(GLuint texture, BlendMode mode, const Vertex (&quad)[4]) {
  bind(texture, mode);
  vertices_.insert(vertices_.end(), std::begin(quad), std::end(quad));
}

void Batch::addFan(GLuint texture, const std::vector<Vertex>& fan) {
  if (fan.size() < 3) return;
  bind(texture, BlendMode::Normal);
  // bind does not flush when texture and mode are unchanged, so quads gathered earlier are drawn
  // here, beneath the fan. They must leave before the buffer is refilled with the fan's vertices.
  flush();
  apply();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fan.size() * sizeof(Vertex)), fan.data(),
               GL_STREAM_DRAW);
  // Needs no indices: a fan of 5 vertices draws 3 triangles around the first.
  glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(fan.size()));
  ++drawCalls_;
}

void Batch::flush() {
  // bind also calls this with nothing gathered, as on the first quad after start; no draw is made
  // or counted then.
  if (vertices_.empty()) return;
  apply();
  // Orphaning the buffer each time lets GL keep drawing from the last one meanwhile.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  // Four vertices take six indices, so 12 vertices draw 18. The null pointer is offset 0 in the
  // bound index buffer, whose pattern suits any batch up to kMaxQuads.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT,
                 nullptr);
  ++drawCalls_;
  vertices_.clear();
}

}  // namespace eng::gles
