// The picture manifest: one line per picture. A second line for a name would quietly replace
// the first one's size, and with it every hit box that was tuned to that size.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(PictureManifest, DeclaresEachPictureOnce) {
  std::ifstream in(std::string(TIDORA_SOURCE_DIR) + "/assets/manifest.txt");
  ASSERT_TRUE(in.good());
  std::map<std::string, int> lines_of;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    float w = 0, h = 0;
    std::string name;
    fields >> w >> h >> std::ws;
    std::getline(fields, name);
    ++lines_of[name];
  }
  std::vector<std::string> twice;
  for (const auto& [name, count] : lines_of) {
    if (count > 1) twice.push_back(name);
  }
  EXPECT_GT(lines_of.size(), 100u);
  EXPECT_THAT(twice, ::testing::IsEmpty());
}

}  // namespace
