#include "diameter_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace vantrel {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return at;
}

} // namespace

std::optional<float> readDiameter(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at])) {
        ++at;
    }

    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }

    // The number proper: digits, then an optional "." and more digits.
    const std::size_t numberStart = at;
    std::size_t numberEnd = skipDigits(text, at);
    bool anyDigit = numberEnd > numberStart;
    if (numberEnd < text.size() && text[numberEnd] == '.') {
        const std::size_t fractionEnd = skipDigits(text, numberEnd + 1);
        anyDigit = anyDigit || fractionEnd > numberEnd + 1;
        numberEnd = fractionEnd;
    }
    if (!anyDigit) {
        return 0.0f;
    }

    // The scan above has already fixed what the number is; from_chars only turns those
    // characters into the correctly rounded double, without consulting the locale. Fixed format
    // reads no exponent and no "inf" or "nan".
    double magnitude = 0.0;
    const char* first = text.data() + numberStart;
    const char* last = text.data() + numberEnd;
    const auto [end, error] = std::from_chars(first, last, magnitude, std::chars_format::fixed);
    if (error != std::errc{} || end != last || !std::isfinite(magnitude)) {
        // Too large for a double, or so small that it underflows: no diameter of a shaft.
        return std::nullopt;
    }
    if (magnitude > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    const float value = static_cast<float>(magnitude);
    return negative ? -value : value;
}

} // namespace vantrel
