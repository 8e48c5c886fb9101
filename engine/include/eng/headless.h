// Headless driver: runs the app on the real frame loop with no window, feeds it input at design
// points and records what it does. Tests and the runner's scripts use it.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "eng/runtime.h"
#include "eng/services.h"

namespace eng {

class StandInHost;

// Everything the app did, in order.
struct Record {
  struct HostCall {
    std::string method, sig;
    std::vector<std::string> args;
    bool found = false;
    std::uint64_t frame = 0;
  };
  struct SettingWrite {
    std::string key, value;  // value as JSON (true, false, 12)
  };
  struct Burst {
    std::string file;
    float x = 0, y = 0;
    std::uint64_t frame = 0;
  };
  std::vector<SoundEvent> sounds;
  std::vector<HostCall> hostCalls;
  std::vector<SettingWrite> settings;
  std::vector<std::string> logs;
  std::vector<std::string> links;
  std::vector<std::string> scenes;  // layer class names, as each became the running scene
  std::vector<std::string> entries;
  std::vector<Burst> bursts;
  // Entries left out once a list held kMaxEntries: a record never grows without bound.
  std::size_t dropped = 0;
  static constexpr std::size_t kMaxEntries = 100000;

  // Counts attempts: calls made, and lookups that found no method.
  std::size_t countHost(const std::string& method) const;
  std::size_t countEffect(const std::string& file) const;
  bool hasLog(const std::string& text) const;
};

class Headless : public Observer {
 public:
  enum class HostMode {
    Record,  // every host method exists and is recorded
    None,    // no host method exists
  };
  struct Options {
    std::string settingsPath;  // empty: a fresh file in a temporary folder
    std::uint64_t seed = 1;
    std::string language = "en";
    float hostScale = 1.0f;  // what "getScaleLevel" answers
    HostMode host = HostMode::Record;
    std::string assetsDir = "";  // empty: the repo's assets folder
    // Keep a record of what the app does (tests read it); a run that writes what happens out
    // elsewhere (the runner's trace) keeps none.
    bool record = true;
  };

  using AppFactory = std::function<std::unique_ptr<App>()>;
  Headless(Options options, AppFactory makeApp);
  ~Headless() override;

  // Resets the engine, installs the services and runs the launch hook.
  void launch();
  App* app() const { return app_.get(); }

  void frames(int n);
  void seconds(double s);  // whole frames, rounded
  // Each input phase is queued and followed by one frame. Points are design points
  // (origin lower left, as scenes see them); `finger` is the touch id (0 unless a test needs a
  // second finger or a reused id).
  void down(float x, float y, int finger = 0);
  void move(float x, float y, int finger = 0);
  void up(float x, float y, int finger = 0);
  void cancel(float x, float y, int finger = 0);
  void tap(float x, float y);
  // Several touch events that arrive within one frame (a platform may deliver a burst of moves,
  // or a lift and the next press, together): all queued in order, then one frame.
  struct TouchEvent {
    InputRouter::FingerPhase phase = InputRouter::FingerPhase::Began;
    Point at;
    int finger = 0;
  };
  void touches(const std::vector<TouchEvent>& events);
  // Down at the first point, one move per frame along the path for `secs`, up at the last.
  void drag(std::vector<Point> path, double secs = 0.5);
  void drag(Point from, Point to, double secs = 0.5) { drag({from, to}, secs); }
  void key(int code = 6);  // press and release, then one frame
  void background();
  void foreground();
  // Calls a host entry from another thread and waits for it.
  bool hostEntry(const std::string& name);

  // Scene queries.
  std::string runningScene() const;
  Scene* scene() const;
  Node* findByTag(int tag) const;
  std::vector<Node*> findByPicture(const std::string& picture) const;
  std::vector<Node*> findByKind(const std::string& kind) const;
  // Scene-space centre of a node's bounding box (for tapping what is drawn).
  Point worldCentre(const Node* n) const;

  Record& rec() { return rec_; }
  const Options& options() const { return options_; }
  // Define or replace what a host method answers (Record mode).
  void setHostHandler(const std::string& method, std::function<float()> handler);

  // Observer
  void onSound(const SoundEvent& e) override;
  void onSetting(const std::string& key, const std::string& value) override;
  void onLog(const std::string& text) override;
  void onLink(const std::string& url) override;
  void onHostCall(const std::string& method, const std::string& sig,
                  const std::vector<std::string>& args, bool found) override;
  void onHostEntry(const std::string& name) override;
  void onSceneRunning(const std::string& name) override;
  void onBurst(const std::string& file, float x, float y) override;

 private:
  void queue(const TouchEvent& e);
  void installHost();

  Options options_;
  AppFactory makeApp_;
  std::unique_ptr<App> app_;
  std::string tempDir_;
  StandInHost* host_ = nullptr;  // owned by the process-wide bridge slot
  std::vector<std::pair<std::string, std::function<float()>>> handlers_;
  NullRenderer renderer_;
  Record rec_;
  std::mutex recMutex_;
};

// Depth-first walk of a subtree (the node itself first).
void walkTree(Node* root, const std::function<void(Node*)>& f);

}  // namespace eng
