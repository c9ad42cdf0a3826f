#include "runner/dump.h"

#include <fstream>
#include <sstream>

#include "editor/editor_screen.h"
#include "progress/progress.h"
#include "progress/records.h"

namespace carom {

using nlohmann::ordered_json;

namespace {

ordered_json colour_json(Colour c) { return ordered_json::array({c.r, c.g, c.b}); }

ordered_json view_json(const View& v) {
  ordered_json j;
  j["left"] = v.left;
  j["top"] = v.top;
  j["width"] = v.width;
  j["height"] = v.height;
  j["port"] = ordered_json::array({v.port[0], v.port[1], v.port[2], v.port[3]});
  return j;
}

ordered_json globals_json(const Flags& f) {
  ordered_json j;
  for (const NamedFlag& flag : named_flags()) j[flag.name] = flag.get(f);
  return j;
}

ordered_json collected_json(const Flags& f) {
  ordered_json j = ordered_json::array();
  for (int n = 1; n <= kLevels; ++n) {
    for (int m = 1; m <= 2; ++m) {
      if (f.collectible(n, m) == 1) j.push_back("l" + std::to_string(n) + "c" + std::to_string(m));
    }
  }
  return j;
}

ordered_json instance_json(const World& w, const Instance& in) {
  ordered_json j;
  j["id"] = in.id();
  j["kind"] = in.kind();
  j["role"] = in.role();
  j["active"] = in.active();
  j["visible"] = in.visible;
  j["x"] = in.x;
  j["y"] = in.y;
  j["hspeed"] = in.hspeed();
  j["vspeed"] = in.vspeed();
  j["speed"] = in.speed();
  j["direction"] = in.direction();
  j["gravity"] = in.gravity;
  j["angle"] = in.angle;
  j["xscale"] = in.xscale;
  j["yscale"] = in.yscale;
  j["frame"] = in.sprite_frame();
  j["depth"] = in.depth;
  j["alarms"] = ordered_json::array({in.timer(0), in.timer(1), in.timer(2)});
  // A control's touch area: left, top, right, bottom.
  if (w.is_control(in)) {
    const World::TouchRect r = w.touch_rect(in);
    j["touch_area"] = ordered_json::array({r.left, r.top, r.right, r.bottom});
  }
  return j;
}

ordered_json sounds_json(headless::FrameAudio& audio) {
  ordered_json j;
  j["playing"] = audio.playing_names();
  j["paused"] = audio.paused_names();
  ordered_json played = ordered_json::array();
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

ordered_json texts_json(const headless::RecordingCanvas& canvas) {
  ordered_json j = ordered_json::array();
  for (const auto& t : canvas.texts()) {
    ordered_json e;
    e["text"] = t.text;
    e["font"] = t.font;
    e["colour"] = colour_json(t.colour);
    e["x"] = t.x;
    e["y"] = t.y;
    e["align"] = t.align == Align::center ? "center" : "left";
    e["alpha"] = t.alpha;
    j.push_back(e);
  }
  return j;
}

ordered_json ads_json(headless::SimulatedAds* ads) {
  ordered_json j;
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
  j["exists"] = ini.find(records::kFile) != IniStore::Found::missing;
  std::string why;
  const auto text = ini.read_text(records::kFile);
  const auto table = text ? records::parse(*text, why) : std::nullopt;
  j["damaged"] = j["exists"].get<bool>() && !table;
  ordered_json levels = ordered_json::object();
  if (table) {
    for (int n = 1; n <= kLevels; ++n) {
      const records::LevelRecord& r = (*table)[static_cast<size_t>(n)];
      if (r == records::LevelRecord{}) continue;
      levels[std::to_string(n)] = {{"wins", r.wins},     {"tries", r.tries},   {"fewest", r.fewest},
                                   {"first_try", r.first_try}, {"flight", r.flight}, {"both_stars", r.both_stars}};
    }
  }
  j["levels"] = levels;
  j["stars"] = records::stars_taken(w);
  ordered_json replays = ordered_json::array();
  for (int n = 1; n <= kLevels; ++n) {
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

}  // namespace

ordered_json dump_state(HeadlessGame& game) {
  World& w = game.world();
  ordered_json j;
  j["frame"] = w.frame();
  j["scene"] = w.scene_name();
  j["ended"] = w.ended();
  j["view"] = view_json(w.view());
  j["globals"] = globals_json(w.flags);
  j["collected"] = collected_json(w.flags);
  ordered_json list = ordered_json::array();
  for (const auto& in : w.instances()) {
    if (!in->destroyed()) list.push_back(instance_json(w, *in));
  }
  j["instances"] = list;
  j["sounds"] = sounds_json(game.audio());
  j["alpha"] = w.frame_alpha();
  j["texts"] = texts_json(game.canvas());
  j["ads"] = ads_json(game.ads());
  j["save"] = save_json(game.ini());
  const Preferences& p = w.prefs;
  j["preferences"] = {{"music", p.music_volume}, {"effects", p.effects_volume}, {"sound", p.sound_on ? 1 : 0},
                   {"reduced_motion", p.reduced_motion ? 1 : 0}, {"text_size", p.text_size},
                   {"language", p.language}};
  // Once the editor has been opened: the level it holds, as its file has it.
  if (const editor::EditorState& st = w.keep<editor::EditorState>(); st.doc) {
    ordered_json e;
    e["level"] = ordered_json::parse(editor::level_text(st.doc->level()));
    e["selected"] = st.selected;
    e["armed"] = st.armed ? ordered_json(st.armed->name) : ordered_json(nullptr);
    e["message"] = st.message_until > w.frame() ? st.message : "";
    e["panel"] = st.panel;
    j["editor"] = e;
  }
  j["records"] = records_json(game.world(), game.ini());
  return j;
}

}  // namespace carom
