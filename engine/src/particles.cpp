// Particle emitters and their description files.
#include "eng/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>
#include <unordered_map>
#include <unordered_set>

#include "eng/renderer.h"
#include "eng/runtime.h"
#include "eng/sprite.h"

namespace eng {

namespace {

struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
};

}  // namespace

// Defaults are the small burst that stands in for a missing or broken file.
struct ParticleDescription {
  // Seconds of emission; a negative value means that emission has no end.
  float duration = 0.15f;
  // Most particles alive at once. The default burst asks for about 260 * 0.15 = 39, just under
  // this cap.
  int maxParticles = 40;
  float emissionRate = 260.0f;
  // A variance is the largest deviation either way: lifetimes here run from 0.4 to 0.8 seconds.
  float lifespan = 0.6f, lifespanVariance = 0.2f;
  // Degrees, with 0 to the right and 90 upwards; a variance of 180 covers the full circle.
  float direction = 90.0f, directionVariance = 180.0f;
  float speed = 150.0f, speedVariance = 60.0f;
  float gravityX = 0.0f, gravityY = -150.0f;
  float radialAcceleration = 0.0f;
  // Particles start on the rim of this circle, not spread over its inside.
  float spawnRadius = 0.0f;
  // Half extents of the start area: 10 means from -10 to 10 on that axis.
  float spawnAreaX = 0.0f, spawnAreaY = 0.0f;
  float startSize = 14.0f, startSizeVariance = 6.0f;
  float endSize = 4.0f, endSizeVariance = 2.0f;
  Color4F startColor{1.0f, 0.95f, 0.6f, 1.0f};
  Color4F startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
  // Alpha 0 makes particles fade out over their life. The end colour has no variance.
  Color4F endColor{1.0f, 0.8f, 0.3f, 0.0f};
  std::string texture;
  bool additive = true;
};

namespace {

// These limits bound the numbers read from a file, and the life and sizes bound the values drawn
// for a particle as well.
constexpr int kMaxParticles = 2000;
constexpr float kMaxSeconds = 600.0f;
constexpr float kMaxRate = 20000.0f;  // per second
constexpr float kMaxDegrees = 3600.0f;
constexpr float kMaxSpeed = 10000.0f;  // units per second
constexpr float kMaxAcceleration = 100000.0f;
constexpr float kMaxDistance = 10000.0f;
constexpr float kMaxSize = 256.0f;  // diameter

struct Parsed {
  ParticleDescription desc;
  // True when desc holds the default burst because the file was missing or unusable.
  bool fallback = false;
};

std::unordered_map<std::string, std::shared_ptr<const Parsed>>& cache() {
  static std::unordered_map<std::string, std::shared_ptr<const Parsed>> c;
  return c;
}

std::string findFile(const std::string& file) {
  namespace fs = std::filesystem;
  if (file.empty()) return {};
  const std::string assets = PictureCatalogue::instance().assetsDir();
  // Searched in this order, so a file in the assets directory wins over one of the same name in
  // its particles folder, and both win over the source tree.
  const std::string candidates[] = {assets + "/" + file, assets + "/particles/" + file,
                                    std::string(TIDORA_SOURCE_DIR) + "/assets/particles/" + file};
  // With an error code, is_regular_file reports an unreadable path as false where it would
  // otherwise throw.
  std::error_code ec;
  for (const std::string& c : candidates) {
    if (fs::is_regular_file(c, ec)) return c;
  }
  return {};
}

bool readNumber(const pugi::xml_node& v, float& out) {
  std::string tag = v.name();
  if (tag != "real" && tag != "integer") return false;
  const char* text = v.child_value();
  char* endp = nullptr;
  double d = std::strtod(text, &endp);
  // endp stays at text when no number could be read; infinities and NaN, which strtod accepts, are
  // refused as well.
  if (endp == text || !std::isfinite(d)) return false;
  out = static_cast<float>(d);
  return true;
}

// Channels that the dict leaves out keep the value out already had, and unknown names are skipped.
bool readColor(const pugi::xml_node& v, Color4F& out) {
  if (std::string(v.name()) != "dict") return false;
  for (pugi::xml_node k = v.child("key"); k; k = k.next_sibling("key")) {
    pugi::xml_node val = k.next_sibling();
    std::string name = k.child_value();
    float* slot = name == "red"     ? &out.r
                  : name == "green" ? &out.g
                  : name == "blue"  ? &out.b
                  : name == "alpha" ? &out.a
                                    : nullptr;
    if (slot && !readNumber(val, *slot)) return false;
  }
  return true;
}

// Returns an empty string on success, else why the file cannot be used.
std::string parse(const pugi::xml_document& doc, ParticleDescription& d) {
  pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) return "no <plist><dict>";

  // Every number is kept to a range that a burst can use: a file is data from outside, and a
  // rate of 1e9 or a size of 1e30 would freeze or flood a frame.
  struct NumberKey {
    const char* name;
    float* slot;
    float low, high;
  };
  // Read as a float so that it can share the table, then cut to an int at the end: 40.7 becomes
  // 40.
  float maxParticles = static_cast<float>(d.maxParticles);
  const NumberKey numbers[] = {
      {"duration", &d.duration, -1.0f, kMaxSeconds},
      {"maxParticles", &maxParticles, 1.0f, static_cast<float>(kMaxParticles)},
      {"emissionRate", &d.emissionRate, 0.0f, kMaxRate},
      {"lifespan", &d.lifespan, 0.0f, kMaxSeconds},
      {"lifespanVariance", &d.lifespanVariance, -kMaxSeconds, kMaxSeconds},
      {"direction", &d.direction, -kMaxDegrees, kMaxDegrees},
      {"directionVariance", &d.directionVariance, -kMaxDegrees, kMaxDegrees},
      {"speed", &d.speed, -kMaxSpeed, kMaxSpeed},
      {"speedVariance", &d.speedVariance, -kMaxSpeed, kMaxSpeed},
      {"gravityX", &d.gravityX, -kMaxAcceleration, kMaxAcceleration},
      {"gravityY", &d.gravityY, -kMaxAcceleration, kMaxAcceleration},
      {"radialAcceleration", &d.radialAcceleration, -kMaxAcceleration, kMaxAcceleration},
      {"spawnRadius", &d.spawnRadius, 0.0f, kMaxDistance},
      {"spawnAreaX", &d.spawnAreaX, -kMaxDistance, kMaxDistance},
      {"spawnAreaY", &d.spawnAreaY, -kMaxDistance, kMaxDistance},
      {"startSize", &d.startSize, 0.0f, kMaxSize},
      {"startSizeVariance", &d.startSizeVariance, -kMaxSize, kMaxSize},
      {"endSize", &d.endSize, 0.0f, kMaxSize},
      {"endSizeVariance", &d.endSizeVariance, -kMaxSize, kMaxSize},
  };
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
    std::string name = k.child_value();
    pugi::xml_node v = k.next_sibling();
    // A value follows its key as the next sibling, so a second key in that place means the value
    // is missing.
    if (!v || std::string(v.name()) == "key") return "key " + name + " has no value";
    bool known = false;
    // Out-of-range numbers are pulled to the nearest limit and do not fail the file: an
    // emissionRate of 1e9 becomes 20000. A duration of -5 becomes -1, which still means endless.
    for (const NumberKey& n : numbers) {
      if (name == n.name) {
        known = true;
        if (!readNumber(v, *n.slot)) return "key " + name + " needs a number";
        *n.slot = std::clamp(*n.slot, n.low, n.high);
      }
    }
    if (known) continue;
    if (name == "startColor" || name == "startColorVariance" || name == "endColor") {
      Color4F& c = name == "startColor" ? d.startColor
                   : name == "endColor" ? d.endColor
                                        : d.startColorVariance;
      if (!readColor(v, c)) return "key " + name + " needs a colour dict";
    } else if (name == "texture") {
      if (std::string(v.name()) != "string") return "key texture needs a string";
      d.texture = v.child_value();
    } else if (name == "additive") {
      std::string t = v.name();
      if (t != "true" && t != "false") return "key additive needs true or false";
      d.additive = t == "true";
    }
    // Other keys are ignored, so files can carry notes.
  }
  d.maxParticles = static_cast<int>(maxParticles);
  return {};
}

// The assets directory is part of the key, so the same name is looked up afresh after the
// directory changes.
std::string cacheKey(const std::string& file) {
  return PictureCatalogue::instance().assetsDir() + "\n" + file;
}

// The description read from a document that loaded (or not); the default burst and one log line
// when it cannot be used.
std::shared_ptr<const Parsed> describe(const std::string& file, const pugi::xml_document& doc,
                                       const pugi::xml_parse_result& loaded) {
  auto parsed = std::make_shared<Parsed>();
  const std::string why = loaded ? parse(doc, parsed->desc) : loaded.description();
  if (!why.empty()) {
    // parse writes into desc as it goes, so a failure halfway leaves a mixture; start again from
    // the defaults.
    parsed->desc = ParticleDescription{};
    parsed->fallback = true;
    logf("Particle file %s unusable (%s), default burst", file.c_str(), why.c_str());
  }
  // Failures are cached too, so a bad file is parsed and logged once and not for each new emitter.
  cache()[cacheKey(file)] = parsed;
  return parsed;
}

std::shared_ptr<const Parsed> load(const std::string& file) {
  auto it = cache().find(cacheKey(file));
  if (it != cache().end()) return it->second;
  const std::string path = findFile(file);
  if (path.empty()) {
    auto parsed = std::make_shared<Parsed>();
    parsed->fallback = true;
    logf("Particle file not found: %s", file.c_str());
    // Remembering the miss spares later emitters the disk search; a file added afterwards is seen
    // only once clearCache has run.
    cache()[cacheKey(file)] = parsed;
    return parsed;
  }
  pugi::xml_document doc;
  const pugi::xml_parse_result loaded = doc.load_file(path.c_str());
  return describe(file, doc, loaded);
}

std::uint8_t channel(float v) {
  // Adding 0.5 before the cut rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5,
  // cut to 255.
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

std::uint64_t hashName(const std::string& s) {
  std::uint64_t h = 1469598103934665603ULL;
  // Read as unsigned char, so bytes above 127 hash the same whether or not the platform's char is
  // signed.
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

}  // namespace

float Particle::currentSize() const {
  // The fraction of life used up, held at 1; a life of 0 counts as finished, which avoids dividing
  // by zero. From size 14 to 4, age 0.3 of 0.6 gives t = 0.5 and size 9.
  float t = life > 0.0f ? std::min(1.0f, age / life) : 1.0f;
  return size + (endSize - size) * t;
}

Rgba Particle::currentColor() const {
  float t = life > 0.0f ? std::min(1.0f, age / life) : 1.0f;
  auto mix = [t](std::uint8_t a, std::uint8_t b) {
    // The difference is computed as an int, so it may be negative: from 255 to 0 at t = 0.5 gives
    // 127.5, rounded to 128.
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
  };
  return {mix(start.r, end.r), mix(start.g, end.g), mix(start.b, end.b), mix(start.a, end.a)};
}

Emitter::Emitter() : desc_(std::make_unique<ParticleDescription>()) {}
// Defined here because destroying desc_ needs the complete ParticleDescription, which only this
// file has.
Emitter::~Emitter() = default;

Emitter* Emitter::make(const std::string& file) {
  return makeNode<Emitter>(file);
}

// Living emitters keep their own copy of the description and are not affected. Texts given to
// defineFile are dropped too.
void Emitter::clearCache() {
  cache().clear();
}

// Stores the text in the cache under this name, replacing what was there, so a later setUp finds
// it without searching the disk. An unusable text leaves the default burst under the name.
void Emitter::defineFile(const std::string& file, std::string_view text) {
  pugi::xml_document doc;
  const pugi::xml_parse_result loaded = doc.load_buffer(text.data(), text.size());
  describe(file, doc, loaded);
}

// Succeeds even for a missing or broken file, which shows as fallback_ and the default burst.
bool Emitter::setUp(const std::string& file) {
  file_ = file;
  std::shared_ptr<const Parsed> parsed = load(file);
  *desc_ = parsed->desc;
  fallback_ = parsed->fallback;
  // The seed depends on name and frame only: the same file in a later frame gets another seed,
  // while two emitters of one file set up in the same frame share theirs.
  random_.seed(hashName(file) ^ (Runtime::instance()->frameCount() * 0x9E3779B97F4A7C15ULL));
  setPivot(Point(0.5f, 0.5f));
  return true;
}

float Emitter::duration() const {
  return desc_->duration;
}
const std::string& Emitter::texturePicture() const {
  return desc_->texture;
}
bool Emitter::isAdditive() const {
  return desc_->additive;
}

void Emitter::onArrive() {
  Node::onArrive();
  // The timer is asked for at each arrival, since leaving the tree makes the runtime forget the
  // node.
  tickEveryFrame();
  // Observers hear of a burst once per emitter, even if it is detached and attached again.
  if (!reported_) {
    reported_ = true;
    // position() is in the parent's space, so the parent does the conversion to world coordinates.
    Point p = parent() ? parent()->localToWorld(position()) : position();
    forEachObserver([&](Observer& o) { o.onBurst(file_, p.x, p.y); });
  }
}

void Emitter::emitOne() {
  const ParticleDescription& d = *desc_;
  // Divides by 2 to the 32nd for a fraction from 0 to 1; spread stretches that to -1 to 1.
  auto unit = [this] { return static_cast<float>(random_.next() / 4294967296.0); };
  auto spread = [&] { return unit() * 2.0f - 1.0f; };
  constexpr float kRad = 3.14159265358979f / 180.0f;

  Particle p;
  if (d.spawnRadius > 0.0f) {
    float a = unit() * 360.0f * kRad;
    p.pos = Point(std::cos(a), std::sin(a)) * d.spawnRadius;
  }
  // Drawn in this order with every compiler, which a call's arguments are not.
  const float areaX = spread(), areaY = spread();
  p.pos = p.pos + Point(d.spawnAreaX * areaX, d.spawnAreaY * areaY);
  float dir = (d.direction + d.directionVariance * spread()) * kRad;
  float speed = d.speed + d.speedVariance * spread();
  p.vel = Point(std::cos(dir), std::sin(dir)) * speed;
  // The lower limit of 0.05 seconds keeps a large variance from giving a zero or negative life.
  p.life = std::clamp(d.lifespan + d.lifespanVariance * spread(), 0.05f, kMaxSeconds);
  p.size = std::clamp(d.startSize + d.startSizeVariance * spread(), 0.0f, kMaxSize);
  p.endSize = std::clamp(d.endSize + d.endSizeVariance * spread(), 0.0f, kMaxSize);
  const Color4F& c = d.startColor;
  const Color4F& v = d.startColorVariance;
  // Braces evaluate their elements from left to right, so the random draws keep a fixed order here
  // too.
  p.start = {channel(c.r + v.r * spread()), channel(c.g + v.g * spread()),
             channel(c.b + v.b * spread()), channel(c.a + v.a * spread())};
  p.end = {channel(d.endColor.r), channel(d.endColor.g), channel(d.endColor.b),
           channel(d.endColor.a)};
  particles_.push_back(p);
}

void Emitter::tick(float dt) {
  if (finished_) return;
  const ParticleDescription& d = *desc_;
  elapsed_ += dt;

  // Particles age and expire before they move, so no work is spent on those that end this frame.
  for (Particle& p : particles_) p.age += dt;
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.life; }),
                   particles_.end());
  for (Particle& p : particles_) {
    Point acc(d.gravityX, d.gravityY);
    float len = std::hypot(p.pos.x, p.pos.y);
    // Acceleration along the line from the emitter's origin: positive pushes outwards, negative
    // pulls in. A particle exactly at the origin has no such direction, and len = 0 would divide
    // by zero.
    if (d.radialAcceleration != 0.0f && len > 0.0f) {
      acc = acc + p.pos * (d.radialAcceleration / len);
    }
    // Velocity is updated first and the new value moves the particle; swapping the two lines
    // changes the paths.
    p.vel = p.vel + acc * dt;
    p.pos = p.pos + p.vel * dt;
  }

  if (active_) {
    // Whole particles due this frame; those beyond the cap are not made later either.
    emitAccumulator_ += d.emissionRate * dt;
    // The fraction is carried to the next frame: 260 per second at dt = 1/60 makes 4.33 due, so 4
    // now and 0.33 kept.
    const float due = std::floor(emitAccumulator_);
    emitAccumulator_ -= due;
    // Never negative, because particles are added only here and at most room of them at a time.
    const int room = d.maxParticles - static_cast<int>(particles_.size());
    const int make = static_cast<int>(std::min(static_cast<float>(room), due));
    for (int i = 0; i < make; ++i) emitOne();
    // Tested after emitting, so the frame that reaches the duration still emits, and even a
    // duration of 0 gets one frame.
    if (d.duration >= 0.0f && elapsed_ >= d.duration) active_ = false;
  }
  // Emission may be over while particles still live; the emitter stays until the last one has
  // expired.
  if (!active_ && particles_.empty()) {
    finished_ = true;
    // Must stay the last step: detach passes ownership of this emitter to the runtime, so touch no
    // member after it.
    if (parent()) detach();
  }
}

void Emitter::paint(Renderer& r, const Affine& nodeToWorld) {
  if (!particles_.empty()) r.drawParticles(*this, nodeToWorld);
}

}  // namespace eng
