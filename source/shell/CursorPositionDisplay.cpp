#include "shell/CursorPositionDisplay.h"

void CursorPositionDisplay::update(const Location3& point)
{
    mPoint = point;
    ++mUpdateCount;
}

CursorPositionDisplay& getCursorPositionDisplay()
{
    static CursorPositionDisplay display;
    return display;
}
