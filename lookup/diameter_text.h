// Reading the diameter the user typed: a lenient, locale-independent decimal conversion.
#pragma once

#include <optional>
#include <string_view>

namespace vantrel {

// Reads the decimal number at the start of the UTF-8 `text`: leading blanks, an optional sign,
// digits, and an optional fraction after a decimal point. Reading stops at the first character
// that cannot continue the number, so "12,5" reads as 12 and "50mm" as 50; a text without a
// leading number reads as 0.
//
// Chinese input methods type full-width forms, and text pasted from documents brings other
// blanks, so each of these counts as its ASCII counterpart, and a number may mix both forms:
//   digits        0-9 and the full-width ０-９ (U+FF10 to U+FF19)
//   decimal point "." and the full-width "．" (U+FF0E), and "。" (U+3002), which the "." key
//                 types in Chinese punctuation mode: "12。5" is 12.5, not 12
//   signs         "+" and "-", and the full-width "＋" (U+FF0B) and "－" (U+FF0D)
//   blanks        space and tab, the no-break space (U+00A0) and the ideographic space
//                 (U+3000); only before the number
// Nothing else is read: the full-width comma "，" stops the number as "," does.
//
// Exponents are not read: "5e1" is 5, not 50. A diameter field holds a plain decimal, and
// reading "e" as an exponent would let a stray letter turn 5 into 50.
//
// The number is converted to the nearest 64-bit value, then rounded to the nearest 32-bit value
// (so "8.0000001" is 8 and "500.00001" is 500). Nothing is returned when the number does not fit
// either format; the caller reports it as out of range. Takes time linear in the text's length.
std::optional<float> readDiameter(std::string_view text);

} // namespace vantrel
