// A LookupView that plays the window: it hands out the two input texts and records every
// assignment and message in the order they come.
#pragma once

#include "lookup_view.h"

#include <map>
#include <string>
#include <vector>

namespace vantrel::testing {

struct RecordingView final : LookupView {
    std::string diameter = "50";
    std::string connection = "一般键联接";

    // Every assignment as "name=text", in order.
    std::vector<std::string> assignments;
    std::vector<std::string> messages;
    // What each control holds now, starting from the window's start state.
    std::map<std::string, std::string> shown = {
        {"Frame轴", "轴N9" },
        {"Frame毂", "毂Js9"}
    };

    std::string diameterText() const override { return diameter; }
    std::string connectionText() const override { return connection; }

    void setResult(ResultField field, std::string_view text) override {
        record(controlName(field), text);
    }
    void setFitCaption(FitFrame frame, std::string_view caption) override {
        record(controlName(frame), caption);
    }
    void showMessage(std::string_view message) override { messages.emplace_back(message); }

private:
    void record(std::string_view name, std::string_view text) {
        assignments.push_back(std::string(name) + "=" + std::string(text));
        shown[std::string(name)] = std::string(text);
    }
};

} // namespace vantrel::testing
