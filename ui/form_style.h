// Fitting the platform's look to a form laid out for a classic desktop: its font, and frames
// whose caption sits on the frame line.
#pragma once

class QWidget;

// The form was laid out for a 9-point font whose CJK characters are 12 px wide and whose Latin
// letters and digits are half as wide, and carries such a font (Noto Sans Mono CJK SC). Where
// the platform's UI font is a Chinese font and fits every text too, the form takes that instead.
// Wider defaults (DejaVu Sans on Debian, whose Chinese comes from a fallback font) clip labels
// such as "轴径d(mm)" and are not taken.
void usePlatformFontWhereItFits(QWidget& form);

// The form places a frame's first control 16 px below the frame's top, for a caption drawn on
// the frame line. Styles that set the caption above the frame (Fusion) would run the line
// through those controls; such frames get the classic style, which draws the caption on it.
void keepCaptionsOnFrameLines(QWidget& form);
