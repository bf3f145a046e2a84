#pragma once
// The cursor the program wants over its windows, as an index 0..69 into its
// cursor table. The windows show it when the pointer is over them.
namespace host {

constexpr int kCursorTableSize = 70;

// Takes an index of the table; an index outside it is ignored.
void setWindowCursor(int index);
// The index last set; 0 (the arrow) at start.
int getWindowCursor();

} // namespace host
