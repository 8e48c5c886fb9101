// Desktop platform glue: links open in the user's browser.
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "eng_sdl/media.h"

extern char** environ;

namespace eng::sdl {

void openLinkOnDesktop(const std::string& url) {
  if (url.rfind("https://", 0) != 0) {
    logf("Link not opened (only https): %s", url.c_str());
    return;
  }
  // Started directly, so nothing in the address is ever read by a shell.
  std::string prog = "xdg-open";
  std::string arg = url;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) {
    logf("Link not opened (xdg-open unavailable): %s", url.c_str());
    return;
  }
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace eng::sdl
