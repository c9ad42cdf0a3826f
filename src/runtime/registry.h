// The kind registry: every object kind's name, factory and static data, for
// the scene loader, the world and the dump.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/instance.h"

namespace carom {

class World;

struct KindInfo {
  int index = -1;                     // position in the registry
  std::string name;                   // as the scene files spell it
  std::string sprite;                 // sprite drawn and used as the contact shape ("" = none)
  int depth = 0;                      // drawing depth given at creation
  std::vector<std::string> contacts;  // kinds this kind has contact handlers for
  std::string role;                   // "brick" or "level": the roles "<role> N" it takes
  std::function<std::unique_ptr<Instance>()> make;
  std::vector<const KindInfo*> contact_kinds;  // resolved from `contacts`
  std::vector<char> contact_mask;              // by kind index: 1 where a contact handler runs
};

struct KindDef {
  std::string sprite;
  int depth = 0;
  std::vector<std::string> contacts;
  std::string role;
};

class Registry {
 public:
  template <typename T>
  void add(const std::string& name, KindDef def = {}) {
    add_kind(name, std::move(def), [] { return std::make_unique<T>(); });
  }
  void add_kind(const std::string& name, KindDef def, std::function<std::unique_ptr<Instance>()> make);

  // A rule of the game that runs each time a scene is entered, after its view
  // is in force and before its placed instances are created.
  using EntryHook = std::function<void(World&)>;
  void add_entry_hook(EntryHook hook) { entry_hooks_.push_back(std::move(hook)); }
  const std::vector<EntryHook>& entry_hooks() const { return entry_hooks_; }
  // A rule of the game that runs each time a scene is entered, once all its
  // placed instances exist and before their scene-start handlers.
  void add_ready_hook(EntryHook hook) { ready_hooks_.push_back(std::move(hook)); }
  const std::vector<EntryHook>& ready_hooks() const { return ready_hooks_; }

  const KindInfo* find(const std::string& name) const;
  const KindInfo& get(const std::string& name) const;  // asserts it exists
  // Checks that every contact names a registered kind and resolves them.
  void resolve();
  size_t size() const { return kinds_.size(); }
  std::vector<const KindInfo*> all() const;

 private:
  std::vector<std::unique_ptr<KindInfo>> kinds_;
  std::map<std::string, KindInfo*> by_name_;
  std::vector<EntryHook> entry_hooks_;
  std::vector<EntryHook> ready_hooks_;
};

}  // namespace carom
