// The desktop host's own answers in `auto` mode, counted in frames.
#include "auto_host.h"

#include <gtest/gtest.h>

#include "eng/engine.h"

namespace {

using Entries = std::vector<std::string>;

TEST(AutoHostTest, AnswersAWatchedVideoTwoSecondsLaterAndARatingAtOnce) {
  eng::Director::resetForTests();
  auto* d = eng::Director::getInstance();
  auto* scene = eng::Scene::create();
  scene->addChild(eng::Layer::create());
  d->runWithScene(scene);
  for (int i = 0; i < 10; ++i) d->step();

  runner::AutoHost host;
  host.onHostCall("callRewardedVideo", "()V", {}, true);
  host.onHostCall("showFullAd", "()V", {}, true);            // nothing to answer
  host.onHostCall("showRatingBarDialog", "()V", {}, false);  // the host lacks it
  host.onHostCall("showRatingBarDialog", "()V", {}, true);
  EXPECT_EQ(host.due(), (Entries{"AppRated"}));
  EXPECT_EQ(host.due(), Entries{});  // handed out once
  for (int i = 0; i < 119; ++i) d->step();
  EXPECT_EQ(host.due(), Entries{});
  d->step();
  EXPECT_EQ(host.due(), (Entries{"callCppMethod"}));
  EXPECT_EQ(host.due(), Entries{});
  eng::Director::resetForTests();
}

}  // namespace
