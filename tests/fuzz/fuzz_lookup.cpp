// Feeds arbitrary bytes to the lookup as the diameter text and the connection text, and checks
// that a run either refuses with exactly one message and writes nothing, or writes all sixteen
// results, each once and each a text from the tables.
//
// Input: the diameter text, a 0xFF byte, then the connection text (0xFF never occurs in UTF-8,
// so any two texts can be written this way). Without a 0xFF the connection text is empty.
#include "key_lookup.h"
#include "recording_view.h"
#include "table_texts.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\xff');

    vantrel::testing::RecordingView view;
    view.diameter = std::string(input.substr(0, split));
    view.connection = split == std::string_view::npos ? "" : std::string(input.substr(split + 1));
    vantrel::runLookup(view);

    if (view.messages.size() > 1) {
        fail("more than one message");
    }
    if (view.messages.size() == 1) {
        if (!view.assignments.empty()) {
            fail("a message and assignments in the same run");
        }
        return 0;
    }
    if (view.assignments.size() != vantrel::resultFieldCount + 2) {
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
    return 0;
}
