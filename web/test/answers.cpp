// The desktop program's answers for the browser test: runs the lookup for each argument pair
// (diameter text, connection text) in turn on one recording window, as a user would click
// 显示 after each, and prints what every field and caption then shows, one JSON object a line.
#include "key_lookup.h"
#include "recording_view.h"

#include <cstdio>
#include <string>

namespace {
std::string json(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + '"';
}
} // namespace

int main(int argc, char* argv[]) {
    vantrel::testing::RecordingView window;
    for (int i = 1; i + 1 < argc; i += 2) {
        window.diameter = argv[i];
        window.connection = argv[i + 1];
        window.messages.clear();
        vantrel::runLookup(window);
        std::string line = "{\"diameter\":" + json(window.diameter) +
                           ",\"connection\":" + json(window.connection) + ",\"message\":" +
                           json(window.messages.empty() ? "" : window.messages.front()) +
                           ",\"shown\":{";
        const char* comma = "";
        for (const auto& [name, text] : window.shown) {
            line += comma + json(name) + ":" + json(text);
            comma = ",";
        }
        std::puts((line + "}}").c_str());
    }
}
