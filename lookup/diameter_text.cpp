#include "diameter_text.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace vantrel {

namespace {

// What one character of the text can be to the number.
enum class Role { Blank, Plus, Minus, Digit, Point, Other };

struct Symbol {
    Role role;
    std::size_t length; // in bytes
    char digit = 0;     // '0' to '9' for a digit
};

// Full-width forms lie in U+FF01 to U+FF5E, 0xFEE0 above their ASCII counterparts; in UTF-8
// they are EF BC 81-BF and EF BD 80-9E, which puts the digits at EF BC 90-99.
Symbol symbolAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    const unsigned char c = byte(0);
    if (c >= '0' && c <= '9') {
        return {Role::Digit, 1, static_cast<char>(c)};
    }
    switch (c) {
    case ' ':
    case '\t':
        return {Role::Blank, 1};
    case '+':
        return {Role::Plus, 1};
    case '-':
        return {Role::Minus, 1};
    case '.':
        return {Role::Point, 1};
    case 0xC2:
        return byte(1) == 0xA0 ? Symbol{Role::Blank, 2} : Symbol{Role::Other, 1}; // U+00A0
    case 0xE3:
        if (byte(1) == 0x80 && byte(2) == 0x80) {
            return {Role::Blank, 3}; // U+3000 ideographic space
        }
        if (byte(1) == 0x80 && byte(2) == 0x82) {
            return {Role::Point, 3}; // U+3002 ideographic full stop
        }
        return {Role::Other, 1};
    case 0xEF:
        if (byte(1) != 0xBC) {
            return {Role::Other, 1};
        }
        if (byte(2) >= 0x90 && byte(2) <= 0x99) {
            return {Role::Digit, 3, static_cast<char>('0' + (byte(2) - 0x90))};
        }
        switch (byte(2)) {
        case 0x8B:
            return {Role::Plus, 3};
        case 0x8D:
            return {Role::Minus, 3};
        case 0x8E:
            return {Role::Point, 3};
        }
        return {Role::Other, 1};
    }
    return {Role::Other, 1};
}

// Appends the run of digits at `at` to `digits` as ASCII and returns where the run ends.
std::size_t takeDigits(std::string_view text, std::size_t at, std::string& digits) {
    for (Symbol s = symbolAt(text, at); s.role == Role::Digit; s = symbolAt(text, at)) {
        digits.push_back(s.digit);
        at += s.length;
    }
    return at;
}

} // namespace

std::optional<float> readDiameter(std::string_view text) {
    std::size_t at = 0;
    Symbol s = symbolAt(text, at);
    while (s.role == Role::Blank) {
        at += s.length;
        s = symbolAt(text, at);
    }

    bool negative = false;
    if (s.role == Role::Plus || s.role == Role::Minus) {
        negative = s.role == Role::Minus;
        at += s.length;
    }

    // The number proper, written out in ASCII: digits, then an optional point and more digits.
    std::string number;
    at = takeDigits(text, at, number);
    if (const Symbol point = symbolAt(text, at); point.role == Role::Point) {
        number.push_back('.');
        takeDigits(text, at + point.length, number);
    }
    if (number.find_first_of("0123456789") == std::string::npos) {
        return 0.0f; // no number at the start, or a lone sign or point
    }

    // The scan above has already fixed what the number is; fast_float only turns those
    // characters into the correctly rounded double, without consulting the locale. Fixed format
    // reads no exponent.
    double magnitude = 0.0;
    const char* first = number.data();
    const char* last = first + number.size();
    const auto [end, error] =
        fast_float::from_chars(first, last, magnitude, fast_float::chars_format::fixed);
    if (error != std::errc{} || end != last || !std::isfinite(magnitude)) {
        return std::nullopt; // too large for a double
    }
    if (magnitude == 0.0 && number.find_first_of("123456789") != std::string::npos) {
        return std::nullopt; // so small that it underflows: no diameter of a shaft either
    }
    if (magnitude > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    const float value = static_cast<float>(magnitude);
    return negative ? -value : value;
}

} // namespace vantrel
