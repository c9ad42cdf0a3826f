// The world: the running scene with its instances, the frame loop, scene
// changes, input, drawing state, sound, random numbers and the shared flags.
// Game code sees the machine only through this class.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/assets.h"
#include "runtime/events.h"
#include "runtime/flags.h"
#include "runtime/ini.h"
#include "runtime/instance.h"
#include "runtime/platform.h"
#include "runtime/preferences.h"
#include "runtime/registry.h"
#include "runtime/scene.h"

namespace carom {

constexpr int kFrameRate = 60;  // frames per second
constexpr int kBackKey = 8;     // the back key; the phone's Back button arrives as this

// Everything the world drives but does not own.
struct Platform {
  Canvas* canvas = nullptr;  // nullptr: frames are not drawn
  Audio* audio = nullptr;
  System* system = nullptr;
  AdService* ads = nullptr;
  IniStore* ini = nullptr;
  HintService* hints = nullptr;  // nullptr: no hints
  EventLog* events = nullptr;  // nullptr: nobody shows the game's events
  LinkHandOver* links = nullptr;  // nullptr: links are kept in files only
};

enum class PointerAction { move, press, release };

// Settings of the build, set by the front end before the first frame.
struct Settings {
  std::string ad_init_id;    // identifier the advertising service is initialised with
  std::string ad_banner_id;  // identifier of the banner
  std::string version;       // the game's version, which replays name
  // False for games that nobody sees and whose wins and launches count for
  // nobody (the level solver's shots): the records and replays are left as
  // they are. What a win or a launch does in the level is the same.
  bool keep_records = true;
  bool operator==(const Settings&) const = default;
};

// The world's own course from frame to frame, apart from its instances: all
// of it goes on in a copy of the world (the solver's shots, the hints'
// proofs), so a field that must go with a copy belongs here, and is copied
// without being named. What is rebuilt from the instances, or belongs to the
// platform, stays in World.
struct WorldCourse {
  explicit WorldCourse(uint64_t seed) : rng_(seed), reseeder_(seed) {}

  enum class Pending { none, go_to, next, restart, end };
  struct InputEvent {
    bool pointer;  // false: a key, or the focus lost
    bool focus_lost;
    PointerAction action;
    double x, y;
    bool down;
    int key;
  };

  std::vector<View> views_;  // view 0 of each scene
  int scene_ = 0;
  View view_;
  bool any_destroyed_ = false;  // an instance waits for removal
  // False once the timers' step has found every timer stopped and none has
  // started since: the step then passes the instances by.
  bool timers_running_ = true;
  int next_id_ = 100001;
  long frame_ = 0;
  long motions_ = 0;  // the motion steps run: the animations of instances asleep count by it
  long scene_frame_ = 0;  // the first frame of the running scene's entry
  bool ended_ = false;
  bool started_ = false;

  Pending pending_ = Pending::none;
  int pending_scene_ = 0;
  bool hold_changes_ = false;

  std::vector<InputEvent> queued_;
  Vec2 pointer_{};
  bool released_ = false, pressed_ = false;
  std::optional<Vec2> press_at_;
  std::vector<int> held_;  // keys down

  double alpha_ = 1, frame_alpha_ = 1;
  Colour colour_ = colours::white;

  std::vector<GameEvent> events_;

  std::mt19937_64 rng_;
  std::mt19937_64 reseeder_;

  // Scenes put beside the order while the game runs (World::put_scene).
  std::vector<std::shared_ptr<const SceneData>> put_scenes_;
};

class World : private WorldCourse {
 public:
  World(const Registry& kinds, const Assets& assets, std::vector<SceneData> scenes, Platform platform,
        uint64_t seed);
  // The same, on scenes that someone else keeps (and that outlive the world):
  // many worlds share them.
  struct SharedScenes {
    const std::vector<SceneData>& scenes;
  };
  World(const Registry& kinds, const Assets& assets, SharedScenes scenes, Platform platform, uint64_t seed);
  // A copy of a running world, from which it goes on by itself, on another
  // platform (that holds copies of the first one's sounds and save file).
  // Every instance's kind must be copyable (KindInfo::copy). `spare` holds
  // the instances of a world that is done with (take_instances): one of the
  // same kind and id is assigned to (KindInfo::assign) instead of made anew.
  World(const World& from, Platform platform, std::vector<std::unique_ptr<Instance>> spare = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- The frame -------------------------------------------------------------
  // Enters the first scene (or another, for level tools). Called once,
  // before the first step.
  void start(int position = 0);
  // Runs one frame: timers, input, updates, motion, left-the-scene, contacts;
  // then removes destroyed instances and changes the scene if asked. It draws
  // nothing, unless the frame leaves its scene: that frame is drawn at once,
  // while its scene still stands.
  void step();
  // Draws the frame last stepped as it stands, greater depth first: called
  // once for each frame that is shown. Nothing before the first step, nor
  // without a canvas, nor again for a frame already drawn.
  void draw();
  long frame() const { return frame_; }
  // The frame in which the running scene's entry (or restart) first steps:
  // frame() - scene_frame() frames of it have run.
  long scene_frame() const { return scene_frame_; }
  // The frame whose picture the canvas was given last (-1: none yet); the
  // effects over a picture count their age from it.
  long drawn_frame() const { return drawn_frame_; }
  bool ended() const { return ended_; }

  // --- Scenes ----------------------------------------------------------------
  // The scenes of the order; the put scenes stand after them.
  int scene_count() const { return static_cast<int>(scenes_->size()); }
  // Those and the put scenes.
  int all_scene_count() const { return scene_count() + static_cast<int>(put_scenes_.size()); }
  int scene_index() const { return scene_; }
  int scene_position(const std::string& name) const;  // -1 when unknown
  // A scene as its file has it (its view 0 as set by set_scene_view stands apart).
  const SceneData& scene_data(int position) const {
    const size_t p = static_cast<size_t>(position);
    return p < scenes_->size() ? scenes_->at(p) : *put_scenes_.at(p - scenes_->size());
  }
  // Puts a scene beside the order (a level made in the game, the editor's
  // own screen), entered by its name only and never by going on from the
  // order's last scene; its view is that of the scene at `view_of`. Putting
  // one under the name of a put scene replaces that one's placements and
  // keeps its view; the running scene's placements take effect at its next
  // entry. Returns its position.
  int put_scene(std::shared_ptr<const SceneData> scene, int view_of);
  const std::string& scene_name() const { return scene_data(scene_).name; }
  int scene_width() const { return scene_data(scene_).width; }
  int scene_height() const { return scene_data(scene_).height; }
  // Scene changes take effect at the end of the frame; the last request wins.
  void go_to(const std::string& name);
  void go_next();
  void restart();
  void end_game();
  bool change_pending() const { return pending_ != Pending::none; }
  // For tools whose run ends with the scene (the level solver): while held, a
  // change that leaves the scene is left pending at the end of the frame
  // instead of being made, and leaving_scene() tells that the frame ended the
  // scene. The first frame stepped without the hold makes the change.
  void hold_scene_changes(bool hold) { hold_changes_ = hold; }
  // Does the change that waits leave the running scene (going on from the
  // last scene does not)?
  bool leaving_scene() const {
    return pending_ != Pending::none && (pending_ != Pending::next || scene_ + 1 < scene_count());
  }
  // View 0 of the running scene, reset from the scene's own view at each entry.
  View& view() { return view_; }
  const View& view() const { return view_; }
  // Sets view 0 of a scene by its position; it holds for every later entry.
  void set_scene_view(int position, const View& v);
  const View& scene_view(int position) const { return views_.at(static_cast<size_t>(position)); }

  // --- Instances ---------------------------------------------------------------
  // Creates an instance and runs its creation handler at once.
  Instance* create(const KindInfo& kind, double x, double y);
  Instance* create(KindId kind, double x, double y) { return create(kinds_.get(kind), x, y); }
  template <typename T>
  T* create(KindId kind, double x, double y) {
    return static_cast<T*>(create(kind, x, y));
  }
  // Marks an instance destroyed; it is removed at a safe point of the frame.
  void destroy(Instance& inst);
  void destroy_all(KindId kind);
  void deactivate_all();
  void activate_all();

  // Calls f for every active instance of a kind, in creation order.
  template <typename F>
  void each(KindId kind, F&& f) {
    const size_t n = instances_.size();
    for (size_t i = 0; i < n; ++i) {
      if (tag_of_[i] != kind.tag()) continue;
      Instance& in = *instances_[i];
      if (in.active_ && !in.destroyed_) f(in);
    }
  }
  bool exists(KindId kind) const;
  int count(KindId kind) const;
  Instance* first(KindId kind);
  // The active instance of a kind with a role ("brick 2"), if any.
  Instance* with_role(KindId kind, const std::string& role);
  // Does the instance's shape, at its position, overlap an active instance of the kind?
  bool overlaps_kind(const Instance& inst, KindId kind) const;
  const std::vector<std::unique_ptr<Instance>>& instances() const { return instances_; }
  // Hands the instances over for a copy made in their storage; the world is
  // left with none, to be dropped.
  std::vector<std::unique_ptr<Instance>> take_instances();
  // Does this world stand as `earlier` (a copy of it some frames ago) stood,
  // in all that its frames to come depend on, so that from here it goes on
  // as it went on from there? Every instance alike (KindInfo::same; false
  // where a kind cannot tell), the view, the timers' note, the pointer and
  // keys, the random numbers, the flags and the visit; nothing waiting (input,
  // a scene change, a removal). The frame counter is left out: what reads it
  // (the release of a watched replay, the completion's board, the records of
  // a win) is shut out here by the watch being off, or comes after the win.
  // `turns_apart`: turns_untouched() has held in every frame since then, and
  // the turns of the kinds that turn for their shape alone are not compared.
  bool same_course(const World& earlier, bool turns_apart) const;
  // Does every instance whose kind turns for its shape alone
  // (KindInfo::turn_for_shape) stand apart, at any turn, from every instance
  // that it touches or that touches it? Then its turn changes nothing now.
  bool turns_untouched() const;
  const Registry& kinds() const { return kinds_; }
  const Assets& assets() const { return assets_; }

  // Reflects the mover off a solid it overlaps: the horizontal component, the
  // vertical one or both reverse by the side it came from, and it is put back
  // outside the solid. Its speed is kept.
  void bounce(Instance& mover, const Instance& solid);

  // --- Input -------------------------------------------------------------------
  // Queues input for the next frame, in order.
  void push_pointer(PointerAction action, double x, double y);
  void push_key(bool down, int key);
  // The game's window lost the focus (or was hidden): the next frame's input
  // step tells every instance, before the front end stops stepping.
  void push_focus_lost();
  Vec2 pointer() const { return pointer_; }
  bool pointer_released() const { return released_; }
  bool pointer_pressed() const { return pressed_; }
  // Where the primary button went down, from the press in this scene until
  // the frame of its release; none when it is up.
  std::optional<Vec2> pointer_press_at() const { return press_at_; }
  // --- Touch areas ------------------------------------------------------------
  // On a phone a control (a kind that takes presses or releases) answers a
  // finger over its touch area: its shape's bounds grown about their middle
  // to at least kTouchMm of the display each way. A finger on a control's own
  // shape reaches every control there, as a pointer does; one off every
  // shape but within touch areas reaches only the control whose area's
  // middle is nearest. Elsewhere, and for hidden controls, the shape alone.
  static constexpr double kTouchMm = 7;
  struct TouchRect {
    double left = 0, top = 0, right = 0, bottom = 0;
  };
  bool is_control(const Instance& in) const;
  // Is this a phone, whose controls take fingers by their touch areas?
  bool touch_areas() const;
  TouchRect touch_rect(const Instance& in) const;
  // Does the pointer at `p` reach the instance?
  bool reaches(const Instance& in, Vec2 p) const { return reaches(in, p, touch_target(p)); }

  // Scene pixels to a millimetre of the display, through the current view:
  // how far a finger travels, for what the game measures by the finger.
  double scene_px_per_mm() const;
  // Is the key down (as the key events seen so far tell)?
  bool key_held(int key) const { return std::find(held_.begin(), held_.end(), key) != held_.end(); }

  // --- Drawing -------------------------------------------------------------------
  double draw_alpha() const { return alpha_; }
  void set_draw_alpha(double a) { alpha_ = a; }
  Colour draw_colour() const { return colour_; }
  void set_draw_colour(Colour c) { colour_ = c; }
  double frame_alpha() const { return frame_alpha_; }  // in force when the last frame's drawing began
  void draw_self(const Instance& inst);
  // Whether a sprite drawn there, so scaled and turned any way, could show in the view.
  bool could_show(const Sprite& s, Vec2 at, double xscale, double yscale) const;
  // Draws a sprite at the drawing opacity times `alpha`.
  void draw_sprite(const Sprite& s, int frame, Vec2 at, double xscale, double yscale, double angle, double alpha);
  void draw_text(const std::string& font, const std::string& text, double x, double y, Colour colour,
                 Align align);
  // A text that must stay inside `box` (its button, board or line) at every
  // text size and in every language.
  void draw_text(const std::string& font, const std::string& text, double x, double y, Colour colour,
                 Align align, const TextBox& box);
  void draw_rect(double x1, double y1, double x2, double y2);

  // --- Events --------------------------------------------------------------------
  // Publishes what happened, for the renderer's effects; nothing in the game
  // reads it back. Handed to the platform's event log at the end of the step.
  // Tells of what happened to `subject`, where it stands; `star` as GameEvent has it.
  void publish(EventKind kind, const Instance& subject, int star = 0) {
    events_.push_back({kind, {subject.x(), subject.y()}, frame_, false, subject.id(), star});
  }
  // The events of the step running, or of the last one.
  const std::vector<GameEvent>& events() const { return events_; }

  // --- Platform ------------------------------------------------------------------
  Audio& audio() { return *platform_.audio; }
  const Audio& audio() const { return *platform_.audio; }
  System& system() { return *platform_.system; }
  AdService& ads() { return *platform_.ads; }
  HintService& hints() { return *platform_.hints; }
  LinkHandOver* links() const { return platform_.links; }
  IniStore& ini() { return *platform_.ini; }

  // --- Screens' own state ---------------------------------------------------------
  // What a screen keeps across scene changes (the editor's level while it is
  // played): one object of each type, made on first use and kept for the
  // world's life. A copy of the world starts without any.
  template <typename T>
  T& keep() {
    static const char key = 0;
    for (auto& [k, p] : kept_) {
      if (k == &key) return *static_cast<T*>(p.get());
    }
    auto p = std::make_shared<T>();
    T& ref = *p;
    kept_.emplace_back(&key, std::move(p));
    return ref;
  }

  // --- Random numbers ---------------------------------------------------------
  double random_range(double lo, double hi);
  // Re-seeds the generator: from a sequence fixed by the run's seed.
  void randomize();

  Flags flags;
  LevelVisit visit;
  Settings settings;
  Preferences prefs;  // the player's own settings, kept in their file (progress/preferences.h)

 private:
  void enter_scene(int position);
  void change_to(int position);
  Instance* create_placed(const Placement& placed);
  Instance* create_with(const KindInfo& kind, double x, double y, const Placement* placed);
  void leave_scene();
  void run_timers();
  void timer_started(Instance& in);
  // Takes the instances that started a timer into roster_.timed; returns
  // where the one at `at` now stands.
  size_t take_timed(size_t at);
  void run_input();
  void run_updates();
  void run_motion();
  void run_outside();
  void run_contacts();
  void run_drawing(long frame);
  void remove_destroyed();
  void add_instance(std::unique_ptr<Instance> p);
  void find_outer_bounds(size_t n);
  void apply_scene_change();
  void pointer_leave_check();
  // The control that a finger at `p` reaches by its touch area alone, if any.
  const Instance* touch_target(Vec2 p) const;
  bool reaches(const Instance& in, Vec2 p, const Instance* by_touch) const {
    return in.sprite_ && (in.shape().contains(p) || &in == by_touch);
  }
  friend class Instance;  // tells of a timer started, and of an instance woken
  void woken(const Instance& in) { roster_.awake.push_back(in.slot_); }
  void closer_bounds(const Instance& in) {
    if (in.slot_ < outer_.size()) outer_[in.slot_] = in.box_;
  }
  // The bounds of an instance asleep that has turned, scaled or changed its sprite.
  void find_outer_bounds(const Instance& in);
  std::vector<std::pair<const void*, std::shared_ptr<void>>> kept_;  // keep()

  const Registry& kinds_;
  const Assets& assets_;
  std::shared_ptr<const std::vector<SceneData>> owned_scenes_;  // when the world was given its own
  const std::vector<SceneData>* scenes_;
  Platform platform_;
  NullAds null_ads_;
  NullHints null_hints_;
  std::vector<const Sprite*> kind_sprites_;  // by kind index: its sprite (nullptr: none)

  std::vector<std::unique_ptr<Instance>> instances_;
  // The kind (its tag) of each of instances_, side by side with it, so that
  // a loop looking for a kind passes the others without touching them.
  std::vector<const KindTag*> tag_of_;
  // Where in instances_ the instances stand that a pass calls, in creation
  // order: the passes visit only these. Kept as instances come and go.
  struct Roster {
    std::vector<uint32_t> update, leave, outside, contact;
    std::vector<uint32_t> pointer;  // the kinds that take the pointer: the controls, if they have a sprite
    std::vector<uint32_t> turning;  // the kinds that turn for their shape alone (KindInfo::turn_for_shape)
    // The instances that are not asleep (Instance::wake), in no order: the
    // motion step visits only these.
    std::vector<uint32_t> awake;
    // The instances that may have a timer running, in their order, and
    // those that started one since the timers' step took them in.
    std::vector<uint32_t> timed, timed_new;
    // By kind index: the instances of the kinds that kind's contact handlers take.
    std::vector<std::vector<uint32_t>> taken_by;
    void add(const KindInfo& k, uint32_t at);
    void clear();
  } roster_;
  // The outer bounds of every instance, found at the start of the contact
  // step and again after each contact handler (which may move anything).
  std::vector<Instance::Box> outer_;
  bool outer_fresh_ = false;   // no handler has run since outer_ was found
  std::vector<InputEvent> taken_;  // the events the running frame handles
  std::vector<Instance*> draw_order_;
  long drawn_frame_ = -1;
  // What the last pointer-left test found, and all it was found from: the
  // pointer, the view and the display's density, and every control where it
  // stood. While all of that is as it was, each control is reached as it was.
  struct LeaveSeen {
    struct Control {
      const Instance* in;
      int id;
      const Sprite* sprite;
      double x, y, angle, xscale, yscale;
      bool live, visible;
    };
    bool valid = false;
    Vec2 pointer{};
    View view;
    double dpi = 0;
    bool touch = false;
    std::vector<Control> controls;  // as roster_.pointer
    std::vector<char> inside;       // as roster_.leave
    const Instance* by_touch = nullptr;
  } leave_seen_;
  // Is all that the pointer-left test is found from as leave_seen_ holds it?
  // Notes it there when not.
  bool leave_seen_still();
};

}  // namespace carom
