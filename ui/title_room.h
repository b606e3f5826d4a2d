// Room on a window manager's title bar for a small window's title.
#pragma once

class QMessageBox;

// Widens the message box, where its text alone leaves it narrow, so that a window manager's bar
// shows its title whole beside the manager's icon and buttons: openbox draws minimise, maximise
// and close on a message too, and cuts the title short to the room left ("V··· el").
// `barHeight` is the height of the manager's title bar as its frame around the main window says,
// 0 where none is known.
void leaveRoomForTitle(QMessageBox& box, int barHeight);
