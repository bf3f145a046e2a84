// The lights of a light fixture: each placed where the fixture holds it, by
// its offsets from the fixture, and aimed as the fixture faces.
#include <cmath>

#include "document/plan.h"
#include "electrical/Electrical.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"
#include "view3d/plight.h"

namespace {

// The symbol flag of fixtures whose height is measured up from the floor.
constexpr uint32_t kFixtureFromFloor = 0x10;
// Below this height a fixture measured from the floor holds its lights
// above itself, in plan units of an inch.
constexpr double kLowFixtureHeight = 60.0;

} // namespace

void plight::placeRelativeToFixture(const Electrical& fixture)
{
    const Electrical::PlacementFrame frame = fixture.getPlacementFrame();
    const double fx = frame.facing.dx;
    const double fy = frame.facing.dy;
    // The facing turned a quarter to the left.
    const double sx = -fy;
    const double sy = fx;
    const double side = mFixture.sideOffset;
    Location2 at;
    if (fixture.getAttachedWall() != nullptr) {
        mHeight = mFixture.fixtureOffset1;
        const Location2& w = frame.anchor;
        at = Location2(w.x + fx * mFixture.fixtureOffset2 + sx * side, w.y + fy * mFixture.fixtureOffset2 + sy * side);
    } else {
        const double h = fixture.getHeight() * gFineIncrement;
        const bool above = (fixture.getSymbolFlags() & kFixtureFromFloor) != 0 && h < kLowFixtureHeight * gRoundUnitsPerInch;
        mHeight = above ? mFixture.fixtureOffset2 : -mFixture.fixtureOffset2;
        const Location2 q = fixture.getLocation();
        at = Location2(q.x + sx * side + fx * mFixture.fixtureOffset1, q.y + sy * side + fy * mFixture.fixtureOffset1);
    }
    const double facing = std::atan2(fy, fx) * 180.0 / Vector2::kPi;
    const Vector2& relative = mFixture.relativeDirection;
    const double turn = std::hypot(relative.dx, relative.dy) > 0.0
                            ? std::atan2(relative.dy, relative.dx) * 180.0 / Vector2::kPi
                            : 0.0;
    const double aim = (facing + turn) * Vector2::kPi / 180.0;
    mLocation = pvector(at, Vector2(std::cos(aim), std::sin(aim)));
}

void Electrical::placeLights()
{
    if (dynamic_cast<plan*>(mPlan) == nullptr) {
        return;
    }
    for (plight* light : getLights()) {
        light->placeRelativeToFixture(*this);
    }
}
