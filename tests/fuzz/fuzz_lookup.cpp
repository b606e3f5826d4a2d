// Feeds arbitrary bytes to the lookup as the diameter text and the connection text, and checks
// the run against a reference reading of the same input, written apart from the program's:
// - a message is shown exactly when the reference finds the diameter outside 6 to 500 mm (the
//   range message) or, failing that, the connection text none of the three types;
// - otherwise all sixteen results are assigned, each once, each a text from the tables, and each
//   the text of the band, width group and connection type that the reference finds.
//
// Input: the diameter text, a 0xFF byte, then the connection text (0xFF never occurs in UTF-8,
// so any two texts can be written this way). Without a 0xFF the connection text is empty.
#include "key_lookup.h"
#include "recording_view.h"
#include "section_table.h"
#include "table_texts.h"
#include "width_table.h"

#include <array>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

const std::set<std::string_view>& tableTexts() {
    static const std::set<std::string_view> texts = [] {
        std::set<std::string_view> all;
        for (const auto& [table, text] : vantrel::testing::allTableTexts()) {
            all.insert(text);
        }
        return all;
    }();
    return texts;
}

// The reference reader. Full-width forms and other blanks are first rewritten as ASCII; the
// number's extent is measured with strspn, and the C library converts it in the "C" locale.
std::string asAscii(std::string_view text) {
    static const std::array<std::pair<std::string_view, char>, 16> forms = {
        {
         {"０", '0'},
         {"１", '1'},
         {"２", '2'},
         {"３", '3'},
         {"４", '4'},
         {"５", '5'},
         {"６", '6'},
         {"７", '7'},
         {"８", '8'},
         {"９", '9'},
         {"．", '.'},
         {"。", '.'},
         {"＋", '+'},
         {"－", '-'},
         {"\u00a0", ' '},
         {"\u3000", ' '},
         }
    };
    std::string ascii;
    ascii.reserve(text.size());
    while (!text.empty()) {
        std::size_t taken = 1;
        char replacement = text.front();
        const bool isAscii = static_cast<unsigned char>(replacement) < 0x80;
        for (const auto& [form, c] : forms) {
            if (isAscii) {
                break;
            }
            if (text.starts_with(form)) {
                taken = form.size();
                replacement = c;
                break;
            }
        }
        ascii.push_back(replacement);
        text.remove_prefix(taken);
    }
    return ascii;
}

// The diameter as a 32-bit value, or nothing where it fits no format.
std::optional<float> referenceDiameter(std::string_view text) {
    const std::string ascii = asAscii(text);
    const char* p = ascii.c_str();
    p += std::strspn(p, " \t");
    const char* const numberStart = p;
    if (*p == '+' || *p == '-') {
        ++p;
    }
    std::size_t digits = std::strspn(p, "0123456789");
    p += digits;
    if (*p == '.') {
        const std::size_t fraction = std::strspn(p + 1, "0123456789");
        digits += fraction;
        p += 1 + fraction;
    }
    if (digits == 0) {
        return 0.0f;
    }
    const std::string number(numberStart, p);
    errno = 0;
    const double value = std::strtod(number.c_str(), nullptr);
    if (errno == ERANGE || !std::isfinite(value) ||
        std::fabs(value) > double(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

// The band by walking the limits from below: the last band whose lower limit d exceeds (6 itself
// opens band 1), as long as d does not pass 500.
std::optional<int> referenceBand(float d) {
    if (!(d >= 6.0f && d <= 500.0f)) {
        return std::nullopt;
    }
    int band = 1;
    for (std::size_t i = 0; i < vantrel::sectionBands.size(); ++i) {
        if (d > vantrel::sectionBands[i].over) {
            band = int(i) + 1;
        }
    }
    return band;
}

// A group of consecutive bands: the number of groups that end below the band.
template <typename Group, std::size_t N>
const Group& referenceGroup(const std::array<Group, N>& groups, int band) {
    std::size_t below = 0;
    for (const Group& group : groups) {
        below += group.bands.lastBand < band;
    }
    return groups.at(below);
}

std::optional<vantrel::Connection> referenceConnection(std::string_view text) {
    if (text == "较松键联接") {
        return vantrel::Connection::Loose;
    }
    if (text == "一般键联接") {
        return vantrel::Connection::Normal;
    }
    if (text == "较紧键联接") {
        return vantrel::Connection::Tight;
    }
    return std::nullopt;
}

// What every result shows after a run on the band and connection type.
std::array<std::pair<std::string_view, std::string_view>, 16>
expectedResults(int band, vantrel::Connection connection) {
    using namespace vantrel;
    const SectionBand& section = sectionBands.at(std::size_t(band - 1));
    const ConnectionType& type = connectionTypes.at(std::size_t(connection));
    const WidthGroup& widths = referenceGroup(widthGroups, band);
    const std::size_t group = std::size_t(&widths - widthGroups.data());
    const auto& deviations = connection == Connection::Loose    ? looseWidthDeviations
                             : connection == Connection::Normal ? normalWidthDeviations
                                                                : tightWidthDeviations;
    const WidthDeviations& width = deviations.at(group);
    const std::string_view depthUpper = referenceGroup(depthDeviationGroups, band).upper;
    const RadiusGroup& radius = referenceGroup(radiusGroups, band);
    return {
        {
         {"TJ", section.keySection},
         {"TJL", section.lengthRange},
         {"Frame轴", type.shaftFit},
         {"Frame毂", type.hubFit},
         {"T轴s", width.shaftUpper},
         {"T轴x", width.shaftLower},
         {"T毂s", width.hubUpper},
         {"T毂x", width.hubLower},
         {"T轴t", section.shaftDepth},
         {"T轴ts", depthUpper},
         {"T轴tx", " 0"},
         {"T毂t1", section.hubDepth},
         {"T毂t1s", depthUpper},
         {"T毂t1x", " 0"},
         {"Txr", radius.smallest},
         {"Tdr", radius.largest},
         }
    };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool cLocale = std::setlocale(LC_NUMERIC, "C") != nullptr;
    if (!cLocale) {
        fail("the C locale cannot be set");
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\xff');

    vantrel::testing::RecordingView view;
    view.diameter = std::string(input.substr(0, split));
    view.connection = split == std::string_view::npos ? "" : std::string(input.substr(split + 1));
    vantrel::runLookup(view);

    // The run's shape.
    if (view.messages.size() > 1) {
        fail("more than one message");
    }
    if (view.messages.size() == 1 && !view.assignments.empty()) {
        fail("a message and assignments in the same run");
    }
    if (view.messages.empty() && view.assignments.size() != vantrel::resultFieldCount + 2) {
        fail("a run without a message did not assign all sixteen results");
    }
    std::set<std::string> assigned;
    for (const std::string& line : view.assignments) {
        const std::size_t equals = line.find('=');
        if (!assigned.insert(line.substr(0, equals)).second) {
            fail("a result assigned twice");
        }
        if (!tableTexts().contains(std::string_view(line).substr(equals + 1))) {
            fail("a result text that no table holds");
        }
    }

    // The run against the reference reading.
    const std::optional<float> diameter = referenceDiameter(view.diameter);
    const std::optional<int> band = diameter ? referenceBand(*diameter) : std::nullopt;
    const std::optional<vantrel::Connection> connection = referenceConnection(view.connection);
    if (!band) {
        if (view.messages.size() != 1 || view.messages.front() != vantrel::outOfRangeMessage) {
            fail("the diameter is out of range, and the range message was not shown");
        }
        return 0;
    }
    if (!connection) {
        if (view.messages.size() != 1 ||
            view.messages.front() != vantrel::unknownConnectionMessage) {
            fail("the connection type is none of the three, and its message was not shown");
        }
        return 0;
    }
    if (!view.messages.empty()) {
        fail("a message for a diameter in range and a known connection type");
    }
    for (const auto& [name, text] : expectedResults(*band, *connection)) {
        const auto shown = view.shown.find(std::string(name));
        if (shown == view.shown.end() || shown->second != text) {
            std::fprintf(stderr, "%.*s shows \"%s\", the reference expects \"%.*s\"\n",
                         int(name.size()), name.data(),
                         shown == view.shown.end() ? "" : shown->second.c_str(), int(text.size()),
                         text.data());
            fail("a result that is not the reference's row");
        }
    }
    return 0;
}
