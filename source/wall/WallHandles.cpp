// The wall's generic edit operations: each runs on the wall's edit line (the
// line the plan shows as its reference) and the wall takes the line back.
#include "wall/Wall.h"
#include "wall/WallEditLine.h"

void Wall::setEndEdge(int32_t value, const Location2& start, const Location2& end)
{
    WallEditLine line = getEditLine(false);
    line.setEndEdge(value, start, end);
    setEditLine(line, false);
}
