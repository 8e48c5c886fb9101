// What the SDL back-end's files share; only engine/sdl includes this.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "eng/canvas.h"
#include "eng/renderer.h"
#include "eng/runtime.h"
#include "eng/scene.h"
#include "eng_media/pictures.h"

namespace eng::sdl {

// Everything drawn (textures, and the surfaces SDL makes of them to stretch or turn a copy) holds
// ARGB8888 texels; what frames are drawn onto off screen (the surface, the transitions' targets)
// holds ABGR8888 pixels. Between 32-bit pixels of one channel order SDL blends with MMX on x86 and
// in C elsewhere, and the two round differently; across orders it blends in C on every processor,
// so frames come out the same on each.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr Uint32 kTargetFormat = SDL_PIXELFORMAT_ABGR8888;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// A copy of the bitmap, RGBA32 with straight alpha.
SurfacePtr surfaceOf(const media::Bitmap& b);

// The shared picture store's pictures as surfaces (RGBA32, straight alpha), each made once.
class Pictures {
 public:
  static Pictures& instance();
  // Never null; good until the next call. Only the last one is kept: a renderer makes its
  // texture at once, and the store keeps the picture itself.
  SDL_Surface* surface(const std::string& name);
  void clear();

 private:
  std::string path_;
  SurfacePtr last_;
};

// A label's text (its lines centred) in white; null when no font can be had.
SurfacePtr renderText(const std::string& text, const std::string& fontFile, int px);

// A rectangle of grid cells of one kind, while runs of cells are merged into rectangles.
struct MergedCell {
  SDL_Rect r{};
  std::uint8_t kind = 0;
  bool carried = false;
};

// Draws node trees onto an SDL renderer's current target. Design space has y up; the target is
// `width` x `height` pixels with y down.
class SdlRenderer : public Renderer {
 public:
  // `surface`: the surface a software renderer draws into, when it is ours (off screen).
  SdlRenderer(SDL_Renderer* r, int width, int height, SDL_Surface* surface = nullptr);
  ~SdlRenderer() override;

  void renderFrame(Runtime& d);
  void renderTree(Node* root, Rgba background);
  std::size_t picturesHeld() const { return pictures_.size(); }

  void drawPicture(const std::string& picture, Extent contentSize, const Affine& world, int opacity,
                   bool flipX, Rgb tint) override;
  void drawRect(Extent size, const Affine& world, Rgba color) override;
  void drawLabel(const Caption& label, const Affine& world) override;
  void drawLoadingBar(const ProgressBar& bar, const Affine& world) override;
  void drawParticles(const Emitter& ps, const Affine& world) override;
  void drawCanvas(const Canvas& rt, const Affine& world) override;
  void pushClip(const Box& worldRect) override;
  void popClip() override;

 private:
  struct Uv {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  };
  class Plan;
  SDL_Texture* picture(const std::string& name);
  TexturePtr makeTexture(SDL_Surface* s);
  TexturePtr textureOf(const media::Bitmap& b);
  SDL_Texture* dot();
  SDL_Texture* white();
  SDL_Texture* target(int which);
  void quad(SDL_Texture* tex, Extent local, const Affine& world, Uv uv, SDL_Color mod, bool flipX);
  // False when a quad would draw nothing: clear, off the target or under opaque tiles.
  bool shows(Extent local, const Affine& world, int opacity, bool flipX) const;
  SDL_Rect clipRect() const;
  SDL_Rect clipOf(const Box& worldRect, const SDL_Rect& within) const;
  bool onTarget(const SDL_Rect& reach) const;
  bool directTo(SDL_Texture* tex) const;
  const Uint32* texels(SDL_Texture* tex, int& pitch);
  Uint32* targetRow(int y);
  bool fillDirectly(const SDL_FRect& rect, SDL_Color c);
  void copyExact(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color mod,
                 bool blend);
  bool stretchDirectly(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color mod,
                       bool blend);
  SDL_Texture* scratch();
  void clearUnder(Node* root, Rgba background);
  void paintFrame(Scene* s);
  void fillBlack(float alpha);
  void drawRadial(SDL_Texture* incoming, float progress);
  void drawColumns(SDL_Texture* outgoing, float progress);
  SDL_FPoint toScreen(Point p) const;
  void applyClip();
  void endFrame();

  SDL_Renderer* r_;
  int w_, h_;
  SDL_Surface* surface_ = nullptr;
  bool unscaled_ = true;  // the renderer draws design pixels as target pixels
  // Textures whose texels our own pixel loops may read (software, streaming).
  std::unordered_set<SDL_Texture*> readable_;
  TexturePtr scratch_;
  std::vector<int> columns_, rows_;
  struct PictureTexture {
    TexturePtr tex;
    std::uint64_t used = 0;  // the frame it was last drawn in
  };
  std::unordered_map<std::string, PictureTexture> pictures_;
  media::ScreenSweep sweep_;
  void releaseGoneScreens();
  // Pictures without a transparent texel are copied, not blended, while drawn fully opaque.
  std::unordered_set<SDL_Texture*> opaque_;
  struct LabelTex {
    TexturePtr tex;
    int w = 0, h = 0;
    bool used = false;
  };
  std::map<std::tuple<std::string, std::string, int>, LabelTex> labels_;
  // A render texture as uploaded, with what its tiles hold: the software renderer copies opaque
  // ones and leaves clear ones out, which gives the pixels a blend of the whole would.
  struct RtTex {
    TexturePtr tex;
    std::uint64_t revision = 0;
    bool used = false;
    int w = 0, h = 0;
    std::vector<std::uint8_t> tiles;        // per tile, top row first: a TileKind
    std::vector<SDL_Rect> opaque, partial;  // the tiles as rectangles, texture rows top-down
  };
  // Made and brought up to date as needed; null when SDL cannot make it.
  RtTex* texture(const Canvas& rt);
  void upload(const Canvas& rt, RtTex& e);
  // Where the texture's top-left corner lands when it can be copied tile by tile.
  bool tilesAt(const Canvas& rt, const Affine& world, int& x, int& y) const;
  bool drawTiles(const Canvas& rt, const RtTex& e, const Affine& world);
  std::unordered_map<const Canvas*, RtTex> rts_;
  bool software_ = false;

  // Opaque tiles of a render texture at (x, y) on the target, which draw number `draw` of the
  // tree copies over whatever lies beneath: what earlier draws put wholly under them is never
  // seen, so those draws are left out, and upright copies at their own size are cut around them.
  struct Cover {
    const RtTex* tex = nullptr;
    int x = 0, y = 0;
    std::size_t paint = 0;
  };
  // What an opaque picture or fill, draw number `paint`, sets to its own colour.
  struct OpaqueRect {
    SDL_Rect rect;
    std::size_t paint = 0;
  };
  void planTree(Node* root);
  bool coversTarget() const;
  void drawTree(Node* root);
  bool covered(const Cover& c, int cx, int cy) const;
  bool hidden(const SDL_Rect& box) const;
  void copyVisible(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color mod,
                   bool blend);
  std::unique_ptr<Plan> plan_;
  Node* planned_ = nullptr;  // the tree covers_ and opaqueRects_ were planned for
  std::vector<Cover> covers_;
  std::vector<OpaqueRect> opaqueRects_;
  std::size_t draws_ = 0;    // draws of the tree so far
  std::size_t drawing_ = 0;  // the draw under way
  std::vector<SDL_Rect> pieces_;
  std::vector<MergedCell> cellsOpen_, cellsNext_;
  TexturePtr dot_;
  TexturePtr white_;
  TexturePtr targets_[2];
  std::vector<SDL_Rect> clips_;
  bool clippedAway_ = false;
};

}  // namespace eng::sdl
