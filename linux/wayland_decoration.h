// Whether the Wayland compositor draws windows' title bars itself (server-side decorations,
// which KDE's kwin offers; GNOME's mutter and weston do not). Where it does, its bar is the one
// every other window of that desktop wears, and it honours a fixed-size window: no maximise,
// nothing that resizes.
#pragma once

// Asked once, of the compositor the program runs under, through a connection of its own; false
// where the platform is not Wayland or the compositor cannot be asked.
bool compositorDrawsTitleBars();
