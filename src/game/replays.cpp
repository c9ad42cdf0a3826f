/*
 * Replays a recorded shot in a windowless game and turns replays into links and back. A file, a
 * dropped text and a link each pass a size limit and end in parse_replay, so they are held to the
 * same rules. play_replay steps a fresh game to its outcome, and both replay_shows_here and
 * check_replay judge by that outcome. start_watching instead hands the replay to the game already
 * running. Reasons and notes can be told in the player's language, while the command line gets
 * English.
 */
#include "game/replays.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "common/texts.h"
#include "editor/pack.h"
#include "game/headless_game.h"
#include "progress/records.h"
#include "level/kinds.h"
#include "shell/fitting.h"
#include "shell/scenes.h"

namespace carom {

namespace {

constexpr std::string_view kLinkKey = "replay=";
constexpr char kLinkFormat = '1';  // the packing's version, first after the key
constexpr long kSlack = 600;  // frames past the recorded flight before the shot counts as lost

}  // namespace

ReplayOutcome play_replay(const GameData& data, const Replay& replay, OsFamily os, int display_width,
                          int display_height) {
  HeadlessOptions o;
  o.os = os;
  o.display_width = display_width;
  o.display_height = display_height;
  o.record_texts = false;
  HeadlessGame game(data, o);
  World& w = game.world();
  ReplayOutcome out;
  const int scene = w.scene_position(level_scene(replay.level));
  // A level without a scene gives the default outcome: not launched, not won, zero frames.
  if (scene < 0) return out;
  fit_every_scene(w, display_width, display_height);
  // The replay is set before its level is entered, the same order start_watching keeps.
  records::watch(w, replay);
  w.start(scene);
  // With frame 120 and flight 200 the loop gives up after f = 920. A recorded flight below 1
  // counts as 1.
  const long last = replay.frame + std::max(replay.flight, 1L) + kSlack;
  long launched_at = 0;
  for (long f = 0; f <= last && !w.ended(); ++f) {
    w.step();
    // A negative `launched` means the shot is still to come. Only the first launch is taken, so
    // the flight is counted from one fixed frame.
    if (!out.launched && w.visit.launched >= 0) {
      out.launched = true;
      launched_at = w.visit.launched;
    }
    // Written only while a ball exists, so after a loss the outcome keeps the last place it was
    // seen.
    const Instance* ball = w.first(kinds::ball);
    if (ball) {
      out.ball_x = ball->x();
      out.ball_y = ball->y();
    }
    // The win is tested before the loss: once the board stands, a missing ball or an ended watch
    // no longer matters.
    if (w.exists(kinds::LevelCompleteMenu)) {
      out.won = true;
      break;
    }
    // Lost: the ball met a hazard (the level restarts and the replay ends
    // with it) or left every way out.
    if (out.launched && (!ball || !w.visit.watch.on)) break;
  }
  // With a launch at frame 100 and the loop left at frame 251, a win gives a flight of 150 and a
  // loss 151. Running out of frames counts as a loss does.
  out.final_frame = w.frame();
  // A win's board stands from the frame of the contact; a loss counts to its frame.
  out.flight = out.launched ? (out.won ? w.frame() - 1 : w.frame()) - launched_at : 0;
  return out;
}

std::optional<Replay> read_replay_file(const std::string& file, std::ostream& err) {
  // Kind and size are checked before the file is opened, so a directory or an oversized file is
  // refused without reading it. Exactly kMostReplayBytes still passes.
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    err << file << ":1: cannot be read: " << std::strerror(errno) << "\n";
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    err << file << ":1: not a replay: it is not a regular file\n";
    return std::nullopt;
  }
  if (st.st_size > static_cast<off_t>(kMostReplayBytes)) {
    err << file << ":1: not a replay: it is far too long for one\n";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  // An empty file sets the fail state on `text`, not on `in`, so it goes on to the parser as empty
  // text.
  if (in) text << in.rdbuf();
  if (!in) {
    err << file << ":1: cannot be read\n";
    return std::nullopt;
  }
  return read_replay_text(text.str(), file, err);
}

std::optional<Replay> read_replay_text(const std::string& text, const std::string& name, std::ostream& err) {
  Reason why;
  auto r = read_replay_text(text, name, why);
  if (!r) err << why.english() << "\n";
  return r;
}

std::optional<Replay> read_replay_text(const std::string& text, const std::string& name, Reason& why) {
  if (text.size() > kMostReplayBytes) {
    why = Reason::as_is(name + ":1: ") + Reason("not a replay: it is far too long for one");
    return std::nullopt;
  }
  ReplayError e;
  auto r = parse_replay(text, e);
  if (!r) why = Reason::as_is(name + ":" + std::to_string(e.line) + ": ") + e.why;
  return r;
}

// Text is compressed, then written in base64url, whose letters need no escaping in a fragment.
// read_replay_link undoes these steps in reverse.
std::string replay_link(const Replay& replay, std::string_view address) {
  return std::string(address) + "#" + std::string(kLinkKey) + kLinkFormat +
         editor::base64url(editor::compress(replay_text(replay)));
}

namespace {

// Where the packed replay starts in a link, or npos.
size_t link_payload(std::string_view s) {
  // The key must open the string or follow a '#': "replay=1abc" gives 7, "page#replay=1abc" gives
  // 12, and "page?replay=1abc" gives npos.
  const size_t k = s.rfind(kLinkKey);
  if (k == std::string_view::npos || (k != 0 && s[k - 1] != '#')) return std::string_view::npos;
  return k + kLinkKey.size();
}

// Pasted text often brings blanks or a line end. A leading blank would make link_payload refuse a
// bare fragment, as its key would no longer stand at 0. The result points into the caller's text.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

// Looks for the key alone; read_replay_link may still refuse what follows it.
bool is_replay_link(std::string_view text) { return link_payload(trimmed(text)) != std::string_view::npos; }

std::optional<Replay> read_replay_link(std::string_view link, std::string& error) {
  Reason why;
  auto r = read_replay_link(link, why);
  if (!r) error = why.english();
  return r;
}

std::optional<Replay> read_replay_link(std::string_view link, Reason& why) {
  const auto refuse = [&](Reason r) {
    why = std::move(r);
    return std::nullopt;
  };
  const std::string_view s = trimmed(link);
  const size_t at = link_payload(s);
  if (at == std::string_view::npos) return refuse(Reason("not a replay link (no #replay=)"));
  const std::string_view payload = s.substr(at);
  if (payload.empty()) return refuse(Reason("the link holds no replay"));
  // Tested before unpacking, so a link in another format is told as such and not as damaged.
  if (payload[0] != kLinkFormat) return refuse(Reason("the link was made by another version of the game"));
  // Base64 takes four characters for three bytes, and a packing is no longer
  // than its text and an eighth.
  if (payload.size() > kMostReplayBytes * 3 / 2) return refuse(Reason("the link is too long for a replay"));
  // The format character is dropped first. Unpacking is capped at kMostReplayBytes, because a
  // short link can unfold into a very long text.
  const auto bytes = editor::from_base64url(payload.substr(1));
  const auto text = bytes ? editor::decompress(*bytes, kMostReplayBytes) : std::nullopt;
  if (!text) return refuse(Reason("the link is damaged (cut short or changed)"));
  ReplayError e;
  auto r = parse_replay(*text, e);
  if (!r) why = Reason("line {line}: ", {{"{line}", std::to_string(e.line)}}) + e.why;
  return r;
}

namespace {

// A sentence with its places, in the player's language where there is a world.
std::string told(const World* w, const char* english,
                 std::initializer_list<std::pair<const char*, std::string>> values) {
  // The sentence is translated with its places still in it, since that is the form it is looked up
  // by; the values go in afterwards.
  return fill_in(w ? tr(*w, english) : std::string(english), values);
}

std::string display_of(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace

std::string replay_differences(const Replay& replay, const std::string& version, int display_width,
                               int display_height, const World* w) {
  std::string out;
  if (replay.version != version) {
    out = told(w, "made by version {version} of the game, this is {this}", {{"{version}", replay.version}, {"{this}", version}});
  }
  // A change in width or height alone is enough. When the version differs too, both sentences are
  // joined by "; ".
  if (replay.display_width != display_width || replay.display_height != display_height) {
    if (!out.empty()) out += "; ";
    out += told(w, "made on a {display} display, this one is {this}",
                {{"{display}", display_of(replay.display_width, replay.display_height)},
                 {"{this}", display_of(display_width, display_height)}});
  }
  return out;
}

bool replay_shows_here(const GameData& data, const Replay& replay, OsFamily os, int display_width, int display_height,
                       std::string& note, const World* w) {
  note.clear();
  // Same version and same display: accepted without playing it. Only emptiness matters here, so no
  // world is passed for the language.
  if (replay_differences(replay, data.settings.version, display_width, display_height).empty()) return true;
  // Otherwise the whole shot is played before this returns. Only the win counts, not the length of
  // the flight, and a refusal leaves `note` empty.
  const ReplayOutcome o = play_replay(data, replay, os, display_width, display_height);
  if (!o.won) return false;
  // Short, as it stands over the level beside "Replay: ".
  const bool version = replay.version != data.settings.version;
  // At least one of the two is true here, so the last branch below means the display alone.
  const bool display = replay.display_width != display_width || replay.display_height != display_height;
  const std::string made_on = display_of(replay.display_width, replay.display_height);
  if (version && display) {
    note = told(w, "made by version {version} on {display}, wins here too",
                {{"{version}", replay.version}, {"{display}", made_on}});
  } else if (version) {
    note = told(w, "made by version {version}, wins here too", {{"{version}", replay.version}});
  } else {
    note = told(w, "made on {display}, wins here too", {{"{display}", made_on}});
  }
  return true;
}

void start_watching(World& w, const Replay& replay, const std::string& note) {
  records::watch(w, replay, note);
  w.go_to(level_scene(replay.level));
}

int check_replay(const GameData& data, const Replay& replay, OsFamily os, bool display_given, int display_width,
                 int display_height, std::ostream& out, std::ostream& err) {
  // Without a given display the replay runs on its own, so the flight must then match exactly. A
  // differing version is only reported and does not change the result.
  const int dw = display_given ? display_width : replay.display_width;
  const int dh = display_given ? display_height : replay.display_height;
  const std::string differs = replay_differences(replay, data.settings.version, dw, dh);
  if (!differs.empty()) err << "carom: this replay was " << differs << "\n";
  const ReplayOutcome o = play_replay(data, replay, os, dw, dh);
  // The ordered kind keeps the keys as they are added, so the line has a fixed layout.
  nlohmann::ordered_json j;
  j["level"] = replay.level;
  j["display"] = std::to_string(dw) + "x" + std::to_string(dh);
  j["won"] = o.won;
  j["flight"] = o.flight;
  j["recorded_flight"] = replay.flight;
  j["final_frame"] = o.final_frame;
  j["ball_at"] = {o.ball_x, o.ball_y};
  out << j.dump() << "\n";
  // On its own display a replay must win frame for frame as it did; on
  // another the exit stands elsewhere, and a win is the outcome to show.
  const bool same_display = dw == replay.display_width && dh == replay.display_height;
  // Recorded at 150 frames, a win after 151 returns 1 on the same display and 0 on another.
  if (o.won && (o.flight == replay.flight || !same_display)) return 0;
  if (!o.won) {
    err << "carom: the replay does not win level " << replay.level << (o.launched ? ": the ball is lost" : "") << "\n";
  } else {
    err << "carom: the replay wins level " << replay.level << ", but after " << o.flight
        << " frames of flight where it was recorded after " << replay.flight << "\n";
  }
  return 1;
}

}  // namespace carom
