/*
 * Keeps the registered kinds in order of registration and finds them by name or by the address of
 * their tag. kinds_ owns the records and both maps point into them; each record has its own
 * allocation, so the pointers survive the vector's growth. resolve() must follow the last
 * registration, because it sizes every mask by the number of kinds.
 */
#include "runtime/registry.h"

#include <cassert>
#include <stdexcept>

namespace carom {

KindId Registry::add_kind(const KindTag& tag, KindDef def, std::function<std::unique_ptr<Instance>()> make) {
  const std::string name = tag.name;
  assert(!by_name_.count(name) && !by_tag_.count(&tag) && "kind registered twice");
  auto k = std::make_unique<KindInfo>();
  k->index = static_cast<int>(kinds_.size());
  k->tag = &tag;
  k->name = name;
  k->sprite = std::move(def.sprite);
  k->depth = def.depth;
  k->contacts = std::move(def.contacts);
  k->role = std::move(def.role);
  k->make = std::move(make);
  by_name_[name] = k.get();
  by_tag_[&tag] = k.get();
  // Comes after the maps are filled, since the move empties k; add<T>() then finds the new record
  // at kinds_.back().
  kinds_.push_back(std::move(k));
  return tag;
}

const KindInfo* Registry::find(const std::string& name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

const KindInfo& Registry::get(const std::string& name) const {
  const KindInfo* k = find(name);
  if (!k) throw std::logic_error("unknown kind: " + name);
  return *k;
}

const KindInfo& Registry::get(KindId id) const {
  auto it = by_tag_.find(id.tag());
  if (it == by_tag_.end()) throw std::logic_error("kind " + std::string(id.name()) + " is not registered");
  return *it->second;
}

std::vector<const KindInfo*> Registry::all() const {
  std::vector<const KindInfo*> out;
  for (const auto& k : kinds_) out.push_back(k.get());
  return out;
}

void Registry::resolve() {
  // A pass of its own: the loop below adds to other kinds' lists, and clearing there would lose
  // entries already made.
  for (auto& k : kinds_) k->taken_by.clear();
  for (auto& k : kinds_) {
    k->contact_kinds.clear();
    k->contact_mask.assign(kinds_.size(), 0);
    for (const auto& c : k->contacts) {
      // get() throws when a contact's kind is not registered.
      KindInfo& other = *kinds_[static_cast<size_t>(get(c).index)];
      k->contact_kinds.push_back(&other);
      char& wanted = k->contact_mask[static_cast<size_t>(other.index)];
      if (!wanted) other.taken_by.push_back(k->index);  // once, however often it is listed
      wanted = 1;
    }
  }
}

}  // namespace carom
