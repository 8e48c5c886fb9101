// Drawing of node trees and transitions with GL ES 2: every picture, fill and particle is a quad
// of premultiplied texels, modulated by a premultiplied colour and blended over.
#include <EGL/egl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "atlas.h"
#include "eng/particles.h"
#include "eng/widgets.h"
#include "eng_gles/gles.h"
#include "eng_media/pictures.h"
#include "eng_media/text.h"
#include "gl_batch.h"

namespace eng::gles {

namespace {

constexpr float kPi = 3.14159265358979f;
// Keys of the atlas's own pictures; no picture file is named so.
constexpr const char* kWhiteKey = "\x01white";
constexpr const char* kDotKey = "\x01dot";

// Straight colour and opacity as the premultiplied colour a quad's texels are multiplied by.
Vertex tinted(Rgba c) {
  // Adding 127 before the division rounds to nearest: 255 at alpha 128 gives (32640 + 127) / 255 =
  // 128. A channel can't come out above the alpha, which premultiplied blending relies on.
  auto times = [&](std::uint8_t v) { return static_cast<std::uint8_t>((v * c.a + 127) / 255); };
  Vertex v;
  v.r = times(c.r);
  v.g = times(c.g);
  v.b = times(c.b);
  v.a = c.a;
  return v;
}

// The clamp comes before the narrowing cast, since an opacity of 256 would otherwise wrap round to
// 0 and make the picture vanish.
Rgba withOpacity(Rgb tint, int opacity) {
  return {tint.r, tint.g, tint.b, static_cast<std::uint8_t>(std::clamp(opacity, 0, 255))};
}

// A pixel rectangle of the target, its origin at the bottom left as GL counts.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Edges are half-open, x1 and y1 lying just outside. Crossed edges count as empty too, which is
  // what intersecting two clips that don't touch produces.
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

}  // namespace

// State that lasts between frames. A frame runs beginFrame, then beginTarget and paint for each
// target, then endFrame; the public draw methods are called back from the node tree during paint
// and end in quad().
struct GlesRenderer::Impl {
  int width = 0, height = 0;  // pixels of the surface
  bool usable = false;
  // The context everything below was made in: only with it current may it be deleted.
  EGLContext context = EGL_NO_CONTEXT;
  Batch batch;
  Atlas atlas;
  std::uint64_t frame = 0;
  media::ScreenSweep sweep;
  // Read afresh from the runtime's surface at each beginFrame; kept above zero, because pixelsOf
  // and the transitions divide by them.
  float designWidth = 1024.0f, designHeight = 768.0f;
  // Each entry is already cut to the one beneath it, so the last alone gives the scissor
  // rectangle.
  std::vector<PixelRect> clips;
  // Set while the innermost clip is empty. The draw methods then return at once instead of relying
  // on a scissor of no size.
  bool clippedAway = false;
  int drawCallsLastFrame = 0;

  struct Texture {
    GLuint id = 0;
    int w = 0, h = 0;
    std::uint64_t revision = 0;  // canvases: the content uploaded
    // A mark for endFrame: set when the texture is drawn from, cleared at the frame's end, and a
    // texture found without it is deleted.
    bool used = false;
  };
  // Keyed by text, font file and pixel size. Colour and opacity are left out because they are
  // applied while drawing, so captions differing only in those share a texture.
  std::map<std::tuple<std::string, std::string, int>, Texture> labels;
  // The canvas's address is only the key; the map owns the texture and not the canvas.
  std::unordered_map<const Canvas*, Texture> canvases;
  // The scene a transition moves away from or towards, drawn aside.
  GLuint asideFramebuffer = 0;
  Texture aside;

  // With the context gone the ids are only zeroed, since in a later context the same numbers could
  // name other objects. Zeroed ids and emptied maps also let the destructor run this again after
  // abandonContext without deleting these textures twice.
  void release(bool contextAlive) {
    batch.release(contextAlive);
    atlas.release(contextAlive);
    auto drop = [&](GLuint& id) {
      if (contextAlive && id != 0) glDeleteTextures(1, &id);
      id = 0;
    };
    for (auto& [key, t] : labels) drop(t.id);
    for (auto& [key, t] : canvases) drop(t.id);
    labels.clear();
    canvases.clear();
    drop(aside.id);
    if (contextAlive && asideFramebuffer != 0) glDeleteFramebuffers(1, &asideFramebuffer);
    asideFramebuffer = 0;
    // Only the constructor sets this to true, so after a release renderFrame and renderTree do
    // nothing and a new renderer is needed to draw again.
    usable = false;
  }

  // ---- frames
  void beginTarget(GLuint framebuffer, Rgba clear) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor test, so a rectangle left from earlier would leave the rest of the
    // target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    batch.start(designWidth, designHeight);
    clips.clear();
    clippedAway = false;
  }

  // The caller's framebuffer is read here, before makeAside or beginTarget can bind another one.
  // It need not be 0, and a transition has to return to it after drawing aside.
  void beginFrame(GLuint& target) {
    ++frame;
    atlas.startFrame(frame);
    batch.resetDrawCalls();
    const Surface* surface = Runtime::instance()->surface();
    const Extent design = surface ? surface->designSize() : Extent(1024, 768);
    designWidth = design.width > 0 ? design.width : 1024.0f;
    designHeight = design.height > 0 ? design.height : 768.0f;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    target = static_cast<GLuint>(bound);
  }

  void endFrame() {
    // Quads added after paint's own flush, such as the fade's black pane or the sliding columns,
    // are sent here. This has to precede both the count and the deletion of textures.
    batch.flush();
    drawCallsLastFrame = batch.drawCalls();
    atlas.endFrame();
    // The atlas keeps its pages (bounded); the store forgets the pictures of a screen gone.
    sweep.finish();
    auto dropUnused = [](auto& textures) {
      for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.used) {
          it->second.used = false;
          ++it;
        } else {
          // Entries whose text could not be rendered hold id 0, which glDeleteTextures ignores.
          glDeleteTextures(1, &it->second.id);
          it = textures.erase(it);
        }
      }
    };
    dropUnused(labels);
    dropUnused(canvases);
  }

  void paint(Node* root, GlesRenderer& self) {
    // Without a root nothing is drawn and the target keeps its clear colour.
    if (root) root->drawTree(self, Affine{});
    batch.flush();
    // Dropping clips the tree may have left open lets whatever is drawn over it, like the fade's
    // pane, reach the whole target.
    clips.clear();
    applyClip();
  }

  // ---- quads
  Region picture(const std::string& name) {
    return atlas.place(name, [&] {
      media::PictureStore& store = media::PictureStore::instance();
      PixelImagePtr pixels = store.pixels(name);
      store.handedOver(name);  // the premultiplied copy is all that is wanted of it
      return pixels;
    });
  }
  // One white texel multiplied by a colour gives a plain fill. Keeping it in the atlas lets fills
  // share a draw call with pictures on the same texture.
  Region white() {
    return atlas.place(kWhiteKey, [] {
      auto img = std::make_shared<PixelImage>();
      img->width = img->height = 1;
      img->rgba = {255, 255, 255, 255};
      return PixelImagePtr(img);
    });
  }
  Region dot() {
    return atlas.place(kDotKey, [] { return media::premultiplied(media::particleDot()); });
  }

  // The region over [0, w] x [0, h] of local space, mapped through `world`.
  void quad(const Region& r, Extent local, const Affine& world, Rgba mod, bool flipX,
            BlendMode mode = BlendMode::Normal) {
    // Writing the size tests as !(x > 0) also turns away NaN. At alpha 0 the premultiplied colour
    // is all zero, so the quad would change nothing in either blend mode.
    if (clippedAway || r.texture == 0 || !(local.width > 0.0f) || !(local.height > 0.0f) ||
        mod.a == 0) {
      return;
    }
    // The corners run bottom left, bottom right, top left, top right. The u and v arrays below
    // must keep that same order, or the picture is twisted.
    const Point corners[4] = {world.apply({0, 0}), world.apply({local.width, 0}),
                              world.apply({0, local.height}),
                              world.apply({local.width, local.height})};
    for (const Point& p : corners) {
      // One corner that is infinite or NaN drops the whole quad before it gets into the shared
      // batch.
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    }
    // Flipping swaps the texture edges and leaves the corners alone, so the picture mirrors within
    // its own box.
    const float left = flipX ? r.right : r.left, right = flipX ? r.left : r.right;
    const float u[4] = {left, right, left, right}, v[4] = {r.bottom, r.bottom, r.top, r.top};
    const Vertex colour = tinted(mod);
    Vertex q[4];
    for (int i = 0; i < 4; ++i) {
      q[i] = colour;
      q[i].x = corners[i].x;
      q[i].y = corners[i].y;
      q[i].u = u[i];
      q[i].v = v[i];
    }
    batch.add(r.texture, mode, q);
  }

  // ---- clips
  PixelRect pixelsOf(const Box& b) const {
    // Edges are rounded outwards so that partly covered pixels stay visible. With 1024 units over
    // 1280 pixels the scale is 1.25: a left edge at 10 becomes 12.5 and then 12, a right edge at
    // 21 becomes 26.25 and then 27.
    const float sx = width / designWidth, sy = height / designHeight;
    // Converting a float beyond int's range is undefined, so huge or infinite edges are bounded
    // first.
    auto bounded = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
    return {bounded(std::floor(b.left() * sx)), bounded(std::floor(b.bottom() * sy)),
            bounded(std::ceil(b.right() * sx)), bounded(std::ceil(b.top() * sy))};
  }

  void applyClip() {
    // The scissor acts when GL draws, not when a quad is gathered, so quads added under the former
    // clip must go out before it changes.
    batch.flush();
    clippedAway = !clips.empty() && clips.back().empty();
    if (clips.empty() || clippedAway) {
      glDisable(GL_SCISSOR_TEST);
      return;
    }
    const PixelRect& c = clips.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0);
  }

  // ---- textures of their own
  Texture* canvasTexture(const Canvas& rt) {
    const int w = rt.pixelWidth(), h = rt.pixelHeight();
    // A canvas seen for the first time gets an entry with id 0 and so takes the full upload below.
    // Pointers to the map's elements stay valid when it grows.
    Texture& t = canvases[&rt];
    t.used = true;
    // Texels are premultiplied with rows bottom-up, as GL's rows run.
    if (t.id == 0 || t.w != w || t.h != h) {
      if (t.id != 0) glDeleteTextures(1, &t.id);
      t.id = makeTexture(w, h, rt.rgba().data());
      t.w = w;
      t.h = h;
      t.revision = rt.revision();
      // A failed upload leaves id 0, so the next draw of this canvas tries again.
      return t.id != 0 ? &t : nullptr;
    }
    if (t.revision != rt.revision()) {
      // Whole rows of what changed: GL ES 2 uploads no part of a row on its own.
      int y0 = 0, y1 = h;
      // Without a rectangle from changedSince the whole height is sent. Otherwise its columns are
      // ignored and y1 is exclusive: rows 10 to 14 of a 256-wide canvas upload 4 rows starting at
      // byte 10 * 256 * 4 = 10240.
      if (const std::optional<TexelRect> changed = rt.changedSince(t.revision)) {
        y0 = std::clamp(changed->y0, 0, h);
        y1 = std::clamp(changed->y1, 0, h);
      }
      if (y1 > y0) {
        glBindTexture(GL_TEXTURE_2D, t.id);
        // RGBA rows are always a multiple of 4 bytes, so this alignment expects no padding between
        // them.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, w, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                        rt.rgba().data() + static_cast<std::size_t>(y0) * w * 4);
      }
      t.revision = rt.revision();
    }
    return &t;
  }

  Texture* labelTexture(const Caption& label) {
    const int px = std::max(1, static_cast<int>(std::lround(label.fontSize())));
    auto key = std::make_tuple(label.text(), label.fontFile(), px);
    auto it = labels.find(key);
    if (it == labels.end()) {
      // The entry is stored even when rendering fails, with id 0, so a text that can't be rendered
      // isn't tried again at every draw while its caption stays in use.
      Texture t;
      if (const std::optional<media::Bitmap> text =
              media::renderText(label.text(), label.fontFile(), px)) {
        const PixelImagePtr pixels = media::premultiplied(*text);
        t.id = makeTexture(pixels->width, pixels->height, pixels->rgba.data());
        t.w = pixels->width;
        t.h = pixels->height;
      }
      it = labels.emplace(key, t).first;
    }
    it->second.used = true;
    return it->second.id != 0 ? &it->second : nullptr;
  }

  bool makeAside() {
    if (aside.id != 0 && aside.w == width && aside.h == height) return true;
    if (aside.id != 0) glDeleteTextures(1, &aside.id);
    // No pixels are passed: the texture only needs storage, as beginTarget clears it before a
    // scene is drawn into it.
    aside.id = makeTexture(width, height, nullptr);
    aside.w = width;
    aside.h = height;
    if (asideFramebuffer == 0) glGenFramebuffers(1, &asideFramebuffer);
    // This framebuffer stays bound on return, so the caller must choose its target again with
    // beginTarget.
    glBindFramebuffer(GL_FRAMEBUFFER, asideFramebuffer);
    // A new texture has to be attached each time, because the framebuffer's earlier attachment was
    // the one just deleted.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, aside.id, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) log("GL ES: no framebuffer for transitions; they cut at once");
    return complete && aside.id != 0;
  }

  // ---- transitions
  void fillBlack(float alpha) {
    const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
    quad(white(), Extent(designWidth, designHeight), Affine{}, {0, 0, 0, a}, false);
  }

  // The scene drawn aside shows through a sector that sweeps clockwise from twelve o'clock.
  void drawSweep(float progress) {
    // Progress becomes an angle in radians: 0.25 gives a quarter turn, pi / 2.
    const float sweep = std::clamp(progress, 0.0f, 1.0f) * 2.0f * kPi;
    if (sweep <= 0.0f) return;
    const float cx = designWidth * 0.5f, cy = designHeight * 0.5f;
    auto at = [&](float x, float y) {
      Vertex v = tinted({255, 255, 255, 255});
      v.x = x;
      v.y = y;
      // The aside texture covers the whole window with its rows running upwards, so a point's
      // place in the window is also its place in the texture.
      v.u = x / designWidth;
      v.v = y / designHeight;
      return v;
    };
    // Clockwise from straight up, (sin, cos) points along an angle; the window's corners lie at
    // these angles.
    const float corner = std::atan2(cx, cy);
    // For 1024 x 768 the first angle is atan2(512, 384), about 53.1 degrees, and the others are
    // about 126.9, 233.1 and 306.9. They rise in the order of cornerPoints, which lets the loop
    // below stop at the first corner not yet passed.
    const float corners[4] = {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner};
    const Point cornerPoints[4] = {
        {designWidth, designHeight}, {designWidth, 0}, {0, 0}, {0, designHeight}};
    // The fan turns about the window's centre, from where the whole window is in view as addFan
    // requires.
    std::vector<Vertex> fan{at(cx, cy), at(cx, designHeight)};
    for (int i = 0; i < 4 && corners[i] < sweep; ++i) {
      fan.push_back(at(cornerPoints[i].x, cornerPoints[i].y));
    }
    // The sector's far edge, where its ray leaves the window.
    const float sine = std::sin(sweep), cosine = std::cos(sweep);
    // The ray ends at whichever side it meets first. At a quarter turn in a 1024 x 768 window the
    // sine is 1 and the cosine nearly 0, so reach is 512 and the point is (1024, 384). The 1e-6
    // tests avoid dividing by almost nothing when the ray runs along an axis.
    const float reach = std::min(std::fabs(sine) > 1e-6f ? cx / std::fabs(sine) : 1e9f,
                                 std::fabs(cosine) > 1e-6f ? cy / std::fabs(cosine) : 1e9f);
    fan.push_back(at(cx + sine * reach, cy + cosine * reach));
    batch.addFan(aside.id, fan);
  }

  // The scene drawn aside splits into three columns that slide off, alternately up and down.
  void drawColumns(float progress) {
    const int cols = 3;
    const int w = static_cast<int>(designWidth);
    const float shift = std::round(std::clamp(progress, 0.0f, 1.0f) * designHeight);
    for (int i = 0; i < cols; ++i) {
      // Integer division gives neighbouring columns the same edge, leaving no seam: a width of
      // 1024 splits at 341 and 682.
      const float x0 = static_cast<float>(w * i / cols),
                  x1 = static_cast<float>(w * (i + 1) / cols);
      // Top is 1 and bottom 0 because rows drawn into a framebuffer run upwards.
      const Region r{aside.id, x0 / designWidth, 1.0f, x1 / designWidth, 0.0f};
      // The outer columns move up and the middle one down. At full progress the shift equals the
      // design height, so all three are out of the window.
      const Affine place{1, 0, 0, 1, x0, i % 2 == 0 ? shift : -shift};
      quad(r, Extent(x1 - x0, designHeight), place, {255, 255, 255, 255}, false);
    }
  }
};

GlesRenderer::GlesRenderer(int width, int height) : impl_(std::make_unique<Impl>()) {
  impl_->context = eglGetCurrentContext();
  // The program and buffers are made in the context current now. If that fails the renderer still
  // exists, but its frames draw nothing.
  impl_->usable = impl_->batch.make();
  setSurfaceSize(width, height);
}

GlesRenderer::~GlesRenderer() {
  const EGLContext current = eglGetCurrentContext();
  // Deleting under some other context could hit objects that merely share these numbers, so the
  // ids are then only forgotten.
  impl_->release(current != EGL_NO_CONTEXT && current == impl_->context);
}

bool GlesRenderer::contextCurrent() {
  return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

void GlesRenderer::setSurfaceSize(int width, int height) {
  // Nothing in GL is touched here: the next beginTarget takes up the new size, and makeAside
  // notices it by comparing with its texture.
  impl_->width = std::max(1, width);
  impl_->height = std::max(1, height);
}

void GlesRenderer::abandonContext() {
  impl_->release(false);
}

int GlesRenderer::drawCalls() const {
  return impl_->drawCallsLastFrame;
}

void GlesRenderer::renderTree(Node* root, Rgba background) {
  if (!impl_->usable) return;
  impl_->sweep.startTree(root);
  GLuint target = 0;
  impl_->beginFrame(target);
  impl_->beginTarget(target, background);
  impl_->paint(root, *this);
  impl_->endFrame();
}

void GlesRenderer::renderFrame(Runtime& d) {
  if (!impl_->usable) return;
  Impl& m = *impl_;
  m.sweep.start(d.currentScene(), d.inTransition(), d.frameCount());
  GLuint target = 0;
  m.beginFrame(target);
  Scene* in = d.currentScene();
  Scene* out = d.outgoingScene();
  const Transition t = d.currentTransition();
  const float p = d.transitionProgress();
  // Both scenes are needed to mix them; lacking either, the current scene is drawn plainly.
  const bool transition = d.inTransition() && out && in && t.kind != Transition::Kind::None;
  const Rgba black{0, 0, 0, 255};

  if (!transition) {
    m.beginTarget(target, black);
    m.paint(in, *this);
  } else if (t.kind == Transition::Kind::Fade) {
    // Through black: out to black in the first half, black to in in the second.
    m.beginTarget(target, black);
    m.paint(p < 0.5f ? out : in, *this);
    // At p = 0.25 the outgoing scene lies under half-opaque black, at 0.5 the incoming one is
    // fully covered, and at 0.75 it is half uncovered.
    m.fillBlack(p < 0.5f ? p * 2.0f : (1.0f - p) * 2.0f);
  } else {
    const bool sweep = t.kind == Transition::Kind::ClockSweep;
    const bool aside = m.makeAside();
    // The aside scene is finished before the real target is cleared and painted. A clock sweep
    // puts the incoming scene aside and uncovers it over the outgoing one; the columns put the
    // outgoing scene aside and slide it off the incoming one.
    if (aside) {
      m.beginTarget(m.asideFramebuffer, black);
      m.paint(sweep ? in : out, *this);
    }
    m.beginTarget(target, black);
    m.paint(sweep ? out : in, *this);
    if (aside && sweep) m.drawSweep(p);
    if (aside && !sweep) m.drawColumns(p);
  }
  m.endFrame();
}

void GlesRenderer::drawPicture(const std::string& name, Extent contentSize, const Affine& world,
                               int opacity, bool flipX, Rgb tint) {
  if (impl_->clippedAway) return;
  impl_->quad(impl_->picture(name), contentSize, world, withOpacity(tint, opacity), flipX);
}

void GlesRenderer::drawRect(Extent size, const Affine& world, Rgba colour) {
  if (impl_->clippedAway) return;
  impl_->quad(impl_->white(), size, world, colour, false);
}

void GlesRenderer::drawLabel(const Caption& label, const Affine& world) {
  // A caption clipped away isn't marked as used either, so its texture is dropped at the end of
  // the frame if nothing else draws it.
  if (impl_->clippedAway) return;
  const Impl::Texture* t = impl_->labelTexture(label);
  if (!t) return;
  // Centred across the label's box and hanging from its top edge.
  const Extent box = label.extent();
  // A 120 x 30 text in a 200 x 50 box is moved by (40, 20), which puts its top at 50. Text wider
  // than the box hangs over equally on both sides.
  const Affine place{1, 0, 0, 1, (box.width - t->w) * 0.5f, box.height - t->h};
  const Rgba c = label.colour();
  const Rgba mod{c.r, c.g, c.b,
                 static_cast<std::uint8_t>(c.a * std::clamp(label.alpha(), 0, 255) / 255)};
  impl_->quad({t->id, 0.0f, 0.0f, 1.0f, 1.0f}, Extent(t->w, t->h), world * place, mod, false);
}

void GlesRenderer::drawLoadingBar(const ProgressBar& bar, const Affine& world) {
  const float p = bar.filled() / 100.0f;
  if (impl_->clippedAway || p <= 0.0f) return;
  Region r = impl_->picture(bar.pictureName());
  // The picture and its quad are cut by the same fraction, so the bar is uncovered rather than
  // squeezed. At 25 percent, a region from 0.2 to 0.6 ends at 0.3 and a 400-wide box is drawn 100
  // wide.
  r.right = r.left + (r.right - r.left) * std::min(p, 1.0f);
  const Extent box = bar.extent();
  impl_->quad(r, Extent(box.width * std::min(p, 1.0f), box.height), world,
              withOpacity(Rgb::kWhite, bar.alpha()), false);
}

// The square root of the determinant's size is the mean scale, unaffected by rotation or
// mirroring: stretching by 2 and 8 gives 4. All particles of one emitter share texture and blend
// mode, so they can go out together.
void GlesRenderer::drawParticles(const Emitter& ps, const Affine& world) {
  if (impl_->clippedAway) return;
  const Region r = ps.texturePicture().empty() ? impl_->dot() : impl_->picture(ps.texturePicture());
  // Upright squares at each particle's place, sized by the emitter's scale.
  const float scale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
  const float alpha = std::clamp(ps.alpha(), 0, 255) / 255.0f;
  const BlendMode mode = ps.isAdditive() ? BlendMode::Additive : BlendMode::Normal;
  for (const Particle& particle : ps.particles()) {
    const float side = particle.currentSize() * scale;
    if (!(side > 0.0f)) continue;
    const Rgba c = particle.currentColor();
    const Point at = world.apply(particle.pos);
    // The particle's centre is already in world space, so this placement is passed alone and not
    // multiplied by `world`.
    const Affine place{1, 0, 0, 1, at.x - side * 0.5f, at.y - side * 0.5f};
    impl_->quad(r, Extent(side, side), place,
                {c.r, c.g, c.b, static_cast<std::uint8_t>(std::lround(c.a * alpha))}, false, mode);
  }
}

void GlesRenderer::drawCanvas(const Canvas& rt, const Affine& world) {
  if (impl_->clippedAway) return;
  const Impl::Texture* t = impl_->canvasTexture(rt);
  if (!t) return;
  // Canvas rows run bottom-up, so the top edge is at 1; captions, stored top row first, have
  // theirs at 0.
  impl_->quad({t->id, 0.0f, 1.0f, 1.0f, 0.0f}, rt.extent(), world,
              withOpacity(Rgb::kWhite, rt.alpha()), false);
}

void GlesRenderer::pushClip(const Box& worldRect) {
  Impl& m = *impl_;
  PixelRect r = m.pixelsOf(worldRect);
  const PixelRect within = m.clips.empty() ? PixelRect{0, 0, m.width, m.height} : m.clips.back();
  // Pushing 100 to 300 inside 200 to 500 leaves 200 to 300. The first clip is cut to the surface
  // itself.
  r = {std::max(r.x0, within.x0), std::max(r.y0, within.y0), std::min(r.x1, within.x1),
       std::min(r.y1, within.y1)};
  // An empty clip is still pushed, so each pushClip keeps its matching popClip. Clips nested in
  // the all-zero rectangle come out empty as well.
  if (r.empty()) r = {};
  m.clips.push_back(r);
  m.applyClip();
}

void GlesRenderer::popClip() {
  // A pop with nothing pushed is ignored; otherwise applyClip brings back the enclosing clip, or
  // none.
  if (!impl_->clips.empty()) impl_->clips.pop_back();
  impl_->applyClip();
}

}  // namespace eng::gles
