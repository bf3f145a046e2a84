#include "edit/CreatePolylineBehavior.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "app/basePlanWindow.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "document/basePlan.h"
#include "edit/CreateCurveStrategy.h"
#include "edit/ToolRegistration.h"
#include "edit/edit.h"
#include "foundation/GeometryMath.h"
#include "foundation/Units.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"

namespace {

constexpr int32_t kCreatePolylineBehaviorCode = 67;
constexpr int32_t kCreatePolylineBehaviorCursor = kCrossHairCursor;
constexpr int32_t kNoCreateCadState = 23449;

const std::array kCreatePolylineBehaviorRegistrations{
    ToolRegistration{861, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor},   ToolRegistration{20006, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor},
    ToolRegistration{20007, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor}, ToolRegistration{20210, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor},
    ToolRegistration{20201, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor}, ToolRegistration{843, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor},
    ToolRegistration{20005, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor}, ToolRegistration{841, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor},
    ToolRegistration{827, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor},   ToolRegistration{20027, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor},
    ToolRegistration{20008, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor}, ToolRegistration{20009, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor},
    ToolRegistration{20211, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor}, ToolRegistration{20010, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor},
    ToolRegistration{20202, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor}, ToolRegistration{20001, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor},
    ToolRegistration{20002, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor}, ToolRegistration{20003, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor},
    ToolRegistration{20004, kCreatePolylineBehaviorCode, kCreatePolylineBehaviorCursor},
};

} // namespace

double unitStep()
{
    return gUseMetric != 0 ? 30.0 : 12.0;
}

double defaultSquareHalfSteps(int32_t mode)
{
    switch (mode) {
    case 827:
    case 841:
    case 861:
    case 20001:
    case 20002:
    case 20003:
    case 20004:
    case 20005:
    case 20008:
    case 20009:
    case 20010:
    case 20027:
    case 20201:
    case 20202:
        return 5.0;
    case 20210:
    case 20211:
        return 0.5;
    default:
        return 1.0;
    }
}

bool isTriangleMode(int32_t mode)
{
    return mode == 20009 || mode == 20027 || mode == 20202;
}

int triangleCornerFor(const Location2& anchor, const Location2& current)
{
    const double width = std::fabs(current.x - anchor.x);
    const double height = std::fabs(current.y - anchor.y);
    const bool wide = height < width;
    if (current.x > anchor.x) {
        if (current.y > anchor.y) {
            return wide ? 0 : 2;
        }
        return wide ? 3 : 1;
    }
    if (current.y > anchor.y) {
        return wide ? 1 : 3;
    }
    return wide ? 2 : 0;
}

CreatePolylineBehavior::CreatePolylineBehavior(edit& owner, bool createNow) : CreationBehavior(owner, createNow) {}

bool CreatePolylineBehavior::isCreationSuppressed()
{
    updateKeyState();
    if ((getKeyState() & kKeyStateAlt) != 0 || getMouseButton() == 1) {
        return true;
    }
    return getMouseButton() == 0 && getPrefMgr().values().getInt(kPrefCadState) == kNoCreateCadState;
}

bool CreatePolylineBehavior::mouseDown(lobject* copy)
{
    if (isCreationSuppressed()) {
        return false;
    }
    CreationBehavior::mouseDown(copy);
    mAnchor = getEdit().getPlanPoint();
    mCurrent = mAnchor;
    // The plan's surface is level at height 0.
    mElevation = 0.0;
    return true;
}

bool CreatePolylineBehavior::mouseDrag(lobject* copy)
{
    mCurrent = getEdit().getPlanPoint();
    auto* polyline = dynamic_cast<polyLine*>(copy);
    if (polyline == nullptr) {
        return false;
    }
    shapeRectangle(*polyline, false);
    return true;
}

bool CreatePolylineBehavior::shapeRectangle(polyLine& polyline, bool commit)
{
    Location2 anchor = mAnchor;
    Location2 current = mCurrent;
    if (anchor.distanceTo(current) < getDragTolerance(getEdit(), anchor)) {
        if (!commit) {
            return false;
        }
        const double h = defaultSquareHalfSteps(getEdit().getMode()) * unitStep();
        anchor = Location2(current.x - h, current.y - h);
        current = Location2(current.x + h, current.y + h);
    }
    const double xmin = std::min(anchor.x, current.x);
    const double xmax = std::max(anchor.x, current.x);
    const double ymin = std::min(anchor.y, current.y);
    const double ymax = std::max(anchor.y, current.y);
    std::array<Location2, 4> corners{Location2(xmin, ymax), Location2(xmax, ymax), Location2(xmax, ymin),
                                     Location2(xmin, ymin)};
    if (isTriangleMode(getEdit().getMode())) {
        const int replaced = triangleCornerFor(anchor, current);
        double sx = 0.0;
        double sy = 0.0;
        for (int i = 0; i < 4; ++i) {
            if (i != replaced) {
                sx += corners[static_cast<size_t>(i)].x;
                sy += corners[static_cast<size_t>(i)].y;
            }
        }
        corners[static_cast<size_t>(replaced)] = Location2(sx / 3.0, sy / 3.0);
    }
    polyline.deleteAllEdges();
    for (size_t i = 0; i < corners.size(); ++i) {
        polyline.appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    polyline.setClosed(true);
    polyline.setElevation(mElevation);
    return true;
}

bool CreatePolylineBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    // A click on an object belongs to that object, not to a new one.
    edit& controller = getEdit();
    basePlanWindow* window = controller.getView().getWindow();
    if (window != nullptr && controller.withinClickTolerance() &&
        window->hasObjectAt(controller.getView(), controller.getDownPoint())) {
        return false;
    }
    auto* polyline = dynamic_cast<polyLine*>(getEdit().getObject());
    if (polyline == nullptr || !shapeRectangle(*polyline, true)) {
        return false;
    }
    const Vector2 gesture(getStartPoint(), mCurrent);
    const bool zeroLength = nearlyEqual(gesture.length, 0.0, 1000.0);
    if ((zeroLength && isCreationSuppressed()) || getEdit().getMode() == kCommandEditDefaults) {
        return false;
    }
    basePlan* plan = mTargetPlan != nullptr ? mTargetPlan : getEdit().getView().getBasePlanPtr();
    if (plan == nullptr) {
        return false;
    }
    placeIntoPlan(*polyline, *plan);
    setOwnsObject(false);
    return true;
}
