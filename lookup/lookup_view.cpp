/*
 * Gives result fields and caption frames their control names; the name array is indexed by enum
 * value, so its order must follow ResultField.
 */
#include "lookup_view.h"

#include <array>

namespace vantrel {

namespace {
// clang-format off
constexpr std::array<std::string_view, resultFieldCount> resultFieldNames = {
    "TJ", "TJL", "T轴s", "T轴x", "T毂s", "T毂x",
    "T轴t", "T轴ts", "T轴tx", "T毂t1", "T毂t1s", "T毂t1x", "Txr", "Tdr",
};
// clang-format on
} // namespace

std::string_view controlName(ResultField field) {
    // A value past the last field throws std::out_of_range.
    return resultFieldNames.at(static_cast<std::size_t>(field));
}

std::string_view controlName(FitFrame frame) {
    return frame == FitFrame::Frame轴 ? "Frame轴" : "Frame毂";
}

} // namespace vantrel
