#include "edit/AngleRestrictionsVisitor.h"

#include <cmath>

#include "cad/BoxInterface.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "foundation/pvector.h"

namespace {

// Directions computed from the corners of one outline differ in the last
// places; a billionth of a degree apart they are the same direction.
double intoCircle(double degrees)
{
    degrees = std::round(degrees * 1e9) / 1e9;
    while (degrees < 0.0) {
        degrees += 360.0;
    }
    while (degrees >= 360.0) {
        degrees -= 360.0;
    }
    return degrees;
}

double angleDegrees(const Vector2& direction)
{
    return std::atan2(direction.dy, direction.dx) * 180.0 / 3.14159265358979323846;
}

} // namespace

void AngleRestrictionsVisitor::addRightAngles(double degrees)
{
    for (int quarter = 0; quarter < 4; ++quarter) {
        mOutput.insert(intoCircle(degrees + 90.0 * quarter));
    }
}

bool AngleRestrictionsVisitor::visit(const lobject&)
{
    for (const double angle : mRestricted) {
        addRightAngles(std::fmod(intoCircle(angle), 90.0));
    }
    return true;
}

bool AngleRestrictionsVisitor::visit(const BoxInterface& object)
{
    addRightAngles(angleDegrees(object.getBox().getVector()));
    return true;
}

bool AngleRestrictionsVisitor::visit(const polyLine& object)
{
    for (const Line* edge : object.getEdges()) {
        if (edge != nullptr) {
            addRightAngles(angleDegrees(edge->getPvector().getVector()));
        }
    }
    return true;
}
