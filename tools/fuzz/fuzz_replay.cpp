// The player's own files: a replay and the records file, whatever they hold,
// and a replay's link. What is read writes back as text (or a link) that
// reads as the same again; what is refused names a line of the file, or says
// what is wrong with the link.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/replays.h"
#include "progress/records.h"
#include "progress/replay.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  carom::ReplayError e;
  if (const auto r = carom::parse_replay(text, e)) {
    const auto back = carom::parse_replay(carom::replay_text(*r), e);
    check(back && *back == *r);
  } else {
    check(e.line >= 1 && !e.reason.empty());
  }
  std::string why;
  if (const auto r = carom::read_replay_link(text, why)) {
    const auto back = carom::read_replay_link(carom::replay_link(*r, ""), why);
    check(back && *back == *r);
  } else {
    check(!why.empty());
  }
  if (const auto r = carom::parse_replay(text, e)) {
    // Packed into a link, the text reads as the same replay.
    const auto packed = carom::read_replay_link(carom::replay_link(*r, "http://127.0.0.1/"), why);
    check(packed && *packed == *r);
  }
  if (const auto t = carom::records::parse(text, why)) {
    const auto back = carom::records::parse(carom::records::to_text(*t), why);
    check(back && *back == *t);
  } else {
    check(!why.empty());
  }
  return 0;
}
