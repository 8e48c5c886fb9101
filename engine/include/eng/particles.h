// Particle emitters built from ".plist" description files (XML property lists).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "eng/node.h"

namespace eng {

struct ParticleDescription;  // parsed file; see particles.cpp

struct Particle {
  Vec2 pos;
  Vec2 vel;
  float life = 0.0f;
  float age = 0.0f;
  float size = 0.0f;
  float endSize = 0.0f;
  Color4B start;
  Color4B end;
};

// Starts at once and runs by itself; a finite emitter removes itself from its parent once it and
// its particles are done. A missing or broken file gives a small default burst and a log line.
class ParticleSystemQuad : public Node {
 public:
  static ParticleSystemQuad* create(const std::string& file);
  ParticleSystemQuad();
  ~ParticleSystemQuad() override;
  const char* kind() const override { return "ParticleSystem"; }
  bool init(const std::string& file);
  const std::string& getFile() const { return file_; }
  bool isActive() const { return active_; }
  // Seconds the emitter emits; negative: forever.
  float getDuration() const;
  const std::vector<Particle>& particles() const { return particles_; }
  const std::string& texturePicture() const;
  void onEnter() override;
  void update(float dt) override;
  void draw(Renderer& r, const Affine& nodeToWorld) override;

 private:
  std::string file_;
  std::unique_ptr<ParticleDescription> desc_;
  std::vector<Particle> particles_;
  float elapsed_ = 0.0f;
  float emitAccumulator_ = 0.0f;
  bool active_ = true;
  std::uint32_t rng_ = 0;
};

}  // namespace eng
