// The application object: drawing-surface attributes, the launch hook and the background and
// foreground hooks.
#pragma once

#include <memory>

#include "eng/engine.h"

class TidoraApp : public eng::App {
 public:
  TidoraApp() = default;
  ~TidoraApp() override = default;

  void chooseSurfaceFormat() override;
  bool onLaunch() override;
  void onBackground() override;
  void onForeground() override;
};

// A new application object. Also makes the host entries reachable by name (runner scripts and
// tests call them that way).
std::unique_ptr<eng::App> Make_Tidora_App();

// The library entry point: writes its log line, makes the application object and keeps it in
// the one owning holder (a second call replaces the first object). Returns the object.
eng::App* Tidora_Library_Entry();
