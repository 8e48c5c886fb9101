// The application object: drawing-surface attributes, the launch hook and the background and
// foreground hooks.
#pragma once

#include <memory>

#include "eng/engine.h"

class AppDelegate : public eng::Application {
 public:
  AppDelegate() = default;
  ~AppDelegate() override = default;

  void initGLContextAttrs() override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};

// A new application object. Also makes the host entries reachable by name (runner scripts and
// tests call them that way).
std::unique_ptr<eng::Application> createTidoraApp();

// The library entry point: writes its log line, makes the application object and keeps it in
// the one owning holder (a second call replaces the first object). Returns the object.
eng::Application* Tidora_Library_Entry();
