// A level played as a player would: the whole game launched, the level entered from the level
// map, and the bursts and sounds counted from the moment its scene runs.
//
// Every level test also checks, as it ends, that the screens it went through asked for no
// picture the manifest leaves out (see GameDriver::undeclaredPictures).
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "eng/engine.h"
#include "scenes/home/LitterPhase.h"
#include "support/GameDriver.h"
#include "support/Strokes.h"

namespace testkit {

template <class Scene>
class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override { game.launch(); }
  void TearDown() override {
    EXPECT_THAT(game.undeclaredPictures(), ::testing::IsEmpty())
        << "pictures missing from assets/manifest.txt";
  }

  // From the title through the level map into `level`; fails unless a Scene then runs.
  void Enter(int level) {
    ASSERT_NE(game.enterLevel(level), "");
    scene = game.layer<Scene>();
    ASSERT_NE(scene, nullptr) << game.screen();
    bursts0_ = game.rec().bursts.size();
    sounds0_ = game.rec().sounds.size();
  }

  // A locked room (12 to 14): opened through the rewarded video first, then entered.
  void Enter_Unlocked(int level) {
    ASSERT_TRUE(game.unlockRoom(level));
    Enter(level);
  }

  // Once the bin has slid in, every litter item dragged into it in turn.
  void Bin_All(const LitterPhase& litter) {
    game.seconds(3.0);
    for (int i = 0; i < litter.Count(); ++i) {
      Drag(litter.Item(i), At(litter.Drop_Target()));
      EXPECT_EQ(litter.Item(i)->tag(), 100) << "litter " << i + 1;
    }
    EXPECT_EQ(litter.Done(), litter.Count());
  }

  eng::Point At(const eng::Node* n) { return game.h().worldCentre(n); }
  void Tap(const eng::Node* n) { tapOn(game.h(), n); }
  // A half-second drag, from a point or from the centre of what is there.
  void Drag(eng::Point from, eng::Point to) { game.h().drag(from, to, 0.5); }
  void Drag(const eng::Node* from, eng::Point to) { Drag(At(from), to); }

  // Since the level's scene began to run: bursts, the point of burst i, plays of an effect.
  std::size_t Bursts() { return game.rec().bursts.size() - bursts0_; }
  eng::Point Burst(std::size_t i) {
    const eng::Record::Burst& b = game.rec().bursts[bursts0_ + i];
    return {b.x, b.y};
  }
  std::size_t Effects(const std::string& file) {
    std::size_t n = 0;
    const auto& sounds = game.rec().sounds;
    for (std::size_t i = sounds0_; i < sounds.size(); ++i) {
      n += sounds[i].op == "effect" && sounds[i].file == file;
    }
    return n;
  }
  std::size_t Taps() { return Effects("Tap.mp3"); }

  GameDriver game;
  Scene* scene = nullptr;

 private:
  std::size_t bursts0_ = 0;
  std::size_t sounds0_ = 0;
};

}  // namespace testkit
