// The two advertising identifiers of the Android build: the one the service
// is initialised with (the interstitial is served under it) and the banner's.
// They are settings of the build, read from the file ads.cfg beside the other
// assets, never part of the code.
//
// Both have the form PREFIX-PUBLISHER/UNIT: the service's publisher prefix, a
// hyphen, the publisher's 16-digit number, a slash and a 10-digit unit number.
// The two share the prefix and the publisher number and differ in the unit.
#pragma once

#include <optional>
#include <string>

namespace carom::ads {

inline constexpr const char* kConfigFile = "ads.cfg";

struct Identifiers {
  std::string init_id;
  std::string banner_id;
};

// What is wrong with one identifier's form, or nullopt when it is well formed.
std::optional<std::string> identifier_fault(const std::string& id);
// What is wrong with the pair, or nullopt when both are well formed and
// belong together.
std::optional<std::string> identifiers_fault(const Identifiers& ids);

// Reads the settings text: lines "init_id = …" and "banner_id = …", blank
// lines and lines starting with "#". Both keys are required and checked.
// Throws AssetError naming `file`, the line and the fault.
Identifiers parse_config(const std::string& text, const std::string& file);

}  // namespace carom::ads
