#include "wall/WallNextAtEnd.h"

#include "foundation/Vector2.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// The wall kinds a corner keeps apart.
bool sameWallKind(const Wall& a, const Wall& b)
{
    return a.isInvisible() == b.isInvisible() && a.isBeam() == b.isBeam() && a.isRailing() == b.isRailing();
}

bool isSpecialWall(const Wall& wall)
{
    return wall.isInvisible() || wall.isBeam() || wall.isRailing();
}

double tangentDot(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dx + a.dy * b.dy;
}

} // namespace

Wall* findNextWallAtEnd(const Wall& wall, int16_t end, int16_t side, int16_t& foundEnd, int16_t& turn)
{
    turn = 1;
    foundEnd = 0;
    WallVertex* vertex = wall.getEndVertex(end == 0 ? 0 : 1);
    if (vertex == nullptr || vertex->getWalls().size() < 2) {
        return nullptr;
    }
    const pvector& line = wall.getReferenceLine();
    // Into this wall from the vertex, and this wall's forward direction there.
    const Vector2 into = line.getDirection(end == 0 ? STARTV : ENDV);
    const Vector2 forward = end == 0 ? into : Vector2(-into.dx, -into.dy, 1.0);
    const Vector2 normal = side == 0 ? Vector2(-forward.dy, forward.dx, 1.0) : Vector2(forward.dy, -forward.dx, 1.0);

    int16_t state = -1;
    double towardBest = -32767.0;
    double awayBest = 32766.0;
    Wall* found = nullptr;
    for (Wall* candidate : vertex->getWalls()) {
        if (candidate == nullptr || candidate == &wall) {
            continue;
        }
        if (isSpecialWall(*candidate) && !sameWallKind(*candidate, wall)) {
            continue;
        }
        const int16_t at = candidate->getVertexEnd(vertex);
        const int16_t candidateEnd = at < 0 ? 2 : at;
        const Vector2 t = candidate->getReferenceLine().getDirection(candidateEnd == 1 ? ENDV : STARTV);
        const double h = tangentDot(t, normal);
        const double a = tangentDot(t, into);
        const double tolerance = wall.isCurved() || candidate->isCurved() ? 0.001 : 0.0001;
        if (h >= -tolerance || candidateEnd == 2) {
            state = h >= tolerance || state == 1 ? 1 : 0;
            if (a > towardBest) {
                towardBest = a;
                found = candidate;
                foundEnd = candidateEnd;
            }
        } else if (state == -1 && a < awayBest) {
            awayBest = a;
            found = candidate;
            foundEnd = candidateEnd;
        }
    }
    turn = int16_t(-state);
    return found;
}
