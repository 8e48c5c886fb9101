// Command-line options of the runner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

enum class HostMode { Auto, Record, None };
// Who draws the window and the screenshots: SDL's renderer, or the GL ES one a device uses.
enum class RendererKind { Sdl, Gles };

struct Options {
  bool headless = false;
  bool help = false;
  std::string script;
  std::string trace;
  std::string shotDir = ".";
  std::optional<std::uint64_t> seed;
  std::string settings;
  std::string assets;
  std::optional<HostMode> host;
  float scale = 1.0f;
  RendererKind renderer = RendererKind::Sdl;
};

// Parses argv (without the program name). On a bad option returns nullopt and says why.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

const char* usage();

}  // namespace runner
