// The handles of object kinds.
#pragma once

namespace carom {

// A kind's tag: one constant a kind, holding the name the scene files and the
// dump use. Each folder declares its kinds' tags in its own kinds.h,
//   inline constexpr KindTag ball{"ball"};
// and the game names a kind by its tag, never by the string.
// A tag is never copied: a copy would be another kind's handle.
struct KindTag {
  constexpr explicit KindTag(const char* kind_name) : name(kind_name) {}
  KindTag(const KindTag&) = delete;
  KindTag& operator=(const KindTag&) = delete;
  const char* name;
};

// The typed handle of a kind: the address of its tag. Telling whether an
// instance is of a kind compares two addresses, and a misspelt kind does not
// compile.
class KindId {
 public:
  constexpr KindId(const KindTag& tag) : tag_(&tag) {}  // NOLINT: a tag is its handle
  const char* name() const { return tag_->name; }
  const KindTag* tag() const { return tag_; }
  friend constexpr bool operator==(KindId a, KindId b) { return a.tag_ == b.tag_; }

 private:
  const KindTag* tag_;
};

}  // namespace carom
