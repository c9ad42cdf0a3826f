// The kind registry: every object kind's name, factory and static data, for
// the scene loader, the world and the dump.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "runtime/instance.h"
#include "runtime/kind_id.h"

namespace carom {

class World;

// Which of the handlers a kind overrides. The world skips the others, which
// would do nothing, instead of calling them for every instance every frame.
struct Handlers {
  bool update = true, timer = true, press = true, leave = true, release = true, key = true, scene_start = true,
       scene_end = true, outside = true;

  template <typename T>
  static constexpr Handlers of() {
    // A kind that does not override a handler still names Instance's own.
#define CAROM_OVERRIDES(h) (!std::is_same_v<decltype(&T::h), decltype(&Instance::h)>)
    Handlers k;
    k.update = CAROM_OVERRIDES(on_update);
    k.timer = CAROM_OVERRIDES(on_timer);
    k.press = CAROM_OVERRIDES(on_press);
    k.leave = CAROM_OVERRIDES(on_leave);
    k.release = CAROM_OVERRIDES(on_release);
    k.key = CAROM_OVERRIDES(on_key_press) || CAROM_OVERRIDES(on_key_release);
    k.scene_start = CAROM_OVERRIDES(on_scene_start);
    k.scene_end = CAROM_OVERRIDES(on_scene_end);
    k.outside = CAROM_OVERRIDES(on_outside);
#undef CAROM_OVERRIDES
    return k;
  }
  // Pointer events reach the kind: it reacts to a press, a release or the
  // pointer leaving it.
  bool pointer() const { return press || leave || release; }
};

struct KindInfo {
  int index = -1;                 // position in the registry
  const KindTag* tag = nullptr;   // its handle
  std::string name;               // as the scene files spell it
  std::string sprite;             // sprite drawn and used as the contact shape ("" = none)
  int depth = 0;                  // drawing depth given at creation
  std::vector<KindId> contacts;   // kinds this kind has contact handlers for
  std::string role;               // "brick" or "level": the roles "<role> N" it takes
  std::function<std::unique_ptr<Instance>()> make;
  // A copy of an instance of this kind, for snapshots of a world (nullptr
  // when the kind cannot be copied).
  std::function<std::unique_ptr<Instance>(const Instance&)> copy;
  // Makes an instance of this kind the same as another of it, in its own
  // storage (nullptr when the kind cannot be assigned).
  std::function<void(Instance& to, const Instance& from)> assign;
  // Do two instances of this kind stand alike in all that their frames to
  // come depend on (Instance::same_course, and the kind's own state)?
  // nullptr when the kind cannot tell: it keeps state of its own and has no
  // `same_course(const Kind&)` of its own to compare it.
  // `any_turn`: the turns are not compared (see turn_for_shape).
  bool (*same)(const Instance&, const Instance&, bool any_turn) = nullptr;
  // Its turn is read by nothing but its contact shape and its drawing (the
  // kind says so by `static constexpr bool kTurnForShape = true`), and it
  // takes no pointer: while nothing comes near it, its turn changes nothing.
  bool turn_for_shape = false;
  Handlers handles;
  std::vector<const KindInfo*> contact_kinds;  // resolved from `contacts`
  std::vector<char> contact_mask;              // by kind index: 1 where a contact handler runs
  std::vector<int> taken_by;                   // indices of the kinds whose contact handlers take this one

  KindId id() const { return *tag; }
};

struct KindDef {
  std::string sprite;
  int depth = 0;
  std::vector<KindId> contacts;
  std::string role;
};

class Registry {
 public:
  // Registers a kind under its tag's name; the handle it returns is the one
  // the game refers to the kind by.
  template <typename T>
  KindId add(const KindTag& tag, KindDef def = {}) {
    const KindId id = add_kind(tag, std::move(def), [] { return std::make_unique<T>(); });
    KindInfo& k = *kinds_.back();
    k.handles = Handlers::of<T>();
    if constexpr (std::is_copy_constructible_v<T>) {
      k.copy = [](const Instance& in) -> std::unique_ptr<Instance> {
        return std::make_unique<T>(static_cast<const T&>(in));
      };
    }
    if constexpr (std::is_copy_assignable_v<T>) {
      k.assign = [](Instance& to, const Instance& from) { static_cast<T&>(to) = static_cast<const T&>(from); };
    }
    k.same = same_of<T>();
    if constexpr (requires { T::kTurnForShape; }) k.turn_for_shape = T::kTurnForShape && !k.handles.pointer();
    return id;
  }
  // A kind tells whether two of its instances stand alike by a `bool
  // same_course(const T&) const` of T itself, which compares what T keeps
  // beyond the instance (`{ return true; }` when it keeps nothing): one
  // inherited could leave out T's own members, which the size cannot tell,
  // for they may lie in the instance's padding.
  template <typename M>
  struct SameOf {};
  template <typename K>
  struct SameOf<bool (K::*)(const K&) const> {
    using Kind = K;
  };
  template <typename T>
  static constexpr bool (*same_of())(const Instance&, const Instance&, bool) {
    if constexpr (requires { typename SameOf<decltype(&T::same_course)>::Kind; }) {
      if constexpr (std::is_same_v<typename SameOf<decltype(&T::same_course)>::Kind, T>) {
        return [](const Instance& a, const Instance& b, bool any_turn) {
          return a.same_course(b, any_turn) && static_cast<const T&>(a).same_course(static_cast<const T&>(b));
        };
      } else {
        return nullptr;
      }
    } else {
      return nullptr;
    }
  }
  // A kind made by a factory of its own: the world calls every handler.
  KindId add_kind(const KindTag& tag, KindDef def, std::function<std::unique_ptr<Instance>()> make);

  // A rule of the game that runs each time a scene is entered, after its view
  // is in force and before its placed instances are created.
  using EntryHook = std::function<void(World&)>;
  void add_entry_hook(EntryHook hook) { entry_hooks_.push_back(std::move(hook)); }
  const std::vector<EntryHook>& entry_hooks() const { return entry_hooks_; }
  // A rule of the game that runs each time a scene is entered, once all its
  // placed instances exist and before their scene-start handlers.
  void add_ready_hook(EntryHook hook) { ready_hooks_.push_back(std::move(hook)); }
  const std::vector<EntryHook>& ready_hooks() const { return ready_hooks_; }

  // By name, for the scene loader, the runner and the tools.
  const KindInfo* find(const std::string& name) const;
  const KindInfo& get(const std::string& name) const;  // throws when unknown
  // By handle; throws when the kind is not registered here.
  const KindInfo& get(KindId id) const;
  // Checks that every contact names a registered kind and resolves them.
  void resolve();
  size_t size() const { return kinds_.size(); }
  std::vector<const KindInfo*> all() const;

 private:
  std::vector<std::unique_ptr<KindInfo>> kinds_;
  std::map<std::string, KindInfo*> by_name_;
  std::unordered_map<const KindTag*, KindInfo*> by_tag_;
  std::vector<EntryHook> entry_hooks_;
  std::vector<EntryHook> ready_hooks_;
};

}  // namespace carom
