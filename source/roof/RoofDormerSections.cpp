// Roof sections under dormers.
#include "roof/RoofDormerSections.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "roof/dormerBox.h"
#include "roof/roofMaster.h"
#include "roof/roofSec.h"
#include "wall/Wall.h"

namespace {

// Matches the edges of roof sections with the four sides of each dormer and acts on the pattern
// found. A section that is just the dormer's footprint is deleted, a notch cut round the dormer is
// closed by running its neighbour edges to a common corner, and other sections stay as they are.
// trimSection decides and edits a single loop, while removeDormerSections walks the floors and
// does the deleting when it answers false. Directions are compared as unit vectors, so the sense
// in which an edge runs matters throughout.
constexpr double kDormerSameWay = 0.0001;
constexpr size_t kMostMatches = 10;

// A section edge that lies along a dormer side.
struct DormerMatch {
    int32_t edge = 0;
    size_t side = 0;
};

bool dormerSameWay(const Vector2& a, const Vector2& b)
{
    return std::fabs(a.dx - b.dx) < kDormerSameWay && std::fabs(a.dy - b.dy) < kDormerSameWay;
}

// The signed distance of the point from the line, positive on its right.
double dormerRightOf(const pvector& line, const Location2& p)
{
    // This is a true distance only because the direction has unit length. For a line along +x
    // through the origin, the point (5, -2) gives 0 * 0 - (-2) * 1 = 2, so it lies on the right.
    const Vector2& d = line.getVector();
    return (p.x - line.getStart().x) * d.dy - (p.y - line.getStart().y) * d.dx;
}

} // namespace

std::array<pvector, 4> dormerBox::getSideLines() const
{
    const pvector& axis = getAxis();
    const Vector2 n = getLeftNormal();
    const double h = 0.5 * getWidth();
    const Location2 s = axis.getStart();
    const Location2 e = axis.getEndPoint(ENDV);
    const Location2 leftStart(s.x + n.dx * h, s.y + n.dy * h);
    const Location2 rightStart(s.x - n.dx * h, s.y - n.dy * h);
    const Location2 leftEnd(e.x + n.dx * h, e.y + n.dy * h);
    const Location2 rightEnd(e.x - n.dx * h, e.y - n.dy * h);
    // The order is a contract with trimSection: side k is paired with getWall(k), and sides 0 and
    // 2, the right and left ones, are where a notch can begin.
    return {pvector(rightStart, rightEnd), pvector(rightStart, leftStart), pvector(leftStart, leftEnd),
            pvector(leftEnd, rightEnd)};
}

// False asks the caller to delete the section, and true keeps it, whether or not it was changed.
bool dormerBox::trimSection(roofSec& section)
{
    const bool chained = section.isContained();
    const std::array<pvector, 4> sides = getSideLines();
    std::vector<DormerMatch> matches;
    int32_t front = -1;
    const int32_t count = section.numEdges();
    for (int32_t i = 0; i < count && matches.size() < kMostMatches; ++i) {
        if (section.isEdgeSlotEmpty(i)) {
            continue;
        }
        const pvector& edge = section.getLine(i).getPvector();
        // An edge of no length would pass the coverage test below, as an overlap of 0 is at least
        // 0.8 times 0.
        if (edge.getLength() <= 0.0) {
            continue;
        }
        for (size_t k = 0; k < sides.size() && matches.size() < kMostMatches; ++k) {
            const Wall* wall = getWall(k);
            if (wall == nullptr) {
                continue;
            }
            // The side's middle lies on the wall's centre line, within half
            // the wall's thickness of the section edge that runs along the
            // wall's face.
            const double across = std::fabs((chained ? -1.0 : 1.0) * dormerRightOf(edge, sides[k].getMidPoint()));
            if (across > 0.5 * wall->getThickness() + 0.001) {
                continue;
            }
            const double covered = std::max(0.0, edge.signedOverlapLength(sides[k]));
            // Either the edge lies mostly on the side, or the side and its wall lie mostly on the
            // edge. With an edge of 100 and a side and wall of 50 fully on it, the first test
            // fails (50 < 80) and the second holds (50 >= 40).
            const bool alongEdge = covered >= 0.8 * edge.getLength();
            const bool alongSide = covered >= 0.8 * sides[k].getLength() &&
                                   covered >= 0.8 * wall->getReferenceLine().getLength();
            if (!alongEdge && !alongSide) {
                continue;
            }
            if (k == (chained ? 2u : 0u)) {
                front = int32_t(matches.size());
            }
            matches.push_back({i, k});
        }
    }
    // The dormer's own footprint.
    if (matches.size() == 4 && count == 4) {
        return false;
    }
    if (matches.size() != 3 || front < 0) {
        return true;
    }
    // The notch: the front match's edge and the next two in the section.
    const int32_t e1 = matches[size_t(front)].edge;
    const int32_t e2 = section.nextIndex(e1);
    const int32_t e3 = section.nextIndex(e2);
    auto matched = [&](int32_t edge) {
        return std::any_of(matches.begin(), matches.end(), [&](const DormerMatch& m) { return m.edge == edge; });
    };
    // The notch needs its three edges in a row, plus a before it and b and c after it; with fewer
    // than six edges these would not be six different ones.
    if (!matched(e2) || !matched(e3) || count < 6) {
        return true;
    }
    const int32_t a = section.prevIndex(e1);
    const int32_t b = section.nextIndex(e3);
    const int32_t c = section.nextIndex(b);
    const pvector la = section.getLine(a).getPvector();
    const pvector lb = section.getLine(b).getPvector();
    const pvector lc = section.getLine(c).getPvector();
    // a and b must be one line that the notch interrupts: same direction, and b starting within
    // three inches of a's line.
    if (!dormerSameWay(la.getVector(), lb.getVector()) || std::fabs(dormerRightOf(la, lb.getStart())) > 3.0 * gRoundUnitsPerInch) {
        return true;
    }
    bool parallel = false;
    // Once the notch and b are gone, a has to reach c directly, so the new corner is where their
    // lines cross. Parallel lines have none, and the section is left alone.
    const Location2 meet = la.intersect(lc, parallel, 0.01);
    if (parallel) {
        return true;
    }
    // The notch's far edge faces the way the dormer looks.
    const Vector2 direction = getAxis().getDirection(STARTV);
    // For an axis along +x this is (0, 1), or (0, -1) for a contained loop.
    const Vector2 facing = chained ? Vector2(direction.dy, -direction.dx, 1.0) : Vector2(-direction.dy, direction.dx, 1.0);
    if (!dormerSameWay(section.getLine(e2).getPvector().getVector(), facing)) {
        return true;
    }
    // The edges are picked out before the first deletion, since deleting shifts the indices of
    // those that follow.
    Line* gone[] = {&section.getLine(e1), &section.getLine(e2), &section.getLine(e3), &section.getLine(b)};
    Line& before = section.getLine(a);
    Line& after = section.getLine(c);
    for (Line* edge : gone) {
        section.deleteEdge(edge);
    }
    // Both neighbours get the same corner point, which keeps the loop closed; only then is the
    // section recalculated.
    before.setPvector(pvector(la.getStart(), meet));
    after.setPvector(pvector(meet, lc.getEndPoint(ENDV)));
    section.recalculate();
    return true;
}

void removeDormerSections(Document& document, roofMaster& master)
{
    for (int32_t floor = 0; floor < document.getFloorCount(); ++floor) {
        plan* floorPlan = document.getFloorPlan(floor);
        if (floorPlan == nullptr) {
            continue;
        }
        std::vector<dormerBox*> dormers;
        auto objects = floorPlan->getPicture().getObjectList().objects();
        while (dormerBox* dormer = objects.template nextOf<dormerBox>()) {
            dormers.push_back(dormer);
        }
        for (dormerBox* dormer : dormers) {
            SparsePtrArray<roofSec*>& sections = master.getSections();
            for (int32_t i = 0; i < sections.size(); ++i) {
                roofSec* head = sections.getAt(i);
                if (head == nullptr) {
                    continue;
                }
                if (head->getFloor() == floor && !dormer->trimSection(*head)) {
                    // The section leaves the master's list before it is destroyed, and the walk
                    // skips its further loops, which must not be reached through it any more.
                    master.removeSection(head);
                    delete head;
                    continue;
                }
                for (polyLineS* loop = head->getNextLoop(); loop != nullptr;) {
                    // Read before the trim, because deleteLoop may take the current loop away.
                    polyLineS* next = loop->getNextLoop();
                    auto* piece = dynamic_cast<roofSec*>(loop);
                    // A further loop also counts for a dormer one floor above its head: with the
                    // head on floor 1, a dormer on floor 2 trims it too.
                    if (piece != nullptr && (piece->getFloor() == floor || floor == head->getFloor() + 1) &&
                        !dormer->trimSection(*piece)) {
                        head->deleteLoop(piece);
                    }
                    loop = next;
                }
            }
        }
    }
}
