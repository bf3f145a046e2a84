/*
 * Turns a cabinet into a rectangle in plan and answers geometric questions about it. The four
 * corners come from the depth line and the width, and both the side segments and the joined
 * footprints are built from them. A side index of 4 stands for no side, and asking for that side
 * gives a segment of no length. Heights are compared in integer units, positions in model units.
 */
#include "cabinets/CabinetSides.h"

#include <cmath>

#include "cabinets/cabinet.h"
#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "foundation/Units.h"

namespace {

void cabinetCorners(const cabinet& cab, Location2 corners[4])
{
    const pvector& depth = cab.getDepthLine();
    const Vector2& d = depth.getVector();
    const double half = double(cab.getWidth()) / double(gLengthSubdivisions) / 2.0;
    // The depth line runs through the middle of the box from back to front, and this is its
    // perpendicular scaled to half the width. With a line from (0,0) to (0,24) and a width of 30
    // the corners are (-15,0), (15,0), (15,24) and (-15,24).
    const double px = d.dy * half;
    const double py = -d.dx * half;
    const Location2 back = depth.getStart();
    const Location2 front = depth.getEndPoint(ENDV);
    corners[0] = Location2(back.x - px, back.y - py);
    corners[1] = Location2(back.x + px, back.y + py);
    corners[2] = Location2(front.x + px, front.y + py);
    corners[3] = Location2(front.x - px, front.y - py);
}

} // namespace

pvector getCabinetSide(const cabinet& cab, int16_t index)
{
    Location2 c[4];
    cabinetCorners(cab, c);
    switch (index) {
    case 0:
        return pvector(c[0], c[1]);
    case 2:
        return pvector(c[1], c[2]);
    case 1:
        return pvector(c[2], c[3]);
    case 3:
        return pvector(c[3], c[0]);
    default:
        return pvector(c[0], c[0]);
    }
}

bool cabinetHasCornerSide(const cabinet&) { return false; }

int16_t cabinetSideAgainst(const cabinet& cab, const pvector& line, double tolerance)
{
    if (line.getLength() <= 0.0) {
        return 4;
    }
    const Vector2& u = line.getVector();
    for (int16_t k = 0; k < 4; ++k) {
        const pvector side = getCabinetSide(cab, k);
        if (side.getLength() <= 0.0) {
            continue;
        }
        const Vector2& v = side.getVector();
        // The absolute value accepts a side running either way along the line.
        if (std::fabs(u.dx * v.dy - u.dy * v.dx) > 0.0001) {
            continue;
        }
        auto across = [&](const Location2& p) {
            return std::fabs((p.x - line.getStart().x) * -u.dy + (p.y - line.getStart().y) * u.dx);
        };
        if (across(side.getStart()) > tolerance || across(side.getEndPoint(ENDV)) > tolerance) {
            continue;
        }
        const double a = line.distanceAlong(STARTV, side.getStart());
        const double b = line.distanceAlong(STARTV, side.getEndPoint(ENDV));
        if (std::max(a, b) > 0.0 && std::min(a, b) < line.getLength()) {
            return k;
        }
    }
    return 4;
}

bool cabinetHoldsHeight(const cabinet& cab, int32_t height)
{
    const int32_t base = static_cast<int32_t>(std::lround(cab.getFloorElevation() * gLengthSubdivisions));
    // Both ends are inclusive, so a height exactly at the top or bottom counts as held.
    return base + cab.getBottomHeight() <= height && base + cab.getTopHeight() >= height;
}

double getCabinetBackOffset(const cabinet&) { return 0.0; }

bool hasCabinetBackOffsetFlag(const cabinet&) { return false; }

int connectPolygons(const std::vector<cabinet*>& cabinets, int32_t height, uint8_t kind,
                             std::vector<std::unique_ptr<polyLineS>>& out, int capacity)
{
    PolyLineSPtrList boxes;
    for (const cabinet* cab : cabinets) {
        if (cab == nullptr || cab->getKind() != kind || !cabinetHoldsHeight(*cab, height)) {
            continue;
        }
        Location2 c[4];
        cabinetCorners(*cab, c);
        auto box = std::make_shared<polyLineS>();
        box->setFromPointArray(c, 4, true);
        box->fixOrientation();
        boxes.push_back(box);
    }
    if (boxes.empty()) {
        return 0;
    }
    PolyLineSPtrList joined;
    if (boxes.size() == 1) {
        joined = boxes;
    } else if (!unitePolyLines(boxes, joined)) {
        // If joining fails the separate boxes are used, so the cabinets still appear in the
        // result.
        joined = boxes;
    }
    int written = 0;
    for (const std::shared_ptr<polyLineS>& piece : joined) {
        if (written >= capacity) {
            break;
        }
        // Copied because the pieces are held by shared pointers, while out needs sole ownership of
        // its own.
        out.emplace_back(new polyLineS(*piece));
        ++written;
    }
    return written;
}
