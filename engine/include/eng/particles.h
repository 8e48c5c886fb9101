// Particle emitters built from ".plist" description files (XML property lists).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eng/node.h"
#include "eng/services.h"

namespace eng {

struct ParticleDescription;  // parsed file; see particles.cpp

// Positions and velocities are in the emitter's own space (units, units per second).
struct Particle {
  Point pos;
  Point vel;
  float life = 0.0f;
  float age = 0.0f;
  float size = 0.0f;
  float endSize = 0.0f;
  Rgba start;
  Rgba end;

  // Current diameter and colour, interpolated over the particle's life.
  float currentSize() const;
  Rgba currentColor() const;
};

// Starts at once and runs by itself; a finite emitter removes itself from its parent once it and
// its particles are done. A missing or broken file gives a small default burst and a log line.
//
// Files are looked up as <assets>/<file>, then <assets>/particles/<file>, then in the particle
// folder shipped with the engine. The format: a property list whose top dict holds any of
//   duration (real, seconds; negative: forever), maxParticles, emissionRate (per second),
//   lifespan, lifespanVariance, direction, directionVariance (degrees, counter-clockwise from
//   +x), speed, speedVariance, gravityX, gravityY, radialAcceleration, spawnRadius,
//   spawnAreaX, spawnAreaY (half extents), startSize, startSizeVariance, endSize,
//   endSizeVariance (diameters), startColor, startColorVariance, endColor (dicts of red,
//   green, blue, alpha in [0, 1]), texture (picture name; absent: a soft round dot) and
//   additive (true/false). Every number is kept to a usable range (a rate of at most 20000 a
//   second, sizes of at most 256, durations of at most 600 s), and no frame makes more particles
//   than the cap leaves room for.
class Emitter : public Node {
 public:
  static Emitter* make(const std::string& file);
  Emitter();
  ~Emitter() override;
  const char* kind() const override { return "Emitter"; }
  bool setUp(const std::string& file);
  const std::string& file() const { return file_; }
  bool isActive() const { return active_; }
  // True when the file could not be used and the default burst stands in.
  bool isFallback() const { return fallback_; }
  // Seconds the emitter emits; negative: forever.
  float duration() const;
  const std::vector<Particle>& particles() const { return particles_; }
  // Empty: the built-in soft dot.
  const std::string& texturePicture() const;
  bool isAdditive() const;
  void onArrive() override;
  void tick(float dt) override;
  void paint(Renderer& r, const Affine& nodeToWorld) override;

  // Test aid: forgets parsed files, so that a changed file is read again.
  static void clearCache();
  // Test aid: `file` reads as `text` from now on, as if the file held it (until clearCache).
  static void defineFile(const std::string& file, std::string_view text);

 private:
  void emitOne();
  std::string file_;
  std::unique_ptr<ParticleDescription> desc_;
  std::vector<Particle> particles_;
  float elapsed_ = 0.0f;
  float emitAccumulator_ = 0.0f;
  bool active_ = true;
  bool fallback_ = false;
  bool reported_ = false;
  bool finished_ = false;
  // Seeded from the file name and the frame, so that bursts never draw from the game's shared
  // source and still repeat exactly.
  Random random_;
};

}  // namespace eng
