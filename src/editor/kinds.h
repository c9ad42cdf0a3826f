// The object kinds of the editor: their handles, and their registration.
#pragma once

#include "runtime/registry.h"

namespace carom {

namespace kinds {
inline constexpr KindTag editor{"editorscreen"};    // the editor screen's one instance
inline constexpr KindTag makebutton{"makebutton"};  // "Make" on the level map
inline constexpr KindTag editbutton{"editbutton"};  // "Edit" on a level played from the editor
inline constexpr KindTag shotreplay{"shotreplay"};  // plays the proof's winning shot
inline constexpr KindTag mylevelsbutton{"mylevelsbutton"};  // "My levels" on the level map
inline constexpr KindTag shelfscreen{"shelfscreen"};        // the My levels screen's one instance
}  // namespace kinds

void register_editor_kinds(Registry& r);

}  // namespace carom
