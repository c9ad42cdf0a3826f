#include "runtime/world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace carom {

namespace {

// Room for the events of a busy frame, so that publishing one seldom needs memory.
constexpr size_t kEventRoom = 16;

}  // namespace

World::World(const Registry& kinds, const Assets& assets, std::vector<SceneData> scenes, Platform platform,
             uint64_t seed)
    : World(kinds, assets, SharedScenes{scenes}, platform, seed) {
  // Kept by the world itself, so that copies of it share them too.
  owned_scenes_ = std::make_shared<const std::vector<SceneData>>(std::move(scenes));
  scenes_ = owned_scenes_.get();
}

World::World(const Registry& kinds, const Assets& assets, SharedScenes scenes, Platform platform, uint64_t seed)
    : WorldCourse(seed), kinds_(kinds), assets_(assets), scenes_(&scenes.scenes), platform_(platform) {
  assert(!scenes_->empty());
  assert(platform_.audio && platform_.system && platform_.ini);
  if (!platform_.ads) platform_.ads = &null_ads_;
  if (!platform_.hints) platform_.hints = &null_hints_;
  views_.reserve(scenes_->size());
  for (const SceneData& sd : *scenes_) views_.push_back(sd.view);
  events_.reserve(kEventRoom);
  // Each kind's sprite, looked up once.
  kind_sprites_.assign(kinds_.all().size(), nullptr);
  for (const KindInfo* k : kinds_.all()) {
    if (!k->sprite.empty()) kind_sprites_[static_cast<size_t>(k->index)] = assets_.sprite(k->sprite);
  }
}

World::World(const World& from, Platform platform, std::vector<std::unique_ptr<Instance>> spare)
    : WorldCourse(from),
      flags(from.flags),
      visit(from.visit),
      settings(from.settings),
      prefs(from.prefs),
      kinds_(from.kinds_),
      assets_(from.assets_),
      owned_scenes_(from.owned_scenes_),
      scenes_(from.scenes_),
      platform_(platform),
      kind_sprites_(from.kind_sprites_),
      drawn_frame_(from.drawn_frame_) {
  assert(platform_.audio && platform_.system && platform_.ini);
  if (!platform_.ads) platform_.ads = &null_ads_;
  if (!platform_.hints) platform_.hints = &null_hints_;
  events_.reserve(kEventRoom);
  instances_.reserve(from.instances_.size());
  // Both lists keep the order of making, so ids grow along them: a spare
  // instance with the id of one to copy is found by walking both together.
  size_t j = 0;
  for (const auto& q : from.instances_) {
    const Instance& p = *q;
    while (j < spare.size() && spare[j]->id_ < p.id_) ++j;
    std::unique_ptr<Instance> in;
    if (j < spare.size() && spare[j]->id_ == p.id_ && spare[j]->kind_ == p.kind_ && p.kind_->assign) {
      p.kind_->assign(*spare[j], p);
      in = std::move(spare[j++]);
    } else {
      assert(p.kind_->copy && "a kind that cannot be copied");
      in = p.kind_->copy(p);
    }
    in->world_ = this;  // its timers tell this world, not the one it was copied from
    add_instance(std::move(in));
  }
  // The bounds of the instances asleep, which the motion step leaves as they are.
  outer_ = from.outer_;
}

std::vector<std::unique_ptr<Instance>> World::take_instances() {
  tag_of_.clear();
  roster_.clear();
  draw_order_.clear();
  return std::move(instances_);
}

World::~World() = default;

bool World::turns_untouched() const {
  for (const uint32_t i : roster_.turning) {
    const Instance& a = *instances_[i];
    if (!a.active() || a.destroyed() || !a.sprite_) continue;
    Instance::Box r = a.any_turn_box();
    // A pixel more, for shapes that only touch.
    r = {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
    const auto near = [&](uint32_t j) {
      const Instance& b = *instances_[j];
      return j != i && b.active() && !b.destroyed() && b.sprite_ && r.meets(b.outer_bounds());
    };
    // What its contact handlers take, and what takes it.
    const auto ai = static_cast<size_t>(a.kind_->index);
    if (ai < roster_.taken_by.size()) {
      for (const uint32_t j : roster_.taken_by[ai]) {
        if (near(j)) return false;
      }
    }
    for (const uint32_t j : roster_.contact) {
      const auto& mask = instances_[j]->kind_->contact_mask;
      if (ai < mask.size() && mask[ai] && near(j)) return false;
    }
  }
  return true;
}

bool World::same_course(const World& e, bool turns_apart) const {
  if (visit.watch.on || e.visit.watch.on || !kept_.empty() || !e.kept_.empty()) return false;
  if (!queued_.empty() || !e.queued_.empty() || any_destroyed_ || e.any_destroyed_) return false;
  if (pending_ != Pending::none || e.pending_ != Pending::none || ended_ || e.ended_) return false;
  const size_t n = instances_.size();
  if (n != e.instances_.size()) return false;
  // The newest first: the ball, made last, is the one that moves most.
  for (size_t i = n; i-- > 0;) {
    const Instance& a = *instances_[i];
    const Instance& b = *e.instances_[i];
    if (a.kind_ != b.kind_ || !a.kind_->same) return false;
    if (!a.kind_->same(a, b, turns_apart && a.kind_->turn_for_shape)) return false;
  }
  return scenes_ == e.scenes_ && put_scenes_ == e.put_scenes_ && views_ == e.views_ && scene_ == e.scene_ &&
         view_ == e.view_ && timers_running_ == e.timers_running_ && next_id_ == e.next_id_ &&
         scene_frame_ == e.scene_frame_ && started_ == e.started_ && pending_scene_ == e.pending_scene_ &&
         hold_changes_ == e.hold_changes_ && pointer_.x == e.pointer_.x && pointer_.y == e.pointer_.y &&
         released_ == e.released_ && pressed_ == e.pressed_ && press_at_.has_value() == e.press_at_.has_value() &&
         (!press_at_ || (press_at_->x == e.press_at_->x && press_at_->y == e.press_at_->y)) && held_ == e.held_ &&
         alpha_ == e.alpha_ && colour_ == e.colour_ && rng_ == e.rng_ && reseeder_ == e.reseeder_ &&
         flags == e.flags && visit == e.visit && settings == e.settings && prefs == e.prefs;
}

// ---------------------------------------------------------------------------
// The frame, in the order the game relies on.

void World::start(int position) {
  assert(!started_);
  started_ = true;
  platform_.audio->tick(frame_);
  scene_frame_ = frame_;
  enter_scene(position);
}

void World::step() {
  if (ended_) return;
  events_.clear();
  platform_.audio->tick(frame_);
  run_timers();     // 1. frame timers count down and fire
  run_input();      // 2. pointer and key events
  run_updates();    // 3. the frame update of every instance
  run_motion();     // 4. gravity, velocity, paths
  run_outside();    // 5. left-the-scene events
  run_contacts();   // 6. contact events
  // 7. drawing (World::draw), from what stands here: the draw alpha the
  // frame begins with, and a frame that leaves its scene drawn at once.
  frame_alpha_ = alpha_;
  const bool changes = !hold_changes_ || !leaving_scene();
  if (changes && leaving_scene()) run_drawing(frame_);
  remove_destroyed();
  if (changes) apply_scene_change();
  if (platform_.events) platform_.events->add(events_, frame_);
  ++frame_;
}

namespace {

bool live(const Instance& in) { return in.active() && !in.destroyed(); }

bool apart(const Instance& a, const Instance& b) { return !a.outer_bounds().meets(b.outer_bounds()); }

// An instance without a sprite has no shape: its bounds meet nothing.
Instance::Box outer_box(const Instance& in) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  return in.sprite() ? in.outer_bounds() : Instance::Box{nan, nan, nan, nan};
}

}  // namespace

void World::run_timers() {
  if (!timers_running_) return;
  // A handler here that starts a timer sets the flag again.
  timers_running_ = false;
  bool running = false;
  const size_t n = instances_.size();
  // Only the instances that have started a timer, in the order of the
  // instances; one that a handler here starts stands in its place at once,
  // and is counted in this frame if it comes after the handler's own.
  std::vector<uint32_t>& timed = roster_.timed;
  take_timed(timed.size());
  for (size_t k = 0; k < timed.size(); ++k) {
    const uint32_t i = timed[k];
    if (i >= n) continue;  // made in this step: from the next frame on
    Instance& in = *instances_[i];
    if (!in.timer_running()) continue;
    // An instance made inactive keeps its timers for when it is active again.
    running = true;
    if (!live(in)) continue;
    // Count all three down first: a timer that a handler sets here (timer 0
    // setting timer 1) must not lose a frame to this frame's count.
    bool fires[3] = {false, false, false};
    for (int t = 0; t < 3; ++t) {
      int& a = in.alarms_[static_cast<size_t>(t)];
      if (a > 0 && --a == 0) {
        a = -1;  // cleared before the call, so the handler may set it again
        fires[t] = true;
      }
    }
    for (int t = 0; t < 3; ++t) {
      if (!live(in)) break;
      if (fires[t]) {
        in.on_timer(*this, t);
        k = take_timed(k);
      }
    }
  }
  // One whose timers ran out this frame is looked at once more next frame.
  if (running) timers_running_ = true;
  // Those with no timer running are left out until they start one.
  size_t kept = 0;
  for (const uint32_t i : timed) {
    Instance& in = *instances_[i];
    if (in.timer_running()) {
      timed[kept++] = i;
    } else {
      in.timed_ = false;
    }
  }
  timed.resize(kept);
}

size_t World::take_timed(size_t at) {
  std::vector<uint32_t>& timed = roster_.timed;
  for (const uint32_t i : roster_.timed_new) {
    const auto place = std::lower_bound(timed.begin(), timed.end(), i);
    if (place - timed.begin() <= static_cast<std::ptrdiff_t>(at) && at < timed.size()) ++at;
    timed.insert(place, i);
  }
  roster_.timed_new.clear();
  return at;
}

void World::timer_started(Instance& in) {
  timers_running_ = true;
  if (in.timed_) return;
  in.timed_ = true;
  roster_.timed_new.push_back(in.slot_);
}

bool World::leave_seen_still() {
  LeaveSeen& s = leave_seen_;
  const double dpi = platform_.system ? platform_.system->display_dpi() : 96;
  const bool touch = touch_areas();
  const size_t n = roster_.pointer.size();
  bool same = s.valid && s.pointer.x == pointer_.x && s.pointer.y == pointer_.y && s.dpi == dpi && s.touch == touch &&
              s.controls.size() == n && s.view == view_;
  for (size_t k = 0; same && k < n; ++k) {
    const Instance& in = *instances_[roster_.pointer[k]];
    const LeaveSeen::Control& c = s.controls[k];
    same = c.in == &in && c.id == in.id_ && c.sprite == in.sprite_ && c.x == in.x_ && c.y == in.y_ &&
           c.angle == in.angle_ && c.xscale == in.xscale_ && c.yscale == in.yscale_ && c.live == live(in) &&
           c.visible == in.visible;
  }
  if (same) return true;
  s.controls.resize(n);
  for (size_t k = 0; k < n; ++k) {
    const Instance& in = *instances_[roster_.pointer[k]];
    s.controls[k] = {&in, in.id_, in.sprite_, in.x_, in.y_, in.angle_, in.xscale_, in.yscale_, live(in), in.visible};
  }
  s.pointer = pointer_;
  s.view = view_;
  s.dpi = dpi;
  s.touch = touch;
  return false;
}

void World::pointer_leave_check() {
  // Only a kind that reacts to the pointer leaving it needs to know.
  const size_t n = roster_.leave.size();
  if (n == 0) return;
  // Every control in the same place under a pointer in the same place is
  // reached as it was; after a handler has run, each is looked at afresh
  // (by the touch areas as they were at the start, as always).
  bool seen = leave_seen_still();
  if (!seen) leave_seen_.by_touch = touch_target(pointer_);
  const Instance* by_touch = leave_seen_.by_touch;
  leave_seen_.inside.resize(n);
  leave_seen_.valid = true;
  for (size_t k = 0; k < n; ++k) {
    Instance& in = *instances_[roster_.leave[k]];
    if (!live(in)) continue;
    const bool inside = seen ? leave_seen_.inside[k] != 0 : reaches(in, pointer_, by_touch);
    leave_seen_.inside[k] = inside;
    const bool was = in.pointer_inside_;
    in.pointer_inside_ = inside;
    if (was && !inside) {
      in.on_leave(*this);
      seen = false;
      leave_seen_.valid = false;  // it may have moved anything
    }
  }
}

void World::run_input() {
  if (released_) press_at_.reset();  // the release has had its frame
  released_ = pressed_ = false;
  // Events that handlers queue now are for the next frame.
  std::vector<InputEvent>& events = taken_;
  events.swap(queued_);
  queued_.clear();
  for (const InputEvent& e : events) {
    if (e.focus_lost) {
      const size_t n = instances_.size();
      for (size_t i = 0; i < n; ++i) {
        Instance& in = *instances_[i];
        if (live(in)) in.on_focus_lost(*this);
      }
      continue;
    }
    if (!e.pointer) {
      std::erase(held_, e.key);
      if (e.down) held_.push_back(e.key);
      const size_t n = instances_.size();
      for (size_t i = 0; i < n; ++i) {
        Instance& in = *instances_[i];
        if (!in.kind_->handles.key || !live(in)) continue;
        if (e.down) {
          in.on_key_press(*this, e.key);
        } else {
          in.on_key_release(*this, e.key);
        }
      }
      continue;
    }
    pointer_ = {e.x, e.y};
    pointer_leave_check();
    if (e.action == PointerAction::move) continue;
    if (e.action == PointerAction::press) pressed_ = true, press_at_ = pointer_;
    if (e.action == PointerAction::release) released_ = true;
    const Instance* by_touch = touch_target(pointer_);
    const size_t n = instances_.size();
    for (size_t i = 0; i < n; ++i) {
      Instance& in = *instances_[i];
      if (!in.kind_->handles.pointer() || !live(in) || !reaches(in, pointer_, by_touch)) continue;
      in.pointer_inside_ = true;
      if (e.action == PointerAction::press) {
        in.on_press(*this);
      } else {
        in.on_release(*this);
      }
    }
  }
  // Instances may have moved away from a pointer that stood still.
  if (events.empty()) pointer_leave_check();
  events.clear();
}

void World::run_updates() {
  // Instances made by these handlers have their first update next frame.
  const size_t n = roster_.update.size();
  for (size_t k = 0; k < n; ++k) {
    Instance& in = *instances_[roster_.update[k]];
    if (live(in)) in.on_update(*this);
  }
}

void World::run_motion() {
  ++motions_;
  const size_t n = instances_.size();
  outer_.resize(n);
  // Only the instances awake: one asleep stands as the last step left it,
  // and its bounds in outer_ are those it had then.
  std::vector<uint32_t>& awake = roster_.awake;
  size_t kept = 0;
  for (const uint32_t i : awake) {
    Instance& in = *instances_[i];
    bool still = false;
    if (live(in)) {
      in.xprevious_ = in.x_;
      in.yprevious_ = in.y_;
      if (in.gravity_ != 0) in.set_vspeed(in.vspeed_ + in.gravity_);
      in.x_ += in.hspeed_;
      in.y_ += in.vspeed_;
      if (in.path_) in.advance_path();
      in.image_index_ = Instance::animation_step(in.image_index_, in.image_speed_);
      // The next step would leave it as it stands (adding a zero speed once
      // more changes no bit), but for a whole animation, which counts on.
      still = in.hspeed_ == 0 && in.vspeed_ == 0 && in.gravity_ == 0 && !in.path_ &&
              Instance::same_bits(in.x_, in.xprevious_) && Instance::same_bits(in.y_, in.yprevious_) &&
              Instance::whole(in.image_index_) && Instance::whole(in.image_speed_);
    }
    // Where it now stands, for the next two steps.
    outer_[i] = outer_box(in);
    if (still) {
      in.asleep_ = true;
      in.slept_from_ = motions_;
    } else {
      awake[kept++] = i;
    }
  }
  awake.resize(kept);
  outer_fresh_ = true;
}

void World::run_outside() {
  const double w = scene_width(), h = scene_height();
  const size_t n = roster_.outside.size();
  for (size_t k = 0; k < n; ++k) {
    const size_t i = roster_.outside[k];
    Instance& in = *instances_[i];
    if (!live(in)) continue;
    // A handler may have moved it since the motion.
    const Instance::Box o = outer_fresh_ ? outer_[i] : in.outer_bounds();
    if (o.left >= 0 && o.right <= w && o.top >= 0 && o.bottom <= h) continue;  // well inside
    double l, t, r, b;
    l = r = in.x_;
    t = b = in.y_;
    if (in.sprite_ && !in.shape().empty()) in.shape().bounds(l, t, r, b);
    if (r < 0 || l > w || b < 0 || t > h) {
      outer_fresh_ = false;
      in.on_outside(*this);
    }
  }
}

void World::find_outer_bounds(const Instance& in) {
  if (in.slot_ < outer_.size()) outer_[in.slot_] = outer_box(in);
}

void World::find_outer_bounds(size_t n) {
  outer_fresh_ = true;
  outer_.resize(n);
  // Nothing changes an instance asleep without waking it.
  for (const uint32_t j : roster_.awake) {
    if (j < n) outer_[j] = outer_box(*instances_[j]);
  }
}

// The contact pass. Its order is part of the game:
// - pairs come in creation order: for each instance whose kind has contact
//   handlers, each other instance of a kind it handles, in creation order,
//   and the handler of the first one is called (both ways round when both
//   kinds have handlers for each other);
// - each pair's overlap is tested when its turn comes, so what an earlier
//   handler of this pass did holds for every later pair: an instance moved
//   out of another (the ball's bounce) or destroyed (a star taken, the exit
//   removed by the completion) has no further contact with it this frame;
// - instances made during the pass (the level-complete board) wait for the
//   next frame's pass, and a scene change asked for here (a lethal contact)
//   comes at the end of the frame, after the other contacts.
void World::run_contacts() {
  const size_t n = instances_.size();
  const size_t touching = roster_.contact.size();
  for (size_t t = 0; t < touching; ++t) {
    const size_t i = roster_.contact[t];
    Instance& a = *instances_[i];
    if (!live(a) || !a.sprite_) continue;
    // Most pairs are ruled out by their outer bounds, without placing either
    // shape. Nothing moves but by a handler, so the bounds found after the
    // motion hold until one runs.
    if (!outer_fresh_ || outer_.size() != n) find_outer_bounds(n);
    // The instances of the kinds `a` handles, in creation order; those made
    // during the pass stand after the first n.
    const size_t ki = static_cast<size_t>(a.kind_->index);
    // Held in locals while no handler runs: a handler may move anything (and
    // make instances, which may move the tables), so they are taken again
    // after each one.
    const uint32_t* others = roster_.taken_by[ki].data();
    size_t count = roster_.taken_by[ki].size();
    const Instance::Box* outer = outer_.data();
    Instance::Box mine = outer[i];
    const Shape* shape = nullptr;  // placed when first needed
    // Only a handler can end `a`, so its life is checked after each one.
    for (size_t k = 0; k < count; ++k) {
      const size_t j = others[k];
      if (j >= n) break;
      // One test of the bounds without a branch for each of its parts.
      if (!((j != i) & mine.meets(outer[j]))) continue;
      Instance& b = *instances_[j];
      if (!live(b) || !b.sprite_) continue;
      if (!shape) shape = &a.shape();
      if (!overlaps(*shape, b.shape())) continue;
      a.on_contact(*this, b);
      find_outer_bounds(n);
      if (!live(a)) break;
      others = roster_.taken_by[ki].data();
      count = roster_.taken_by[ki].size();
      outer = outer_.data();
      mine = outer[i];
      shape = nullptr;
    }
  }
}

void World::draw() {
  if (frame_ > 0 && drawn_frame_ != frame_ - 1) run_drawing(frame_ - 1);
}

void World::run_drawing(long frame) {
  if (!platform_.canvas) return;
  drawn_frame_ = frame;
  platform_.canvas->scene(scene_name());
  platform_.canvas->style(draw_style(prefs));
  platform_.canvas->begin_frame(view_, scene_width(), scene_height());
  // Greater depth first, equal depths in creation order: each instance goes
  // in after every one already placed whose depth is not smaller (a stable
  // insertion sort, which needs no memory of its own).
  draw_order_.clear();
  for (auto& p : instances_) {
    if (!live(*p) || !p->visible) continue;
    Instance* in = p.get();
    draw_order_.push_back(in);
    size_t k = draw_order_.size() - 1;
    for (; k > 0 && draw_order_[k - 1]->depth < in->depth; --k) draw_order_[k] = draw_order_[k - 1];
    draw_order_[k] = in;
  }
  // Drawing leaves the world as it found it, its drawing opacity and colour
  // included, so that a frame drawn or not (the solver, the runner's frames
  // that nobody looks at) goes on alike.
  const double alpha = alpha_;
  const Colour colour = colour_;
  for (Instance* in : draw_order_) {
    if (live(*in)) in->on_draw(*this);
  }
  alpha_ = alpha;
  colour_ = colour;
  platform_.canvas->end_frame();
}

void World::remove_destroyed() {
  if (!any_destroyed_) return;
  any_destroyed_ = false;
  size_t kept = 0;
  for (size_t i = 0; i < instances_.size(); ++i) {
    if (instances_[i]->destroyed_) continue;
    if (kept != i) {
      instances_[kept] = std::move(instances_[i]);
      tag_of_[kept] = tag_of_[i];
      if (i < outer_.size()) outer_[kept] = outer_[i];
    }
    ++kept;
  }
  instances_.resize(kept);
  tag_of_.resize(kept);
  outer_.resize(std::min(outer_.size(), kept));
  roster_.clear();
  for (size_t i = 0; i < kept; ++i) {
    Instance& in = *instances_[i];
    in.slot_ = static_cast<uint32_t>(i);
    roster_.add(*in.kind_, in.slot_);
    if (!in.asleep_) roster_.awake.push_back(in.slot_);
    in.timed_ = in.timer_running();
    if (in.timed_) roster_.timed.push_back(in.slot_);
  }
}

void World::add_instance(std::unique_ptr<Instance> p) {
  p->slot_ = static_cast<uint32_t>(instances_.size());
  roster_.add(*p->kind_, p->slot_);
  if (!p->asleep_) roster_.awake.push_back(p->slot_);
  p->timed_ = p->timer_running();
  if (p->timed_) roster_.timed.push_back(p->slot_);
  tag_of_.push_back(p->kind_->tag);
  instances_.push_back(std::move(p));
}

void World::Roster::add(const KindInfo& k, uint32_t at) {
  if (k.handles.update) update.push_back(at);
  if (k.handles.leave) leave.push_back(at);
  if (k.handles.pointer()) pointer.push_back(at);
  if (k.turn_for_shape) turning.push_back(at);
  if (k.handles.outside) outside.push_back(at);
  // Every kind with contact handlers has its list, if empty.
  const auto list_of = [this](int kind) -> std::vector<uint32_t>& {
    const size_t ki = static_cast<size_t>(kind);
    if (taken_by.size() <= ki) taken_by.resize(ki + 1);
    return taken_by[ki];
  };
  if (!k.contact_kinds.empty()) {
    contact.push_back(at);
    list_of(k.index);
  }
  for (const int c : k.taken_by) list_of(c).push_back(at);
}

// Keeps the lists' room, so that a frame that removes instances needs no memory.
void World::Roster::clear() {
  update.clear();
  leave.clear();
  outside.clear();
  contact.clear();
  pointer.clear();
  turning.clear();
  awake.clear();
  timed.clear();
  timed_new.clear();
  for (auto& l : taken_by) l.clear();
}

// ---------------------------------------------------------------------------
// Scenes

int World::scene_position(const std::string& name) const {
  for (int i = 0; i < all_scene_count(); ++i) {
    if (scene_data(i).name == name) return i;
  }
  return -1;
}

int World::put_scene(std::shared_ptr<const SceneData> scene, int view_of) {
  assert(scene);
  const int known = scene_position(scene->name);
  if (known >= scene_count()) {
    put_scenes_.at(static_cast<size_t>(known - scene_count())) = std::move(scene);
    return known;
  }
  assert(known < 0 && "a scene of the order cannot be put");
  put_scenes_.push_back(std::move(scene));
  views_.push_back(views_.at(static_cast<size_t>(view_of)));
  return all_scene_count() - 1;
}

void World::go_to(const std::string& name) {
  const int pos = scene_position(name);
  assert(pos >= 0 && "no such scene");
  if (pos < 0) return;
  pending_ = Pending::go_to;
  pending_scene_ = pos;
}

void World::go_next() { pending_ = Pending::next; }
void World::restart() { pending_ = Pending::restart; }
void World::end_game() { pending_ = Pending::end; }

void World::set_scene_view(int position, const View& v) {
  views_.at(static_cast<size_t>(position)) = v;
  if (position == scene_) view_ = v;
}

void World::apply_scene_change() {
  const Pending p = pending_;
  pending_ = Pending::none;
  switch (p) {
    case Pending::none:
      return;
    case Pending::end:
      leave_scene();
      ended_ = true;
      return;
    case Pending::go_to:
      change_to(pending_scene_);
      return;
    case Pending::next:
      if (scene_ + 1 < scene_count()) change_to(scene_ + 1);
      return;
    case Pending::restart:
      change_to(scene_);
      return;
  }
}

void World::change_to(int position) {
  const bool again = position == scene_;
  leave_scene();
  pending_ = Pending::none;  // a request made while leaving has no scene to act on
  scene_frame_ = frame_ + 1;  // the change ends this frame
  enter_scene(position);
  events_.push_back({EventKind::scene_changed, {}, frame_, again});
}

void World::leave_scene() {
  const size_t n = instances_.size();
  for (size_t i = 0; i < n; ++i) {
    Instance& in = *instances_[i];
    if (in.kind_->handles.scene_end && live(in)) in.on_scene_end(*this);
  }
  instances_.clear();
  tag_of_.clear();
  roster_.clear();
  outer_.clear();
}

void World::enter_scene(int position) {
  scene_ = position;
  press_at_.reset();
  view_ = views_.at(static_cast<size_t>(position));
  for (const auto& hook : kinds_.entry_hooks()) hook(*this);
  // Handlers may request a change while the scene is being entered; that
  // request is for the frame that follows.
  for (const Placement& p : scene_data(position).instances) {
    create_placed(p);
  }
  for (const auto& hook : kinds_.ready_hooks()) hook(*this);
  const size_t n = instances_.size();
  for (size_t i = 0; i < n; ++i) {
    Instance& in = *instances_[i];
    if (in.kind_->handles.scene_start && live(in)) in.on_scene_start(*this);
  }
}

// ---------------------------------------------------------------------------
// Instances

Instance* World::create(const KindInfo& kind, double x, double y) { return create_with(kind, x, y, nullptr); }

Instance* World::create_placed(const Placement& placed) {
  return create_with(*placed.kind, placed.x, placed.y, &placed);
}

Instance* World::create_with(const KindInfo& kind, double x, double y, const Placement* placed) {
  std::unique_ptr<Instance> p = kind.make();
  Instance* in = p.get();
  in->id_ = next_id_++;
  in->kind_ = &kind;
  in->world_ = this;
  in->x_ = in->xprevious_ = x;
  in->y_ = in->yprevious_ = y;
  in->depth = kind.depth;
  in->sprite_ = kind_sprites_[static_cast<size_t>(kind.index)];
  if (placed) {
    in->angle_ = placed->angle;
    in->xscale_ = placed->xscale;
    in->yscale_ = placed->yscale;
    in->role_ = placed->role;
  }
  add_instance(std::move(p));
  in->on_create(*this);
  return in;
}

void World::destroy(Instance& inst) {
  inst.wake();  // its animation stops
  inst.destroyed_ = true;
  any_destroyed_ = true;
}

void World::destroy_all(KindId kind) {
  each(kind, [&](Instance& in) { destroy(in); });
}

void World::deactivate_all() {
  for (auto& p : instances_) p->wake(), p->active_ = false;
}

void World::activate_all() {
  for (auto& p : instances_) p->wake(), p->active_ = true;
}

bool World::exists(KindId kind) const {
  // Any one will do: from the newest, for what the game looks for most (the
  // ball, the boards) is made after the scene's own instances.
  for (size_t i = instances_.size(); i-- > 0;) {
    if (tag_of_[i] == kind.tag() && live(*instances_[i])) return true;
  }
  return false;
}

int World::count(KindId kind) const {
  int c = 0;
  for (size_t i = 0; i < instances_.size(); ++i) {
    if (tag_of_[i] == kind.tag() && live(*instances_[i])) ++c;
  }
  return c;
}

Instance* World::first(KindId kind) {
  for (size_t i = 0; i < instances_.size(); ++i) {
    if (tag_of_[i] == kind.tag() && live(*instances_[i])) return instances_[i].get();
  }
  return nullptr;
}

Instance* World::with_role(KindId kind, const std::string& role) {
  for (size_t i = 0; i < instances_.size(); ++i) {
    Instance& in = *instances_[i];
    if (tag_of_[i] == kind.tag() && live(in) && in.role_ == role) return &in;
  }
  return nullptr;
}

bool World::overlaps_kind(const Instance& inst, KindId kind) const {
  if (!inst.sprite_) return false;
  const Shape& s = inst.shape();
  for (const auto& p : instances_) {
    if (p.get() == &inst || p->kind_->tag != kind.tag() || !live(*p) || !p->sprite_) continue;
    if (!apart(inst, *p) && overlaps(s, p->shape())) return true;
  }
  return false;
}

void World::bounce(Instance& mover, const Instance& solid) {
  const Shape& other = solid.shape();
  // Which move brought the mover in: the horizontal one, the vertical one, or both.
  const bool hit_moving_vertically = overlaps(mover.shape_at(mover.xprevious_, mover.y_), other);
  const bool hit_moving_horizontally = overlaps(mover.shape_at(mover.x_, mover.yprevious_), other);
  if (hit_moving_horizontally && !hit_moving_vertically) {
    mover.reverse_h();
  } else if (hit_moving_vertically && !hit_moving_horizontally) {
    mover.reverse_v();
  } else {
    mover.reverse_h();
    mover.reverse_v();
  }
  // Back to where it was before this frame's motion; when that is inside the
  // solid too (the solid moved into it), push it out by the shortest way.
  mover.set_position(mover.xprevious_, mover.yprevious_);
  if (auto push = separation(mover.shape(), other)) {
    mover.set_position(mover.x_ + push->x * 1.0001, mover.y_ + push->y * 1.0001);
  }
}

// ---------------------------------------------------------------------------
// Input

void World::push_pointer(PointerAction action, double x, double y) {
  queued_.push_back({true, false, action, x, y, false, 0});
}

void World::push_key(bool down, int key) { queued_.push_back({false, false, PointerAction::move, 0, 0, down, key}); }

void World::push_focus_lost() { queued_.push_back({false, true, PointerAction::move, 0, 0, false, 0}); }

// ---------------------------------------------------------------------------
// Drawing

// A sprite whose picture lies wholly outside the view shows nowhere: the
// window shows the view's region alone, and so does a shot. Its call is left
// out (the level map's pages beside the one in view). The test is a circle
// about the origin that holds the picture however it is turned, with a pixel
// or two to spare for the renderer's filtering.
bool World::could_show(const Sprite& s, Vec2 at, double xscale, double yscale) const {
  constexpr double kSpare = 2;
  const double across = std::max(s.origin.x, s.width - s.origin.x), down = std::max(s.origin.y, s.height - s.origin.y);
  const double r = std::hypot(across, down) * std::max(std::fabs(xscale), std::fabs(yscale)) + kSpare;
  const View& v = view_;
  return at.x + r >= v.left && at.x - r <= v.left + v.width && at.y + r >= v.top && at.y - r <= v.top + v.height;
}

void World::draw_self(const Instance& inst) {
  if (!platform_.canvas || !inst.sprite_) return;
  if (!could_show(*inst.sprite_, {inst.x_, inst.y_}, inst.xscale_, inst.yscale_)) return;
  platform_.canvas->sprite(*inst.sprite_, inst.sprite_frame(), inst.x_, inst.y_, inst.xscale_, inst.yscale_,
                           inst.angle_, alpha_, colours::white);
}

void World::draw_sprite(const Sprite& s, int frame, Vec2 at, double xscale, double yscale, double angle,
                        double alpha) {
  if (!platform_.canvas || !could_show(s, at, xscale, yscale)) return;
  platform_.canvas->sprite(s, frame, at.x, at.y, xscale, yscale, angle, alpha_ * alpha, colours::white);
}

void World::draw_text(const std::string& font, const std::string& text, double x, double y, Colour colour,
                      Align align) {
  if (platform_.canvas) platform_.canvas->text(font, text, x, y, colour, align, alpha_);
}

void World::draw_text(const std::string& font, const std::string& text, double x, double y, Colour colour,
                      Align align, const TextBox& box) {
  if (platform_.canvas) platform_.canvas->text_in(font, text, x, y, colour, align, alpha_, box);
}

void World::draw_rect(double x1, double y1, double x2, double y2) {
  if (platform_.canvas) platform_.canvas->rect(x1, y1, x2, y2, colour_, alpha_);
}

// ---------------------------------------------------------------------------
// Random numbers

double World::random_range(double lo, double hi) {
  std::uniform_real_distribution<double> d(lo, hi);
  return d(rng_);
}

void World::randomize() { rng_.seed(reseeder_()); }

double World::scene_px_per_mm() const {
  // Display pixels to a scene pixel, as the view's port scales its region.
  const double zoom = view_.width > 0 && view_.port[2] > 0 ? static_cast<double>(view_.port[2]) / view_.width : 1;
  const double dpi = platform_.system ? platform_.system->display_dpi() : 96;
  return dpi / 25.4 / zoom;
}

bool World::touch_areas() const { return platform_.system && !is_desktop(platform_.system->os()); }

bool World::is_control(const Instance& in) const { return in.kind_->handles.pointer() && in.sprite_; }

World::TouchRect World::touch_rect(const Instance& in) const {
  double l = 0, t = 0, r = 0, b = 0;
  if (in.sprite_) in.shape().bounds(l, t, r, b);
  TouchRect rect{l, t, r, b};
  if (!touch_areas() || !in.visible || !is_control(in)) return rect;
  const double least = kTouchMm * scene_px_per_mm();
  const auto grow = [least](double& lo, double& hi) {
    const double mid = (lo + hi) / 2, half = std::max((hi - lo) / 2, least / 2);
    lo = mid - half;
    hi = mid + half;
  };
  grow(rect.left, rect.right);
  grow(rect.top, rect.bottom);
  return rect;
}

const Instance* World::touch_target(Vec2 p) const {
  if (!touch_areas()) return nullptr;
  const Instance* best = nullptr;
  double nearest = 0;
  for (const uint32_t i : roster_.pointer) {
    const Instance& in = *instances_[i];
    if (!is_control(in) || !live(in) || !in.visible) continue;
    if (in.shape().contains(p)) return nullptr;  // on a control itself: the shapes decide
    const TouchRect r = touch_rect(in);
    if (p.x < r.left || p.x > r.right || p.y < r.top || p.y > r.bottom) continue;
    const double d = std::hypot(p.x - (r.left + r.right) / 2, p.y - (r.top + r.bottom) / 2);
    if (!best || d < nearest) best = &in, nearest = d;
  }
  return best;
}

}  // namespace carom
