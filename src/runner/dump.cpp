/*
 * Describes the running game as one JSON object, for a test as a tree or for the script's output
 * as a line of text. A single templated walk, write_state, makes the same calls on either writer,
 * which keeps the two forms alike. Sounds, advertising, the save file and the records are built as
 * small trees first and handed over as finished values. A dump is not a pure read: it takes the
 * sounds and advertising calls gathered so far, so a second dump straight after shows those lists
 * empty.
 */
#include "runner/dump.h"

#include <fstream>
#include <sstream>

#include "runner/json_line.h"

#include "editor/editor_screen.h"
#include "progress/progress.h"
#include "progress/records.h"

namespace carom {

using nlohmann::ordered_json;

namespace {

ordered_json sounds_json(headless::FrameAudio& audio) {
  ordered_json j;
  j["playing"] = audio.playing_names();
  j["paused"] = audio.paused_names();
  ordered_json played = ordered_json::array();
  // Taking the list empties it, so each started sound is reported in one dump only.
  for (const auto& p : audio.take_played()) {
    ordered_json e;
    e["frame"] = p.frame;
    e["sound"] = p.sound;
    e["priority"] = p.priority;
    e["loop"] = p.loop;
    played.push_back(e);
  }
  j["played"] = played;
  return j;
}

ordered_json ads_json(headless::SimulatedAds* ads) {
  ordered_json j;
  // Having no advertising object and having no banner look the same here: the banner is null.
  // Without the object the calls are an empty array, so both keys are present either way.
  if (!ads || !ads->has_banner()) {
    j["banner"] = nullptr;
  } else {
    ordered_json b;
    b["x"] = ads->banner_x();
    b["y"] = ads->banner_y();
    b["width"] = ads->banner_width();
    b["height"] = ads->banner_height();
    j["banner"] = b;
  }
  ordered_json calls = ordered_json::array();
  if (ads) {
    for (const auto& c : ads->take_calls()) {
      ordered_json e;
      e["frame"] = c.frame;
      e["op"] = c.op;
      ordered_json args = ordered_json::array();
      // Text arguments come first and numbers after them, whatever order the call itself had them
      // in.
      for (const auto& s : c.args) args.push_back(s);
      for (double v : c.numbers) args.push_back(v);
      e["args"] = args;
      calls.push_back(e);
    }
  }
  j["calls"] = calls;
  return j;
}

// The records file as the game reads it now, without setting a damaged one
// aside; the map's star total; the levels whose last win has a replay.
ordered_json records_json(const World& w, IniStore& ini) {
  ordered_json j;
  // Anything found under the name counts, even if it is not a file, so such a thing is shown as
  // existing and damaged.
  j["exists"] = ini.find(records::kFile) != IniStore::Found::missing;
  std::string why;
  const auto text = ini.read_text(records::kFile);
  // Parses directly instead of calling records::load, which would move a damaged file and write a
  // new one, changing the state being dumped. The reason in why is not reported.
  const auto table = text ? records::parse(*text, why) : std::nullopt;
  // A missing file also gives no table, so existence is needed to tell "none yet" from "damaged".
  j["damaged"] = j["exists"].get<bool>() && !table;
  ordered_json levels = ordered_json::object();
  if (table) {
    for (int n = 1; n <= kLevels; ++n) {
      const records::LevelRecord& r = (*table)[static_cast<size_t>(n)];
      // Untouched levels are left out, as in the records file itself.
      if (r == records::LevelRecord{}) continue;
      levels[std::to_string(n)] = {{"wins", r.wins},     {"tries", r.tries},   {"fewest", r.fewest},
                                   {"first_try", r.first_try}, {"flight", r.flight}, {"both_stars", r.both_stars}};
    }
  }
  j["levels"] = levels;
  // Comes from the flags in memory, so it can be above zero while no records file exists.
  j["stars"] = records::stars_taken(w);
  ordered_json replays = ordered_json::array();
  for (int n = 1; n <= kLevels; ++n) {
    // Looks for the last win's file, not the "-best" one.
    if (ini.find(records::replay_file(n, false)) == IniStore::Found::file) replays.push_back(n);
  }
  j["replays"] = replays;
  return j;
}

ordered_json save_json(const IniStore& ini) {
  ordered_json j;
  const bool exists = ini.stored(progress::kFile);  // the disk's view, not what failed saves keep
  j["exists"] = exists;
  ordered_json keys = ordered_json::object();
  if (exists) {
    std::ifstream in(ini.path_of(progress::kFile), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const IniText text = IniText::parse(ss.str());
    for (const auto& [key, raw] : text.keys(progress::kSection)) {
      if (same_name(key, progress::kLevelKey)) {
        // As the game reads it: the last of repeated keys, its leading number, within the levels.
        keys[key] = progress::level_key_value(text.get(progress::kSection, key).value_or(raw));
      } else if (auto v = text.number(progress::kSection, key)) {
        // A whole value is written as an integer, so 3.0 appears as 3 while 2.5 keeps its
        // fraction.
        if (*v == static_cast<long long>(*v)) {
          keys[key] = static_cast<long long>(*v);
        } else {
          keys[key] = *v;
        }
      } else {
        keys[key] = nullptr;  // not a number
      }
    }
  }
  j["keys"] = keys;
  return j;
}

// The state as a tree, for the tests: the same calls as the line.
class JsonTree {
 public:
  ordered_json& root() { return root_; }
  JsonTree& object() { return open(ordered_json::object()); }
  JsonTree& array() { return open(ordered_json::array()); }
  JsonTree& end_object() { return close(); }
  JsonTree& end_array() { return close(); }
  JsonTree& key(std::string_view name) {
    // Remembered until the next put into an object. Arrays ignore it, so a key must directly
    // precede its value or its opening call.
    key_ = name;
    return *this;
  }
  template <class T>
  JsonTree& value(const T& v) {
    put(ordered_json(v));
    return *this;
  }
  JsonTree& null() {
    put(nullptr);
    return *this;
  }

 private:
  JsonTree& open(ordered_json j) {
    // The container is put in its place first, and the pointer to that stored copy is pushed, so
    // later values land in the tree itself.
    open_.push_back(put(std::move(j)));
    return *this;
  }
  JsonTree& close() {
    open_.pop_back();
    return *this;
  }
  ordered_json* put(ordered_json j) {
    // With nothing open the value becomes the root, replacing one put there before.
    if (open_.empty()) {
      root_ = std::move(j);
      return &root_;
    }
    ordered_json& in = *open_.back();
    if (in.is_array()) {
      in.push_back(std::move(j));
      return &in.back();
    }
    // Creates the member, or replaces it if the name is already there. JsonLine would write a
    // repeated name twice, so the names within one object must differ for the two forms to agree.
    ordered_json& slot = in[key_];
    slot = std::move(j);
    return &slot;
  }
  ordered_json root_;
  std::vector<ordered_json*> open_;
  std::string key_;
};

template <class Out>
void write_colour(Out& o, Colour c) {
  o.array().value(c.r).value(c.g).value(c.b).end_array();
}

template <class Out>
void write_view(Out& o, const View& v) {
  o.object().key("left").value(v.left).key("top").value(v.top).key("width").value(v.width);
  o.key("height").value(v.height).key("port").array();
  for (int p : v.port) o.value(p);
  o.end_array().end_object();
}

template <class Out>
void write_instance(Out& o, const World& w, const Instance& in) {
  // The order of these calls is the order of the keys in the output, in both writers, since
  // ordered_json keeps insertion order.
  o.object();
  o.key("id").value(in.id()).key("kind").value(in.kind()).key("role").value(in.role());
  o.key("active").value(in.active()).key("visible").value(in.visible);
  o.key("x").value(in.x()).key("y").value(in.y());
  o.key("hspeed").value(in.hspeed()).key("vspeed").value(in.vspeed()).key("speed").value(in.speed());
  o.key("direction").value(in.direction()).key("gravity").value(in.gravity()).key("angle").value(in.angle());
  o.key("xscale").value(in.xscale()).key("yscale").value(in.yscale());
  o.key("frame").value(in.sprite_frame()).key("depth").value(in.depth);
  o.key("alarms").array().value(in.timer(0)).value(in.timer(1)).value(in.timer(2)).end_array();
  // A control's touch area: left, top, right, bottom.
  if (w.is_control(in)) {
    const World::TouchRect r = w.touch_rect(in);
    o.key("touch_area").array().value(r.left).value(r.top).value(r.right).value(r.bottom).end_array();
  }
  o.end_object();
}

template <class Out>
void write_texts(Out& o, const headless::RecordingCanvas& canvas) {
  o.array();
  for (const auto& t : canvas.texts()) {
    o.object().key("text").value(t.text).key("font").value(t.font).key("colour");
    write_colour(o, t.colour);
    o.key("x").value(t.x).key("y").value(t.y).key("align").value(t.align == Align::center ? "center" : "left");
    o.key("alpha").value(t.alpha).end_object();
  }
  o.end_array();
}

template <class Out>
void write_state(Out& o, HeadlessGame& game) {
  World& w = game.world();
  o.object();
  o.key("frame").value(w.frame()).key("scene").value(w.scene_name()).key("ended").value(w.ended());
  o.key("view");
  write_view(o, w.view());
  o.key("globals").object();
  for (const NamedFlag& flag : named_flags()) o.key(flag.name).value(flag.get(w.flags));
  o.end_object();
  o.key("collected").array();
  for (int n = 1; n <= kLevels; ++n) {
    for (int m = 1; m <= 2; ++m) {
      // Only flags equal to 1 are listed, the same test as records::stars_taken. Level 12's second
      // star appears as "l12c2".
      if (w.flags.collectible(n, m) != 1) continue;
      std::string key = "l";
      key += std::to_string(n);
      key += 'c';
      key += std::to_string(m);
      o.value(key);
    }
  }
  o.end_array();
  o.key("instances").array();
  for (const auto& in : w.instances()) {
    // Destroyed instances can still be in the world's list, so they are skipped here.
    if (!in->destroyed()) write_instance(o, w, *in);
  }
  o.end_array();
  o.key("sounds").value(sounds_json(game.audio()));
  o.key("alpha").value(w.frame_alpha());
  o.key("texts");
  write_texts(o, game.canvas());
  o.key("ads").value(ads_json(game.ads()));
  o.key("save").value(save_json(game.ini()));
  const Preferences& p = w.prefs;
  o.key("preferences")
      .value(ordered_json{{"music", p.music_volume}, {"effects", p.effects_volume}, {"sound", p.sound_on ? 1 : 0},
                          {"reduced_motion", p.reduced_motion ? 1 : 0}, {"text_size", p.text_size},
                          {"language", p.language}});
  // Once the editor has been opened: the level it holds, as its file has it.
  if (const editor::EditorState& st = w.keep<editor::EditorState>(); st.doc) {
    ordered_json e;
    // The level's text is parsed back into JSON, so it sits in the dump as an object rather than
    // as one quoted string.
    e["level"] = ordered_json::parse(editor::level_text(st.doc->level()));
    e["selected"] = st.selected;
    e["armed"] = st.armed ? ordered_json(st.armed->name) : ordered_json(nullptr);
    // A message whose time has run out is shown as empty: with message_until 100 it is still there
    // at frame 99 and gone at frame 100.
    e["message"] = st.message_until > w.frame() ? st.message : "";
    e["panel"] = st.panel;
    o.key("editor").value(e);
  }
  o.key("records").value(records_json(game.world(), game.ini()));
  o.end_object();
}

}  // namespace

ordered_json dump_state(HeadlessGame& game) {
  JsonTree tree;
  write_state(tree, game);
  // The move takes the tree out of the local writer without copying it.
  return std::move(tree.root());
}

std::string dump_line(HeadlessGame& game) {
  JsonLine line;
  write_state(line, game);
  return std::move(line.text());
}

}  // namespace carom
