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
  float duration = 0.15f;
  int maxParticles = 40;
  float emissionRate = 260.0f;
  float lifespan = 0.6f, lifespanVariance = 0.2f;
  float direction = 90.0f, directionVariance = 180.0f;
  float speed = 150.0f, speedVariance = 60.0f;
  float gravityX = 0.0f, gravityY = -150.0f;
  float radialAcceleration = 0.0f;
  float spawnRadius = 0.0f;
  float spawnAreaX = 0.0f, spawnAreaY = 0.0f;
  float startSize = 14.0f, startSizeVariance = 6.0f;
  float endSize = 4.0f, endSizeVariance = 2.0f;
  Color4F startColor{1.0f, 0.95f, 0.6f, 1.0f};
  Color4F startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
  Color4F endColor{1.0f, 0.8f, 0.3f, 0.0f};
  std::string texture;
  bool additive = true;
};

namespace {

constexpr int kMaxParticles = 2000;

struct Parsed {
  ParticleDescription desc;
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
  const std::string candidates[] = {assets + "/" + file, assets + "/particles/" + file,
                                    std::string(TIDORA_SOURCE_DIR) + "/assets/particles/" + file};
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
  if (endp == text || !std::isfinite(d)) return false;
  out = static_cast<float>(d);
  return true;
}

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
std::string parse(const std::string& path, ParticleDescription& d) {
  pugi::xml_document doc;
  pugi::xml_parse_result res = doc.load_file(path.c_str());
  if (!res) return res.description();
  pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) return "no <plist><dict>";

  struct NumberKey {
    const char* name;
    float* slot;
  };
  float maxParticles = static_cast<float>(d.maxParticles);
  const NumberKey numbers[] = {
      {"duration", &d.duration},
      {"maxParticles", &maxParticles},
      {"emissionRate", &d.emissionRate},
      {"lifespan", &d.lifespan},
      {"lifespanVariance", &d.lifespanVariance},
      {"direction", &d.direction},
      {"directionVariance", &d.directionVariance},
      {"speed", &d.speed},
      {"speedVariance", &d.speedVariance},
      {"gravityX", &d.gravityX},
      {"gravityY", &d.gravityY},
      {"radialAcceleration", &d.radialAcceleration},
      {"spawnRadius", &d.spawnRadius},
      {"spawnAreaX", &d.spawnAreaX},
      {"spawnAreaY", &d.spawnAreaY},
      {"startSize", &d.startSize},
      {"startSizeVariance", &d.startSizeVariance},
      {"endSize", &d.endSize},
      {"endSizeVariance", &d.endSizeVariance},
  };
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
    std::string name = k.child_value();
    pugi::xml_node v = k.next_sibling();
    if (!v || std::string(v.name()) == "key") return "key " + name + " has no value";
    bool known = false;
    for (const NumberKey& n : numbers) {
      if (name == n.name) {
        known = true;
        if (!readNumber(v, *n.slot)) return "key " + name + " needs a number";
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
  d.maxParticles = static_cast<int>(std::clamp(maxParticles, 1.0f, float(kMaxParticles)));
  d.emissionRate = std::max(0.0f, d.emissionRate);
  d.lifespan = std::max(0.0f, d.lifespan);
  d.startSize = std::max(0.0f, d.startSize);
  d.endSize = std::max(0.0f, d.endSize);
  return {};
}

std::shared_ptr<const Parsed> load(const std::string& file) {
  const std::string key = PictureCatalogue::instance().assetsDir() + "\n" + file;
  auto it = cache().find(key);
  if (it != cache().end()) return it->second;
  auto parsed = std::make_shared<Parsed>();
  std::string path = findFile(file);
  if (path.empty()) {
    parsed->fallback = true;
    logf("Particle file not found: %s", file.c_str());
  } else {
    std::string why = parse(path, parsed->desc);
    if (!why.empty()) {
      parsed->desc = ParticleDescription{};
      parsed->fallback = true;
      logf("Particle file %s unusable (%s), default burst", file.c_str(), why.c_str());
    }
  }
  cache()[key] = parsed;
  return parsed;
}

std::uint8_t channel(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

std::uint64_t hashName(const std::string& s) {
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

}  // namespace

float Particle::currentSize() const {
  float t = life > 0.0f ? std::min(1.0f, age / life) : 1.0f;
  return size + (endSize - size) * t;
}

Rgba Particle::currentColor() const {
  float t = life > 0.0f ? std::min(1.0f, age / life) : 1.0f;
  auto mix = [t](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
  };
  return {mix(start.r, end.r), mix(start.g, end.g), mix(start.b, end.b), mix(start.a, end.a)};
}

Emitter::Emitter() : desc_(std::make_unique<ParticleDescription>()) {}
Emitter::~Emitter() = default;

Emitter* Emitter::make(const std::string& file) {
  return makeNode<Emitter>(file);
}

void Emitter::clearCache() {
  cache().clear();
}

bool Emitter::setUp(const std::string& file) {
  file_ = file;
  std::shared_ptr<const Parsed> parsed = load(file);
  *desc_ = parsed->desc;
  fallback_ = parsed->fallback;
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
  tickEveryFrame();
  if (!reported_) {
    reported_ = true;
    Point p = parent() ? parent()->localToWorld(position()) : position();
    forEachObserver([&](Observer& o) { o.onBurst(file_, p.x, p.y); });
  }
}

void Emitter::emitOne() {
  const ParticleDescription& d = *desc_;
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
  p.life = std::max(0.05f, d.lifespan + d.lifespanVariance * spread());
  p.size = std::max(0.0f, d.startSize + d.startSizeVariance * spread());
  p.endSize = std::max(0.0f, d.endSize + d.endSizeVariance * spread());
  const Color4F& c = d.startColor;
  const Color4F& v = d.startColorVariance;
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

  for (Particle& p : particles_) p.age += dt;
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.life; }),
                   particles_.end());
  for (Particle& p : particles_) {
    Point acc(d.gravityX, d.gravityY);
    float len = std::hypot(p.pos.x, p.pos.y);
    if (d.radialAcceleration != 0.0f && len > 0.0f) {
      acc = acc + p.pos * (d.radialAcceleration / len);
    }
    p.vel = p.vel + acc * dt;
    p.pos = p.pos + p.vel * dt;
  }

  if (active_) {
    emitAccumulator_ += d.emissionRate * dt;
    while (emitAccumulator_ >= 1.0f) {
      emitAccumulator_ -= 1.0f;
      if (static_cast<int>(particles_.size()) < d.maxParticles) emitOne();
    }
    if (d.duration >= 0.0f && elapsed_ >= d.duration) active_ = false;
  }
  if (!active_ && particles_.empty()) {
    finished_ = true;
    if (parent()) detach();
  }
}

void Emitter::paint(Renderer& r, const Affine& nodeToWorld) {
  if (!particles_.empty()) r.drawParticles(*this, nodeToWorld);
}

}  // namespace eng
