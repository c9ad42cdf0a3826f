// The level map's object kinds: their handles, and their registration.
#pragma once

#include "runtime/registry.h"

namespace carom {

namespace kinds {
inline constexpr KindTag levelgotoButton{"levelgotoButton"};
inline constexpr KindTag levelNumbers{"levelNumbers"};
inline constexpr KindTag levelLock{"levelLock"};
inline constexpr KindTag pointer{"pointer"};  // the tracker
inline constexpr KindTag move{"move"};        // the page scroller's mover
inline constexpr KindTag arrowright{"arrowright"};
inline constexpr KindTag arrowleft{"arrowleft"};
inline constexpr KindTag lockNumbers{"lockNumbers"};  // the locked tiles' numbers
inline constexpr KindTag pageDots{"pageDots"};
inline constexpr KindTag mapRecords{"mapRecords"};        // the star total and the first-try marks
inline constexpr KindTag recordsButton{"recordsButton"};  // opens the records board
inline constexpr KindTag recordsBoard{"recordsBoard"};
}  // namespace kinds

void register_levelselect_kinds(Registry& r);

}  // namespace carom
