/*
 * Draws north pointers and spreads the direction of one of them over the whole document. Both
 * glyphs are point tables scaled by a hundredth of the pointer's length, so arrow and letter grow
 * with the line. The pictures take the direction as whole seconds of arc, while the other pointers
 * take the direction itself and keep their own start.
 */
#include "cad/northPoint.h"

#include <cmath>
#include <vector>

#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "document/cadPlan.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"

namespace {


// The strokes of the arrow and of the letter, in hundredths of the
// pointer's length: along the glyph's direction, then to its right.
constexpr double kArrow[][2] = {{87, 0}, {82, -6}, {100, 0}, {82, 6}, {87, 0}, {27, 0},
                                {20, 6}, {0, 6},   {7, 0},   {0, -6}, {20, -6}, {27, 0}};
constexpr double kLetterN[][2] = {{-9, -5}, {9, -5}, {-9, 5}, {9, 5}};

// Joins each point to the next, so N points give N - 1 strokes and a table has to pass a point
// again to branch from it. With a length of 200 and direction (0, 1), unit is 2 and the arrow's
// {82, 6} lands 164 up and 12 to the right of the origin.
template <size_t N>
void drawGlyph(drawingContext& context, const Location2& origin, double dx, double dy, double unit,
               const double (&points)[N][2])
{
    // The right of the direction: a quarter turn clockwise.
    const double px = dy;
    const double py = -dx;
    auto at = [&](size_t k) {
        const double a = points[k][0] * unit;
        const double b = points[k][1] * unit;
        return Location2(origin.x + dx * a + px * b, origin.y + dy * a + py * b);
    };
    for (size_t k = 1; k < N; ++k) {
        context.drawStyledLine(at(k - 1), at(k));
    }
}

// Every picture the document holds: its own CAD plans', each floor's, and
// each floor's CAD plans' and details'.
std::vector<picture*> documentPictures(Document& document)
{
    std::vector<picture*> pictures;
    auto addSheet = [&pictures](basePlan* sheet) {
        // Null sheets and sheets without a picture are left out, so the result holds no null.
        if (sheet != nullptr) {
            if (picture* held = sheet->getSheetPicture()) {
                pictures.push_back(held);
            }
        }
    };
    for (const auto& sheet : document.getCadPlans()) {
        addSheet(sheet.get());
    }
    document.forEachFloor([&](plan& floor) {
        addSheet(&floor);
        for (const auto& sheet : floor.getFloorCadPlans()) {
            addSheet(sheet.get());
        }
        for (int32_t i = 0; i < floor.getCadDetails().size(); ++i) {
            addSheet(floor.getCadDetails().getAt(i));
        }
    });
    return pictures;
}

} // namespace

northPoint::northPoint(const pvector& segment, picture* holder) : Line(segment)
{
    if (holder != nullptr) {
        attachToOwner(holder, 0);
    }
}

baseIOStream& northPoint::read(baseIOStream& stream)
{
    // Earlier builds wrote north pointers as records without data: the
    // pointer keeps its defaults.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    return Line::read(stream);
}

void northPoint::setAngle(double radians)
{
    Vector2 direction = mGeometry.getVector();
    direction.setAngle(radians);
    mGeometry = pvector(mGeometry.getStart(), direction);
}

int32_t northPoint::getNorthSeconds() const
{
    // 90 degrees gives 324000.
    return static_cast<int32_t>(std::lround(mGeometry.getVector().getAngleDegrees() * 3600.0));
}

void northPoint::drawObject(drawingContext& context)
{
    const Vector2& v = mGeometry.getVector();
    const double unit = v.length / 100.0;
    drawGlyph(context, mGeometry.getStart(), v.dx, v.dy, unit, kArrow);
    // The letter stands upright in the plan whatever the pointer's direction.
    const Location2 letter = mGeometry.getStart() + Vector2(v.dx, v.dy, 1.3 * v.length);
    drawGlyph(context, letter, 0.0, 1.0, unit, kLetterN);
}

void northPoint::addToBounds(TovelView*, BoundingBox& box) const
{
    const Vector2& v = mGeometry.getVector();
    const Location2 s = mGeometry.getStart();
    // The box runs to 1.4 lengths, and a tenth of the length to either side. For a pointer
    // straight up and 100 long, the letter spans 121 to 139 and 5 to each side, within the box's
    // 140 and 10.
    const Location2 q = s + Vector2(v.dx, v.dy, 1.4 * v.length);
    const double wx = -v.dy * 0.1 * v.length;
    const double wy = v.dx * 0.1 * v.length;
    for (const Location2& corner : {Location2(s.x + wx, s.y + wy), Location2(q.x + wx, q.y + wy),
                                    Location2(q.x - wx, q.y - wy), Location2(s.x - wx, s.y - wy)}) {
        box.extendPoint(Location3(corner.x, corner.y, 0.0));
    }
    box.minZ = 0.0;
    box.maxZ = 0.0;
}

void northPoint::setNorthFromPointer(Document& document, const northPoint& pointer)
{
    const int32_t seconds = pointer.getNorthSeconds();
    for (picture* held : documentPictures(document)) {
        held->setNorthAngle(seconds);
    }
    const Vector2 direction = pointer.getPvector().getVector();
    document.forEachObject([&](lobject& object) {
        // The type test has to come before the cast; the pointer itself already has the direction.
        if (&object == &pointer || object.which() != kType) {
            return;
        }
        auto& other = static_cast<northPoint&>(object);
        const Vector2 own = other.mGeometry.getVector();
        // A length below zero would make the pointer face away from the shared direction, so only
        // its size is kept.
        other.mGeometry = pvector(other.mGeometry.getStart(), Vector2(direction.dx, direction.dy, std::fabs(own.length)));
    });
}

northPoint* northPoint::findNorthPointer(Document& document)
{
    northPoint* found = nullptr;
    // The tally is not tied to this document, so it can only rule the search out; the walk below
    // decides whether the document holds a pointer.
    if (!anyAlive()) {
        return nullptr;
    }
    document.forEachObject([&found](lobject& object) {
        if (object.which() == kType) {
            found = static_cast<northPoint*>(&object);
        }
    });
    return found;
}
