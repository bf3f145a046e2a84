/*
 * Links upright faces that lie in nearly one plane and look the same way along their vertical
 * edges, and puts a quad into narrow gaps between walls. addFace turns each face into a plane
 * distance and a list slot; process sorts these records and hands each one, with the close ones
 * after it, to testPair. For each free vertical edge of the first face, testPair asks
 * joinVerticalEdges for a direct join. If that reports a gap instead, isGapCovered looks through
 * the other faces of the window, and buildGapFace fills what none of them covers. Records hold
 * slots and floors, not pointers, so the faces must keep their list positions from addFace until
 * process has run.
 */
#include "view3d/plan3DOverlapSurface.h"

#include <algorithm>
#include <cmath>

#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// How many records after a record its window holds at most.
constexpr int32_t kOverlapWindow = 199;
// Non-wall edges join only when they touch to within this distance.
constexpr double kTouching = 1000000.0 * 2.220446049250313e-16;

Location3 overlapNormalOf(const Face& face)
{
    const Vector3& n = face.getNormal();
    return Location3(n.dx, n.dy, n.dz);
}

Location3 edgeStart(const Face& face, int32_t edge)
{
    return face.getVertices()[size_t(edge)];
}

Location3 edgeEnd(const Face& face, int32_t edge)
{
    const auto& v = face.getVertices();
    // The modulo closes the outline: in a face of four vertices, edge 3 ends at vertex 0.
    return v[(size_t(edge) + 1) % v.size()];
}

segment3 edgeSegment(const Face& face, int32_t edge)
{
    const Location3 start = edgeStart(face, edge);
    return segment3(start, edgeEnd(face, edge).difference(start));
}

bool isVerticalFace(const Face& face)
{
    // For a normal of length one, 0.01 allows a lean of about 0.57 degrees from upright.
    return std::fabs(face.getNormal().dz) <= 0.01;
}

// Whether the horizontal parts of the two normals point the same way.
bool facesSameWay(const Face& a, const Face& b)
{
    const Location2 na = Location2(a.getNormal().dx, a.getNormal().dy);
    const Location2 nb = Location2(b.getNormal().dx, b.getNormal().dy);
    const double la = std::hypot(na.x, na.y);
    const double lb = std::hypot(nb.x, nb.y);
    // A normal without a horizontal part has no direction to compare, and the divisions below
    // would be by zero.
    if (!(la > 0.0) || !(lb > 0.0)) {
        return false;
    }
    // Divided by both lengths, the cross product is the sine of the angle between the normals, so
    // 0.0001 allows about 0.006 degrees. A face looking the opposite way has the same small sine,
    // and only the sign of the dot product rules it out.
    const double cross = (na.x * nb.y - na.y * nb.x) / (la * lb);
    const double dot = (na.x * nb.x + na.y * nb.y) / (la * lb);
    return std::fabs(cross) <= 0.0001 && dot > 0.0;
}

bool isWallKind(int32_t kind)
{
    return kind >= 51 && kind <= 53;
}

// The sum of the face's widths in x and y, in eighths, to the whole number.
int64_t horizontalExtent(const Face& face)
{
    const double* wb = face.getWorldBounds();
    // The bounds hold the high corner in 0 to 2 and the low corner in 3 to 5. A face 300 wide
    // along x gives 300, while the same width at 45 degrees counts in both axes: 212 + 212 = 424.
    return std::llround((wb[0] - wb[3]) + (wb[1] - wb[4]));
}

// The list position of `face` as a neighbour of a face of the other model:
// only faces of one floor are linked.
int32_t neighbourNumber(const Face& face, const Face& other)
{
    // A slot number has meaning only within one floor's list. With -1, insertJoin still splits the
    // edge but leaves the face's flag as it was.
    return face.mFloor == other.mFloor ? face.mListIndex : -1;
}

// Splits the edge to the segment, hidden, linked to the neighbour; a face
// given a neighbour keeps its links from then on.
void insertJoin(Face& face, int32_t edge, const Location3& from, const Location3& to, int32_t neighbour)
{
    if (neighbour >= 0) {
        face.setFlag(Face::kNeighboursValid, 1);
    }
    face.insertEdgePoints(edge, from, to, neighbour, false, gRoundUnitsPerInch);
}

double topOf(const segment3& s)
{
    return std::max(s.getStart().z, s.getEndPoint(ENDV).z);
}

double bottomOf(const segment3& s)
{
    return std::min(s.getStart().z, s.getEndPoint(ENDV).z);
}

// Raises the lower end of the segment to the height z.
segment3 raisedBottom(const segment3& s, double z)
{
    Location3 start = s.getStart();
    Location3 end = s.getEndPoint(ENDV);
    // The segment keeps its direction whichever end is lower, which the order of the gap's four
    // corners depends on.
    if (start.z < end.z) {
        start.z = z;
    } else {
        end.z = z;
    }
    return segment3(start, end.difference(start));
}

} // namespace

void plan3DOverlapSurface::addFace(const Face& face)
{
    PlaneRecord record;
    if (face.getVertexCount() > 0) {
        // The sign of the normal is part of the distance: a wall in the plane x = 10 looking along
        // +x gets -10, the one looking along -x gets 10. The two sides of one plane therefore sort
        // far apart. A face without vertices keeps 0.
        record.d = -overlapNormalOf(face).dot(face.getVertices().front());
    }
    record.listIndex = face.mListIndex;
    record.floor = face.mFloor;
    mRecords.push_back(record);
}

Face* plan3DOverlapSurface::faceOfRecord(const PlaneRecord& record, plan3D*& model) const
{
    model = &mModel;
    // A record of another floor is looked up through the document, so one run can join walls of
    // different floors. Each link on that way may be missing, and the model then ends up null.
    if (record.floor != mModel.getFloorNumber()) {
        plan* floorPlan = mModel.getFloorPlan();
        Document* document = floorPlan != nullptr ? floorPlan->getDocument() : nullptr;
        plan* other = document != nullptr ? document->getFloorPlan(record.floor) : nullptr;
        model = other != nullptr ? other->getPlan3D() : nullptr;
    }
    if (model == nullptr || record.listIndex < 0 || size_t(record.listIndex) >= model->getFaces().size()) {
        return nullptr;
    }
    return model->getFaces()[size_t(record.listIndex)].get();
}

bool plan3DOverlapSurface::process()
{
    const double tolerance = 0.05 * gRoundUnitsPerInch;
    // Equal distances keep the order the faces came in.
    std::stable_sort(mRecords.begin(), mRecords.end(),
                     [](const PlaneRecord& a, const PlaneRecord& b) { return a.d < b.d; });
    const auto count = static_cast<int32_t>(mRecords.size());
    std::vector<int32_t> window;
    for (int32_t i = 0; i < count; ++i) {
        window.clear();
        // The records are sorted, so the first one too far away ends the window. Distances are
        // measured from record i, not from one record to the next: with a tolerance of 0.05,
        // distances 10.00, 10.03 and 10.07 pair the first with the second and the second with the
        // third, but not the first with the third.
        for (int32_t j = i + 1; j < count && int32_t(window.size()) < kOverlapWindow &&
                                std::fabs(mRecords[size_t(i)].d - mRecords[size_t(j)].d) <= tolerance;
             ++j) {
            window.push_back(j);
        }
        // Taken before the end mark is added, so that -1 is never looked up as a record.
        const auto length = static_cast<int32_t>(window.size());
        window.push_back(-1);
        for (int32_t k = 0; k < length; ++k) {
            testPair(i, window[size_t(k)], window.data(), length);
        }
    }
    return true;
}

bool plan3DOverlapSurface::testPair(int32_t i, int32_t j, const int32_t* window, int32_t windowLength)
{
    plan3D* modelA = nullptr;
    plan3D* modelB = nullptr;
    Face* a = faceOfRecord(mRecords[size_t(i)], modelA);
    Face* b = faceOfRecord(mRecords[size_t(j)], modelB);
    if (a == nullptr || b == nullptr) {
        return false;
    }
    // Bounds, in eighths, that meet within a foot: gaps up to the widest a
    // filler closes (6 inches) must pass.
    const double slack = 8.0 * gUnitsPerFoot;
    const double* wa = a->getWorldBounds();
    const double* wb = b->getWorldBounds();
    for (int axis = 0; axis < 3; ++axis) {
        // The high side of one box, widened by the slack, must reach the low side of the other on
        // all three axes. This cheap test comes before the normals are compared.
        if (wa[axis] + slack < wb[axis + 3] || wb[axis] + slack < wa[axis + 3]) {
            return false;
        }
    }
    if (!isVerticalFace(*a) || !isVerticalFace(*b) || !facesSameWay(*a, *b)) {
        return false;
    }
    const int32_t listIndexA = a->mListIndex;
    // The loop has no end condition of its own, because a join can add vertices to A: the count is
    // read afresh on each turn.
    for (int32_t e = 0;; ++e) {
        // A builder of a filler face may have moved the faces of A's model.
        a = modelA->getFaces().size() > size_t(listIndexA) ? modelA->getFaces()[size_t(listIndexA)].get() : nullptr;
        if (a == nullptr || e >= a->getVertexCount()) {
            break;
        }
        // An edge that already has a neighbour is left alone, so an earlier pair in the sorted
        // order takes precedence over a later one.
        if (a->getNeighbour(e) != -1 || a->mMaterialIndex != b->mMaterialIndex) {
            continue;
        }
        const Location3 along = edgeEnd(*a, e).difference(edgeStart(*a, e));
        // An edge of no length passes this test too, but finds no partner, since joinVerticalEdges
        // asks for a negative dot product.
        if (!(std::fabs(along.x) < 0.001 && std::fabs(along.y) < 0.001)) {
            continue;
        }
        Gap gap;
        int32_t edgeB = -1;
        // Both a finished join (1) and no match (0) end the work on this edge; only -1 has filled
        // in the gap and edgeB for the steps below.
        if (joinVerticalEdges(*a, e, *b, *modelA, *modelB, gap, edgeB) != -1) {
            continue;
        }
        bool covered = false;
        for (int32_t k = 0; k < windowLength && !covered; ++k) {
            if (window[k] == j) {
                continue;
            }
            plan3D* modelP = nullptr;
            const Face* p = faceOfRecord(mRecords[size_t(window[k])], modelP);
            // Only faces in the window of record i are asked, and they must look the same way as
            // A, because isGapCovered takes its direction across the gap from their normal.
            covered = p != nullptr && p != a && p != b && facesSameWay(*a, *p) && isGapCovered(*p, gap);
        }
        if (!covered) {
            buildGapFace(gap, *modelA, *a, *b, e, edgeB, *modelB);
        }
    }
    return true;
}

// Takes the first edge of B that qualifies and looks no further. The answer 1 is also given when
// only one of the two faces was split.
int joinVerticalEdges(Face& a, int32_t edgeA, Face& b, plan3D& modelA, plan3D& modelB, plan3DOverlapSurface::Gap& gap,
                      int32_t& edgeB)
{
    (void)modelA;
    (void)modelB;
    const double unit = gRoundUnitsPerInch;
    const segment3 segA = edgeSegment(a, edgeA);
    const Location3 midA = segA.getStart() + segA.getOffset().scaled(0.5);
    const Location3 inward = segA.getOffset().cross(overlapNormalOf(a));
    for (int32_t e = 0; e < b.getVertexCount(); ++e) {
        const segment3 segB = edgeSegment(b, e);
        const Location3& db = segB.getOffset();
        // Faces that look the same way and meet at a seam run along it in opposite directions,
        // hence the negative dot product.
        if (std::fabs(db.x) + std::fabs(db.y) > 0.001 || !(segA.getOffset().dot(db) < 0.0)) {
            continue;
        }
        bool none = false;
        const segment3 overlap = segA.overlapWith(segB, none);
        // A common stretch shorter than half a unit is not worth a join, so edges that merely meet
        // end to end are passed over.
        if (none || overlap.getOffset().magnitude() < 0.5 * unit) {
            continue;
        }
        const Location3 midB = segB.getStart() + db.scaled(0.5);
        const double distance = segA.distanceToLine(midB);
        if (!(isWallKind(a.mKind) && isWallKind(b.mKind)) && distance > kTouching) {
            continue;
        }
        bool splitA = true;
        bool splitB = true;
        // Up to 0.05 units apart the edges count as touching and both are split. Beyond that only
        // wall pairs get here, as the test above has turned the others away.
        if (distance > 0.05 * unit) {
            if (distance > 9.0 * unit) {
                continue;
            }
            if (midB.difference(midA).dot(inward) > 0.0) {
                // B reaches into A: the narrower face's edge moves only when
                // the other is wide enough to hide the step.
                splitA = distance <= double(horizontalExtent(b) / 12);
                // The extents are divided as whole numbers. With the edges 4 apart, A 30 wide and
                // B 60 wide, 60 / 12 = 5 lets A's edge be split, but 30 / 12 = 2 keeps B's as it
                // is.
                splitB = distance <= double(horizontalExtent(a) / 12);
                if (!splitA && !splitB) {
                    continue;
                }
            } else {
                // A gap is filled only when the tops are level. The bottoms may differ: for edges
                // from 0 to 96 and from 12 to 96, both sides of the gap start at 12, so the filler
                // is a rectangle.
                if (distance > 6.0 * unit || std::fabs(topOf(segA) - topOf(segB)) > 0.01 * unit) {
                    continue;
                }
                segment3 first = segA.getReversed();
                segment3 second = segB.getReversed();
                const double level = std::max(bottomOf(first), bottomOf(second));
                first = raisedBottom(first, level);
                second = raisedBottom(second, level);
                gap.first = first;
                gap.second = second;
                edgeB = e;
                return -1;
            }
        }
        edgeB = e;
        if (splitA) {
            insertJoin(a, edgeA, overlap.getStart(), overlap.getEndPoint(ENDV), neighbourNumber(b, a));
        }
        if (splitB) {
            // B runs the other way along the seam, so it gets the ends of the common stretch in
            // reverse.
            insertJoin(b, e, overlap.getEndPoint(ENDV), overlap.getStart(), neighbourNumber(a, b));
        }
        return 1;
    }
    return 0;
}

bool isGapCovered(const Face& face, const plan3DOverlapSurface::Gap& gap)
{
    const Location3& firstOffset = gap.first.getOffset();
    const double firstLength = firstOffset.magnitude();
    if (!(firstLength > 0.0)) {
        return false;
    }
    // The gap's first edge reverses A's edge, so for a face looking as A does this direction
    // points across the gap from the first edge to the second.
    const Location3 inward = firstOffset.cross(overlapNormalOf(face)).normalized();
    const double firstAt = inward.dot(gap.first.getStart());
    const double secondAt = inward.dot(gap.second.getStart());
    for (int32_t e = 0; e < face.getVertexCount(); ++e) {
        const segment3 edge = edgeSegment(face, e);
        const Location3& offset = edge.getOffset();
        if (std::fabs(offset.x) + std::fabs(offset.y) > 0.001) {
            continue;
        }
        bool none = false;
        const segment3 overlap = gap.first.overlapWith(edge, none);
        // The edge must run beside at least half of the gap's height to count.
        if (none || overlap.getOffset().magnitude() < 0.5 * firstLength) {
            continue;
        }
        const double at = inward.dot(edge.getStart() + offset.scaled(0.5));
        // With the first edge at 0 and the second at 4, an edge running against the first covers
        // the gap from 0.01 on, and one running along with it up to 3.99. The 0.01 keeps the edges
        // that merely border the gap, such as those of A and B, from counting.
        if (offset.dot(firstOffset) < 0.0 ? at >= firstAt + 0.01 : at <= secondAt - 0.01) {
            return true;
        }
    }
    return false;
}

Face* buildGapFace(const plan3DOverlapSurface::Gap& gap, plan3D& modelA, Face& a, Face& b, int32_t edgeA,
                   int32_t edgeB, plan3D& modelB)
{
    (void)modelB;
    // With A's edge going up at 0 and B's going down at 4, the corners run from A's top to A's
    // bottom, then from B's bottom to B's top. Edges 1 and 3 cross the gap and are given no
    // neighbour here.
    const Location3 points[4] = {gap.first.getStart(), gap.first.getEndPoint(ENDV), gap.second.getStart(),
                                 gap.second.getEndPoint(ENDV)};
    // The model's list may grow: the faces are held through their slots.
    Face* filler =
        modelA.addPolygonFace(points, nullptr, 4, false, a.mObjectNumber, a.mKind, a.mPartIndex, a.getOwner(), false);
    if (filler == nullptr) {
        return nullptr;
    }
    filler->mMaterialIndex = a.mMaterialIndex;
    // Takes over A's shade flags except the highest bit, which is cleared.
    filler->mShadeFlags = static_cast<uint8_t>(a.mShadeFlags & 0x7F);
    // Edge 2 lies on B's edge, edge 0 on A's; B's first, so that a vertex put
    // into edge 0 cannot renumber it.
    const segment3 onB = edgeSegment(b, edgeB);
    insertJoin(*filler, 2, onB.getStart(), onB.getEndPoint(ENDV), neighbourNumber(b, *filler));
    // The corners are passed in reverse because B's edge runs against edge 2 of the filler. The
    // part of B's edge beyond the gap's height stays out of this join.
    insertJoin(b, edgeB, points[3], points[2], neighbourNumber(*filler, b));
    const segment3 onA = edgeSegment(a, edgeA);
    // The filler was added to A's own model, so A's slot can be used directly, without the floor
    // check of neighbourNumber.
    insertJoin(*filler, 0, onA.getStart(), onA.getEndPoint(ENDV), a.mListIndex);
    insertJoin(a, edgeA, points[1], points[0], filler->mListIndex);
    return filler;
}
