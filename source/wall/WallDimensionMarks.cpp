// How a wall answers dimension lines once they measure to it: the marks it
// offers, where an attachment lies for a given dimension line, on which side
// of the line it lies, the automatic dimensions along the wall, and the
// dimensions that follow its ends.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <set>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "dimensions/TempDimen.h"
#include "dimensions/dimenLine.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"
#include "wall/WallDimensionSides.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"

namespace {

// Two families of codes, told apart by the hundreds. getAttachPoint reads the 200s from the last
// line list of the wall part and the 300s from the first. The rest, code % 100, picks the point: 0
// the very start, 1 the very end, 4 and 5 a place counted by the mark's vertex.
bool isLayerLinePointCode(int16_t code)
{
    return (code >= 200 && code <= 205) || (code >= 300 && code <= 305);
}

// Codes a wall resolves itself: the crossing lines (and a curved wall's
// centre) and the points of its layer lines.
bool isWallAttachmentCode(int16_t code)
{
    // Code 20 belongs to neither range and is refused, as are negative codes.
    return (code >= 0 && code <= 7) || (code >= 21 && code <= 27) || isLayerLinePointCode(code);
}

// The cross product of a with the direction d.
double crossWith(double ax, double ay, const Vector2& d)
{
    // The sign tells the side: for d = (1, 0), an offset of (0, 1) gives -1 and (0, -1) gives 1.
    return ax * d.dy - ay * d.dx;
}

} // namespace

// The code is ignored. getDimensionSide falls back on this point when getAttachPoint refuses a
// mark's code.
Location2 Wall::getDimensionPoint(int16_t) const
{
    return getEndPoint(0);
}

// Replaces whatever marks held. A straight wall offers three marks; a curved one offers three for
// each end, and three more for each end when the dimension runs through the arc's centre, so six
// or twelve.
void Wall::getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks)
{
    marks.clear();
    const Location2 point = line.getBaseSegment().getStart();
    // DBL_MAX puts no limit on the search; a negative answer becomes vertex 0.
    const int32_t found = findNearestVertexIndex(point, DBL_MAX);
    const int16_t nearest = int16_t(found < 0 ? 0 : found);
    const int part = getCurrentPart();
    auto add = [&](int16_t code, int16_t vertex) {
        dimenMark mark = dimenLine::makeMark(this, code);
        mark.vertex = vertex;
        mark.part = int16_t(part);
        Location2 at;
        // Vertex and part must be set before this call, which reads both to find the place. A mark
        // it cannot place is still added, with the point makeMark gave it.
        if (getAttachPoint(at, line, mark)) {
            mark.point = at;
        }
        marks.push_back(mark);
    };
    if (!isCurved()) {
        for (int16_t code : {int16_t(4), int16_t(1), int16_t(5)}) {
            add(code, nearest);
        }
        return;
    }
    const Vector2& d = line.getBaseSegment().getVector();
    const Location2 centre = getArcCenter();
    const double r = getArcRadius();
    const Location2 ahead(centre.x + d.dx * r, centre.y + d.dy * r);
    for (int16_t end = 0; end < 2; ++end) {
        // The end's vertex among those the dimension is tied to on this wall.
        const int32_t endIndex = getVertexIndex(getEndVertex(end));
        // -1 stands for an end the dimension has no mark on yet. getAttachPoint takes a negative
        // vertex as no vertex to stay at.
        int16_t attached = -1;
        for (const dimenMark& existing : line.getMarks()) {
            if (existing.object == this && existing.vertex == endIndex) {
                attached = int16_t(endIndex);
                break;
            }
        }
        for (int16_t code : {int16_t(4), int16_t(1), int16_t(5)}) {
            add(code, attached);
        }
        // The point ahead lies one radius from the centre along the dimension's own direction, so
        // it is on the line just when the centre is. Only then are the far crossings offered too.
        if (std::fabs(line.pointSide(ahead)) <= 0.01) {
            for (int16_t code : {int16_t(24), int16_t(21), int16_t(25)}) {
                add(code, nearest);
            }
        }
    }
}

// False is returned only for codes outside isWallAttachmentCode, and point is then left untouched.
// The cases are tried in order: a curved wall's centre, layer line points, the arc of a curved
// wall, then the line of a straight one. The mark's own stored point is never consulted.
bool Wall::getAttachPoint(Location2& point, const dimenLine& line, const dimenMark& mark) const
{
    const int16_t code = mark.kind;
    if (!isWallAttachmentCode(code)) {
        return false;
    }
    // Part 0 in a mark means the wall's current part.
    const int part = mark.part == 0 ? getCurrentPart() : mark.part;
    // This comes before the layer line test, so on a curved wall flag2 wins over a code in the
    // 200s or 300s.
    if (isCurved() && (mark.flag2 != 0 || code == 0)) {
        point = getArcCenter();
        return true;
    }
    if (isLayerLinePointCode(code)) {
        // The layer lines are a cache of the wall's geometry.
        const_cast<Wall*>(this)->generateLayerLines(part);
        const auto& lists = getPart(part).getLineLists();
        const std::vector<WallLineRecord>* records = nullptr;
        if (!lists.empty()) {
            records = code < 300 ? &lists.back() : &lists.front();
        }
        // The origin remains the answer, still with true, when no piece below matches the code and
        // vertex.
        point = Location2(0.0, 0.0);
        if (records == nullptr || records->empty()) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "!wallLines.empty()");
            return true;
        }
        const std::vector<WallDimensionSidePiece> pieces = wallDimensionSidePieces(*records, code >= 300);
        const int16_t which = int16_t(code % 100);
        const int32_t n = mark.vertex;
        if (which == 0) {
            point = pieces.front().first;
            return true;
        }
        if (which == 1) {
            point = pieces.back().second;
            return true;
        }
        // The count goes up at each piece that ends at a wall. Say piece A ends at a wall, B
        // starts and ends at one, and C starts at one. For vertex 1, code 205 gives A's end and
        // 204 gives B's start; for vertex 2 they give B's end and C's start. The test for 4 comes
        // before the count moves and the test for 5 after it, which is what pairs the two sides of
        // one meeting wall.
        int32_t count = 0;
        for (const WallDimensionSidePiece& piece : pieces) {
            if (which == 4 && count == n && piece.startsAtWall) {
                point = piece.first;
                return true;
            }
            if (piece.endsAtWall) {
                ++count;
                if (which == 5 && count == n) {
                    point = piece.second;
                    return true;
                }
            }
        }
        return true;
    }
    const std::unique_ptr<Line> codeLine = makeDimensionLine(code, part);
    const Vector2& d = line.getBaseSegment().getVector();
    if (isCurved() && codeLine != nullptr) {
        // Where the dimension's direction meets the code's arc: behind the
        // centre for the first crossing, ahead of it for the second.
        const double sign = code > Wall::kCrossingCodeStep ? 1.0 : -1.0;
        const Location2 centre = getArcCenter();
        // The radius is that of the code's own line, not of the wall. With centre (0, 0), radius
        // 100 and direction (1, 0), a code up to the step gives (-100, 0) and one above it gives
        // (100, 0).
        const double r = codeLine->getRadius();
        point = Location2(centre.x + sign * d.dx * r, centre.y + sign * d.dy * r);
        return true;
    }
    // Without a line for the code, the wall's own line serves.
    const pvector& wallLine = codeLine != nullptr ? codeLine->getPvector() : getPVector();
    const auto& vertices = getVertices();
    if (d.isParallelTo(getDirection(), 0.0001) && mark.vertex >= 0 && size_t(mark.vertex) < vertices.size() &&
        vertices[size_t(mark.vertex)] != nullptr) {
        // Along the wall the mark stays at its vertex, on the code's line.
        point = getDimensionPointAtVertex(mark.vertex, code, part);
        return true;
    }
    // Reached when the dimension is not along the wall, or when its vertex index is out of range.
    // The result is the foot of the dimension's start on the line, which for a dimension square to
    // the wall is where the two cross.
    point = wallLine.projectPoint(line.getBaseSegment().getStart());
    return true;
}

void Wall::flipCurvedDimensionSide(const dimenLine& line, int16_t& code) const
{
    const bool nearRange = code >= 1 && code <= 7;
    const bool farRange = code >= 1 + kCrossingCodeStep && code <= 7 + kCrossingCodeStep;
    if (!isCurved() || !(nearRange || farRange) || !(line.getLength() > 0.0)) {
        return;
    }
    // Where the arc's centre projects onto the line: before its start, both
    // ends lie ahead of the centre; beyond its end, both lie behind it.
    const double centre = line.distanceAlong(getArcCenter());
    if (nearRange && centre < 0.0) {
        code = int16_t(code + kCrossingCodeStep);
    } else if (farRange && centre > line.getLength()) {
        code = int16_t(code - kCrossingCodeStep);
    }
}

// The sign of the result is the side and its size a distance off the line. Temporary dimensions,
// and layer line points that reach the later test, answer 0.0, meaning no side.
double Wall::getDimensionSide(const dimenLine& line, const dimenMark& mark) const
{
    if (line.getDimensionKind() == TempDimen::kKind) {
        return 0.0;
    }
    const pvector& segment = line.getBaseSegment();
    const Vector2& d = segment.getVector();
    const Location2& start = segment.getStart();
    const int16_t kind = mark.kind;
    Location2 attach;
    if (!isCurved() && getUnitDirection().isPerpendicularTo(Vector2(d.dx, d.dy, 1.0), 0.0001)) {
        if (!getAttachPoint(attach, line, mark)) {
            attach = getDimensionPoint(kind);
        }
        const double side = line.pointSide(attach);
        // A point exactly on the line has no sign, so these three kinds are given the positive
        // side.
        return side == 0.0 && (kind == 0 || kind == 1 || kind == 3) ? 1.0 : side;
    }
    if (isCurved() && kind > 0 && mark.flag2 != 0) {
        const Location2 centre = getArcCenter();
        // The centre's distance is drawn in by a quarter of the radius, and anything inside that
        // band counts as positive. With radius 100, a distance of 40 gives 15, -40 gives -15, and
        // 10 or -10 gives 1.0.
        const double quarter = 0.25 * getArcRadius();
        const double c = crossWith(start.x - centre.x, start.y - centre.y, d);
        if (std::fabs(c) < quarter) {
            return 1.0;
        }
        const double moved = c > 0.0 ? c - quarter : c + quarter;
        return moved == 0.0 ? 1.0 : moved;
    }
    if (isCurved() && mark.flag1 != 0) {
        if (!getAttachPoint(attach, line, mark)) {
            attach = getDimensionPoint(kind);
        }
        return crossWith(start.x - attach.x, start.y - attach.y, d);
    }
    if (isLayerLinePointCode(kind)) {
        return 0.0;
    }
    if (!getAttachPoint(attach, line, mark)) {
        attach = getDimensionPoint(kind);
    }
    return line.pointSide(attach);
}

// Adds the dimensions tied to either end vertex, through this wall or a wall sharing that vertex,
// and returns whether the list grew. Matching marks become relative even when their dimension was
// listed already, so false does not mean that nothing was changed.
bool Wall::collectEndDimensions(std::vector<dimenLine*>& references) const
{
    if (getVertices().size() < 2) {
        return false;
    }
    // Every wall at either end with the index of that end's vertex in its
    // own list.
    std::vector<std::pair<const Wall*, int32_t>> recorded;
    for (int16_t end = 0; end < 2; ++end) {
        const WallVertex* vertex = getEndVertex(end);
        if (vertex == nullptr) {
            continue;
        }
        for (const Wall* wall : vertex->getWalls()) {
            if (wall != nullptr) {
                recorded.emplace_back(wall, wall->getVertexIndex(vertex));
            }
        }
    }
    basePlan* floor = getBasePlanPtr();
    if (recorded.empty() || floor == nullptr) {
        return false;
    }
    std::vector<dimenLine*> all = references;
    for (lobject* object : floor->getDimensionList()) {
        auto* dimension = dynamic_cast<dimenLine*>(object);
        if (dimension == nullptr) {
            continue;
        }
        bool follows = false;
        for (dimenMark& mark : dimension->getMarks()) {
            // There is no early exit: each matching mark of the dimension has to be flagged, not
            // just the first.
            for (const auto& [wall, index] : recorded) {
                if (mark.object == wall && mark.vertex == index) {
                    mark.relative = 1;
                    follows = true;
                }
            }
        }
        if (follows && std::find(all.begin(), all.end(), dimension) == all.end()) {
            all.push_back(dimension);
        }
    }
    if (all.size() > references.size()) {
        references.swap(all);
        return true;
    }
    return false;
}

void Wall::addRelativeReferences(basePlan* plan, std::vector<dimenLine*>& references) const
{
    lobject::addRelativeReferences(plan, references);
    collectEndDimensions(references);
}

// For each side, a dimension is built parallel to the wall, the floor's walls add their points to
// it, and these are sorted, thinned and put back as marks. Curved walls and walls without length
// get none.
void Wall::buildAutoDimensions(edit& controller)
{
    TovelView& view = controller.getView();
    genPlanInfo* defaults = view.getGenInfo();
    if (defaults == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "edit_.getView().getGenInfo()");
        return;
    }
    basePlan* target = controller.getBasePlanPtr();
    plan* floor = getFloor();
    if (target == nullptr) {
        target = floor;
    }
    if (target == nullptr || floor == nullptr || isCurved() || !(getLength() > 0.0)) {
        return;
    }
    // One dimension along each side, standing off the surface.
    const double standOff = 6.0 * gRoundUnitsPerInch;
    const double previousMargin = dimenLine::getAttachmentMargin();
    // The margin is shared by all dimension lines. It must reach past the stand-off for the walls
    // to be picked up, and is put back after the loop, so leave a side with continue and not with
    // return.
    dimenLine::setAttachmentMargin(standOff + gRoundUnitsPerInch);
    for (int16_t side = 0; side < 2; ++side) {
        // Reversing the line lets the same positive offset land on the other side. A wall 4 inches
        // thick gets its dimensions 2 + 6 = 8 inches off this line.
        const pvector reference = side == 0 ? getPVector() : getPVector().getReversed();
        std::unique_ptr<dimenLine> dimension(
            dimenLine::makeMeasuring(reference, 0.5 * getThickness() + standOff, 0, target));
        dimension->setExtensionLength(standOff);
        const SparsePtrArray<Wall*>& walls = floor->getWalls();
        for (int32_t slot = 0; slot < walls.size(); ++slot) {
            if (Wall* wall = walls.getAt(slot)) {
                wall->addDimensionPoints(*dimension, view);
            }
        }
        // The marks in order along the line, one per place.
        std::vector<dimenMark> marks;
        for (int32_t i = 0; i < dimension->getPointCount(); ++i) {
            marks.push_back(dimenLine::makeMark(dimension->getPoint(i)));
        }
        // The sort is stable, so of marks at one position the first collected comes first and is
        // the one kept below.
        std::stable_sort(marks.begin(), marks.end(), [&](const dimenMark& a, const dimenMark& b) {
            return dimension->markPosition(a) < dimension->markPosition(b);
        });
        std::vector<dimenMark> kept;
        // Each mark is compared with the last one kept, not with its neighbour: of marks at 0, 0.4
        // and 0.8 inches, the one at 0.4 goes and the one at 0.8 stays.
        for (const dimenMark& mark : marks) {
            if (kept.empty() ||
                std::fabs(dimension->markPosition(mark) - dimension->markPosition(kept.back())) >
                    0.5 * gRoundUnitsPerInch) {
                kept.push_back(mark);
            }
        }
        dimension->clearPoints();
        // Two marks on this one wall measure nothing but the wall itself.
        if (kept.size() < 2 || (kept.size() == 2 && kept[0].object == kept[1].object)) {
            // The unfinished dimension is deleted here with its unique_ptr.
            continue;
        }
        dimension->getMarks() = kept;
        // The line stays where it was built: the first mark gives how far
        // the measured points lie off it (none where it crosses walls).
        dimension->setExtensionLength(dimension->pointSide(kept.front().point));
        dimension->rebuild();
        dimension->normalise();
        // The plan's list takes over the dimension from here.
        target->getDimensionList().push_back(dimension.release());
    }
    dimenLine::setAttachmentMargin(previousMargin);
}
