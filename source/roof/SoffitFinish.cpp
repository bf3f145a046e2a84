// Finishing soffit pieces before their faces are made: an edge meeting a
// neighbouring plane's soffit moves to where the two planes' lowest
// surfaces meet, and on a plane without level soffits a level piece gives
// a level strip along its fascia.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "document/Document.h"
#include "foundation/Location3.h"
#include "foundation/Vector2.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/polygonChords.h"

using roof_edges::unitScale;
using roof_edges::Vec3;
using roof_edges::vecCross;
using roof_edges::vecNorm;
using roof_edges::vecScaled;
using roof_edges::vecUnit;

namespace {

constexpr uint8_t kSfnFasciaEdge = 0x02;
constexpr double kSfnFloatEpsilon = 1.1920928955078125e-07;
// The framing pair of the eave fascia board.
constexpr int32_t kEaveFasciaPair = 6;

Vec3 sfn_vec(const Location3& p) { return {p.x, p.y, p.z}; }

bool sfn_antiparallel(const Vector2& a, const Vector2& b, double tolerance)
{
    return std::fabs(a.dx + b.dx) + std::fabs(a.dy + b.dy) < tolerance;
}

// The offset from a point on both planes to the nearest point of the line
// where their surfaces, each lowered along its normal by its depth, meet.
Vec3 sfn_meetOffset(const Vec3& n1, const Vec3& n2, double t1, double t2)
{
    const Vec3 u = vecCross(n1, n2);
    const double length = vecNorm(u);
    const Vec3 uh = vecUnit(u);
    if (length > 0.02) {
        const Vec3 a = vecScaled(vecCross(n1, uh), t2);
        const Vec3 b = vecScaled(vecCross(n2, uh), t1);
        return vecScaled(roof_edges::vecMinus(a, b), 1.0 / length);
    }
    return roof_edges::vecPlus(vecScaled(n1, -t1), vecScaled(vecUnit(vecCross(uh, n1)), length / 2.0));
}

} // namespace

void Roof::mitreSoffitPiece(Roof& piece) const
{
    Document* document = getPlaneDocument();
    if (document == nullptr) {
        return;
    }
    const double u = unitScale();
    RoofPlaneIterator walk(*document, -1, RoofPlaneIterator::kOuterPlanes);
    while (Roof* other = walk.next()) {
        if (other == this || (other->getRoofFlags() & kNoFaces) != 0) {
            continue;
        }
        const bool curved = (mCurveData != nullptr) || (other->getCurveData() != nullptr);
        const double share = curved ? 0.3 : 0.8;
        for (int32_t f = 0; f < piece.numEdges(); ++f) {
            const Line& edge = piece.getLine(f);
            const Vector2 d = edge.getDirection(STARTV);
            bool met = false;
            for (int32_t slot = 0; slot < kSoffitSlots && !met; ++slot) {
                const Roof* soffit = other->getSoffit(slot);
                if (soffit == nullptr) {
                    continue;
                }
                for (const Line* side : soffit->getEdges()) {
                    const double overlap = std::fabs(edge.getPvector().signedOverlapLength(side->getPvector()));
                    if (!sfn_antiparallel(side->getDirection(STARTV), d, 0.0001) ||
                        std::fabs(edge.sideOf(side->getStart())) > 0.1 * u || overlap < share * edge.getLength() ||
                        overlap < share * side->getLength()) {
                        continue;
                    }
                    met = true;
                    break;
                }
            }
            if (!met) {
                continue;
            }
            const Location2 s = edge.getPvector().getMidPoint();
            if (std::fabs(getSurfaceHeightAt(s, kReferenceSurface, -1) - other->getSurfaceHeightAt(s, kReferenceSurface, -1)) >
                0.2 * u) {
                continue;
            }
            const Vec3 p = sfn_meetOffset(sfn_vec(getNormalAt(s, kReferenceSurface, false)),
                                          sfn_vec(other->getNormalAt(s, kReferenceSurface, false)), getLayer3Depth(),
                                          other->getLayer3Depth());
            // Along the edge's left normal; the edge moves along its right.
            const double left = p[0] * -d.dy + p[1] * d.dx;
            Line* before = &piece.getLine(f);
            piece.offsetEdge(f, -left);
            if (&piece.getLine(f) != before) {
                break;
            }
            before->setEndFlags(uint8_t(before->getEndFlags() & ~kSfnFasciaEdge));
        }
    }
}

std::shared_ptr<Roof> Roof::makeEdgeStrip(const Roof& piece, int32_t i, double width, bool& overflow) const
{
    overflow = false;
    const int32_t n = piece.numEdges();
    if (i < 0 || i >= n || n < 3) {
        return nullptr;
    }
    const Line& edge = piece.getLine(i);
    const Line& previous = piece.getLine((i + n - 1) % n);
    const Line& next = piece.getLine((i + 1) % n);
    // The far side: the edge moved inward (the area lies on its right).
    pvector far = edge.getPvector();
    far.offsetSideways(width);
    bool parallel = false;
    const Location2 a = previous.getPvector().intersect(far, parallel, 0.01);
    if (parallel) {
        return nullptr;
    }
    const Location2 b = next.getPvector().intersect(far, parallel, 0.01);
    if (parallel) {
        return nullptr;
    }
    overflow = !previous.getPvector().isWithinSpan(a) || !next.getPvector().isWithinSpan(b);
    auto strip = std::make_shared<Roof>(piece, false);
    strip->deleteAllEdges();
    Line* along = edge.copyLine();
    Line* down = next.copyLine();
    down->setPvector(pvector(edge.getPvector().getEndPoint(ENDV), b));
    Line* back = edge.copyLine();
    back->setPvector(pvector(b, a));
    Line* up = previous.copyLine();
    up->setPvector(pvector(a, edge.getStart()));
    for (Line* line : {along, down, back, up}) {
        strip->appendEdge(line);
    }
    strip->setClosed(true);
    linkChordEdges(*along, *back);
    strip->clearCache();
    return strip;
}

void Roof::finishSoffitPiece(Roof& piece, SoffitPieces& pieces, RangeList& ranges) const
{
    if ((mFlags & kLevelSoffits) != 0 || !piece.isLevelPiece() || piece.isStripPiece()) {
        return;
    }
    for (int32_t i = 0; i < piece.numEdges(); ++i) {
        Line& edge = piece.getLine(i);
        if ((edge.getEndFlags() & kSfnFasciaEdge) == 0) {
            continue;
        }
        // The strip stands at the bottom of the eave fascia board, which
        // hangs plumb from the top of the roof, and reaches in to where the
        // lowest surface comes up to it.
        const Location2 mid = edge.getPvector().getMidPoint();
        const double height = getSurfaceHeightAt(mid, kTopOfCovering, -1) - getFramingSize(kEaveFasciaPair, true);
        const double rise = getSignedSlopeTangent(mid, kBottomOfCeiling, false);
        const double width = rise > 0.001 ? std::max(0.0, (height - getSurfaceHeightAt(mid, kBottomOfCeiling, -1)) / rise) : 0.0;
        if (!(width > kSfnFloatEpsilon)) {
            continue;
        }
        bool overflow = false;
        std::shared_ptr<Roof> strip = makeEdgeStrip(piece, i, width, overflow);
        if (!strip) {
            continue;
        }
        strip->mStripPiece = 1;
        strip->setLevelPiece(true);
        strip->clearCurveData();
        strip->setPitchAngle(0.0);
        strip->mPieceHeight = height;
        strip->recalculate();
        pieces.push_back(strip);
        piece.moveEdge(i, width, 0);
        ranges.push_back(piece.getLine(i).getPvector());
        piece.clearCache();
        if (overflow && !(piece.getSignedArea() > 0.0)) {
            piece.deleteAllEdges();
            return;
        }
    }
}
