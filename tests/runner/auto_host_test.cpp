// The desktop host's own answers in `auto` mode, counted in frames.
#include "auto_host.h"

#include <gtest/gtest.h>

#include "eng/engine.h"

namespace {

using Entries = std::vector<std::string>;

TEST(AutoHostTest, AnswersAWatchedVideoTwoSecondsLaterAndARatingAtOnce) {
  eng::Runtime::resetForTests();
  auto* d = eng::Runtime::instance();
  auto* scene = eng::Scene::make();
  scene->attach(eng::Pane::make());
  d->startWith(scene);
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
  eng::Runtime::resetForTests();
}

}  // namespace
