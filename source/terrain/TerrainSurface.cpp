// The terrain's surface mesh: its trees, circles and plane heights.
#include "terrain/TerrainSurface.h"
#include "terrain/TreeCursor.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

#include <algorithm>
#include <cmath>

#include "error/MessagingSystem.h"

namespace TerrainSpace {

namespace {

// A surface triangle whose vertices lie on one line has no plane.
constexpr long long kDegenerateTriangle = 314010041;

} // namespace

bool TerrainTriangle::updateCircle()
{
    const Location3& a = *vertices[0];
    const Location3& b = *vertices[1];
    const Location3& c = *vertices[2];
    const double d = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    if (d == 0.0) {
        radius = 0.0;
        return false;
    }
    const double a2 = a.x * a.x + a.y * a.y;
    const double b2 = b.x * b.x + b.y * b.y;
    const double c2 = c.x * c.x + c.y * c.y;
    centreX = (a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d;
    centreY = (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d;
    radius = std::hypot(a.x - centreX, a.y - centreY);
    return true;
}

double TerrainTriangle::planeHeightAt(double x, double y) const
{
    const Location3& a = *vertices[0];
    const Location3& b = *vertices[1];
    const Location3& c = *vertices[2];
    // The plane's normal (b − a) × (c − a).
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy;
    const double ny = uz * vx - ux * vz;
    const double nz = ux * vy - uy * vx;
    if (nz == 0.0) {
        reportInternalError(__FILE_NAME__, __LINE__, kDegenerateTriangle);
        return 0.0;
    }
    return a.z - (nx * (x - a.x) + ny * (y - a.y)) / nz;
}

double TerrainTriangle::signedArea2() const
{
    const Location3& a = *vertices[0];
    const Location3& b = *vertices[1];
    const Location3& c = *vertices[2];
    return (b.y - c.y) * a.x - (a.y - c.y) * b.x + (a.y - b.y) * c.x;
}

double TerrainTriangle::area3D() const
{
    const Location3& a = *vertices[0];
    const Location3& b = *vertices[1];
    const Location3& c = *vertices[2];
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    return std::sqrt((uy * vz - uz * vy) * (uy * vz - uz * vy) + (uz * vx - ux * vz) * (uz * vx - ux * vz) +
                     (ux * vy - uy * vx) * (ux * vy - uy * vx)) /
           2.0;
}

namespace {

double planLength(const Location3& a, const Location3& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

int TerrainTriangle::longestSide() const
{
    const double ab = planLength(*vertices[0], *vertices[1]);
    const double bc = planLength(*vertices[1], *vertices[2]);
    const double ca = planLength(*vertices[2], *vertices[0]);
    if (ab > bc && ab > ca) {
        return 0;
    }
    return bc > ca ? 1 : 2;
}

double TerrainTriangle::longestEdgeLength() const
{
    const int side = longestSide();
    return planLength(*vertices[side], *vertices[(side + 1) % 3]);
}

Location3 TerrainTriangle::interiorPoint() const
{
    const Location3& a = *vertices[0];
    const Location3& b = *vertices[1];
    const Location3& c = *vertices[2];
    return Location3((a.x + 2.0 * b.x + c.x) / 4.0, (a.y + 2.0 * b.y + c.y) / 4.0, (a.z + 2.0 * b.z + c.z) / 4.0);
}

int TerrainTriangle::vertexIndex(const Location3* p) const
{
    for (int i = 0; i < 3; ++i) {
        if (vertices[i] == p) {
            return i;
        }
    }
    return -1;
}

int TerrainTriangle::sideOf(const Location3* p, const Location3* q) const
{
    for (int i = 0; i < 3; ++i) {
        const Location3* a = vertices[i];
        const Location3* b = vertices[(i + 1) % 3];
        if ((a == p && b == q) || (a == q && b == p)) {
            return i;
        }
    }
    return -1;
}

bool TerrainTriangle::linkIfAdjacent(TerrainTriangle& other)
{
    for (int i = 0; i < 3; ++i) {
        const int j = other.sideOf(vertices[i], vertices[(i + 1) % 3]);
        if (j >= 0) {
            neighbours[i] = &other;
            other.neighbours[j] = this;
            return true;
        }
    }
    return false;
}

void TerrainTriangle::detachNeighbours()
{
    for (TerrainTriangle*& neighbour : neighbours) {
        if (neighbour != nullptr) {
            for (TerrainTriangle*& back : neighbour->neighbours) {
                if (back == this) {
                    back = nullptr;
                }
            }
            neighbour = nullptr;
        }
    }
}

void TerrainTriangle::reverse()
{
    std::swap(vertices[1], vertices[2]);
    std::swap(neighbours[0], neighbours[2]);
    // Side marks follow their sides: A–B becomes C–A and back.
    const uint8_t ab = marks & 0x1;
    const uint8_t ca = (marks >> 2) & 0x1;
    marks = uint8_t((marks & 0x2) | (ab << 2) | ca);
}

double TerrainEdge::distanceToLine(const Location3& point) const
{
    const double dx = p2->x - p1->x;
    const double dy = p2->y - p1->y;
    const double length = std::hypot(dx, dy);
    if (length == 0.0) {
        return std::hypot(point.x - p1->x, point.y - p1->y);
    }
    return std::fabs(dx * (point.y - p1->y) - dy * (point.x - p1->x)) / length;
}

bool TerrainEdge::containsPoint(const Location3& point) const
{
    constexpr double kNear = 0.001;
    return distanceToLine(point) < kNear && point.x >= std::min(p1->x, p2->x) - kNear &&
           point.x <= std::max(p1->x, p2->x) + kNear && point.y >= std::min(p1->y, p2->y) - kNear &&
           point.y <= std::max(p1->y, p2->y) + kNear;
}

double TerrainEdge::heightAt(const Location3& point) const
{
    const double dx = p2->x - p1->x;
    const double dy = p2->y - p1->y;
    if (std::fabs(dx) < std::fabs(dy)) {
        return p1->z + (p2->z - p1->z) * (point.y - p1->y) / dy;
    }
    if (dx == 0.0) {
        return p1->z;
    }
    return p1->z + (p2->z - p1->z) * (point.x - p1->x) / dx;
}

void TerrainEdge::pointAtHeight(Location3& point) const
{
    const Location3& low = p1->z <= p2->z ? *p1 : *p2;
    const Location3& high = p1->z <= p2->z ? *p2 : *p1;
    const double t = (point.z - low.z) / (high.z - low.z);
    point.x = low.x + t * (high.x - low.x);
    point.y = low.y + t * (high.y - low.y);
}

bool TerrainTriangle::contourSegment(double z, Location3& first, Location3& second) const
{
    Location3* ends[2] = {&first, &second};
    int found = 0;
    int atLevel[3] = {-1, -1, -1};
    int levelCount = 0;
    for (int i = 0; i < 3; ++i) {
        if (vertices[i]->z == z) {
            atLevel[levelCount++] = i;
            if (found < 2) {
                *ends[found++] = *vertices[i];
            }
        }
    }
    if (levelCount == 3) {
        return false;
    }
    if (levelCount == 2) {
        // The side between the two lies at the level: it is the contour once,
        // seen from the triangle above it, where the ground beyond is not
        // above the level too (at the outline there is no contour).
        const int a = atLevel[0];
        const int b = atLevel[1];
        const int third = 3 - a - b;
        const int side = (b == a + 1) ? a : b; // sides run from vertex i to i + 1
        const TerrainTriangle* beyond = neighbours[side];
        if (beyond == nullptr || !(vertices[third]->z > z)) {
            return false;
        }
        for (const Location3* v : beyond->vertices) {
            if (v != vertices[a] && v != vertices[b]) {
                return !(v->z > z);
            }
        }
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        Location3* p = vertices[i];
        Location3* q = vertices[(i + 1) % 3];
        if (p->z == z || q->z == z) {
            continue;
        }
        const TerrainEdge edge{p, q};
        if (edge.spansHeight(z)) {
            if (found == 2) {
                // Three sides cannot cross one level.
                getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "found == 2");
                return false;
            }
            ends[found]->z = z;
            edge.pointAtHeight(*ends[found]);
            ++found;
        }
    }
    if (found < 2) {
        return false;
    }
    first.z = z;
    second.z = z;
    return !(first.x == second.x && first.y == second.y);
}

namespace {

constexpr double kEpsilon = 0x1p-52;
constexpr double kLooseEpsilon = 0x1p-23;

double snap(double v, double r, double epsilon)
{
    return std::fabs(v) <= r * epsilon ? 0.0 : v;
}

struct SnappedLine {
    double a;
    double b;
    double c;
};

SnappedLine lineThrough(const Location3& p1, const Location3& p2)
{
    return SnappedLine{snap(p2.y - p1.y, std::max(std::fabs(p1.y), std::fabs(p2.y)), kEpsilon),
                       snap(p1.x - p2.x, std::max(std::fabs(p1.x), std::fabs(p2.x)), kEpsilon),
                       snap(p2.x * p1.y - p2.y * p1.x, std::max(std::fabs(p2.y * p1.x), std::fabs(p2.x * p1.y)),
                            kEpsilon)};
}

double sideAgainst(const SnappedLine& line, double x, double y, double epsilon)
{
    const double s = snap(line.a * x + line.b * y, std::max(std::fabs(line.b * y), std::fabs(line.a * x)), epsilon);
    return snap(s + line.c, std::max(std::fabs(line.c), std::fabs(s)), epsilon);
}

bool straddles(const SnappedLine& line, const Location3& q1, const Location3& q2)
{
    const double s1 = sideAgainst(line, q1.x, q1.y, kEpsilon);
    const double s2 = sideAgainst(line, q2.x, q2.y, kEpsilon);
    return s1 * s2 <= 0.0 && !(s1 == 0.0 && s2 == 0.0);
}

} // namespace

bool TerrainEdge::intersect(const TerrainEdge& other, Location3& out) const
{
    if (p1 == nullptr || p2 == nullptr || other.p1 == nullptr || other.p2 == nullptr) {
        VIX_ASSERT(p1 && p2 && other.p1 && other.p2);
        return false;
    }
    const Location3& a1 = *p1;
    const Location3& a2 = *p2;
    const Location3& b1 = *other.p1;
    const Location3& b2 = *other.p2;
    const double minX = std::min(a1.x, a2.x), maxX = std::max(a1.x, a2.x);
    const double minY = std::min(a1.y, a2.y), maxY = std::max(a1.y, a2.y);
    const double otherMinX = std::min(b1.x, b2.x), otherMaxX = std::max(b1.x, b2.x);
    const double otherMinY = std::min(b1.y, b2.y), otherMaxY = std::max(b1.y, b2.y);
    if (!(minX <= otherMaxX && otherMinX <= maxX && minY <= otherMaxY && otherMinY <= maxY)) {
        return false;
    }
    const SnappedLine mine = lineThrough(a1, a2);
    if (!straddles(mine, b1, b2)) {
        return false;
    }
    const SnappedLine theirs = lineThrough(b1, b2);
    if (!straddles(theirs, a1, a2)) {
        return false;
    }
    const double d = snap(mine.a * theirs.b - theirs.a * mine.b,
                          std::max(std::fabs(theirs.a * mine.b), std::fabs(theirs.b * mine.a)), kEpsilon);
    if (d == 0.0) {
        return false;
    }
    const double nx = snap(mine.b * theirs.c - theirs.b * mine.c,
                           std::max(std::fabs(mine.b * theirs.c), std::fabs(theirs.b * mine.c)), kEpsilon);
    const double ny = snap(theirs.a * mine.c - mine.a * theirs.c,
                           std::max(std::fabs(theirs.a * mine.c), std::fabs(mine.a * theirs.c)), kEpsilon);
    double x = nx / d;
    double y = ny / d;
    if (sideAgainst(mine, x, y, kLooseEpsilon) != 0.0 || sideAgainst(theirs, x, y, kLooseEpsilon) != 0.0) {
        return false;
    }
    x = std::max(minX, std::min(x, maxX));
    y = std::max(minY, std::min(y, maxY));
    x = std::max(otherMinX, std::min(x, otherMaxX));
    y = std::max(otherMinY, std::min(y, otherMaxY));
    out.x = x;
    out.y = y;
    return true;
}

TerrainSurface::~TerrainSurface()
{
    clear();
}

void TerrainSurface::clear()
{
    mTriangles.clear();
    mPoints.clear();
    for (Location3*& corner : mSuper) {
        delete corner;
        corner = nullptr;
    }
    mLowest = 0.0;
    mHighest = 0.0;
    mHoles.clear();
    mPolygons.clear();
    mConstraintEdges.clear();
    mRefineQueue.clear();
    mRefineIndex.clear();
    mCapped = false;
    mPerimeterIndex.reset();
    mOrigin.clear();
    mFaceRecords.clear();
}

void TerrainSurface::cutOut(const TerrainPolygon& region, const std::vector<TerrainPolygon>& holes,
                            TerrainSurface& target) const
{
    std::unordered_map<const TerrainTriangle*, TerrainTriangle*> copies;
    std::vector<const TerrainTriangle*> sources;
    TreeCursor<TerrainTriangle> cursor{mTriangles.getRootSlot()};
    for (const TerrainTriangle* t = cursor.first(); t != nullptr; t = cursor.next()) {
        if ((t->flags & TerrainTriangle::kHidden) != 0) {
            continue;
        }
        if (t->vertices[0] == nullptr || t->vertices[1] == nullptr || t->vertices[2] == nullptr) {
            getMessagingSystem().assertionFailed(
                __FILE_NAME__, __LINE__, -1,
                "trg->getPointA() != NULL && trg->getPointB() != NULL && trg->getPointC() != NULL");
            continue;
        }
        const Location3 inside = t->interiorPoint();
        const Location2 at(inside.x, inside.y);
        if (!region.contains(at) ||
            std::any_of(holes.begin(), holes.end(), [&at](const TerrainPolygon& hole) { return hole.contains(at); })) {
            continue;
        }
        auto* copy = new TerrainTriangle(*t);
        copy->flags = 0;
        copy->marks = 0;
        copy->work = 0;
        for (int i = 0; i < 3; ++i) {
            copy->neighbours[i] = nullptr;
            const Location3& p = *t->vertices[i];
            Location3* shared = target.mPoints.findPointExact(p.x, p.y);
            copy->vertices[i] = shared != nullptr ? shared : target.storePoint(new Location3(p));
        }
        target.addTriangle(copy);
        target.mOrigin[copy] = const_cast<TerrainTriangle*>(t);
        copies[t] = copy;
        sources.push_back(t);
    }
    for (const TerrainTriangle* t : sources) {
        TerrainTriangle* copy = copies[t];
        for (int i = 0; i < 3; ++i) {
            if (const auto found = copies.find(t->neighbours[i]); found != copies.end()) {
                copy->neighbours[i] = found->second;
            }
        }
    }
}

void TerrainSurface::lowerTerrainPoint(const Location3& point, double height)
{
    // The point, or a triangle on it, is not in the piece.
    constexpr int32_t kPointNotInPiece = 314010010;
    const Location3* own = mPoints.findPoint(point.x, point.y);
    if (own == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, kPointNotInPiece);
        return;
    }
    std::vector<TerrainTriangle*> around;
    trianglesAround(own, around);
    TerrainTriangle* origin = nullptr;
    for (const TerrainTriangle* t : around) {
        origin = origin != nullptr ? origin : getOriginTriangle(t);
    }
    if (origin == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, kPointNotInPiece);
        return;
    }
    for (Location3* corner : origin->vertices) {
        if (corner != nullptr && corner->x == own->x && corner->y == own->y) {
            corner->z = std::min(corner->z, height);
        }
    }
}

TerrainFaceRecord& TerrainSurface::faceRecordOf(const TerrainTriangle& triangle)
{
    if (const auto found = mFaceRecords.find(&triangle); found != mFaceRecords.end()) {
        return found->second;
    }
    TerrainFaceRecord& made = mFaceRecords[&triangle];
    for (int i = 0; i < 3; ++i) {
        if (triangle.vertices[i] != nullptr) {
            made.vertices[i] = *triangle.vertices[i];
        }
    }
    return made;
}

const TerrainFaceRecord* TerrainSurface::findFaceRecord(const TerrainTriangle& triangle) const
{
    const auto found = mFaceRecords.find(&triangle);
    return found != mFaceRecords.end() ? &found->second : nullptr;
}

void TerrainSurface::setFaceHeightAt(const Location3& point, double height)
{
    if (mFaceRecords.empty()) {
        return;
    }
    std::vector<TerrainTriangle*> around;
    trianglesAround(&point, around);
    for (const TerrainTriangle* t : around) {
        const auto found = mFaceRecords.find(t);
        const int corner = t->vertexIndex(&point);
        if (found != mFaceRecords.end() && corner >= 0) {
            found->second.vertices[corner].z = height;
        }
    }
}

TerrainTriangle* TerrainSurface::getOriginTriangle(const TerrainTriangle* copy) const
{
    const auto found = mOrigin.find(copy);
    return found != mOrigin.end() ? found->second : nullptr;
}

void TerrainSurface::buildFaces(plan3D& model, double e, int32_t faceTag, int32_t owner, FaceObject* object) const
{
    // Each face made, with its triangle and whether its corners were turned.
    struct Made {
        const TerrainTriangle* triangle;
        Face* face;
        bool turned;
    };
    std::vector<Made> made;
    std::unordered_map<const TerrainTriangle*, int32_t> faceOf;
    TreeCursor<TerrainTriangle> cursor{mTriangles.getRootSlot()};
    for (const TerrainTriangle* t = cursor.first(); t != nullptr; t = cursor.next()) {
        if ((t->flags & (TerrainTriangle::kHidden | TerrainTriangle::kCopiedLowered)) != 0) {
            continue;
        }
        if (t->vertices[0] == nullptr || t->vertices[1] == nullptr || t->vertices[2] == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                                 "t->getPointA() != NULL && t->getPointB() != NULL && "
                                                 "t->getPointC() != NULL");
            continue;
        }
        // Faces run clockwise seen from above.
        const bool counterClockwise = t->signedArea2() > 0.0;
        const Location3* a = t->vertices[0];
        const Location3* b = counterClockwise ? t->vertices[2] : t->vertices[1];
        const Location3* c = counterClockwise ? t->vertices[1] : t->vertices[2];
        const Location3 points[3] = {Location3(a->x, a->y, a->z - e), Location3(b->x, b->y, b->z - e),
                                     Location3(c->x, c->y, c->z - e)};
        Face* face = model.addPolygonFace(points, nullptr, 3, false, owner, faceTag, 0, object, true);
        if (face != nullptr) {
            made.push_back({t, face, counterClockwise});
            faceOf[t] = face->mListIndex;
        }
    }
    // Each face knows the faces of its neighbouring triangles, so that the
    // ground is shaded smoothly across them. Face edge i runs from face
    // corner i to the next: the triangle's side i, or, with B and C turned,
    // the sides C-A, B-C and A-B.
    for (const Made& entry : made) {
        static constexpr int kTurnedSide[3] = {2, 1, 0};
        for (int edge = 0; edge < 3; ++edge) {
            const TerrainTriangle* across = entry.triangle->neighbours[entry.turned ? kTurnedSide[edge] : edge];
            const auto found = across != nullptr ? faceOf.find(across) : faceOf.end();
            entry.face->setNeighbour(edge, found != faceOf.end() ? found->second : -1);
        }
        entry.face->setFlag(Face::kNeighboursValid, 1);
    }
}

void TerrainSurface::buildSkirtFaces(plan3D& model, double e, double depth, bool followsEdge, int32_t faceTag,
                                     int32_t owner, FaceObject* object) const
{
    std::vector<TerrainLoop> loops;
    perimeterLoops(loops);
    const double low = minPointHeight();
    for (const TerrainLoop& loop : loops) {
        const size_t n = loop.points.size();
        for (size_t i = n; i-- > 0;) {
            const Location3& q = loop.points[(i + 1) % n];
            const Location3& s = loop.points[i];
            const double qBottom = followsEdge ? q.z - e - depth : low - e - depth;
            const double sBottom = followsEdge ? s.z - e - depth : low - e - depth;
            const Location3 points[4] = {Location3(q.x, q.y, q.z - e), Location3(s.x, s.y, s.z - e),
                                         Location3(s.x, s.y, sBottom), Location3(q.x, q.y, qBottom)};
            model.addPolygonFace(points, nullptr, 4, false, owner, faceTag, 1, object, true);
        }
    }
}

void TerrainSurface::buildHoleSideFaces(plan3D& model, double e, double top, const std::vector<TerrainPolygon>& holes,
                                        int32_t faceTag, int32_t owner, FaceObject* object) const
{
    if (holes.empty()) {
        return;
    }
    TreeCursor<TerrainTriangle> cursor{mTriangles.getRootSlot()};
    for (const TerrainTriangle* t = cursor.first(); t != nullptr; t = cursor.next()) {
        if ((t->flags & (TerrainTriangle::kHidden | TerrainTriangle::kCopiedLowered)) != 0) {
            continue;
        }
        for (int side = 0; side < 3; ++side) {
            const TerrainTriangle* across = t->neighbours[side];
            if (across == nullptr || (across->flags & TerrainTriangle::kHidden) == 0) {
                continue;
            }
            const Location3 inside = across->interiorPoint();
            const Location2 probe(inside.x, inside.y);
            if (std::none_of(holes.begin(), holes.end(),
                             [&](const TerrainPolygon& hole) { return hole.contains(probe); })) {
                continue;
            }
            const Location3& a = *t->vertices[side];
            const Location3& b = *t->vertices[(side + 1) % 3];
            const double lowA = a.z - e;
            const double lowB = b.z - e;
            if (!(lowA < top) && !(lowB < top)) {
                continue;
            }
            const Location3 points[4] = {Location3(a.x, a.y, std::min(lowA, top)), Location3(b.x, b.y, std::min(lowB, top)),
                                         Location3(b.x, b.y, top), Location3(a.x, a.y, top)};
            Face* face = model.addPolygonFace(points, nullptr, 4, false, owner, faceTag, 1, object, true);
            if (face == nullptr) {
                continue;
            }
            // Seen from the ground's side, not from inside the hole.
            const Vector3 n = face->computeNormal();
            if (n.dx * (inside.x - a.x) + n.dy * (inside.y - a.y) > 0.0) {
                face->reverse();
            }
        }
    }
}

void TerrainSurface::raiseBy(double height)
{
    TreeCursor<Location3> cursor{mPoints.getRootSlot()};
    for (Location3* p = cursor.first(); p != nullptr; p = cursor.next()) {
        p->z += height;
    }
    mLowest += height;
    mHighest += height;
}

void TerrainSurface::refreshHeightRange()
{
    TreeCursor<Location3> cursor{mPoints.getRootSlot()};
    bool first = true;
    for (const Location3* p = cursor.first(); p != nullptr; p = cursor.next()) {
        mLowest = first ? p->z : std::min(mLowest, p->z);
        mHighest = first ? p->z : std::max(mHighest, p->z);
        first = false;
    }
}

void TerrainSurface::start(const TerrainBox& box)
{
    mBounds = box;
    if (mPoints.getRoot() == nullptr) {
        mPoints.createRoot(box);
    }
    if (mTriangles.getRoot() == nullptr) {
        mTriangles.createRoot(box);
    }
}

void TerrainSurface::addPoint(const Location3& point)
{
    if (mPoints.getRoot() == nullptr || mPoints.findPoint(point.x, point.y) != nullptr) {
        return;
    }
    storePoint(new Location3(point));
}

void TerrainSurface::addTriangle(TerrainTriangle* triangle)
{
    triangle->updateCircle();
    mTriangles.insert(triangle);
}

} // namespace TerrainSpace
