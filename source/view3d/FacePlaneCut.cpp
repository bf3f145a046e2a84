// Cutting a face along another face's plane: the crossings of its outline
// with the plane, ordered along the cut line, and the pieces made from them.
#include "view3d/FacePlaneCut.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "error/MessagingSystem.h"
#include "foundation/GeometryMath.h"
#include "foundation/Units.h"
#include "view3d/Face.h"
#include "view3d/viewScene.h"

namespace {

// A crossing while they are being ordered: its position along the cut line
// and, for a run on the plane, the run's last vertex as well.
struct CrossingWork {
    // Measured along the unnormalised cross product of the two normals, so it serves for ordering
    // and comparing, not as a true distance.
    double parameter = 0.0;
    int16_t kind = 0;
    int16_t vertex = 0;
    Location3 point;
    // Set for crossings of kinds 1 and 2 only; for kind 1 it repeats the first vertex.
    int16_t secondVertex = 0;
    Location3 secondPoint;
};

// Outlines with fewer vertices than this keep their plane distances on the stack; from 40 on they
// go to the heap.
constexpr int32_t kStackDistances = 40;
constexpr int32_t kStackSubFaceVertices = 20;

Location3 unitNormalOf(const Face& face)
{
    const Vector3 unit = face.getNormal().unitVector();
    return {unit.dx, unit.dy, unit.dz};
}

// Zero counts as the nonnegative side, so two values are either on the same side or on opposite
// ones, with no third case.
bool bothNonNegativeOrBothNegative(double a, double b)
{
    return (a >= 0.0 && b >= 0.0) || (a < 0.0 && b < 0.0);
}

} // namespace

// The result is not clamped: a projection before a gives a negative value and one beyond b more
// than 1. With a at the origin, b at (4, 0, 0) and p at (1, 3, 0) it is 4 / 16 = 0.25.
double fractionAlongSegment(const Location3& a, const Location3& b, const Location3& p)
{
    const Location3 ab = b.difference(a);
    const double length = ab.magnitude();
    if (length < kPlaneCutTolerance) {
        return 0.0;
    }
    return p.difference(a).dot(ab) / (length * length);
}

void appendInterpolatedTexCoords(int32_t a, const Location3* vertices, int32_t b, const Location3& point,
                                 std::vector<TexCoordPair>& first, std::vector<TexCoordPair>& second)
{
    if (first.empty() && second.empty()) {
        return;
    }
    // Both lists are checked before either grows, so a bad index cannot lengthen one and leave the
    // other behind.
    for (const std::vector<TexCoordPair>* list : {&first, &second}) {
        if (!list->empty() && (a < 0 || b < 0 || size_t(a) >= list->size() || size_t(b) >= list->size())) {
            return;
        }
    }
    const double t = fractionAlongSegment(vertices[a], vertices[b], point);
    for (std::vector<TexCoordPair>* list : {&first, &second}) {
        if (!list->empty()) {
            const TexCoordPair from = (*list)[size_t(a)];
            const TexCoordPair to = (*list)[size_t(b)];
            // At t = 0.25 a coordinate running from 0.2 to 0.6 becomes 0.3.
            list->emplace_back(from.first + t * (to.first - from.first), from.second + t * (to.second - from.second));
        }
    }
}

// Reads the pairs from the face itself, not from the lists, so it also works on lists that are
// still empty. A set that does not match the vertex count adds nothing, which leaves its list
// short; makeSubFace later drops such a list by its size.
void appendEdgeTexCoords(int32_t a, const Face& face, const Location3& point, std::vector<TexCoordPair>& first,
                         std::vector<TexCoordPair>& second)
{
    const FaceTexCoords* record = face.getTexCoords();
    const int32_t count = face.getVertexCount();
    if (record == nullptr || count == 0 || a < 0 || a >= count) {
        return;
    }
    const std::vector<TexCoordPair>* sets[2] = {&record->coords, &record->patternCoords};
    std::vector<TexCoordPair>* lists[2] = {&first, &second};
    // The last edge closes on vertex 0: with four vertices, edge 3 runs from 3 to 0.
    const int32_t b = (a + 1) % count;
    const double t = fractionAlongSegment(face.getVertices()[size_t(a)], face.getVertices()[size_t(b)], point);
    for (int k = 0; k < 2; ++k) {
        const std::vector<TexCoordPair>& set = *sets[k];
        if (set.size() == size_t(count)) {
            const TexCoordPair from = set[size_t(a)];
            const TexCoordPair to = set[size_t(b)];
            lists[k]->emplace_back(from.first + t * (to.first - from.first),
                                   from.second + t * (to.second - from.second));
        }
    }
}

void reportTooManyWallEdges(const Face& face)
{
    if (face.mKind == 51) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kTooManyWallEdgesMessage);
    }
}

// Cuts p's outline by q's plane and returns how many entries of output were filled, an even
// number. Entries 0 and 1, 2 and 3, and so on bound the stretches of the cut line inside p. The
// steps are signed distances, a walk round the outline, a sort along the cut line, the removal of
// touches and the choice of direction.
int32_t Face::findPlaneCrossings(const Face& p, const Face& q, PlaneCrossing* output, int32_t capacity)
{
    const int32_t count = p.getVertexCount();
    if (count == 0 || q.getVertexCount() == 0) {
        return 0;
    }
    const Location3 n = unitNormalOf(q);
    const double d = n.dot(q.mVertices.front());
    double stackDistances[kStackDistances];
    std::vector<double> heapDistances;
    double* s = stackDistances;
    if (count >= kStackDistances) {
        heapDistances.resize(size_t(count));
        s = heapDistances.data();
    }
    // The walk has to start at a vertex off the plane. Otherwise a run of vertices on the plane
    // could be split between its start and its end, and the search for the end of a run might not
    // stop.
    int32_t i0 = -1;
    for (int32_t i = 0; i < count; ++i) {
        s[i] = n.dot(p.mVertices[size_t(i)]) - d;
        if (i0 < 0 && std::fabs(s[i]) >= kPlaneCutTolerance) {
            i0 = i;
        }
    }
    // The whole outline lies in the plane, so there is no line to cut along.
    if (i0 < 0) {
        return 0;
    }
    std::vector<CrossingWork> records;
    int32_t c = i0;
    do {
        int32_t j = (c + 1) % count;
        if (std::fabs(s[c]) >= kPlaneCutTolerance) {
            // An edge that ends on the plane records nothing here; the next turn meets that vertex
            // as the start of a run.
            if (!bothNonNegativeOrBothNegative(s[c], s[j]) && std::fabs(s[j]) >= kPlaneCutTolerance) {
                // With distances 2 and -6, t is -2 / (-6 - 2) = 0.25. The signs differ and both
                // ends are off the plane, so the divisor cannot be zero.
                const double t = -s[c] / (s[j] - s[c]);
                const Location3& a = p.mVertices[size_t(c)];
                const Location3& b = p.mVertices[size_t(j)];
                CrossingWork record;
                record.kind = 0;
                record.vertex = static_cast<int16_t>(c);
                record.point = a + b.difference(a).scaled(t);
                records.push_back(record);
            }
            c = j;
            continue;
        }
        // A run of vertices on the plane: it cuts when its off-plane
        // neighbours lie on opposite sides, else it only touches.
        int32_t last = c;
        while (std::fabs(s[j]) < kPlaneCutTolerance) {
            last = j;
            j = (j + 1) % count;
        }
        // This vertex is off the plane: a run is entered only from an off-plane vertex, and the
        // walk began at one.
        const int32_t before = (c + count - 1) % count;
        CrossingWork record;
        record.vertex = static_cast<int16_t>(c);
        record.point = p.mVertices[size_t(c)];
        // A touch records both ends of its run, and the same vertex twice when the run is a single
        // vertex. That keeps the number of records even.
        if (bothNonNegativeOrBothNegative(s[before], s[j])) {
            record.kind = 3;
            records.push_back(record);
            record.vertex = static_cast<int16_t>(last);
            record.point = p.mVertices[size_t(last)];
            records.push_back(record);
        } else {
            record.kind = 1;
            record.secondVertex = record.vertex;
            record.secondPoint = record.point;
            if (last != c) {
                record.kind = 2;
                record.secondVertex = static_cast<int16_t>(last);
                record.secondPoint = p.mVertices[size_t(last)];
            }
            records.push_back(record);
        }
        c = j;
    } while (c != i0);

    // A closed outline changes sides an even number of times and a touch adds two records, so an
    // odd count is an internal error. The last record is dropped because everything below works in
    // pairs.
    if (records.size() % 2 != 0) {
        reportInternalError(__FILE_NAME__, __LINE__, kOddPlaneCrossings);
        records.pop_back();
    }
    if (records.empty()) {
        return 0;
    }
    const Location3 m = unitNormalOf(p);
    // The cross product lies in both planes and so runs along the cut line. Its length shrinks as
    // the planes near parallel, which scales all parameters alike and leaves their order intact.
    const Location3 direction = m.cross(n);
    const Location3 reference = records.front().point;
    auto along = [&](const Location3& point) { return point.difference(reference).dot(direction); };
    for (size_t k = 1; k < records.size(); ++k) {
        records[k].parameter = along(records[k].point);
    }
    records.front().parameter = 0.0;
    // Stability matters for a single-vertex touch: its two records have equal parameters and must
    // stay next to each other.
    std::stable_sort(records.begin(), records.end(),
                     [](const CrossingWork& a, const CrossingWork& b) { return a.parameter < b.parameter; });
    // Touches come in pairs and do not cut.
    for (size_t k = 0; k < records.size();) {
        // An even index lies outside p, so a touch there goes together with its successor. At an
        // odd index the cut line is inside p, and the touch stays and splits the stretch:
        // crossing, touch, touch, crossing becomes two pairs that meet at the touch.
        if (records[k].kind != 3) {
            ++k;
        } else if (k % 2 == 0) {
            records.erase(records.begin() + long(k), records.begin() + long(std::min(k + 2, records.size())));
        } else {
            k += 2;
        }
    }
    if (capacity < 2) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "1 < asize");
        return 0;
    }
    // There are no partial answers: more crossings than the array can hold count as none.
    if (records.empty() || int32_t(records.size()) > capacity) {
        return 0;
    }
    int32_t written = 0;
    std::vector<int16_t> orientationVertex;
    for (size_t k = 0; k + 1 < records.size(); k += 2) {
        for (size_t member = 0; member < 2; ++member) {
            const CrossingWork& record = records[k + member];
            const CrossingWork& partner = records[k + 1 - member];
            if (written >= capacity) {
                getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "ii < asize");
                break;
            }
            PlaneCrossing& out = output[written];
            out.point = record.point;
            out.vertex = record.vertex;
            out.kind = record.kind;
            int16_t orientation = record.vertex;
            // A run offers two possible cut points, and the one nearer the partner is taken so
            // that the stretch does not include the run itself. With the partner at 10 and a run
            // from 2 to 5, the end at 5 is used. The orientation vertex is the run's last in
            // either case, since the vertex after it is off the plane.
            if (record.kind == 2) {
                orientation = record.secondVertex;
                const double secondParameter = along(record.secondPoint);
                if (std::fabs(secondParameter - partner.parameter) < std::fabs(record.parameter - partner.parameter)) {
                    out.point = record.secondPoint;
                    out.vertex = record.secondVertex;
                }
            }
            orientationVertex.push_back(orientation);
            ++written;
        }
    }
    // The direction is read from the vertex that follows the first crossing. If the outline goes
    // to q's negative side there, the order is turned round; with two crossings, output[0] is then
    // the one after which the outline runs on the nonnegative side. Pairs stay pairs because the
    // count is even.
    if (written > 0 && s[(orientationVertex.front() + 1) % count] < 0.0) {
        std::reverse(output, output + written);
    }
    if (written >= 2 && (output[0].vertex >= count || output[1].vertex >= count)) {
        reportInternalError(__FILE_NAME__, __LINE__, kPlaneCrossingIndexOutOfRange);
    }
    return written;
}

// Works in fractions along one coordinate axis, 0 at the last vertex and 1 at the first. The
// segment is taken to lie on the closing edge; its distance from that edge is not checked. The
// texture lists must run parallel to the vertices, as the new pairs are interpolated between the
// entries of the edge's two ends.
bool insertSegmentOnClosingEdge(Location3* vertices, int32_t& count, uint32_t& edgeBits, const Location3* segment,
                                int32_t capacity, std::vector<TexCoordPair>* first, std::vector<TexCoordPair>* second)
{
    if (count < 2 || segment == nullptr) {
        return false;
    }
    std::vector<TexCoordPair> none;
    std::vector<TexCoordPair>& firstCoords = first != nullptr ? *first : none;
    std::vector<TexCoordPair>& secondCoords = second != nullptr ? *second : none;
    // New points lie on the closing edge from the last vertex to the first.
    const int32_t closingStart = count - 1;
    const Location3& e = vertices[count - 1];
    const Location3& s = vertices[0];
    // The axis along which the edge extends furthest gives the largest divisor for the fractions
    // below.
    int axis = 0;
    double largest = -1.0;
    for (int k = 0; k < 3; ++k) {
        const double extent = std::fabs(s.getCoordinate(k) - e.getCoordinate(k));
        if (extent > largest) {
            largest = extent;
            axis = k;
        }
    }
    const double b = s.getCoordinate(axis) - e.getCoordinate(axis);
    const double margin = 0.3 * gRoundUnitsPerInch;
    if (std::fabs(b) <= margin) {
        return false;
    }
    // The margin as a fraction of the edge: 0.3 on an extent of 10 gives 0.03. Segment ends closer
    // than this to a vertex add no vertex of their own.
    const double m = std::fabs(margin / b);
    double f0 = (segment[0].getCoordinate(axis) - e.getCoordinate(axis)) / b;
    double f1 = (segment[1].getCoordinate(axis) - e.getCoordinate(axis)) / b;
    Location3 p1 = segment[0];
    Location3 p2 = segment[1];
    // The segment may run either way; after the swap p1 is the end nearer the last vertex, which
    // is the order the new vertices need.
    if (f1 < f0) {
        std::swap(f0, f1);
        std::swap(p1, p2);
    }
    const double h = f0;
    const double g = f1;
    // The segment must overlap the edge by more than the margin at both ends, otherwise the
    // closing edge remains as it was.
    if (!(m < 1.0 - h && g > m)) {
        return false;
    }
    if (h > m && count < capacity) {
        appendInterpolatedTexCoords(closingStart, vertices, 0, p1, firstCoords, secondCoords);
        vertices[count++] = p1;
    }
    // The bit belongs to the edge that starts at the vertex now last: p1, or the old last vertex
    // if p1 was not added. With four vertices and fractions 0.25 and 0.75, p1 becomes vertex 4 and
    // bit 4 is set, then p2 becomes vertex 5 and its edge back to vertex 0 stays undrawn. Edges
    // past the 32nd have no bit.
    if (count - 1 < 32) {
        edgeBits |= 1u << (count - 1);
    }
    const bool tooMany = count > 32;
    if (m < 1.0 - g && count < capacity) {
        appendInterpolatedTexCoords(closingStart, vertices, 0, p2, firstCoords, secondCoords);
        vertices[count++] = p2;
    }
    return tooMany;
}

// Builds a piece from start, the source vertices after first up to last, and end. On a four-vertex
// source, first 1 and last 3 give start, vertex 2, vertex 3, end. The run wraps past the last
// vertex. The caller receives a newly allocated face, or null for bad indices, a collinear outline
// or an unusable normal.
Face* Face::makeSubFace(const Face& source, int32_t first, int32_t last, const Location3& start,
                        const Location3& end, bool closeWithoutEndPoint, const Location3* segment, int16_t mode,
                        viewScene* scene)
{
    const int32_t sourceCount = source.getVertexCount();
    if (sourceCount == 0 || first < 0 || last < 0 || first >= sourceCount || last >= sourceCount) {
        return nullptr;
    }
    // Room for the run, the end point and two points of a visible cut.
    const int32_t capacity = sourceCount < kStackSubFaceVertices ? 24 : sourceCount + 4;
    std::vector<Location3> vertices(static_cast<size_t>(capacity));
    std::vector<int32_t> neighbours(static_cast<size_t>(capacity), -1);
    // Bit 15 is the sign of mode, so neighbours are carried over only for negative modes, the same
    // ones that skip the cut-piece marking below.
    const bool withNeighbours = (uint16_t(mode) & 0x8000u) != 0 && source.hasFlag(kNeighboursValid);
    uint32_t edgeBits = 0;
    uint8_t switched = kNoSwitchedEdge;
    // The piece's texture and pattern coordinates, as far as the source has
    // them.
    const FaceTexCoords* sourceCoords = source.getTexCoords();
    const bool hasFirst = sourceCoords != nullptr && sourceCoords->coords.size() == size_t(sourceCount);
    const bool hasSecond = sourceCoords != nullptr && sourceCoords->patternCoords.size() == size_t(sourceCount);
    std::vector<TexCoordPair> firstCoords;
    std::vector<TexCoordPair> secondCoords;
    int32_t taken = 0;
    int32_t f = first;
    bool overrun = false;
    while (true) {
        if (taken > 31) {
            reportTooManyWallEdges(source);
        }
        // A backstop: the run visits a source edge at most once, which fits the capacity chosen
        // above.
        if (taken >= capacity - 2) {
            reportInternalError(__FILE_NAME__, __LINE__, kSubFaceBufferOverrun);
            overrun = true;
            break;
        }
        // Edge k starts at vertex k, so source edge f becomes the piece's edge taken. The first
        // one is what remains of edge first beyond start and keeps its visibility.
        if (!source.isEdgeHidden(f) && taken < 32) {
            edgeBits |= 1u << taken;
        }
        if (f == source.mSwitchedEdge) {
            switched = static_cast<uint8_t>(taken);
        }
        if (withNeighbours) {
            neighbours[size_t(taken)] = source.getNeighbour(f);
        }
        if (taken == 0) {
            vertices[0] = start;
            appendEdgeTexCoords(f, source, start, firstCoords, secondCoords);
        } else {
            vertices[size_t(taken)] = source.mVertices[size_t(f)];
            if (hasFirst) {
                firstCoords.push_back(sourceCoords->coords[size_t(f)]);
            }
            if (hasSecond) {
                secondCoords.push_back(sourceCoords->patternCoords[size_t(f)]);
            }
        }
        ++taken;
        // Tested after the vertex is taken, so first equal to last still yields one vertex.
        if (f == last) {
            break;
        }
        f = (f + 1) % sourceCount;
    }
    if (overrun) {
        return nullptr;
    }
    int32_t count = taken;
    // Without an end point the last vertex taken closes straight back to start. Its edge is no
    // longer the source's edge, so it loses the drawn bit and cannot remain the switched edge.
    if (closeWithoutEndPoint) {
        if (count - 1 < 32) {
            edgeBits &= ~(1u << (count - 1));
        }
        if (switched == count - 1) {
            switched = kNoSwitchedEdge;
        }
    } else {
        vertices[size_t(count)] = end;
        neighbours[size_t(count)] = -1;
        // Here f equals last, the source edge on which the end point lies.
        appendEdgeTexCoords(f, source, end, firstCoords, secondCoords);
        ++count;
    }
    // All vertices on one line: no face.
    {
        // Each inner vertex is measured by its offset from the line through the first and last
        // vertices. For ends (0, 0, 0) and (4, 0, 0), the vertex (1, 0.5, 0) leaves (0, 0.5, 0),
        // which makes a real face. If the ends coincide the plain offset is used, and fewer than
        // three vertices always count as collinear.
        const Location3& a = vertices[0];
        const Location3 line = vertices[size_t(count - 1)].difference(a);
        const double lineLength2 = line.dot(line);
        bool collinear = true;
        for (int32_t k = 1; k + 1 < count && collinear; ++k) {
            Location3 offset = vertices[size_t(k)].difference(a);
            if (lineLength2 > 0.0) {
                offset = offset.difference(line.scaled(offset.dot(line) / lineLength2));
            }
            collinear = std::fabs(offset.x) + std::fabs(offset.y) + std::fabs(offset.z) <= kPlaneCutTolerance;
        }
        if (collinear) {
            return nullptr;
        }
    }
    // The cut edge is hidden by default. A segment draws just its visible part; without one, mode
    // 2 draws the whole edge.
    if (segment != nullptr) {
        if (insertSegmentOnClosingEdge(vertices.data(), count, edgeBits, segment, capacity, &firstCoords,
                                       &secondCoords)) {
            reportTooManyWallEdges(source);
        }
    } else if (mode == 2 && count - 1 < 32) {
        edgeBits |= 1u << (count - 1);
    }

    auto* piece = new Face(count);
    piece->mKind = source.mKind;
    piece->setFlag(kOwnMaterial, source.getFlag(kOwnMaterial));
    piece->mPartIndex = source.mPartIndex;
    // A piece cut from another piece inherits the number instead of taking that piece's list
    // index, so repeated cuts still lead back to the face first cut.
    piece->mObjectNumber =
        source.hasFlag(kViewPiece) || source.hasFlag(kCutPiece) ? source.mObjectNumber : source.mListIndex;
    piece->mShadeFlags = source.mShadeFlags;
    piece->setFlag(kPickBothSides, source.getFlag(kPickBothSides));
    piece->mMaterialIndex = source.mMaterialIndex;
    piece->mSurfaceIndex = source.mSurfaceIndex;
    for (int i = 0; i < kFlagByteCount; ++i) {
        if (i <= kNoCleanUp || i == kTextureSet - 1 || (i >= kPatternProjected && i <= kTextureValid)) {
            piece->mFlagBytes[i] = source.mFlagBytes[i];
        }
    }
    piece->mMaterialPart = source.mMaterialPart;
    // The owner's face set is kept through setOwner, so the piece must not get its owner by a
    // direct field write.
    piece->setOwner(source.getOwner());
    piece->mFloor = source.mFloor;
    if (mode >= 0) {
        for (int i = kViewPiece; i <= kPickBothSides - 1; ++i) {
            piece->mFlagBytes[i] = source.mFlagBytes[i];
        }
        piece->setFlag(kNeighboursValid, 0);
        // Set after the flag copies so that the source's values cannot overwrite it. This mark is
        // what lets viewScene::cullOccludedFaces delete the piece when it is hidden.
        piece->setFlag(kCutPiece, 1);
    }
    piece->mEdgeFlags = edgeBits;
    piece->mSwitchedEdge = switched;
    // The piece lies in its source's plane, so the projected plane carries over unchanged.
    for (int k = 0; k < 3; ++k) {
        piece->mProjectedPlane[k] = source.mProjectedPlane[k];
    }
    for (int32_t k = 0; k < count; ++k) {
        piece->mVertices[size_t(k)] = vertices[size_t(k)];
        piece->mAdjacent[size_t(k)] = withNeighbours ? neighbours[size_t(k)] : -1;
    }
    if (hasFirst || hasSecond) {
        // The piece keeps the source's mapping; a set whose pairs do not
        // match the piece's vertices is left out.
        FaceTexCoords coords = *sourceCoords;
        coords.count = count;
        coords.coords = firstCoords.size() == size_t(count) ? std::move(firstCoords) : std::vector<TexCoordPair>();
        coords.patternCoords =
            secondCoords.size() == size_t(count) ? std::move(secondCoords) : std::vector<TexCoordPair>();
        piece->ensureTexCoords() = std::move(coords);
    }
    piece->updateBounds();
    // The normal is checked only after updateBounds; a piece whose normal does not come out at
    // unit length is deleted here and never reaches the caller.
    if (!nearlyEqual(piece->mNormal.length, 1.0, 10000000.0)) {
        delete piece;
        return nullptr;
    }
    // Taken last, so that rejected pieces use up no number.
    if (scene != nullptr) {
        piece->mListIndex = scene->takePieceNumber();
    }
    return piece;
}
