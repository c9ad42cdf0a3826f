// The game's fonts, named by handle as kinds and sounds are: a misspelt
// handle does not compile, and every name of the table below is checked
// against the font table (assets/fonts/fonts.json) when the game's data loads.
#pragma once

namespace carom {

struct FontName {
  const char* name;
};

namespace fonts {
inline constexpr FontName small{"fnt_small"};
inline constexpr FontName menu{"fnt_menu"};
inline constexpr FontName credits_big{"fnt_creditsBig"};
inline constexpr FontName levelpass{"fnt_levelpass"};
inline constexpr FontName button{"fnt_button"};  // a button's word, where it is not painted in
// Every handle above; a new font goes here too.
inline constexpr FontName all[] = {small, menu, credits_big, levelpass, button};
}  // namespace fonts

}  // namespace carom
