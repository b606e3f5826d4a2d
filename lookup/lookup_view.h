// What the key lookup needs of the window it runs on. The window implements this; the lookup
// knows nothing else of it. All texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// The result text boxes, named as the window's controls are.
enum class ResultField {
    TJ,     // key b×h
    TJL,    // key length range
    T轴s,   // shaft keyway width, upper deviation
    T轴x,   // shaft keyway width, lower deviation
    T毂s,   // hub keyway width, upper deviation
    T毂x,   // hub keyway width, lower deviation
    T轴t,   // shaft keyway depth t
    T轴ts,  // its upper deviation
    T轴tx,  // its lower deviation
    T毂t1,  // hub keyway depth t1
    T毂t1s, // its upper deviation
    T毂t1x, // its lower deviation
    Txr,    // smallest corner radius r
    Tdr,    // largest corner radius r
};
inline constexpr std::size_t resultFieldCount = 14;

// The frames whose captions name the keyway width fits.
enum class FitFrame { Frame轴, Frame毂 };

// The control name of a field or frame, as the window's objects are named.
std::string_view controlName(ResultField field);
std::string_view controlName(FitFrame frame);

class LookupView {
public:
    virtual ~LookupView() = default;

    virtual std::string diameterText() const = 0;   // the text of TD
    virtual std::string connectionText() const = 0; // the text of Clj

    virtual void setResult(ResultField field, std::string_view text) = 0;
    virtual void setFitCaption(FitFrame frame, std::string_view caption) = 0;

    // A modal message with only an OK button; returns once the user has dismissed it.
    virtual void showMessage(std::string_view message) = 0;

protected:
    LookupView() = default;
    LookupView(const LookupView&) = default;
    LookupView& operator=(const LookupView&) = default;
};

} // namespace vantrel
