// Reading the diameter the user typed: a lenient, locale-independent decimal conversion.
#pragma once

#include <optional>
#include <string_view>

namespace vantrel {

// Reads the decimal number at the start of `text`: leading blanks (spaces, tabs), an optional
// sign, digits, and an optional fraction after ".". Reading stops at the first character that
// cannot continue the number, so "12,5" reads as 12 and "50mm" as 50; a text without a leading
// number reads as 0.
//
// Exponents are not read: "5e1" is 5, not 50. A diameter field holds a plain decimal, and
// reading "e" as an exponent would let a stray letter turn 5 into 50.
//
// The number is converted to the nearest 64-bit value, then rounded to the nearest 32-bit value
// (so "8.0000001" is 8 and "500.00001" is 500). Nothing is returned when the number does not fit
// either format; the caller reports it as out of range. Takes time linear in the text's length.
std::optional<float> readDiameter(std::string_view text);

} // namespace vantrel
