#include "shell/CursorPositionDisplay.h"

#include "shell/statusBar.h"

void CursorPositionDisplay::update(const Location3& point)
{
    mPoint = point;
    ++mUpdateCount;
    statusBar::showCoordinates(point);
}

CursorPositionDisplay& getCursorPositionDisplay()
{
    static CursorPositionDisplay display;
    return display;
}
