// The kind registry: every object kind's name, factory and static data, for
// the scene loader, the world and the dump.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/instance.h"
#include "runtime/kind_id.h"

namespace carom {

class World;

struct KindInfo {
  int index = -1;                 // position in the registry
  const KindTag* tag = nullptr;   // its handle
  std::string name;               // as the scene files spell it
  std::string sprite;             // sprite drawn and used as the contact shape ("" = none)
  int depth = 0;                  // drawing depth given at creation
  std::vector<KindId> contacts;   // kinds this kind has contact handlers for
  std::string role;               // "brick" or "level": the roles "<role> N" it takes
  std::function<std::unique_ptr<Instance>()> make;
  std::vector<const KindInfo*> contact_kinds;  // resolved from `contacts`
  std::vector<char> contact_mask;              // by kind index: 1 where a contact handler runs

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
    return add_kind(tag, std::move(def), [] { return std::make_unique<T>(); });
  }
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
