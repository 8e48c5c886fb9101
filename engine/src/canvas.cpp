// Render textures and the software rasteriser that fills them. Pixels are premultiplied RGBA;
// every blend factor applies to colour and alpha alike, with 8-bit rounding after each draw, so
// repeated eraser stamps compound exactly as (1 - a)^k.
#include "eng/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "eng/particles.h"
#include "eng/renderer.h"
#include "eng/scene.h"
#include "eng/services.h"
#include "eng/vector_clones.h"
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

PixelImagePtr flatImage(Rgba c) {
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
// row), shown over the local rectangle [0, lw] x [0, lh]. `image` owns the pixels of a picture;
// a render texture's own pixels have none, since they change from draw to draw.
struct Source {
  const std::uint8_t* px = nullptr;
  int iw = 0, ih = 0;
  bool bottomUp = false;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  PixelImagePtr image;
};

Source wholeImage(const PixelImagePtr& img) {
  return {img->rgba.data(),
          img->width,
          img->height,
          false,
          0.0f,
          0.0f,
          static_cast<float>(img->width),
          static_cast<float>(img->height),
          img};
}

// round(x * k / 255) for x, k in [0, 255], in a form compilers keep in 16-bit vector lanes: with
// t = x * k + 128, (t * 257) >> 16 equals (t + (t >> 8)) >> 8 for every pair of bytes.
inline std::uint16_t scaleByte(unsigned x, unsigned k) {
  const std::uint16_t t = static_cast<std::uint16_t>(x * k + 128);
  return static_cast<std::uint16_t>((static_cast<std::uint32_t>(t) * 257u) >> 16);
}

// A stretch of one destination row and what it is blended with: per texel the 4 source bytes
// in `s`, and in `k` two 16-bit lanes that both hold 255 minus the source alpha. Bytes are
// worked on in pairs, one lane each; both bytes of a pair belong to one texel, so byte order
// never matters.
struct Run {
  std::uint8_t* d = nullptr;
  const std::uint8_t* s = nullptr;
  const std::uint16_t* k = nullptr;
  int n = 0;  // texels
};

inline void eraseRun(std::uint8_t* __restrict d, const std::uint16_t* __restrict k, int lanes) {
  for (int i = 0; i < lanes; ++i) {
    std::uint16_t v;
    std::memcpy(&v, d + 2 * i, 2);
    v = static_cast<std::uint16_t>(scaleByte(v & 0xffu, k[i]) | scaleByte(v >> 8, k[i]) << 8);
    std::memcpy(d + 2 * i, &v, 2);
  }
}

inline void normalRun(std::uint8_t* __restrict d, const std::uint8_t* __restrict s,
                      const std::uint16_t* __restrict k, int lanes) {
  for (int i = 0; i < lanes; ++i) {
    std::uint16_t v, src;
    std::memcpy(&v, d + 2 * i, 2);
    std::memcpy(&src, s + 2 * i, 2);
    const unsigned lo = scaleByte(v & 0xffu, k[i]) + (src & 0xffu);
    const unsigned hi = scaleByte(v >> 8, k[i]) + (src >> 8);
    v = static_cast<std::uint16_t>((lo > 255 ? 255 : lo) | (hi > 255 ? 255 : hi) << 8);
    std::memcpy(d + 2 * i, &v, 2);
  }
}

// (ZERO, OneMinusSrcAlpha): d = d * (1 - a).
ENG_VECTOR_CLONES void eraseRuns(const Run* runs, std::size_t count) {
  for (std::size_t r = 0; r < count; ++r) eraseRun(runs[r].d, runs[r].k, runs[r].n * 2);
}

// (One, OneMinusSrcAlpha): d = s + d * (1 - a), premultiplied over.
ENG_VECTOR_CLONES void normalRuns(const Run* runs, std::size_t count) {
  for (std::size_t r = 0; r < count; ++r) normalRun(runs[r].d, runs[r].s, runs[r].k, runs[r].n * 2);
}

int factor(BlendFactor f, int sa, int da) {
  switch (f) {
    case BlendFactor::Zero:
      return 0;
    case BlendFactor::One:
      return 255;
    case BlendFactor::SrcAlpha:
      return sa;
    case BlendFactor::OneMinusSrcAlpha:
      return 255 - sa;
    case BlendFactor::DstAlpha:
      return da;
    case BlendFactor::OneMinusDstAlpha:
      return 255 - da;
  }
  return 0;
}

void otherRuns(const Blend& f, const Run* runs, std::size_t count) {
  for (std::size_t r = 0; r < count; ++r) {
    std::uint8_t* d = runs[r].d;
    const std::uint8_t* s = runs[r].s;
    for (int i = 0; i < runs[r].n; ++i, d += 4, s += 4) {
      const int fs = factor(f.src, s[3], d[3]), fd = factor(f.dst, s[3], d[3]);
      for (int c = 0; c < 4; ++c) {
        d[c] = static_cast<std::uint8_t>(std::min(255, mul255(s[c], fs) + mul255(d[c], fd)));
      }
    }
  }
}

enum class Kind { Erase, Normal, Other };

Kind kindOf(const Blend& b) {
  if (b == Blend{}) return Kind::Normal;
  if (b == Blend{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}) return Kind::Erase;
  return Kind::Other;
}

void blendRuns(Kind kind, const Blend& f, const Run* runs, std::size_t count) {
  if (count == 0) return;
  switch (kind) {
    case Kind::Erase:
      eraseRuns(runs, count);
      break;
    case Kind::Normal:
      normalRuns(runs, count);
      break;
    case Kind::Other:
      otherRuns(f, runs, count);
      break;
  }
}

// A texel the blend leaves its destination alone under: nothing to take away and, but for the
// eraser, nothing to add.
bool leavesAlone(Kind kind, const std::uint8_t* t) {
  if (kind == Kind::Other || t[3] != 0) return false;
  return kind == Kind::Erase || (t[0] | t[1] | t[2]) == 0;
}

// Where a linear function a*p + b lies in [0, len): the p-interval [lo, hi).
bool spanOf(float a, float b, float len, float& lo, float& hi) {
  if (a == 0.0f) return b >= 0.0f && b < len;
  float p0 = -b / a, p1 = (len - b) / a;
  if (a < 0.0f) std::swap(p0, p1);
  lo = std::max(lo, p0);
  hi = std::min(hi, p1);
  return lo < hi;
}

// A source's texels with tint and opacity applied (premultiplied stays premultiplied).
struct Texels {
  PixelImagePtr image;  // keeps a picture's pixels, and so the address that names them, alive
  int iw = 0, ih = 0;
  bool bottomUp = false;
  std::array<int, 4> mod{};
  std::vector<std::uint8_t> own;  // the modulated copy, unless the modulation changes nothing
  const std::uint8_t* px = nullptr;
};
using TexelsPtr = std::shared_ptr<const Texels>;

// One upright quad's sampling, texel row by texel row: for each covered pixel of the quad's
// rows, the source bytes and kept factors of the texel it shows, with the pixels at either end
// that the blend leaves alone trimmed off. `cols` says which texel each pixel shows, so quads
// that sample alike (eraser stamps of one brush, scale and sub-pixel phase) share one.
class Footprint {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

  struct Row {
    const std::uint8_t* s = nullptr;
    const std::uint16_t* k = nullptr;
    int lo = 0, hi = 0;  // pixels [lo, hi) of the span are worth blending
  };

  void reset(TexelsPtr texels, Kind kind, int rowMin, int rowMax, const std::vector<int>& cols) {
    texels_ = std::move(texels);
    kind_ = kind;
    rowMin_ = rowMin;
    cols_ = cols;
    const std::size_t n = cols_.size(), rows = static_cast<std::size_t>(rowMax - rowMin + 1);
    // Every texel row is kept while that stays small; else only the last one built.
    slots_ = rows * n * 8 <= kMaxBytes ? rows : 1;
    s_.resize(slots_ * n * 4);
    k_.resize(slots_ * n * 2);
    rows_.assign(rows, Row{});
    held_.assign(slots_, -1);
  }

  bool matches(const Texels* texels, Kind kind, int rowMin, int rowMax,
               const std::vector<int>& cols) const {
    return texels_.get() == texels && kind_ == kind && rowMin_ == rowMin &&
           static_cast<int>(rows_.size()) == rowMax - rowMin + 1 && cols_ == cols;
  }
  // False when rows share one slot, so that a row handed out is overwritten by the next.
  bool keepsAllRows() const { return slots_ == rows_.size(); }
  bool holds(int texRow) const { return held_[slot(texRow)] == texRow; }

  // `texRow` counts from the top of the picture, as the quad's rows do.
  const Row& row(int texRow) {
    const std::size_t at = slot(texRow);
    if (held_[at] != texRow) build(texRow, at);
    return rows_[static_cast<std::size_t>(texRow - rowMin_)];
  }

 private:
  std::size_t slot(int texRow) const {
    return slots_ == 1 ? 0 : static_cast<std::size_t>(texRow - rowMin_);
  }

  void build(int texRow, std::size_t at) {
    const Texels& t = *texels_;
    const int n = static_cast<int>(cols_.size());
    const int stored = t.bottomUp ? t.ih - 1 - texRow : texRow;
    const std::uint8_t* texRowPx = t.px + static_cast<std::size_t>(stored) * t.iw * 4;
    std::uint8_t* s = s_.data() + at * cols_.size() * 4;
    std::uint16_t* k = k_.data() + at * cols_.size() * 2;
    int lo = n, hi = 0;
    for (int i = 0; i < n; ++i) {
      const std::uint8_t* texel = texRowPx + cols_[static_cast<std::size_t>(i)];
      std::memcpy(s + i * 4, texel, 4);
      const std::uint16_t keep = static_cast<std::uint16_t>(255 - texel[3]);
      k[i * 2] = k[i * 2 + 1] = keep;
      if (!leavesAlone(kind_, texel)) {
        lo = std::min(lo, i);
        hi = i + 1;
      }
    }
    held_[at] = texRow;
    rows_[static_cast<std::size_t>(texRow - rowMin_)] = {s, k, lo, std::max(lo, hi)};
  }

  TexelsPtr texels_;
  Kind kind_ = Kind::Other;
  int rowMin_ = 0;
  std::vector<int> cols_;
  std::size_t slots_ = 0;
  std::vector<std::uint8_t> s_;
  std::vector<std::uint16_t> k_;
  std::vector<Row> rows_;
  std::vector<int> held_;  // the texel row each slot holds, -1 for none
};

// What every draw into a texture reuses: the modulated texels and sampled footprints of the last
// few pictures (eraser stamps draw the same brush over and over), and scratch rows. Drawing
// happens on the frame thread only.
class RasterCache {
 public:
  static RasterCache& instance() {
    static RasterCache cache;
    return cache;
  }

  TexelsPtr texels(const Source& src, const std::array<int, 4>& mod) {
    if (src.image) {
      for (Slot<TexelsPtr>& e : texels_) {
        if (e.item && e.item->image == src.image && e.item->mod == mod) {
          e.used = ++clock_;
          return e.item;
        }
      }
    }
    auto t = std::make_shared<Texels>();
    t->image = src.image;
    t->iw = src.iw;
    t->ih = src.ih;
    t->bottomUp = src.bottomUp;
    t->mod = mod;
    t->px = src.px;
    if ((mod[0] & mod[1] & mod[2] & mod[3]) != 255) {
      const std::size_t n = static_cast<std::size_t>(src.iw) * src.ih * 4;
      t->own.resize(n);
      for (std::size_t i = 0; i < n; ++i) {
        t->own[i] = static_cast<std::uint8_t>(mul255(src.px[i], mod[i & 3]));
      }
      t->px = t->own.data();
    }
    if (src.image) oldest(texels_) = {t, ++clock_};
    return t;
  }

  // A footprint for these texels and columns: a kept one when it matches, else one built anew
  // (kept for later only when the texels belong to a picture).
  Footprint& footprint(const TexelsPtr& texels, Kind kind, int rowMin, int rowMax,
                       const std::vector<int>& cols) {
    if (!texels->image) {
      scratch_.reset(texels, kind, rowMin, rowMax, cols);
      return scratch_;
    }
    for (Slot<std::unique_ptr<Footprint>>& e : footprints_) {
      if (e.item && e.item->matches(texels.get(), kind, rowMin, rowMax, cols)) {
        e.used = ++clock_;
        return *e.item;
      }
    }
    Slot<std::unique_ptr<Footprint>>& e = oldest(footprints_);
    if (!e.item) e.item = std::make_unique<Footprint>();
    e.item->reset(texels, kind, rowMin, rowMax, cols);
    e.used = ++clock_;
    return *e.item;
  }

  std::vector<int> cols;
  std::vector<Run> runs;
  std::vector<std::uint8_t> rowS;
  std::vector<std::uint16_t> rowK;

 private:
  template <class T>
  struct Slot {
    T item{};
    std::uint64_t used = 0;
  };
  template <class T, std::size_t N>
  static Slot<T>& oldest(std::array<Slot<T>, N>& slots) {
    return *std::min_element(slots.begin(), slots.end(),
                             [](const Slot<T>& a, const Slot<T>& b) { return a.used < b.used; });
  }

  std::uint64_t clock_ = 0;
  std::array<Slot<TexelsPtr>, 4> texels_;
  std::array<Slot<std::unique_ptr<Footprint>>, 4> footprints_;
  Footprint scratch_;
};

class Raster {
 public:
  // The whole texture is the clip until one is pushed (which a stamp never does, so that a stamp
  // allocates nothing).
  Raster(std::uint8_t* px, int w, int h) : px_(px), w_(w), whole_{0, 0, w, h} {}

  void pushClip(const Box& r) {
    IRect c = clip();
    c.x0 = std::max(c.x0, static_cast<int>(std::ceil(r.left() - 0.5f)));
    c.y0 = std::max(c.y0, static_cast<int>(std::ceil(r.bottom() - 0.5f)));
    c.x1 = std::min(c.x1, static_cast<int>(std::ceil(r.right() - 0.5f)));
    c.y1 = std::min(c.y1, static_cast<int>(std::ceil(r.top() - 0.5f)));
    clips_.push_back(c);
  }
  void popClip() {
    if (!clips_.empty()) clips_.pop_back();
  }
  // The pixels the quads so far may have changed.
  TexelRect touched() const { return touched_; }

  // Draws the source over the local rectangle [0, lw] x [0, lh] mapped to texels by `m`, with
  // nearest-texel sampling: a pixel shows the texel under its centre.
  void quad(const Source& src, float lw, float lh, const Affine& m, Rgb tint, int opacity,
            bool flipX, const Blend& blend) {
    if (src.iw <= 0 || src.ih <= 0 || lw <= 0.0f || lh <= 0.0f) return;
    float det = m.a * m.d - m.b * m.c;
    if (det == 0.0f || !std::isfinite(det)) return;
    Affine inv = m.inverse();
    const IRect clip = this->clip();

    const Box hull = m.applyToRect(Box(0, 0, lw, lh));
    const float minX = hull.left(), maxX = hull.right(), minY = hull.bottom(), maxY = hull.top();
    // Bounds first brought into int range; clips lie well inside it.
    auto lower = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -1.0f, 1e9f))); };
    auto upper = [](float v) { return static_cast<int>(std::ceil(std::clamp(v, -1.0f, 1e9f))); };
    Quad q;
    q.y0 = std::max(clip.y0, lower(minY));
    q.y1 = std::min(clip.y1, upper(maxY));
    if (q.y0 >= q.y1) return;
    // Rows beyond [y0, y1) are never drawn; columns get a texel of margin against rounding.
    touch({std::max(clip.x0, lower(minX) - 1), q.y0, std::min(clip.x1, upper(maxX) + 1), q.y1});

    const std::array<int, 4> mod{mul255(tint.r, opacity), mul255(tint.g, opacity),
                                 mul255(tint.b, opacity), opacity};
    q.texels = cache_.texels(src, mod);
    q.kind = kindOf(blend);
    q.blend = blend;
    q.inv = inv;
    q.clip = clip;
    q.lw = lw;
    q.lh = lh;
    q.flipX = flipX;
    // Local x to image x (flip mirrors the picture inside its box), local y to image row.
    q.su = (src.u1 - src.u0) / lw;
    q.sv = (src.v1 - src.v0) / lh;
    q.u0 = src.u0;
    q.v0 = src.v0;
    q.colMin = std::clamp(static_cast<int>(std::floor(src.u0)), 0, src.iw - 1);
    q.colMax = std::clamp(static_cast<int>(std::ceil(src.u1)) - 1, q.colMin, src.iw - 1);
    q.rowMin = std::clamp(static_cast<int>(std::floor(src.v0)), 0, src.ih - 1);
    q.rowMax = std::clamp(static_cast<int>(std::ceil(src.v1)) - 1, q.rowMin, src.ih - 1);
    // Upright (no turn or skew): every row of a span reads the same columns.
    if (inv.b == 0.0f && inv.c == 0.0f) {
      upright(q);
    } else {
      turned(q);
    }
  }

 private:
  struct Quad {
    TexelsPtr texels;
    Kind kind = Kind::Other;
    Blend blend;
    Affine inv;
    IRect clip;
    float lw = 0, lh = 0, su = 0, sv = 0, u0 = 0, v0 = 0;
    bool flipX = false;
    int y0 = 0, y1 = 0, colMin = 0, colMax = 0, rowMin = 0, rowMax = 0;
  };

  // The pixels of row y whose centres lie inside the quad: [xs, xe), with the local coordinates
  // (lx, ly) of the first one's centre. False when there are none.
  bool span(const Quad& q, int y, int& xs, int& xe, float& lx, float& ly) const {
    const Affine& inv = q.inv;
    const float py = static_cast<float>(y) + 0.5f;
    // Local coordinates along this row: lx = inv.a * px + bx, ly = inv.b * px + by.
    const float bx = inv.c * py + inv.tx, by = inv.d * py + inv.ty;
    // Pixel x is covered when its centre x + 0.5 lies in [lo, hi).
    float lo = static_cast<float>(q.clip.x0), hi = static_cast<float>(q.clip.x1) + 1.0f;
    if (!spanOf(inv.a, bx, q.lw, lo, hi) || !spanOf(inv.b, by, q.lh, lo, hi)) return false;
    xs = static_cast<int>(std::ceil(std::max(lo - 0.5f, static_cast<float>(q.clip.x0))));
    xe = static_cast<int>(std::ceil(std::min(hi - 0.5f, static_cast<float>(q.clip.x1))));
    if (xs >= xe) return false;
    const float px0 = static_cast<float>(xs) + 0.5f;
    lx = inv.a * px0 + bx;
    ly = inv.b * px0 + by;
    return true;
  }
  float imageX(const Quad& q, float lx) const { return q.u0 + (q.flipX ? (q.lw - lx) : lx) * q.su; }
  float imageY(const Quad& q, float ly) const { return q.v0 + (q.lh - ly) * q.sv; }
  std::uint8_t* at(int x, int y) const { return px_ + (static_cast<std::size_t>(y) * w_ + x) * 4; }

  // Every covered row spans the same pixels and columns, so the quad is a footprint of texel
  // rows, built once and blended row after row in one pass.
  void upright(const Quad& q) {
    int xs = 0, xe = 0, y = q.y0;
    float lx = 0, ly = 0;
    while (y < q.y1 && !span(q, y, xs, xe, lx, ly)) ++y;
    if (y >= q.y1) return;
    const int n = xe - xs;
    const float dix = (q.flipX ? -q.inv.a : q.inv.a) * q.su;
    float ix = imageX(q, lx);
    std::vector<int>& cols = cache_.cols;
    cols.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i, ix += dix) {
      cols[static_cast<std::size_t>(i)] = std::clamp(static_cast<int>(ix), q.colMin, q.colMax) * 4;
    }
    Footprint& fp = cache_.footprint(q.texels, q.kind, q.rowMin, q.rowMax, cols);

    // Only the local y changes from row to row (worked out as span() does, inv.b being 0), and
    // neighbouring rows mostly show the same texel row.
    const float px0 = static_cast<float>(xs) + 0.5f;
    const float invB = q.inv.b, invD = q.inv.d, invTy = q.inv.ty, lh = q.lh, v0 = q.v0, sv = q.sv;
    const int rowMin = q.rowMin, rowMax = q.rowMax;
    std::vector<Run>& runs = cache_.runs;
    runs.resize(static_cast<std::size_t>(q.y1 - y));
    std::size_t count = 0;
    std::uint8_t* dst = at(xs, y);
    const std::size_t stride = static_cast<std::size_t>(w_) * 4;
    int shown = -1;
    Footprint::Row r;
    for (; y < q.y1; ++y, dst += stride) {
      const float py = static_cast<float>(y) + 0.5f;
      const float by = invD * py + invTy;
      if (!(by >= 0.0f && by < lh)) continue;
      const float localY = invB * px0 + by;
      const int texRow = std::clamp(static_cast<int>(v0 + (lh - localY) * sv), rowMin, rowMax);
      if (texRow != shown) {
        if (!fp.keepsAllRows() && !fp.holds(texRow)) {
          blendRuns(q.kind, q.blend, runs.data(), count);  // before the row's slot is reused
          count = 0;
        }
        r = fp.row(texRow);
        shown = texRow;
      }
      if (r.lo < r.hi)
        runs[count++] = {dst + r.lo * 4, r.s + r.lo * 4, r.k + r.lo * 2, r.hi - r.lo};
    }
    blendRuns(q.kind, q.blend, runs.data(), count);
  }

  // Turned or skewed: each row is gathered texel by texel, then blended.
  void turned(const Quad& q) {
    const Texels& t = *q.texels;
    const float dix = (q.flipX ? -q.inv.a : q.inv.a) * q.su, diy = -q.inv.b * q.sv;
    cache_.rowS.resize(static_cast<std::size_t>(w_) * 4);
    cache_.rowK.resize(static_cast<std::size_t>(w_) * 2);
    // Raw pointers: byte stores may alias anything, which would reload every member.
    std::uint8_t* __restrict s = cache_.rowS.data();
    std::uint16_t* __restrict k = cache_.rowK.data();
    for (int y = q.y0; y < q.y1; ++y) {
      int xs = 0, xe = 0;
      float lx = 0, ly = 0;
      if (!span(q, y, xs, xe, lx, ly)) continue;
      float ix = imageX(q, lx), iy = imageY(q, ly);
      const int n = xe - xs;
      for (int i = 0; i < n; ++i, ix += dix, iy += diy) {
        const int col = std::clamp(static_cast<int>(ix), q.colMin, q.colMax);
        int row = std::clamp(static_cast<int>(iy), q.rowMin, q.rowMax);
        if (t.bottomUp) row = t.ih - 1 - row;
        const std::uint8_t* texel = t.px + (static_cast<std::size_t>(row) * t.iw + col) * 4;
        std::memcpy(s + i * 4, texel, 4);
        k[i * 2] = k[i * 2 + 1] = static_cast<std::uint16_t>(255 - texel[3]);
      }
      const Run run{at(xs, y), s, k, n};
      blendRuns(q.kind, q.blend, &run, 1);
    }
  }

  void touch(const TexelRect& r) {
    if (r.empty()) return;
    touched_ = touched_.empty()
                   ? r
                   : TexelRect{std::min(touched_.x0, r.x0), std::min(touched_.y0, r.y0),
                               std::max(touched_.x1, r.x1), std::max(touched_.y1, r.y1)};
  }

  IRect clip() const { return clips_.empty() ? whole_ : clips_.back(); }

  std::uint8_t* px_ = nullptr;
  int w_ = 0;
  IRect whole_;
  RasterCache& cache_ = RasterCache::instance();
  std::vector<IRect> clips_;
  TexelRect touched_;
};

// Draws into a canvas; sprites come through drawSprite so that their blend factors apply.
class SoftRenderer : public Renderer {
 public:
  explicit SoftRenderer(Raster& c) : c_(c) {}

  void drawSprite(const Sprite& s, const Affine& m) {
    Extent cs = s.extent();
    PixelImagePtr img = picturePixels(s.pictureName(), cs);
    if (!img) return;
    c_.quad(wholeImage(img), cs.width, cs.height, m, s.colour(), s.alpha(), s.isMirrored(),
            s.blend());
  }

  void drawPicture(const std::string& picture, Extent cs, const Affine& m, int opacity, bool flipX,
                   Rgb tint) override {
    PixelImagePtr img = picturePixels(picture, cs);
    if (!img) return;
    c_.quad(wholeImage(img), cs.width, cs.height, m, tint, opacity, flipX, Blend{});
  }
  void drawRect(Extent size, const Affine& m, Rgba color) override {
    PixelImagePtr img = flatImage(color);
    Source src = wholeImage(img);
    src.image = nullptr;  // made for this draw alone: nothing to keep
    c_.quad(src, size.width, size.height, m, Rgb::kWhite, 255, false, Blend{});
  }
  void drawLoadingBar(const ProgressBar& bar, const Affine& m) override {
    Extent cs = bar.extent();
    PixelImagePtr img = picturePixels(bar.pictureName(), cs);
    float p = bar.filled() / 100.0f;
    if (!img || p <= 0.0f) return;
    Source src = wholeImage(img);
    src.u1 = src.u0 + (src.u1 - src.u0) * p;
    c_.quad(src, cs.width * p, cs.height, m, Rgb::kWhite, bar.alpha(), false, Blend{});
  }
  void drawCanvas(const Canvas& rt, const Affine& m) override {
    Source src{rt.rgba().data(),
               rt.pixelWidth(),
               rt.pixelHeight(),
               true,
               0.0f,
               0.0f,
               static_cast<float>(rt.pixelWidth()),
               static_cast<float>(rt.pixelHeight()),
               nullptr};
    Extent cs = rt.extent();
    c_.quad(src, cs.width, cs.height, m, Rgb::kWhite, rt.alpha(), false, Blend{});
  }
  // Text and particles need a font rasteriser and a live emitter; nothing the game draws into
  // a texture uses them.
  void drawLabel(const Caption&, const Affine&) override {}
  void drawParticles(const Emitter&, const Affine&) override {}
  void pushClip(const Box& r) override { c_.pushClip(r); }
  void popClip() override { c_.popClip(); }

 private:
  Raster& c_;
};

// Children with z < 0 first, then the node, then the rest, as on screen; a texture never draws
// into itself.
void drawSubtree(SoftRenderer& r, const Node* texture, Node* n, const Affine& toTexel) {
  if (!n->isShown() || n == texture) return;
  const Affine m = toTexel * n->toParentTransform();
  const std::size_t count = n->childCount();
  std::size_t i = 0;
  for (; i < count && n->childAt(i)->depth() < 0; ++i) drawSubtree(r, texture, n->childAt(i), m);
  if (auto* s = dynamic_cast<Sprite*>(n)) {
    r.drawSprite(*s, m);
  } else {
    n->paint(r, m);
  }
  for (; i < count; ++i) drawSubtree(r, texture, n->childAt(i), m);
}

// The node's parent space to the texture's parent space: the chain of parent transforms up to
// the texture's parent (exact, and free of that parent's own squeeze); world space when the
// texture's parent is not an ancestor.
Affine parentToTexel(const Node* node, const Node* base) {
  Affine m;
  for (const Node* p = node->parent(); p; p = p->parent()) {
    if (p == base) return m;
    m = p->toParentTransform() * m;
  }
  Affine parentWorld = node->parent() ? node->parent()->toWorldTransform() : Affine{};
  if (!base) return parentWorld;
  return base->toWorldTransform().inverse() * parentWorld;
}

}  // namespace

void setPictureSource(PictureSource source) {
  pictureSource() = std::move(source);
}

PixelImagePtr picturePixels(const std::string& picture, Extent contentSize) {
  if (pictureSource()) {
    if (PixelImagePtr img = pictureSource()(picture, contentSize)) return img;
  }
  static std::unordered_map<std::string, PixelImagePtr> flat;
  PixelImagePtr& slot = flat[picture];
  if (!slot) slot = flatImage(placeholderColor(picture));
  return slot;
}

Rgba placeholderColor(const std::string& picture) {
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

Canvas* Canvas::make(int width, int height) {
  return makeNode<Canvas>(width, height);
}

bool Canvas::setUp(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    logf("Canvas: size %d x %d out of range, clamped", width, height);
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
  }
  w_ = width;
  h_ = height;
  pixels_.assign(static_cast<std::size_t>(w_) * h_ * 4, 0);
  revision_ = nextRevision();
  changes_.clear();
  knownFrom_ = revision_;
  setExtent(Extent(static_cast<float>(w_), static_cast<float>(h_)));
  setPivot(Point(0.5f, 0.5f));
  return true;
}

void Canvas::fill(float r, float g, float b, float a) {
  std::uint8_t al = toByte(a);
  std::uint8_t px[4] = {static_cast<std::uint8_t>(mul255(toByte(r), al)),
                        static_cast<std::uint8_t>(mul255(toByte(g), al)),
                        static_cast<std::uint8_t>(mul255(toByte(b), al)), al};
  for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + i);
  changed({0, 0, w_, h_});
}

void Canvas::changed(const TexelRect& area) {
  revision_ = nextRevision();
  constexpr std::size_t kKept = 16;
  if (changes_.size() == kKept) {
    // Two neighbours become one, the later keeping the hull of both: whoever saw neither takes
    // both (at worst a little more), never the whole texture. The pair whose hull adds the
    // least to the later one is taken (what one who saw only the earlier then takes needlessly),
    // so that a stroke's stamps fold together while a clear stays apart: folded forward, it
    // would make every later stamp count as the whole texture.
    auto areaOf = [](const TexelRect& r) {
      return r.empty() ? 0LL : static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0);
    };
    auto hull = [](const TexelRect& x, const TexelRect& y) {
      if (x.empty()) return y;
      if (y.empty()) return x;
      return TexelRect{std::min(x.x0, y.x0), std::min(x.y0, y.y0), std::max(x.x1, y.x1),
                       std::max(x.y1, y.y1)};
    };
    std::size_t best = 0;
    long long bestGrowth = 0;
    for (std::size_t i = 0; i + 1 < changes_.size(); ++i) {
      const TexelRect& x = changes_[i].area;
      const TexelRect& y = changes_[i + 1].area;
      const long long growth = areaOf(hull(x, y)) - areaOf(y);
      if (i == 0 || growth < bestGrowth) {
        best = i;
        bestGrowth = growth;
      }
    }
    changes_[best + 1].area = hull(changes_[best].area, changes_[best + 1].area);
    changes_.erase(changes_.begin() + static_cast<std::ptrdiff_t>(best));
  }
  changes_.push_back({revision_, area});
}

std::optional<TexelRect> Canvas::changedSince(std::uint64_t revision) const {
  if (revision < knownFrom_ || revision > revision_) return std::nullopt;
  TexelRect all;
  for (const Change& c : changes_) {
    if (c.revision <= revision || c.area.empty()) continue;
    if (all.empty()) {
      all = c.area;
    } else {
      all = {std::min(all.x0, c.area.x0), std::min(all.y0, c.area.y0), std::max(all.x1, c.area.x1),
             std::max(all.y1, c.area.y1)};
    }
  }
  return all;
}

void Canvas::beginCleared(float r, float g, float b, float a) {
  drawing_ = true;
  fill(r, g, b, a);
}

void Canvas::begin() {
  drawing_ = true;
}

void Canvas::end() {
  drawing_ = false;
}

void Canvas::clear(float r, float g, float b, float a) {
  fill(r, g, b, a);
}

void Canvas::drawNode(Node* node) {
  drawRepeatedly(node, 1);
}

// Texel space is the texture's own content space: the node's transform relative to the
// texture's parent, then back through the texture's own place in that parent (the identity
// where a window-sized texture stands at the window's centre), so a node lands in the texels
// that show where it is seen.
void Canvas::drawRepeatedly(Node* node, int times) {
  if (!node || node == this || times <= 0) return;
  const Affine own = toParentTransform();
  const float det = own.a * own.d - own.b * own.c;
  if (det == 0.0f || !std::isfinite(det)) return;  // squeezed flat: no texel shows anywhere
  const Affine toTexel = own.inverse() * parentToTexel(node, parent());
  Raster canvas(pixels_.data(), w_, h_);
  SoftRenderer renderer(canvas);
  for (int i = 0; i < times; ++i) drawSubtree(renderer, this, node, toTexel);
  changed(canvas.touched());
}

int Canvas::stampsFor(float distance) {
  if (!(distance > 0.0f)) return 0;  // no movement (or not a number): nothing to stamp
  if (distance >= static_cast<float>(kMaxStamps)) return kMaxStamps;
  return static_cast<int>(std::ceil(distance));
}

int Canvas::stampAt(Node* brush, Point at, float distance) {
  const bool session = !drawing_;
  if (session) begin();
  const int stamps = brush != nullptr ? stampsFor(distance) : 0;
  if (stamps > 0) {
    const Point parked = brush->position();
    brush->place(at);
    drawRepeatedly(brush, stamps);
    brush->place(parked);
  }
  if (session) end();
  return stamps;
}

Rgba Canvas::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
  const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * w_ + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void Canvas::paint(Renderer& r, const Affine& nodeToWorld) {
  r.drawCanvas(*this, nodeToWorld);
}

}  // namespace eng
