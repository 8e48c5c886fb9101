// The headless driver: the real frame loop with no window, input at design points, and a
// record of everything the app did.
#include "eng/headless.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <thread>

#include "eng/java_bridge.h"
#include "eng/sprite.h"
#include "eng/widgets.h"

#ifndef TIDORA_SOURCE_DIR
#define TIDORA_SOURCE_DIR "."
#endif

namespace eng {

namespace fs = std::filesystem;

namespace {
// Observer calls may come from host threads.
template <class T>
void appendLocked(std::mutex& m, Record& rec, std::vector<T>& to, T value) {
  std::lock_guard lock(m);
  // A full list keeps its earliest entries; later ones are only counted, in one counter shared by
  // the lists.
  if (to.size() >= Record::kMaxEntries) {
    ++rec.dropped;
    return;
  }
  to.push_back(std::move(value));
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Record
std::size_t Record::countHost(const std::string& method) const {
  return static_cast<std::size_t>(std::count_if(
      hostCalls.begin(), hostCalls.end(), [&](const HostCall& c) { return c.method == method; }));
}

std::size_t Record::countEffect(const std::string& file) const {
  return static_cast<std::size_t>(
      std::count_if(sounds.begin(), sounds.end(),
                    [&](const SoundEvent& e) { return e.op == "effect" && e.file == file; }));
}

// Matches a whole log text, not a part of one.
bool Record::hasLog(const std::string& text) const {
  return std::find(logs.begin(), logs.end(), text) != logs.end();
}

// ---------------------------------------------------------------------------------------------
// Headless
Headless::Headless(Options options, AppFactory makeApp)
    : options_(std::move(options)), makeApp_(std::move(makeApp)) {}

// The app goes before the observer is removed, so what it does while it is destroyed can still be
// recorded. Bridge and renderer are unhooked only if they are still this driver's own; a driver
// launched later keeps the ones it installed.
Headless::~Headless() {
  Runtime::resetForTests();
  app_.reset();
  removeObserver(this);
  if (host_ && &javaBridge() == host_) setJavaBridge(nullptr);
  if (Runtime::instance()->renderer() == &renderer_) Runtime::instance()->setRenderer(nullptr);
  if (!tempDir_.empty()) {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(tempDir_, ec);
  }
}

void Headless::installHost() {
  auto host = std::make_unique<StandInHost>();
  if (options_.host == HostMode::Record) {
    host->setAnswerAll(true, options_.hostScale);
    const float scale = options_.hostScale;
    host->define("", "getScaleLevel", "", [scale](const std::vector<JavaArg>&) { return scale; });
  }
  // Each handler is copied, not moved, so that handlers_ can furnish the new host of a later
  // launch as well.
  for (const auto& [method, handler] : handlers_)
    host->define("", method, "", [h = handler](const std::vector<JavaArg>&) { return h(); });
  // The bridge takes ownership on the next line; host_ is a plain pointer kept for later define
  // calls. It has to be compared with the current bridge before use, since another driver may have
  // replaced the host.
  host_ = host.get();
  setJavaBridge(std::move(host));
}

// Settings, seed, language and pictures are put in place before the app is made, because its
// constructor and onLaunch may read them. A second call drops the first app and starts over with
// the same options and handlers.
void Headless::launch() {
  Runtime::resetForTests();
  app_.reset();
  Audio::instance().reset();

  std::string settingsPath = options_.settingsPath;
  if (settingsPath.empty()) {
    // One folder per driver: a second launch finds what the first one stored.
    if (tempDir_.empty()) {
      std::string tmpl = (fs::temp_directory_path() / "tidora-headless-XXXXXX").string();
      // mkdtemp writes the final name into the buffer it is given. If it fails, tempDir_ stays
      // empty, the settings file goes straight into the system's temporary folder, and the
      // destructor removes nothing.
      if (mkdtemp(tmpl.data())) tempDir_ = tmpl;
    }
    settingsPath =
        (tempDir_.empty() ? fs::temp_directory_path().string() : tempDir_) + "/settings.txt";
  }
  Settings::instance().open(settingsPath);

  Random::instance().seed(options_.seed);
  Platform::instance().setDeviceLanguageCode(options_.language);
  Platform::instance().setLinkOpener({});  // tests never open a browser

  PictureCatalogue& pictures = PictureCatalogue::instance();
  pictures.reset();
  const std::string manifest = std::string(TIDORA_SOURCE_DIR) + "/assets/manifest.txt";
  if (fs::exists(manifest)) pictures.loadManifest(manifest);
  pictures.setAssetsDir(options_.assetsDir.empty() ? std::string(TIDORA_SOURCE_DIR) + "/assets"
                                                   : options_.assetsDir);

  installHost();
  {
    // Emptied after the setup and before the app is made, so the record begins with the app's own
    // launch. The lock is the one the observer calls take.
    std::lock_guard lock(recMutex_);
    rec_ = Record{};
  }
  if (options_.record) addObserver(this);
  Runtime::instance()->setRenderer(&renderer_);

  // Without a factory, or when it returns null, the runtime can still be stepped; background and
  // foreground then do nothing.
  if (!makeApp_) return;
  app_ = makeApp_();
  if (!app_) return;
  app_->chooseSurfaceFormat();
  app_->onLaunch();
}

void Headless::frames(int n) {
  Runtime* d = Runtime::instance();
  for (int i = 0; i < n; ++i) d->step();
}

// Counts 60 steps to the second, rounded to the nearest: 0.5 gives 30 steps, 0.01 gives 0.6 and so
// one, 0.008 gives none.
void Headless::seconds(double s) {
  frames(static_cast<int>(std::llround(s * 60.0)));
}

// Takes scene coordinates and converts them to the view coordinates that queueTouch is given here.
// It does not step the runtime; touches does so once after its whole list, so several fingers can
// change within one frame.
void Headless::queue(const TouchEvent& e) {
  Runtime* d = Runtime::instance();
  d->queueTouch(e.phase, e.finger, d->sceneToView(e.at));
}

void Headless::touches(const std::vector<TouchEvent>& events) {
  for (const TouchEvent& e : events) queue(e);
  Runtime::instance()->step();
}

void Headless::down(float x, float y, int finger) {
  touches({{InputRouter::FingerPhase::Began, Point(x, y), finger}});
}
void Headless::move(float x, float y, int finger) {
  touches({{InputRouter::FingerPhase::Moved, Point(x, y), finger}});
}
void Headless::up(float x, float y, int finger) {
  touches({{InputRouter::FingerPhase::Ended, Point(x, y), finger}});
}
void Headless::cancel(float x, float y, int finger) {
  touches({{InputRouter::FingerPhase::Cancelled, Point(x, y), finger}});
}

// Takes two frames, one for the press and one for the release.
void Headless::tap(float x, float y) {
  down(x, y);
  up(x, y);
}

// Moves at an even speed along the whole path, whatever the spacing of its points. The press and
// the release take a frame each on top of the moves: 0.5 s gives 30 moves and 32 frames. A time of
// zero still gives one move, straight to the end.
void Headless::drag(std::vector<Point> path, double secs) {
  if (path.empty()) return;
  down(path.front().x, path.front().y);
  const int moves = std::max(1, static_cast<int>(std::llround(secs * 60.0)));
  std::vector<float> along{0.0f};  // distance from the start to each point
  for (std::size_t i = 1; i < path.size(); ++i)
    along.push_back(along.back() + path[i].distance(path[i - 1]));
  const float total = along.back();
  // The segment from path[seg - 1] to path[seg]. It only goes forward, because the wanted distance
  // grows with each move.
  std::size_t seg = 1;
  for (int i = 1; i <= moves; ++i) {
    // The last move uses the end point itself, so rounding cannot leave the finger short of it.
    Point p = path.back();
    if (i < moves && total > 0.0f) {
      // For the points (0,0), (30,0), (30,10) the distances are 0, 30, 40. With 8 moves the
      // seventh wants 35: seg goes on to 2, k is (35 - 30) / 10 = 0.5, and the finger is at
      // (30,5).
      const float want = total * static_cast<float>(i) / static_cast<float>(moves);
      while (seg + 1 < path.size() && along[seg] < want) ++seg;
      const float len = along[seg] - along[seg - 1];
      // Two equal points in a row make a segment of no length; k = 1 avoids dividing by zero.
      const float k = len > 0.0f ? (want - along[seg - 1]) / len : 1.0f;
      p = path[seg - 1] + (path[seg] - path[seg - 1]) * k;
    } else if (i < moves) {
      // A path without length, such as a single point, holds the finger still for the given time.
      p = path.front();
    }
    move(p.x, p.y);
  }
  up(path.back().x, path.back().y);
}

// Press and release are queued together and share one frame.
void Headless::key(int code) {
  Runtime* d = Runtime::instance();
  d->queueKey(static_cast<Key>(code), true);
  d->queueKey(static_cast<Key>(code), false);
  d->step();
}

void Headless::background() {
  if (app_) app_->onBackground();
}

void Headless::foreground() {
  if (app_) app_->onForeground();
}

// Calls the entry from a thread of its own, as a host may do. The join makes found readable and
// means the entry has finished on return. The entry must not wait for a frame stepped by the
// caller, who is blocked here.
bool Headless::hostEntry(const std::string& name) {
  bool found = false;
  std::thread host([&] { found = callHostEntry(name); });
  host.join();
  return found;
}

Scene* Headless::scene() const {
  return Runtime::instance()->currentScene();
}

std::string Headless::runningScene() const {
  Scene* s = scene();
  return s ? s->className() : std::string();
}

// walkTree cannot be stopped early, so the test of found is what keeps the first match, parents
// before children. Gives null when nothing matches or no scene runs.
Node* Headless::findByTag(int tag) const {
  Node* found = nullptr;
  walkTree(scene(), [&](Node* n) {
    if (!found && n->tag() == tag) found = n;
  });
  return found;
}

std::vector<Node*> Headless::findByPicture(const std::string& picture) const {
  std::vector<Node*> out;
  // Hidden nodes are found too, since the walk does not look at visibility. Items and buttons
  // match by their idle picture even while they show another one.
  walkTree(scene(), [&](Node* n) {
    bool hit = false;
    if (auto* s = dynamic_cast<Sprite*>(n))
      hit = s->pictureName() == picture;
    else if (auto* m = dynamic_cast<TapItem*>(n))
      hit = m->idlePicture() == picture || m->pressedPicture() == picture;
    else if (auto* b = dynamic_cast<PushButton*>(n))
      hit = b->idlePicture() == picture || b->shownPicture() == picture;
    else if (auto* l = dynamic_cast<ProgressBar*>(n))
      hit = l->pictureName() == picture;
    if (hit) out.push_back(n);
  });
  return out;
}

std::vector<Node*> Headless::findByKind(const std::string& kind) const {
  std::vector<Node*> out;
  walkTree(scene(), [&](Node* n) {
    if (n->kind() == kind || n->className() == kind) out.push_back(n);
  });
  return out;
}

// The node's own box starts at (0,0) in its own space. Moved by (10,20) without turning, a node of
// 100 by 40 has its centre at (60,40). A null node gives a default point.
Point Headless::worldCentre(const Node* n) const {
  if (!n) return {};
  const Extent s = n->extent();
  const Box r = n->toWorldTransform().applyToRect(Box(0, 0, s.width, s.height));
  return {r.midX(), r.midY()};
}

// Stores the handler for later launches and also defines it on the host in use, so it can be
// called before or after launch. A second handler for the same method replaces the stored one.
void Headless::setHostHandler(const std::string& method, std::function<float()> handler) {
  auto it = std::find_if(handlers_.begin(), handlers_.end(),
                         [&](const auto& h) { return h.first == method; });
  if (it != handlers_.end())
    it->second = handler;
  else
    handlers_.emplace_back(method, handler);
  // The address check comes first because host_ may point to a host that has since been replaced.
  // The handler can be moved here, as handlers_ already has its copy.
  if (host_ && &javaBridge() == host_)
    host_->define("", method, "",
                  [h = std::move(handler)](const std::vector<JavaArg>&) { return h(); });
}

// --- Observer ---
void Headless::onSound(const SoundEvent& e) {
  appendLocked(recMutex_, rec_, rec_.sounds, e);
}

void Headless::onSetting(const std::string& key, const std::string& value) {
  appendLocked(recMutex_, rec_, rec_.settings, Record::SettingWrite{key, value});
}

void Headless::onLog(const std::string& text) {
  appendLocked(recMutex_, rec_, rec_.logs, text);
}

void Headless::onLink(const std::string& url) {
  appendLocked(recMutex_, rec_, rec_.links, url);
}

void Headless::onHostCall(const std::string& method, const std::string& sig,
                          const std::vector<std::string>& args, bool found) {
  // The frame number is kept with the call, so that calls can be placed in time and compared with
  // bursts, which store it too.
  appendLocked(recMutex_, rec_, rec_.hostCalls,
               Record::HostCall{method, sig, args, found, Runtime::instance()->frameCount()});
}

void Headless::onHostEntry(const std::string& name) {
  appendLocked(recMutex_, rec_, rec_.entries, name);
}

void Headless::onSceneRunning(const std::string& name) {
  appendLocked(recMutex_, rec_, rec_.scenes, name);
}

void Headless::onBurst(const std::string& file, float x, float y) {
  appendLocked(recMutex_, rec_, rec_.bursts,
               Record::Burst{file, x, y, Runtime::instance()->frameCount()});
}

// ---------------------------------------------------------------------------------------------
void walkTree(Node* root, const std::function<void(Node*)>& f) {
  // Ends the walk at once when there is no running scene, so the find methods need no check of
  // their own.
  if (!root) return;
  f(root);
  // The node is read again after f has run on it, so f must not delete the node it is given.
  for (Node* child : root->children()) walkTree(child, f);
}

}  // namespace eng
