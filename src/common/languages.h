// The languages the game speaks, and the one to start in.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace carom {

struct Language {
  const char* code;  // as kept in the settings file: "en", "de", "pt-BR"
  const char* name;  // in the language itself, as the settings board shows it
};

// English first.
std::span<const Language> languages();
const Language* language(std::string_view code);
// The game's language for a system's one ("de_AT.UTF-8", "pt-BR", "fr"):
// the same language where the game has it, else English.
std::string language_for(std::string_view system);

}  // namespace carom
