// The program's one computation: from the diameter and connection type on the window, fill
// every result field with the texts of the key tables.
#pragma once

#include "lookup_view.h"

#include <string_view>

namespace vantrel {

inline constexpr std::string_view outOfRangeMessage = "数值不在程序范围内。";
inline constexpr std::string_view unknownConnectionMessage = "请从列表中选择联接类型。";

// Reads TD and Clj from the view. When the diameter is outside 6 to 500 mm (or no number that
// fits), or the connection type is not one of the three, shows one message and changes nothing:
// a partial update would leave one key's data beside another's tolerances. Otherwise assigns
// all sixteen results.
void runLookup(LookupView& view);

} // namespace vantrel
