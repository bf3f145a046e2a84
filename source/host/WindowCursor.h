#pragma once
// The cursor the program wants over its windows, as an index 0..69 into its
// cursor table. The windows show it when the pointer is over them.
#include <cstdint>
#include <functional>

namespace host {

constexpr int kCursorTableSize = 70;

// Takes an index of the table; an index outside it is ignored.
void setWindowCursor(int index);
// The index last set; 0 (the arrow) at start.
int getWindowCursor();

// Where the pointer is on the screen; false when it cannot be told. Tests
// answer it themselves through a source of their own (an empty one goes back
// to the system's); setPointerSource answers the one it replaced.
bool getPointerPosition(int32_t& x, int32_t& y);
using PointerSource = std::function<bool(int32_t& x, int32_t& y)>;
PointerSource setPointerSource(PointerSource source);

// The system's colour of the MDI workspace behind the windows, 0x00BBGGRR.
uint32_t getWorkspaceColor();
// Answers the workspace colour in place of the system (tests); an empty one
// goes back to the system's. Answers the one it replaced.
using WorkspaceColorSource = std::function<uint32_t()>;
WorkspaceColorSource setWorkspaceColorSource(WorkspaceColorSource source);

} // namespace host
