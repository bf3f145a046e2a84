#pragma once
// Holding the X screen saver off while a window needs the screen; kept in a
// file of its own so that no other file sees the X headers' macros.

// Suspends the screen saver (true) or lets it run again (false). The
// suspension belongs to a display connection of its own, so it also ends
// when the program does. Answers false when there is no X display.
bool suspendXScreenSaver(bool suspend);
