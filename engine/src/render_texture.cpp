// Render textures and the software rasteriser that fills them. Pixels are premultiplied RGBA;
// every blend factor applies to colour and alpha alike, with 8-bit rounding after each draw, so
// repeated eraser stamps compound exactly as (1 - a)^k.
#include "eng/render_texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "eng/particles.h"
#include "eng/renderer.h"
#include "eng/scene.h"
#include "eng/services.h"
#include "eng/widgets.h"

namespace eng {

namespace {

constexpr int kMaxSide = 8192;

// round(a * b / 255) for a, b in [0, 255].
inline int mul255(int a, int b) {
  int t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

inline std::uint8_t toByte(float v) {
  float c = std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f;
  return static_cast<std::uint8_t>(c);
}

// Revisions are unique across all textures, so a back-end's (texture, revision) cache key can
// never match a newer texture that happens to reuse a freed one's address.
std::uint64_t nextRevision() {
  static std::uint64_t counter = 0;
  return ++counter;
}

PictureSource& pictureSource() {
  static PictureSource source;
  return source;
}

PixelImagePtr flatImage(Color4B c) {
  auto img = std::make_shared<PixelImage>();
  img->width = 1;
  img->height = 1;
  img->rgba = {static_cast<std::uint8_t>(mul255(c.r, c.a)),
               static_cast<std::uint8_t>(mul255(c.g, c.a)),
               static_cast<std::uint8_t>(mul255(c.b, c.a)), c.a};
  return img;
}

// Integer rectangle [x0, x1) x [y0, y1) in texels.
struct IRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// What a quad samples: a region of an image, in image pixels (x from the left, y from the top
// row), shown over the local rectangle [0, lw] x [0, lh].
struct Source {
  const std::uint8_t* px = nullptr;
  int iw = 0, ih = 0;
  bool bottomUp = false;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

Source wholeImage(const PixelImage& img) {
  return {img.rgba.data(),
          img.width,
          img.height,
          false,
          0.0f,
          0.0f,
          static_cast<float>(img.width),
          static_cast<float>(img.height)};
}

// round(a * b / 255) for bytes, in a form compilers turn into 16-bit vector lanes: with
// t = a * b + 128, (t * 257) >> 16 equals (t + (t >> 8)) >> 8 for every pair of bytes.
inline std::uint8_t mul255v(std::uint8_t a, std::uint8_t b) {
  const std::uint16_t t = static_cast<std::uint16_t>(a * b + 128);
  return static_cast<std::uint8_t>((static_cast<std::uint32_t>(t) * 257u) >> 16);
}

// Row blends over premultiplied bytes: s is the sampled source row and k holds, per byte, 255
// minus that pixel's source alpha. Kept out of line so that the restrict promise survives and
// the loops vectorise; on x86-64 a wider copy is picked at run time where the CPU has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TIDORA_ROW_CLONES __attribute__((noinline, target_clones("avx2", "default")))
#else
#define TIDORA_ROW_CLONES __attribute__((noinline))
#endif
struct NormalBlend {  // (ONE, ONE_MINUS_SRC_ALPHA)
  TIDORA_ROW_CLONES static void row(std::uint8_t* __restrict d, const std::uint8_t* __restrict s,
                                    const std::uint8_t* __restrict k, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      const int v = s[i] + mul255v(d[i], k[i]);
      d[i] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
    }
  }
};

struct EraseBlend {  // (ZERO, ONE_MINUS_SRC_ALPHA)
  TIDORA_ROW_CLONES static void row(std::uint8_t* __restrict d, const std::uint8_t* __restrict,
                                    const std::uint8_t* __restrict k, int bytes) {
    for (int i = 0; i < bytes; ++i) d[i] = mul255v(d[i], k[i]);
  }
};

int factor(BlendFactor f, int sa, int da) {
  switch (f) {
    case BlendFactor::ZERO:
      return 0;
    case BlendFactor::ONE:
      return 255;
    case BlendFactor::SRC_ALPHA:
      return sa;
    case BlendFactor::ONE_MINUS_SRC_ALPHA:
      return 255 - sa;
    case BlendFactor::DST_ALPHA:
      return da;
    case BlendFactor::ONE_MINUS_DST_ALPHA:
      return 255 - da;
  }
  return 0;
}

struct GenericBlend {
  BlendFunc f;
  void row(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t*, int bytes) const {
    for (int i = 0; i < bytes; i += 4, d += 4, s += 4) {
      const int fs = factor(f.src, s[3], d[3]), fd = factor(f.dst, s[3], d[3]);
      for (int c = 0; c < 4; ++c) {
        d[c] = static_cast<std::uint8_t>(std::min(255, mul255(s[c], fs) + mul255(d[c], fd)));
      }
    }
  }
};

// Where a linear function A*p + B lies in [0, L): the p-interval [lo, hi).
bool spanOf(float A, float B, float L, float& lo, float& hi) {
  if (A == 0.0f) return B >= 0.0f && B < L;
  float p0 = -B / A, p1 = (L - B) / A;
  if (A < 0.0f) std::swap(p0, p1);
  lo = std::max(lo, p0);
  hi = std::min(hi, p1);
  return lo < hi;
}

// The source's texels with tint and opacity applied (premultiplied stays premultiplied). The
// last result is kept, since eraser stamps draw the same brush over and over.
const std::uint8_t* modulated(const Source& src, int mr, int mg, int mb, int ma) {
  if ((mr & mg & mb & ma) == 255) return src.px;
  struct Last {
    const std::uint8_t* px = nullptr;
    int iw = 0, ih = 0, mr = -1, mg = -1, mb = -1, ma = -1;
    std::vector<std::uint8_t> out;
  };
  static Last last;
  if (last.px == src.px && last.iw == src.iw && last.ih == src.ih && last.mr == mr &&
      last.mg == mg && last.mb == mb && last.ma == ma) {
    return last.out.data();
  }
  const std::size_t n = static_cast<std::size_t>(src.iw) * src.ih * 4;
  last.out.resize(n);
  const int m[4] = {mr, mg, mb, ma};
  for (std::size_t i = 0; i < n; ++i) {
    last.out[i] = static_cast<std::uint8_t>(mul255(src.px[i], m[i & 3]));
  }
  last.px = src.px, last.iw = src.iw, last.ih = src.ih;
  last.mr = mr, last.mg = mg, last.mb = mb, last.ma = ma;
  return last.out.data();
}

class Canvas {
 public:
  Canvas(std::uint8_t* px, int w, int h) : px_(px), w_(w), h_(h) { clips_.push_back({0, 0, w, h}); }

  void pushClip(const Rect& r) {
    IRect c = clips_.back();
    c.x0 = std::max(c.x0, static_cast<int>(std::ceil(r.getMinX() - 0.5f)));
    c.y0 = std::max(c.y0, static_cast<int>(std::ceil(r.getMinY() - 0.5f)));
    c.x1 = std::min(c.x1, static_cast<int>(std::ceil(r.getMaxX() - 0.5f)));
    c.y1 = std::min(c.y1, static_cast<int>(std::ceil(r.getMaxY() - 0.5f)));
    clips_.push_back(c);
  }
  void popClip() {
    if (clips_.size() > 1) clips_.pop_back();
  }

  // Draws the source over the local rectangle [0, lw] x [0, lh] mapped to texels by `m`.
  void quad(const Source& src, float lw, float lh, const Affine& m, Color3B tint, int opacity,
            bool flipX, const BlendFunc& blend) {
    if (src.iw <= 0 || src.ih <= 0 || lw <= 0.0f || lh <= 0.0f) return;
    if (blend == BlendFunc{}) {
      quadWith(NormalBlend{}, src, lw, lh, m, tint, opacity, flipX);
    } else if (blend == BlendFunc{BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA}) {
      quadWith(EraseBlend{}, src, lw, lh, m, tint, opacity, flipX);
    } else {
      quadWith(GenericBlend{blend}, src, lw, lh, m, tint, opacity, flipX);
    }
  }

 private:
  // Nearest-texel sampling, one row at a time: each covered span is gathered into a row buffer
  // (reused while it maps to the same texels, as for an upright brush at scale 5) and then
  // blended in one pass.
  template <class Op>
  void quadWith(const Op& op, const Source& src, float lw, float lh, const Affine& m, Color3B tint,
                int opacity, bool flipX) {
    float det = m.a * m.d - m.b * m.c;
    if (det == 0.0f || !std::isfinite(det)) return;
    Affine inv = m.inverse();
    const IRect clip = clips_.back();

    Vec2 corners[4] = {m.apply({0, 0}), m.apply({lw, 0}), m.apply({0, lh}), m.apply({lw, lh})};
    float minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
      minY = std::min(minY, c.y);
      maxY = std::max(maxY, c.y);
    }
    int y0 = std::max(clip.y0, static_cast<int>(std::floor(minY)));
    int y1 = std::min(clip.y1, static_cast<int>(std::ceil(maxY)));
    if (y0 >= y1) return;

    const std::uint8_t* texels = modulated(src, mul255(tint.r, opacity), mul255(tint.g, opacity),
                                           mul255(tint.b, opacity), opacity);
    // Local x to image x (flip mirrors the picture inside its box), local y to image row.
    const float su = (src.u1 - src.u0) / lw, sv = (src.v1 - src.v0) / lh;
    const int colMin = std::clamp(static_cast<int>(std::floor(src.u0)), 0, src.iw - 1);
    const int colMax = std::clamp(static_cast<int>(std::ceil(src.u1)) - 1, colMin, src.iw - 1);
    const int rowMin = std::clamp(static_cast<int>(std::floor(src.v0)), 0, src.ih - 1);
    const int rowMax = std::clamp(static_cast<int>(std::ceil(src.v1)) - 1, rowMin, src.ih - 1);
    const float dix = (flipX ? -inv.a : inv.a) * su, diy = -inv.b * sv;
    // Upright (no turn or skew): every row of a span reads the same columns.
    const bool upright = inv.b == 0.0f && inv.c == 0.0f;

    rowS_.resize(static_cast<std::size_t>(w_) * 4);
    rowK_.resize(static_cast<std::size_t>(w_) * 4);
    int lastRow = -1, lastXs = -1, lastXe = -1;

    for (int y = y0; y < y1; ++y) {
      const float py = static_cast<float>(y) + 0.5f;
      // Local coordinates along this row: lx = inv.a * px + bx, ly = inv.b * px + by.
      const float bx = inv.c * py + inv.tx, by = inv.d * py + inv.ty;
      // Pixel x is covered when its centre x + 0.5 lies in [lo, hi).
      float lo = static_cast<float>(clip.x0), hi = static_cast<float>(clip.x1) + 1.0f;
      if (!spanOf(inv.a, bx, lw, lo, hi) || !spanOf(inv.b, by, lh, lo, hi)) continue;
      int xs = static_cast<int>(std::ceil(std::max(lo - 0.5f, static_cast<float>(clip.x0))));
      int xe = static_cast<int>(std::ceil(std::min(hi - 0.5f, static_cast<float>(clip.x1))));
      if (xs >= xe) continue;

      const float px0 = static_cast<float>(xs) + 0.5f;
      const float lx = inv.a * px0 + bx, ly = inv.b * px0 + by;
      float ix = src.u0 + (flipX ? (lw - lx) : lx) * su;
      float iy = src.v0 + (lh - ly) * sv;
      const int n = xe - xs;
      const int firstRow = std::clamp(static_cast<int>(iy), rowMin, rowMax);
      // Raw pointers: byte stores may alias anything, which would reload every member.
      std::uint8_t* __restrict s = rowS_.data();
      std::uint8_t* __restrict k = rowK_.data();
      auto put = [&](int i, const std::uint8_t* t) {
        std::memcpy(s + i * 4, t, 4);
        const std::uint32_t inv = (255u - t[3]) * 0x01010101u;
        std::memcpy(k + i * 4, &inv, 4);
      };
      if (!upright) {
        for (int i = 0; i < n; ++i, ix += dix, iy += diy) {
          const int col = std::clamp(static_cast<int>(ix), colMin, colMax);
          int row = std::clamp(static_cast<int>(iy), rowMin, rowMax);
          if (src.bottomUp) row = src.ih - 1 - row;
          put(i, texels + (static_cast<std::size_t>(row) * src.iw + col) * 4);
        }
      } else if (firstRow != lastRow || xs != lastXs || xe != lastXe) {
        // Columns are worked out once per span; a new texel row is then a plain gather.
        if (xs != lastXs || xe != lastXe) {
          cols_.resize(static_cast<std::size_t>(n));
          for (int i = 0; i < n; ++i, ix += dix) {
            cols_[i] = std::clamp(static_cast<int>(ix), colMin, colMax) * 4;
          }
        }
        const int row = src.bottomUp ? src.ih - 1 - firstRow : firstRow;
        const std::uint8_t* texRow = texels + static_cast<std::size_t>(row) * src.iw * 4;
        const int* cols = cols_.data();
        for (int i = 0; i < n; ++i) put(i, texRow + cols[i]);
        lastRow = firstRow, lastXs = xs, lastXe = xe;
      }
      op.row(px_ + (static_cast<std::size_t>(y) * w_ + xs) * 4, s, k, n * 4);
    }
  }

  std::uint8_t* px_;
  int w_, h_;
  std::vector<IRect> clips_;
  std::vector<std::uint8_t> rowS_, rowK_;
  std::vector<int> cols_;
};

// Draws into a canvas; sprites come through drawSprite so that their blend factors apply.
class SoftRenderer : public Renderer {
 public:
  explicit SoftRenderer(Canvas& c) : c_(c) {}

  void drawSprite(const Sprite& s, const Affine& m) {
    Size cs = s.getContentSize();
    PixelImagePtr img = picturePixels(s.getPictureName(), cs);
    if (!img) return;
    c_.quad(wholeImage(*img), cs.width, cs.height, m, s.getColor(), s.getOpacity(), s.isFlippedX(),
            s.getBlendFunc());
  }

  void drawPicture(const std::string& picture, Size cs, const Affine& m, int opacity, bool flipX,
                   Color3B tint) override {
    PixelImagePtr img = picturePixels(picture, cs);
    if (!img) return;
    c_.quad(wholeImage(*img), cs.width, cs.height, m, tint, opacity, flipX, BlendFunc{});
  }
  void drawRect(Size size, const Affine& m, Color4B color) override {
    PixelImagePtr img = flatImage(color);
    c_.quad(wholeImage(*img), size.width, size.height, m, Color3B::WHITE, 255, false, BlendFunc{});
  }
  void drawLoadingBar(const LoadingBar& bar, const Affine& m) override {
    Size cs = bar.getContentSize();
    PixelImagePtr img = picturePixels(bar.getPictureName(), cs);
    float p = bar.getPercent() / 100.0f;
    if (!img || p <= 0.0f) return;
    Source src = wholeImage(*img);
    src.u1 = src.u0 + (src.u1 - src.u0) * p;
    c_.quad(src, cs.width * p, cs.height, m, Color3B::WHITE, bar.getOpacity(), false, BlendFunc{});
  }
  void drawRenderTexture(const RenderTexture& rt, const Affine& m) override {
    Source src{rt.rgba().data(),
               rt.pixelWidth(),
               rt.pixelHeight(),
               true,
               0.0f,
               0.0f,
               static_cast<float>(rt.pixelWidth()),
               static_cast<float>(rt.pixelHeight())};
    Size cs = rt.getContentSize();
    c_.quad(src, cs.width, cs.height, m, Color3B::WHITE, rt.getOpacity(), false, BlendFunc{});
  }
  // Text and particles need a font rasteriser and a live emitter; nothing the game draws into
  // a texture uses them.
  void drawLabel(const Label&, const Affine&) override {}
  void drawParticles(const ParticleSystemQuad&, const Affine&) override {}
  void pushClip(const Rect& r) override { c_.pushClip(r); }
  void popClip() override { c_.popClip(); }

 private:
  Canvas& c_;
};

// The node's parent space to the texture's parent space: the chain of parent transforms up to
// the texture's parent (exact, and free of that parent's own squeeze); world space when the
// texture's parent is not an ancestor.
Affine parentToTexel(const Node* node, const Node* base) {
  Affine m;
  for (const Node* p = node->getParent(); p; p = p->getParent()) {
    if (p == base) return m;
    m = p->nodeToParentTransform() * m;
  }
  Affine parentWorld = node->getParent() ? node->getParent()->nodeToWorldTransform() : Affine{};
  if (!base) return parentWorld;
  return base->nodeToWorldTransform().inverse() * parentWorld;
}

}  // namespace

void setPictureSource(PictureSource source) {
  pictureSource() = std::move(source);
}

PixelImagePtr picturePixels(const std::string& picture, Size contentSize) {
  if (pictureSource()) {
    if (PixelImagePtr img = pictureSource()(picture, contentSize)) return img;
  }
  static std::unordered_map<std::string, PixelImagePtr> flat;
  PixelImagePtr& slot = flat[picture];
  if (!slot) slot = flatImage(placeholderColor(picture));
  return slot;
}

Color4B placeholderColor(const std::string& picture) {
  std::uint32_t h = 2166136261u;
  for (unsigned char ch : picture) {
    h ^= ch;
    h *= 16777619u;
  }
  // Hue from the hash; saturation and value kept in a band where black text stays readable.
  float hue = static_cast<float>(h % 360u);
  float sat = 0.35f + static_cast<float>((h >> 9) % 40u) / 100.0f;
  float val = 0.70f + static_cast<float>((h >> 17) % 25u) / 100.0f;
  float c = val * sat;
  float hp = hue / 60.0f;
  float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hp)) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  float mn = val - c;
  return {toByte(r + mn), toByte(g + mn), toByte(b + mn), 255};
}

RenderTexture* RenderTexture::create(int width, int height) {
  return createNode<RenderTexture>(width, height);
}

bool RenderTexture::init(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    logf("RenderTexture: size %d x %d out of range, clamped", width, height);
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
  }
  w_ = width;
  h_ = height;
  pixels_.assign(static_cast<std::size_t>(w_) * h_ * 4, 0);
  revision_ = nextRevision();
  setContentSize(Size(static_cast<float>(w_), static_cast<float>(h_)));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

void RenderTexture::fill(float r, float g, float b, float a) {
  std::uint8_t al = toByte(a);
  std::uint8_t px[4] = {static_cast<std::uint8_t>(mul255(toByte(r), al)),
                        static_cast<std::uint8_t>(mul255(toByte(g), al)),
                        static_cast<std::uint8_t>(mul255(toByte(b), al)), al};
  for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + i);
  revision_ = nextRevision();
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  drawing_ = true;
  fill(r, g, b, a);
}

void RenderTexture::begin() {
  drawing_ = true;
}

void RenderTexture::end() {
  drawing_ = false;
}

void RenderTexture::clear(float r, float g, float b, float a) {
  fill(r, g, b, a);
}

void RenderTexture::visitNode(Node* node) {
  if (!node || node == this) return;
  Canvas canvas(pixels_.data(), w_, h_);
  SoftRenderer renderer(canvas);
  // Children with z < 0 first, then the node, then the rest, as on screen; a texture never
  // draws into itself.
  std::function<void(Node*, const Affine&)> visit = [&](Node* n, const Affine& toTexel) {
    if (!n->isVisible() || n == this) return;
    Affine m = toTexel * n->nodeToParentTransform();
    std::vector<Node*> kids = n->getChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) visit(kids[i], m);
    if (auto* s = dynamic_cast<Sprite*>(n)) {
      renderer.drawSprite(*s, m);
    } else {
      n->draw(renderer, m);
    }
    for (; i < kids.size(); ++i) visit(kids[i], m);
  };
  visit(node, parentToTexel(node, getParent()));
  revision_ = nextRevision();
}

Color4B RenderTexture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
  const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * w_ + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void RenderTexture::draw(Renderer& r, const Affine& nodeToWorld) {
  r.drawRenderTexture(*this, nodeToWorld);
}

}  // namespace eng
