// The toolkit platform the program prefers where it has a preference of its own.
#pragma once

// On Windows, text drawn by FreeType, as on Linux: the same glyphs at the same weight on every
// system (Windows' own engine leaves the thin strokes of the form's face grey), unless the user
// chose a platform setting. Elsewhere nothing. Call it before the application object is made.
void choosePreferredPlatform();
