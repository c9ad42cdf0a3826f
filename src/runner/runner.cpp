/*
 * Reads a script of one command per line and plays it against a game without a window. The whole
 * script is parsed and checked before the first command runs, so a mistake on the last line stops
 * it before anything happens. While running, input commands queue events or tell the navigator,
 * and waits, taps and a loss of focus run the frames that consume them. Drawing can be put off
 * until a dump or a shot needs it, which is decided by looking ahead in the command list.
 */
#include "runner/runner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>

#include "game/navigation.h"
#include "game/presence.h"
#include "runner/dump.h"
#include "runtime/keys.h"

namespace carom {

namespace {

bool parse_number(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The whole word must be used up, so "12px" fails, and so do "inf", "nan" and numbers that
  // overflow to infinity.
  return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

bool parse_whole(const std::string& s, long& out) {
  // Unlike the coordinates this takes no fraction or exponent, but it does take a sign. Callers
  // that need a range check it themselves, as wait does for negative counts.
  if (s.empty() || s.size() > 12) return false;
  char* end = nullptr;
  out = std::strtol(s.c_str(), &end, 10);
  return end && *end == '\0';
}

// Reads one line without its end; false at the end of the input. A line
// longer than the limit is read no further, so that an endless input cannot
// fill the memory.
enum class LineRead { line, end, too_long };
LineRead read_line(std::istream& in, std::string& line) {
  line.clear();
  // Reads from the stream's buffer one character at a time, which lets the length limit stop a
  // line in the middle; std::getline would first store all of it.
  std::streambuf* buf = in.rdbuf();
  if (!buf) return LineRead::end;
  for (;;) {
    const int c = buf->sbumpc();
    // A last line without a line feed is still returned. An empty line in the middle gives
    // LineRead::line, so line numbers stay right.
    if (c == std::char_traits<char>::eof()) return line.empty() ? LineRead::end : LineRead::line;
    if (c == '\n') return LineRead::line;
    // Tested before the character is added, so a line of exactly kMaxScriptLine bytes passes and
    // one more byte refuses it. A CR before the line feed counts too.
    if (line.size() == kMaxScriptLine) return LineRead::too_long;
    line.push_back(static_cast<char>(c));
  }
}

// Does a frame surely run before the next dump or shot, from command `from`
// on? `resting`: the game is away and has been told, so that no frame runs
// until it is back. A game that has ended runs none.
bool frame_before_read(const std::vector<Command>& commands, size_t from, bool ended, bool resting) {
  if (ended) return false;
  // Starts with the command about to run, as that one may itself run a frame. For "press, release,
  // wait 1, dump" the answer is true at press, because the wait comes before the dump. For "press,
  // dump" it is false, and the old frame must be drawn.
  for (size_t i = from; i < commands.size(); ++i) {
    const Command& c = commands[i];
    switch (c.op) {
      case Command::Op::dump:
      case Command::Op::shot:
        return false;
      case Command::Op::wait:
        // "wait 0" runs nothing, and neither does a wait while resting, so the search goes on past
        // them.
        if (c.count > 0 && !resting) return true;
        break;
      case Command::Op::tap:
      case Command::Op::key_tap:
      case Command::Op::pad_tap:
      case Command::Op::focus_lost:  // the frame that tells the game, unless it was told already
        if (!resting) return true;
        break;
      case Command::Op::focus_gained:
        // From here on the frames of later commands count again.
        resting = false;
        break;
      default:
        break;
    }
  }
  return false;  // the script ends: nothing reads the frame
}

// The words of a line, between the spaces of the C locale (space, tab, line
// and page ends, carriage return).
void split_words(const std::string& line, std::vector<std::string>& words) {
  words.clear();
  // The range from tab to carriage return covers the five control characters between them, which
  // have neighbouring codes. It avoids std::isspace, whose answer depends on the locale.
  const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && space(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !space(line[i])) ++i;
    if (i > start) words.emplace_back(line, start, i - start);
  }
}

}  // namespace

std::optional<std::vector<Command>> parse_script(std::istream& in, const std::vector<std::string>& scenes,
                                                 std::ostream& err) {
  std::vector<Command> out;
  std::string raw;
  std::vector<std::string> w;  // the line's words
  int line_no = 0;
  for (;;) {
    const LineRead got = read_line(in, raw);
    if (got == LineRead::end) break;
    ++line_no;
    if (got == LineRead::too_long) {
      err << "script:" << line_no << ": the line is longer than " << kMaxScriptLine << " bytes\n";
      return std::nullopt;
    }
    // For scripts with CR LF line ends. The splitting below would drop the CR as a space anyway.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    split_words(raw, w);
    if (w.empty() || w[0][0] == '#') continue;
    auto fail = [&](const std::string& what) {
      err << "script:" << line_no << ": " << what << "\n";
      return std::nullopt;
    };
    Command c{};
    c.line = line_no;
    const std::string& op = w[0];
    // The command word itself is in w, so n arguments make n + 1 words. In the conditions below
    // this test stands first, so that w[1] and beyond are read only when they exist.
    auto want_args = [&](size_t n) { return w.size() == n + 1; };
    if (op == "wait") {
      if (!want_args(1) || !parse_whole(w[1], c.count) || c.count < 0) return fail("wait takes a count of frames, 0 or more");
      c.op = Command::Op::wait;
    } else if (op == "move" || op == "press" || op == "release" || op == "tap") {
      if (!want_args(2) || !parse_number(w[1], c.x) || !parse_number(w[2], c.y)) {
        return fail(op + " takes two coordinates X Y");
      }
      c.op = op == "move"    ? Command::Op::move
             : op == "press" ? Command::Op::press
             : op == "release" ? Command::Op::release
                               : Command::Op::tap;
    } else if (op == "back") {
      if (!want_args(1) || (w[1] != "press" && w[1] != "release")) return fail("back takes press or release");
      c.op = w[1] == "press" ? Command::Op::back_press : Command::Op::back_release;
    } else if (op == "key") {
      // The size is checked before w[1] is read, and a missing code makes the condition below stop
      // before it reads w[2].
      const auto code = w.size() == 3 ? key_by_name(w[1]) : std::nullopt;
      if (!code || (w[2] != "press" && w[2] != "release" && w[2] != "tap")) {
        return fail("key takes a key (enter, space, escape, backspace, shift, left, right, up, down, p, r) and "
                    "press, release or tap");
      }
      c.op = w[2] == "press" ? Command::Op::key_press : w[2] == "release" ? Command::Op::key_release : Command::Op::key_tap;
      c.value = *code;
    } else if (op == "pad") {
      const std::string what = w.size() > 1 ? w[1] : "";
      if (what == "connect" || what == "disconnect") {
        if (!want_args(1)) return fail("pad " + what + " takes nothing more");
        c.op = what == "connect" ? Command::Op::pad_connect : Command::Op::pad_disconnect;
      } else if (what == "stick") {
        // Each axis is limited on its own, so "pad stick 1 1" is accepted although its length is
        // above 1.
        if (!want_args(3) || !parse_number(w[2], c.x) || !parse_number(w[3], c.y) || std::abs(c.x) > 1 ||
            std::abs(c.y) > 1) {
          return fail("pad stick takes X Y, each from -1 to 1");
        }
        c.op = Command::Op::pad_stick;
      } else {
        const auto button = pad_button_by_name(what);
        // An unknown button, a wrong number of words and a wrong action share one message; the
        // order of the tests keeps w[2] from being read when it is absent.
        if (!button || !want_args(2) || (w[2] != "press" && w[2] != "release" && w[2] != "tap")) {
          return fail("pad takes connect, disconnect, stick X Y, or a button (a, b, start, up, down, left, right, "
                      "lb, rb) and press, release or tap");
        }
        c.op = w[2] == "press" ? Command::Op::pad_press : w[2] == "release" ? Command::Op::pad_release : Command::Op::pad_tap;
        c.value = static_cast<int>(*button);
      }
    } else if (op == "focus") {
      if (!want_args(1) || (w[1] != "lost" && w[1] != "gained")) return fail("focus takes lost or gained");
      c.op = w[1] == "lost" ? Command::Op::focus_lost : Command::Op::focus_gained;
    } else if (op == "goto") {
      if (!want_args(1)) return fail("goto takes a scene name");
      // Checked while parsing, against the list the caller gave, so a misspelt scene is reported
      // with its line instead of failing halfway through the run.
      if (std::find(scenes.begin(), scenes.end(), w[1]) == scenes.end()) return fail("no scene named " + w[1]);
      c.op = Command::Op::go_to;
      c.name = w[1];
    } else if (op == "set") {
      long v = 0;
      if (!want_args(2)) return fail("set takes a flag name and a value");
      const NamedFlag* flag = named_flag(w[1]);
      // A name may be a plain flag or a collectible's; run_script tries the two in the same order.
      if (!flag && !parse_collectible_name(w[1])) return fail("no flag named " + w[1]);
      if (!parse_whole(w[2], v) || v < -1000000 || v > 1000000) return fail("set takes a whole number as its value");
      // Only named flags limit their values further. A collectible takes any whole number from
      // -1000000 to 1000000.
      if (flag && !flag->takes(static_cast<int>(v))) return fail(w[1] + " takes 0 or 1");
      c.op = Command::Op::set;
      c.name = w[1];
      c.value = static_cast<int>(v);
    } else if (op == "dump") {
      if (!want_args(0)) return fail("dump takes no arguments");
      c.op = Command::Op::dump;
    } else if (op == "shot") {
      if (!want_args(1)) return fail("shot takes a file name");
      c.op = Command::Op::shot;
      c.name = w[1];
    } else {
      return fail("unknown command " + op);
    }
    out.push_back(std::move(c));
  }
  return out;
}

int run_script(HeadlessGame& game, const std::vector<Command>& commands, std::ostream& out, std::ostream& err,
               const ShotFn& shot, ScriptDrawing drawing) {
  World& w = game.world();
  Navigator& nav = game.navigator();
  // While the game's window is away (unfocused, hidden), no frame runs.
  Presence presence;
  // The last frame ran and is not drawn yet. Between the frames of one
  // command nothing changes the game, so a frame followed by another there
  // is never drawn; after a command's last frame, the next command draws it
  // first, as it stands, unless another frame surely runs before anything
  // reads the drawing.
  bool undrawn = false;
  auto frame = [&] {
    // False tells the caller that no frame ran, because the game has ended or its window is away.
    if (w.ended() || !presence.may_run(w)) return false;
    game.step_undrawn();
    // With as_read the frame is only marked as undrawn; otherwise it is drawn at once. For "wait
    // 3, wait 2, dump" as_read draws one frame, the fifth, just before the dump, where the other
    // way draws all five.
    undrawn = drawing == ScriptDrawing::as_read;
    if (!undrawn) game.draw_last();
    return true;
  };
  for (size_t i = 0; i < commands.size(); ++i) {
    const Command& c = commands[i];
    if (undrawn) {
      // Cleared in either case: the frame is drawn now, or another will surely take its place
      // before anything reads it.
      undrawn = false;
      if (!frame_before_read(commands, i, w.ended(), presence.resting())) game.draw_last();
    }
    // The state before this command. A tap runs a frame in its middle, which may end the game, so
    // it asks w.ended() again before the release.
    const bool ended = w.ended();
    switch (c.op) {
      case Command::Op::wait:
        for (long i = 0; i < c.count; ++i) {
          // Once a frame is refused, nothing inside this command can change that, so the rest of a
          // long wait is skipped.
          if (!frame()) break;
        }
        break;
      case Command::Op::move:
        if (!ended) w.push_pointer(PointerAction::move, c.x, c.y);
        // Told even after the game has ended, unlike the event itself, which is not queued then.
        nav.pointer_used();
        break;
      case Command::Op::press:
        if (!ended) w.push_pointer(PointerAction::press, c.x, c.y);
        nav.pointer_used();
        break;
      case Command::Op::release:
        if (!ended) w.push_pointer(PointerAction::release, c.x, c.y);
        nav.pointer_used();
        break;
      case Command::Op::tap:
        if (ended) break;
        nav.pointer_used();
        // Press and release each get a frame of their own, so the game steps once with the press
        // before the release is queued. The key and pad taps below follow the same pattern.
        w.push_pointer(PointerAction::press, c.x, c.y);
        frame();
        if (w.ended()) break;
        w.push_pointer(PointerAction::release, c.x, c.y);
        frame();
        break;
      case Command::Op::focus_lost:
        // The game hears of it in one more frame, as in the window, and then rests.
        presence.set_away(true);
        frame();
        break;
      case Command::Op::focus_gained:
        // Runs no frame itself; the next wait or tap does.
        presence.set_away(false);
        break;
      case Command::Op::back_press:
        if (!ended) w.push_key(true, kBackKey);
        break;
      case Command::Op::back_release:
        if (!ended) w.push_key(false, kBackKey);
        break;
      case Command::Op::key_press:
        if (!ended) nav.key(w, true, c.value);
        break;
      case Command::Op::key_release:
        if (!ended) nav.key(w, false, c.value);
        break;
      case Command::Op::key_tap:
        if (ended) break;
        nav.key(w, true, c.value);
        frame();
        if (w.ended()) break;
        nav.key(w, false, c.value);
        frame();
        break;
      case Command::Op::pad_connect:
      case Command::Op::pad_disconnect:
        if (!ended) nav.pad_connected(w, c.op == Command::Op::pad_connect);
        break;
      case Command::Op::pad_stick:
        if (!ended) nav.pad_stick(w, c.x, c.y);
        break;
      case Command::Op::pad_press:
      case Command::Op::pad_release:
        // The value was stored by parse_script from a PadButton, so the cast only turns it back.
        if (!ended) nav.pad_button(w, static_cast<PadButton>(c.value), c.op == Command::Op::pad_press);
        break;
      case Command::Op::pad_tap:
        if (ended) break;
        nav.pad_button(w, static_cast<PadButton>(c.value), true);
        frame();
        if (w.ended()) break;
        nav.pad_button(w, static_cast<PadButton>(c.value), false);
        frame();
        break;
      case Command::Op::go_to:
        if (!ended) w.go_to(c.name);
        break;
      case Command::Op::set:
        // Writes straight to the flags without running a frame, and does so even after the game
        // has ended, so a dump directly after shows the new value.
        if (const NamedFlag* flag = named_flag(c.name)) {
          flag->set(w.flags, c.value);
        } else if (auto lc = parse_collectible_name(c.name)) {
          w.flags.collectible(lc->first, lc->second) = c.value;
        }
        break;
      case Command::Op::dump:
        out << dump_line(game) << "\n";
        break;
      case Command::Op::shot: {
        // This text is printed when no shot function was given. One that was given receives it by
        // reference and can put its own reason there.
        std::string error = "this build has no renderer, so it cannot write " + c.name;
        if (!shot || !shot(game, c.name, error)) {
          err << "script:" << c.line << ": " << error << "\n";
          return 1;
        }
        break;
      }
    }
  }
  // Draws the last frame if nothing read it, so the canvas shows the final state when the script
  // ends.
  if (undrawn) game.draw_last();
  out.flush();
  return 0;
}

}  // namespace carom
