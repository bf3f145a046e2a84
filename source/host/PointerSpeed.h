#pragma once
// The pointer speed that accurate drags lower and put back. The desktop's own
// pointer settings are never touched: this layer keeps the speed the program
// reads and writes, starting at 10, the middle of the 1 to 20 scale.
#include <functional>

namespace host {

// The speed as read now; -1 when it cannot be read.
int readPointerSpeed();
// Takes a new speed; the next read answers it.
void writePointerSpeed(int speed);

// Makes reads fail (answer -1) or succeed again, and answers the previous
// setting; for tests of the unreadable case.
bool setPointerSpeedReadable(bool readable);

// Moves the pointer to a point in the client coordinates of the window that
// has the mouse. The windows install the mover; without one nothing moves.
void warpPointer(int x, int y);
using PointerWarper = std::function<void(int x, int y)>;
// Installs a mover and answers the previous one.
PointerWarper setPointerWarper(PointerWarper warper);

} // namespace host
