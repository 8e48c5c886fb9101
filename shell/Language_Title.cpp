/*
 * Chooses the language number that names the title picture, and builds and advances the loading
 * bar. The number comes from the settings, else from the device language. Add_Loading_Bar()
 * returns its nodes in a Loading_Bar_Parts for Loading_Bar_Step() to move; the bar's own fill is
 * the only progress kept.
 */
#include "shell/Language_Title.h"

#include <cstdio>

#include "app/Globals.h"
#include "shell/Shell_Common.h"

int Language_Title_Number() {
  int stored = eng::Settings::instance().intValue(keys::set_language);
  if (stored >= 1 && stored <= 11) return stored;
  struct Device {
    const char* code;
    int number;
  };
  static constexpr Device kDevice[] = {{"ar", 1}, {"zh", 2}, {"fr", 4},  {"de", 5},
                                       {"ja", 8}, {"ko", 9}, {"ru", 10}, {"es", 11}};
  std::string code = eng::Platform::instance().deviceLanguageCode();
  if (code.size() >= 2) {
    // Only the first two letters count, so "zh-Hant" gives 2.
    for (const Device& d : kDevice) {
      if (code.compare(0, 2, d.code) == 0) return d.number;
    }
  }
  // Codes that are not in the table or are shorter than two letters end here; 6 and 7 can come
  // only from the settings.
  return 3;
}

std::string Language_Title_Picture() {
  char name[48];
  std::snprintf(name, sizeof name, "Tidora_Language_title_%d.png", Language_Title_Number());
  return name;
}

Loading_Bar_Parts Add_Loading_Bar(eng::Node* parent, eng::Point bar_at, eng::Point label_at,
                                  eng::Rgb colour) {
  Loading_Bar_Parts parts;
  const float fx = shell::Fx(), fy = shell::Fy();

  parts.back = eng::Sprite::make("Level_Change_Loading_Bar_Back.png");
  parts.back->setScale(fx, fy);
  parts.back->setPivot({0.0f, 0.5f});
  parts.back->place(shell::Design(bar_at.x, bar_at.y));
  parent->attach(parts.back, 0);

  parts.bar = eng::ProgressBar::make("Level_Change_Loadnig_line_inside.png", 0.0f);
  parts.bar->setScale(fx, fy);
  parts.bar->setPivot({0.0f, 0.5f});
  parts.bar->place(shell::Design(bar_at.x, bar_at.y));
  parent->attach(parts.bar, 0);

  parts.label = eng::Caption::make("0%", "Marker Felt.ttf", 30);
  parts.label->setColour(colour);
  parts.label->setScale(fx, fy);
  parts.label->place(shell::Design(label_at.x, label_at.y));
  parent->attach(parts.label, 100);
  return parts;
}

// From an empty bar it succeeds 99 times: the last step finds 98, shows "100" and leaves the bar
// at 99, which the next call refuses.
bool Loading_Bar_Step(const Loading_Bar_Parts& parts) {
  float percent = parts.bar->filled();
  if (percent > 98.0f) return false;
  char text[32];
  std::snprintf(text, sizeof text, "%.0f ", percent + 2.0f);
  parts.label->setText(text);
  parts.bar->setFilled(percent + 1.0f);
  return true;
}
