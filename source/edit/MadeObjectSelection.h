#pragma once
// A creation gesture whose result the user goes on with: when the gesture's
// edit ends on release, the window keeps an edit of what it made instead,
// so that it shows selected with its handles.
#include <cstdint>
#include <vector>

class edit;
class lobject;
class Location2;

// The made objects become the window's edit once the gesture's edit ends:
// one as the edited object (picked at the point), several as one selection,
// in the mode given. False, with nothing kept, when the gesture's edit is
// not the window's drag or nothing was made.
bool keepMadeObjectsSelected(edit& gesture, const std::vector<lobject*>& made, int32_t mode, const Location2& point);
