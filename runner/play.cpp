/*
 * Drives the headless game through a parsed script, one delivered event at a time. Each command is
 * first split by deliveredAs, then sent to the driver, while the hooks get their turn after the
 * frames and can end the run between events.
 */
#include "play.h"

namespace runner {

bool playScript(const Script& s, eng::Headless& h, ScriptHooks& hooks) {
  // Input commands of the driver already run their own frame.
  auto input = [&](auto&& f) {
    f();
    hooks.between();
  };
  auto frame = [&] {
    h.frames(1);
    hooks.between();
  };
  using K = Command::Kind;
  for (const Command& command : s.commands) {
    for (const Command& c : deliveredAs(command)) {
      // A stop counts as success; only a failed shot returns false. Checking inside the split
      // events means a stop can also cut a drag short, before its Up.
      if (hooks.stopped()) return true;
      switch (c.kind) {
        case K::Frames:
          for (long i = 0; i < c.frames && !hooks.stopped(); ++i) frame();
          break;
        case K::Down:
          input([&] { h.down(c.x, c.y); });
          break;
        case K::Move:
          input([&] { h.move(c.x, c.y); });
          break;
        case K::Up:
          input([&] { h.up(c.x, c.y); });
          break;
        case K::Cancel:
          input([&] { h.cancel(c.x, c.y); });
          break;
        case K::Tap:
        case K::Drag:
          break;  // delivered as the events above
        case K::Key:
          input([&] { h.key(c.key); });
          break;
        case K::Host:
          h.hostEntry(c.name);
          // The entry gets one frame to take effect, unlike background and foreground, which ask
          // for none here.
          frame();
          break;
        case K::Background:
          h.background();
          break;
        case K::Foreground:
          h.foreground();
          break;
        case K::Shot:
          if (!hooks.shot(c)) return false;
          break;
        case K::Dump:
          hooks.dump();
          break;
      }
    }
  }
  return true;
}

}  // namespace runner
