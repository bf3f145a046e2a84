// Small questions asked of a line and reshapings by its end points.
#include <cmath>
#include <memory>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "dialogs/attributesDlg.h"
#include "edit/edit.h"
#include "shell/StringTable.h"

void Line::remapX(double a, double b, double c)
{
    Location2 start = getEndPoint(STARTV);
    Location2 end = getEndPoint(ENDV);
    start.x = (start.x - a) * b + c;
    end.x = (end.x - a) * b + c;
    setFromPoints(start, end);
}

Location2 Line::pointAlongOffset(double distance, double sideways, int16_t end, bool withOffset) const
{
    Location2 point = pointAtDistance2(distance, end);
    if (withOffset) {
        const Vector2 normal = getRightNormal(point);
        point.offsetBy(normal.dx * sideways, normal.dy * sideways);
    }
    return point;
}

double Line::distanceAlongUnclamped(int16_t end, const Location2& point, double) const
{
    return mGeometry.distanceAlong(end, point);
}

bool Line::isPointOn(const Location2& point, double tolerance) const
{
    int16_t end = STARTV;
    return std::fabs(sideOf(point)) < tolerance && closestPoint(end, point) < tolerance;
}

Location2 Line::nearestEnd(const Location2& point, int16_t& end) const
{
    const Location2 start = getEndPoint(STARTV);
    const Location2 finish = getEndPoint(ENDV);
    end = point.distanceTo(start) < point.distanceTo(finish) ? STARTV : ENDV;
    return end == STARTV ? start : finish;
}

double Line::crossDirection(const Line& other, const Location2& point) const
{
    const Vector2 mine = getPointAt(STARTV, point);
    const Vector2 theirs = other.getPointAt(STARTV, point);
    return mine.dx * theirs.dy - mine.dy * theirs.dx;
}

bool Line::isPerpendicularTo(const Line& other, double tolerance) const
{
    return getDirection(STARTV).isPerpendicularTo(other.getDirection(STARTV), tolerance);
}

int32_t Line::findFloorIndex(const std::vector<basePlan*>& floors, const basePlan* sheet)
{
    for (size_t i = 0; i < floors.size(); ++i) {
        if (floors[i] != nullptr && floors[i] == sheet) {
            return static_cast<int32_t>(i);
        }
    }
    for (size_t i = 0; i < floors.size(); ++i) {
        if (floors[i] != nullptr) {
            return static_cast<int32_t>(i);
        }
    }
    return 0;
}

polyLine* Line::getOutlinePolyLine(polyLine*& holder, int32_t)
{
    auto outline = std::make_unique<polyLineS2>();
    outline->appendEdge(new Line(mGeometry));
    outline->appendEdge(new Line(mGeometry.getReversed()));
    delete holder;
    holder = outline.release();
    return holder;
}

bool Line::isOnSpline() const
{
    return mOwnerPoly != nullptr && mOwnerPoly->isSpline();
}

lobject* Line::getRootOwner()
{
    return mOwnerPoly != nullptr ? mOwnerPoly->getRootOwner() : this;
}

int32_t Line::openDialog(edit& controller)
{
    if (!isManagedObject()) {
        return 0;
    }
    attributesDlg dialog(getDialogSelection(controller), false, &controller.getView(), nullptr, kLineDialogKind, -1,
                         -1);
    dialog.setTitle(loadResourceString(6378));
    return dialog.doModal();
}
