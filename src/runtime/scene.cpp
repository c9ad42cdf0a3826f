/*
 * Turns the JSON text of a scene into SceneData through two readers. The quick one gives up with
 * nullopt at the first thing it does not take, without a reason; the same text is then read again
 * from its start by the general one, which returns the scene or throws an AssetError that tells
 * the place. Both look kinds up in the registry, test roles with role_fits and finish with
 * whole_view, so a rule changed in one reader has to change in the other too. load_scenes runs
 * this for a list of names and checks each file against the name it was asked for.
 */
#include "runtime/scene.h"

#include <filesystem>

#include "runtime/json_file.h"
#include "runtime/plain_json.h"

namespace carom {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A role is the kind's own role word, one space and a number from 1 to 999 without leading zeros.
// For a kind with the role "ball", "ball 12" fits, while "ball 0", "ball 012" and "ball 1000" do
// not. An empty role fits whatever the kind; a kind without a role word takes no other.
bool role_fits(const KindInfo& k, const std::string& role) {
  if (role.empty()) return true;
  if (k.role.empty()) return false;
  const std::string prefix = k.role + " ";
  // With position 0, rfind can match only at the start, so this is a prefix test.
  if (role.rfind(prefix, 0) != 0) return false;
  const std::string num = role.substr(prefix.size());
  if (num.empty() || num.size() > 3 || num[0] == '0') return false;
  for (char c : num) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The fallback stands in only for an absent field. One that is there but is not a number, null
// included, throws even when it is optional.
double number_field(const json& obj, const char* field, const std::string& where, double fallback, bool required) {
  if (!obj.contains(field)) {
    if (required) throw AssetError(where + ": missing field \"" + field + "\"");
    return fallback;
  }
  const auto& v = obj[field];
  if (!v.is_number()) throw AssetError(where + ": field \"" + field + "\" must be a number");
  return v.get<double>();
}

// Declared ahead because parse_scene_text calls it before its definition; the unnamed namespaces
// of one source file are one and the same.
SceneData load_scene_json(const json& j, const std::string& file, const Registry& kinds);

// View 0 of a scene as read: the whole scene.
void whole_view(SceneData& s) {
  // Width and height must be set before this runs. The port has the view's own size, so one scene
  // pixel takes one port pixel.
  s.view.left = 0;
  s.view.top = 0;
  s.view.width = s.width;
  s.view.height = s.height;
  s.view.port = {0, 0, s.width, s.height};
}

// One placed instance, all of its fields known and each once.
bool read_plain_placement(plain::Reader& r, const Registry& kinds, std::string& key, Placement& p) {
  enum : unsigned { kKind = 1, kX = 2, kY = 4, kAngle = 8, kXscale = 16, kYscale = 32, kRole = 64 };
  plain::Fields seen;
  const bool read = r.object(key, [&](const std::string& k) {
    // The kind's name is read into key, overwriting what it held; an unknown name makes find
    // return null and the callback fail.
    if (k == "kind") return seen.once(kKind) && r.string(key) && (p.kind = kinds.find(key)) != nullptr;
    if (k == "x") return seen.once(kX) && r.number(p.x);
    if (k == "y") return seen.once(kY) && r.number(p.y);
    if (k == "angle") return seen.once(kAngle) && r.number(p.angle);
    if (k == "xscale") return seen.once(kXscale) && r.number(p.xscale);
    if (k == "yscale") return seen.once(kYscale) && r.number(p.yscale);
    if (k == "role") return seen.once(kRole) && r.string(p.role);
    return false;
  });
  // The role is tested only now because it may come before the kind in the text. The order of the
  // tests matters: role_fits dereferences p.kind, which is null until a kind has been read.
  return read && seen.has(kKind | kX | kY) && role_fits(*p.kind, p.role);
}

}  // namespace

std::optional<SceneData> read_plain_scene(const std::string& text, const Registry& kinds) {
  plain::Reader r(text);
  SceneData s;
  double w = 0, h = 0;
  // Each flag does two jobs: it refuses a second field of that name, and at the end it shows that
  // the field was there.
  bool name = false, width = false, height = false, instances = false;
  std::string key;
  if (!r.take('{')) return std::nullopt;
  if (!r.next_is('}')) {
    do {
      if (!r.string(key) || !r.take(':')) return std::nullopt;
      // Stays false for an unknown field, a second "instances" or one that does not open with a
      // bracket, and so declines the file.
      bool ok = false;
      if (key == "name") {
        ok = !name && r.string(s.name);
        name = true;
      } else if (key == "width") {
        ok = !width && r.number(w);
        width = true;
      } else if (key == "height") {
        ok = !height && r.number(h);
        height = true;
      } else if (key == "instances" && !instances && r.take('[')) {
        instances = true;
        ok = true;
        // The loop below reads at least one placement, so an empty list has to pass it by.
        if (!r.next_is(']')) {
          do {
            // Filled in place; if the reading fails, the half-filled entry goes away with s.
            Placement& p = s.instances.emplace_back();
            ok = read_plain_placement(r, kinds, key, p);
          } while (ok && r.take(','));
        }
        ok = ok && r.take(']');
      }
      if (!ok) return std::nullopt;
    } while (r.take(','));
  }
  // Text after the closing brace declines the file, and so does an empty object, whose flags are
  // all still false.
  if (!r.take('}') || !r.at_end() || !name || !width || !height || !instances) return std::nullopt;
  // The range is tested first because casting a double that does not fit an int is undefined. The
  // cast then finds fractions: 640.5 becomes 640, which differs.
  if (w < 1 || h < 1 || w > 100000 || h > 100000 || w != static_cast<int>(w) || h != static_cast<int>(h)) {
    return std::nullopt;
  }
  s.width = static_cast<int>(w);
  s.height = static_cast<int>(h);
  whole_view(s);
  return s;
}

SceneData parse_scene_text(const std::string& text, const std::string& file, const Registry& kinds) {
  return load_scene_json(parse_json_text(text, file), file, kinds);
}

SceneData load_scene_text(const std::string& text, const std::string& file, const Registry& kinds) {
  // Without the move the whole scene would be copied, since *s is an lvalue.
  if (auto s = read_plain_scene(text, kinds)) return std::move(*s);
  return parse_scene_text(text, file, kinds);
}

SceneData load_scene_file(const std::string& file, const Registry& kinds) {
  return load_scene_text(read_text_file(file), file, kinds);
}

namespace {

SceneData load_scene_json(const json& j, const std::string& file, const Registry& kinds) {
  if (!j.is_object()) throw AssetError(file + ": expected a JSON object");
  SceneData s;
  // Indexing a const json with an absent key is undefined, so contains comes before each lookup
  // here.
  if (!j.contains("name")) throw AssetError(file + ": missing field \"name\"");
  if (!j["name"].is_string()) throw AssetError(file + ": field \"name\" must be a string");
  s.name = j["name"].get<std::string>();
  const double w = number_field(j, "width", file, 0, true);
  const double h = number_field(j, "height", file, 0, true);
  if (w < 1 || h < 1 || w > 100000 || h > 100000 || w != static_cast<int>(w) || h != static_cast<int>(h)) {
    throw AssetError(file + ": width and height must be whole numbers from 1 to 100000");
  }
  s.width = static_cast<int>(w);
  s.height = static_cast<int>(h);
  if (!j.contains("instances")) throw AssetError(file + ": missing field \"instances\"");
  const auto& list = j["instances"];
  if (!list.is_array()) throw AssetError(file + ": field \"instances\" must be an array");
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string where = file + ": instance " + std::to_string(i);
    const auto& o = list[i];
    if (!o.is_object()) throw AssetError(where + ": expected an object");
    if (!o.contains("kind")) throw AssetError(where + ": missing field \"kind\"");
    if (!o["kind"].is_string()) throw AssetError(where + ": field \"kind\" must be a string");
    const std::string kind = o["kind"].get<std::string>();
    Placement p;
    // Only the pointer is kept, so the KindInfo must outlive the scene.
    p.kind = kinds.find(kind);
    if (!p.kind) throw AssetError(where + ": unknown kind \"" + kind + "\"");
    p.x = number_field(o, "x", where, 0, true);
    p.y = number_field(o, "y", where, 0, true);
    p.angle = number_field(o, "angle", where, 0, false);
    p.xscale = number_field(o, "xscale", where, 1, false);
    p.yscale = number_field(o, "yscale", where, 1, false);
    if (o.contains("role")) {
      if (!o["role"].is_string()) throw AssetError(where + ": field \"role\" must be a string");
      p.role = o["role"].get<std::string>();
    }
    if (!role_fits(*p.kind, p.role)) {
      throw AssetError(where + ": kind \"" + kind + "\" does not take the role \"" + p.role + "\"");
    }
    s.instances.push_back(std::move(p));
  }
  whole_view(s);
  return s;
}

}  // namespace

std::vector<SceneData> load_scenes(const std::vector<std::string>& names, const std::string& dir,
                                   const std::string& override_dir, const Registry& kinds) {
  std::vector<SceneData> out;
  out.reserve(names.size());
  for (const auto& name : names) {
    std::string file = (fs::path(dir) / (name + ".json")).string();
    if (!override_dir.empty()) {
      const fs::path o = fs::path(override_dir) / (name + ".json");
      // Chosen scene by scene: an override folder may hold just some of them, and the rest come
      // from dir.
      if (fs::exists(o)) file = o.string();
    }
    SceneData s = load_scene_file(file, kinds);
    // Holds for override files too; a copy saved under another scene's file name stops the loading
    // here.
    if (s.name != name) throw AssetError(file + ": field \"name\" is \"" + s.name + "\", expected \"" + name + "\"");
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace carom
