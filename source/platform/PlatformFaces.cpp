// A platform's faces in its floor's 3D model, and the band builder that
// joins two outlines with quads and strips of triangles.
#include "platform/PlatformFaces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "cad/Line.h"
#include "cad/PolyLineFaces.h"
#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "cad/polyLineSegments.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "platform/PlatformRoofCuts.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "rooms/roomParam.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/foundation.h"

namespace {

// Turns a platform into polygon faces of the floor's 3D model: flat faces for its top and
// underside, and bands that join two outlines. platForm::buildFaces chooses between the slab route
// and the ordinary one, and both hand outlines to buildRimFaces, which walks the loops of the two
// outlines in step. For each pair of loops rimSegmentsOf flattens the edges to straight pieces,
// pairRimEdges matches them by index, refineRimPairs splits overlong lower pieces, and then quads
// and triangle strips are added. Pairing may rotate both piece lists and refining may insert into
// the lower one, so pair indices hold only for the lists as those steps leave them. RimBand
// carries the heights, tolerance and face attributes through all of it.
constexpr int32_t kMostRimPairs = 100;
// Bounds refineRimPairs, whose list of pairs can grow while it is being walked.
constexpr int32_t kMostRimInsertions = 100;
constexpr int32_t kMostUndersidePieces = 100;
// Compared with the cross product of two unit directions, which is the sine of the angle between
// them, so about 0.006 degrees passes.
constexpr double kRimSameDirection = 0.0001;
// The greatest sweep of one chord: a quarter circle becomes 90 / 7.5 = 12 pieces.
constexpr double kArcChordDegrees = 7.5;
// Room defaults flag: the floor below shows no structure under this floor.
constexpr uint32_t kRoomDefaultsOpenBelow = 0x02;
// The edge flag that keeps an edge out of borders.
constexpr uint8_t kNoBorderEdgeFlag = CADObject::kFlagA5;

double rimLength(const RimSegment& s)
{
    return std::hypot(s.end.x - s.start.x, s.end.y - s.start.y);
}

// Unit direction of a segment; (0, 0) for a point.
void rimDirection(const RimSegment& s, double& dx, double& dy)
{
    const double length = rimLength(s);
    // A zero-length piece would divide by zero here. With (0, 0) instead, runSameWay rejects it,
    // because its dot product is 0.
    dx = length > 0.0 ? (s.end.x - s.start.x) / length : 0.0;
    dy = length > 0.0 ? (s.end.y - s.start.y) / length : 0.0;
}

// Signed distance of p from the segment's line, positive on its right.
double offsetFrom(const RimSegment& s, const Location2& p)
{
    double dx = 0.0;
    double dy = 0.0;
    rimDirection(s, dx, dy);
    // For a piece running along +x the direction is (1, 0), so a point 2 below the line gives
    // -(-2) * 1 = 2, and a point 2 above gives -2.
    return (p.x - s.start.x) * dy - (p.y - s.start.y) * dx;
}

// The lower edge's overlap with the upper edge along the upper edge's line;
// negative when they do not overlap.
double rimOverlap(const RimSegment& e, const RimSegment& f)
{
    double dx = 0.0;
    double dy = 0.0;
    rimDirection(e, dx, dy);
    // Both ends of f are projected onto e and measured from e's start. With e 100 long and f
    // covering 80 to 130, the result is min(100, 130) - max(0, 80) = 20; with f covering 110 to
    // 130 it is 100 - 110 = -10.
    const double t0 = (f.start.x - e.start.x) * dx + (f.start.y - e.start.y) * dy;
    const double t1 = (f.end.x - e.start.x) * dx + (f.end.y - e.start.y) * dy;
    return std::min(rimLength(e), std::max(t0, t1)) - std::max(0.0, std::min(t0, t1));
}

// Whether two pieces are parallel and point the same way.
bool runSameWay(const RimSegment& a, const RimSegment& b)
{
    double ax = 0.0;
    double ay = 0.0;
    double bx = 0.0;
    double by = 0.0;
    rimDirection(a, ax, ay);
    rimDirection(b, bx, by);
    // The cross product alone would also accept pieces running in opposite directions; the
    // positive dot product rules those out.
    return std::fabs(ax * by - ay * bx) <= kRimSameDirection && ax * bx + ay * by > 0.0;
}

// Decides whether lower piece f may pair with upper piece e. The overlap is written only once the
// length, direction and distance tests have passed, so read it only when the answer is true.
bool pairs(const RimSegment& e, const RimSegment& f, bool selfPaired, double tolerance, double& overlap)
{
    const double le = rimLength(e);
    const double lf = rimLength(f);
    // The tolerance doubles as a least length. With a tolerance of 0 the tests against 0 still
    // keep out pieces without a length, which have no direction.
    if (le < tolerance || !(lf > tolerance) || le <= 0.0 || lf <= 0.0) {
        return false;
    }
    if (!runSameWay(e, f)) {
        return false;
    }
    // One end of f is enough to measure the distance, since the two pieces are already known to be
    // parallel.
    const double offset = offsetFrom(e, f.start);
    const double inch = gRoundUnitsPerInch;
    if (selfPaired) {
        // On a platform's own rim the lower piece lies between the upper piece and its own rim
        // height to the right of it, with 0.1 in to spare on both sides. A rim height of 4 in
        // accepts offsets between -0.1 and 4.1 in.
        if (!(offset > -0.1 * inch && offset < f.rimHeight + 0.1 * inch)) {
            return false;
        }
    } else if (!(std::fabs(offset) < tolerance)) {
        return false;
    }
    overlap = rimOverlap(e, f);
    // The shared stretch must exceed a tenth of both pieces, so that pieces touching only near
    // their ends do not pair.
    return overlap >= tolerance && overlap > 0.1 * le && overlap > 0.1 * lf;
}

// Walks the upper pieces in order, so the pairs come out with rising upper indices. Nothing marks
// a lower piece as used: several upper pieces may take the same one, which refineRimPairs looks
// for later.
std::vector<RimEdgePair> pairPass(const std::vector<RimSegment>& upper, const std::vector<RimSegment>& lower,
                                  bool selfPaired, double tolerance)
{
    std::vector<RimEdgePair> made;
    for (int32_t e = 0; e < int32_t(upper.size()) && int32_t(made.size()) < kMostRimPairs; ++e) {
        int32_t best = -1;
        double bestOverlap = 0.0;
        for (int32_t f = 0; f < int32_t(lower.size()); ++f) {
            double overlap = 0.0;
            // Only a strictly larger overlap replaces the best so far, so on a tie the earlier
            // lower piece stays.
            if (pairs(upper[size_t(e)], lower[size_t(f)], selfPaired, tolerance, overlap) &&
                (best < 0 || overlap > bestOverlap)) {
                best = f;
                bestOverlap = overlap;
            }
        }
        if (best >= 0) {
            made.push_back({e, best, false});
        }
    }
    return made;
}

// Makes the piece at start the first one and keeps the cyclic order. start must be a valid index
// of the loop.
template <class T>
void turnToStartAt(std::vector<T>& loop, int32_t start)
{
    std::rotate(loop.begin(), loop.begin() + start, loop.end());
}

// Faces carry the platform's owner index, ground and built bytes.
void markFace(Face& face, const RimBand& band)
{
    face.mObjectNumber = band.ownerIndex;
    face.mFlagBytes[kPlatformGroundFlagByte] = band.ground ? 1 : 0;
    face.mFlagBytes[kPlatformBuiltFlagByte] = 1;
}

// Adds one band face and gives it its attributes, or answers null when the model makes no face;
// callers count only the faces they get back.
Face* addBandFace(plan3D& model, const std::vector<Location3>& points, const RimBand& band, int32_t edge,
                  uint8_t link)
{
    Face* face = model.addPolygonFace(points.data(), nullptr, int32_t(points.size()), band.outward, band.ownerIndex,
                                      band.category, 0, band.owner, false);
    if (face == nullptr) {
        return nullptr;
    }
    // edge counts the pieces of the upper chain as they stand after pairing: an arc counts once
    // per chord, and turning the loop moves the zero.
    model.setFaceAttributes(*face, 0, band.category, edge);
    face->mTag = link;
    face->mSide = true;
    markFace(*face, band);
    return face;
}

// The strip between the end of one pair and the start of the next: the
// upper points at the top, the lower ones at the bottom, cut into triangles
// always advancing on the chain whose next point lies relatively closer.
int32_t buildStrip(const std::vector<RimSegment>& upper, const std::vector<RimSegment>& lower, const RimEdgePair& from,
                   const RimEdgePair& to, plan3D& model, const RimBand& band, double chainLimit)
{
    // With a single pair in the band, first and last are the same edge, and the walk then goes all
    // the way round the loop.
    auto chainPoints = [](const std::vector<RimSegment>& loop, int32_t first, int32_t last) {
        // From the end of edge first to the start of edge last.
        std::vector<Location2> points;
        const int32_t n = int32_t(loop.size());
        int32_t i = (first + 1) % n;
        points.push_back(loop[size_t(first)].end);
        while (i != last % n && int32_t(points.size()) <= n) {
            // Pieces shorter than 0.002 in are walked over.
            if (rimLength(loop[size_t(i)]) >= 0.002 * gRoundUnitsPerInch) {
                points.push_back(loop[size_t(i)].end);
            }
            i = (i + 1) % n;
        }
        // The start of the last edge is added only when it differs from the point reached, so
        // neighbouring edges that meet exactly give a chain of one point.
        if (rimLength({points.back(), loop[size_t(last % n)].start}) > 0.0) {
            points.push_back(loop[size_t(last % n)].start);
        }
        return points;
    };
    const std::vector<Location2> up = chainPoints(upper, from.upper, to.upper);
    const std::vector<Location2> down = chainPoints(lower, from.lower, to.lower);
    // Both pairs follow each other without a gap on both chains, so there is nothing to fill.
    if (up.size() < 2 && down.size() < 2) {
        return 0;
    }
    // Gives each point its share of the chain's length, from 0 to 1, which makes chains of
    // different lengths comparable. A chain without length keeps zeros instead of being divided by
    // 0.
    auto progress = [](const std::vector<Location2>& chain) {
        std::vector<double> at(chain.size(), 0.0);
        for (size_t i = 1; i < chain.size(); ++i) {
            at[i] = at[i - 1] + std::hypot(chain[i].x - chain[i - 1].x, chain[i].y - chain[i - 1].y);
        }
        if (at.back() > 0.0) {
            for (double& value : at) {
                value /= at.back();
            }
        }
        return at;
    };
    const std::vector<double> upAt = progress(up);
    const std::vector<double> downAt = progress(down);
    const double inch = gRoundUnitsPerInch;
    const RimSegment& reference = upper[size_t(from.upper)];
    int32_t made = 0;
    size_t i = 0;
    size_t j = 0;
    // Each turn moves one chain on by one point. Chains at 0, 1 above and 0, 0.5, 1 below give
    // three triangles: the lower chain moves to 0.5, the upper to 1 (it goes first on a tie), then
    // the lower to 1.
    while (i + 1 < up.size() || j + 1 < down.size()) {
        // A chain that has reached its last point gets a value above any share, so the other chain
        // is the one that moves on.
        const double nextUp = i + 1 < up.size() ? upAt[i + 1] : 32767.0;
        const double nextDown = j + 1 < down.size() ? downAt[j + 1] : 32767.0;
        std::vector<Location3> triangle;
        Location2 lowerPoint;
        if (nextUp <= nextDown) {
            triangle = {{up[i], band.top}, {up[i + 1], band.top}, {down[j], band.bottom}};
            lowerPoint = down[j];
            ++i;
        } else {
            triangle = {{up[i], band.top}, {down[j + 1], band.bottom}, {down[j], band.bottom}};
            lowerPoint = down[j + 1];
            ++j;
        }
        bool wanted = true;
        if (band.selfPaired && band.tolerance > 0.0) {
            // A rim's strips stay near the edge they hang from.
            const double limit = std::max(chainLimit, 1.2 * lower[size_t(from.lower)].rimHeight + 0.1 * inch);
            const double offset = offsetFrom(reference, lowerPoint);
            const double distance = std::hypot(lowerPoint.x - up[i > 0 ? i - 1 : 0].x,
                                               lowerPoint.y - up[i > 0 ? i - 1 : 0].y);
            wanted = offset >= -0.1 * inch && offset <= limit && distance <= limit;
        }
        // A triangle that is turned down has still moved its chain on, so the ones after it use
        // the same points as they would have otherwise.
        if (wanted && addBandFace(model, triangle, band, from.upper, upper[size_t(from.upper)].link) != nullptr) {
            ++made;
        }
    }
    return made;
}

// Takes both lists by reference to change them: pairing may turn them and refining may split lower
// pieces. Without any pair the loop gets no faces at all, not even strips.
int32_t buildLoopBand(std::vector<RimSegment>& upper, std::vector<RimSegment>& lower, plan3D& model,
                      const RimBand& band)
{
    std::vector<RimEdgePair> paired = pairRimEdges(upper, lower, band.selfPaired, band.tolerance);
    if (paired.empty()) {
        return 0;
    }
    // Must come before the references into lower are taken below, since an insertion can move the
    // whole vector.
    refineRimPairs(upper, lower, paired);
    const double inch = gRoundUnitsPerInch;
    double mostRim = 0.0;
    for (const RimSegment& s : lower) {
        mostRim = std::max(mostRim, s.rimHeight);
    }
    // The widest rim of the loop sets how far a strip may reach, but at least 6 in: a 10 in rim
    // gives 12.1 in, a 4 in rim (4.9 in) gives 6 in.
    const double chainLimit = std::max(6.0 * inch, mostRim * 1.2 + 0.1 * inch);
    // Top and bottom at one height make a level band, as under a slab footing.
    const bool flat = std::fabs(band.top - band.bottom) <= 0.01 * inch;
    int32_t made = 0;
    for (size_t k = 0; k < paired.size(); ++k) {
        const RimEdgePair& pair = paired[k];
        const RimSegment& e = upper[size_t(pair.upper)];
        const RimSegment& f = lower[size_t(pair.lower)];
        // Pieces that lie on each other in a level band would give a quad without area.
        const bool coincide = std::fabs(e.start.x - f.start.x) <= 0.00001 && std::fabs(e.start.y - f.start.y) <= 0.00001 &&
                              std::fabs(e.end.x - f.end.x) <= 0.0001 && std::fabs(e.end.y - f.end.y) <= 0.0001;
        // A closing pair only marks where strips end and begin; it gets no quad of its own.
        if (!pair.closing && !(coincide && flat)) {
            const std::vector<Location3> quad = {{e.start, band.top}, {e.end, band.top}, {f.end, band.bottom},
                                                 {f.start, band.bottom}};
            if (addBandFace(model, quad, band, pair.upper, e.link) != nullptr) {
                ++made;
            }
        }
        // A level band on a platform's own rim keeps to its quads. The modulo leads the last strip
        // back to the first pair, which closes the ring.
        if (!flat || !band.selfPaired) {
            made += buildStrip(upper, lower, pair, paired[(k + 1) % paired.size()], model, band, chainLimit);
        }
    }
    return made;
}

// A repaired copy whose edges are moved by their rim heights, their marks
// cleared: the lower chain of a rim that hangs off the outline.
platForm* movedByRimHeights(const platForm& platform)
{
    // The caller takes over this copy and must delete it; the platform itself stays as it is.
    auto* copy = new platForm(platform, true);
    for (polyLineS* loop = copy; loop != nullptr; loop = loop->getNextLoop()) {
        // Done before the edge pointers are taken, since the list must match what is left in the
        // loop.
        loop->removeZeroLengthEdges();
        const std::vector<Line*> edges = loop->getEdges();
        for (int32_t i = 0; i < int32_t(edges.size()); ++i) {
            const platEd* record = platEd::of(*edges[size_t(i)]);
            // Rim heights are stored in steps of gFineIncrement, and an edge without a record
            // stays where it is.
            const double move = record != nullptr ? record->rimHeight * gFineIncrement : 0.0;
            if (std::fabs(move) >= 0.000001) {
                loop->offsetEdge(i, move);
            }
            edges[size_t(i)]->setFlags(uint8_t(edges[size_t(i)]->getFlags() & ~kTurnMarker));
        }
        // Comes after the last edge of the loop has moved.
        loop->recalculate();
    }
    return copy;
}

// Faces made from a piece list get the platform's attributes.
void markFaces(const std::vector<Face*>& faces, int32_t ownerIndex, int32_t roomIndex, bool ground)
{
    for (Face* face : faces) {
        face->mObjectNumber = ownerIndex;
        face->mPartIndex = roomIndex;
        face->mFlagBytes[kPlatformGroundFlagByte] = ground ? 1 : 0;
        face->mFlagBytes[kPlatformBuiltFlagByte] = 1;
    }
}

} // namespace

// The pieces follow the loop's edge order, and the chords of one arc share its rim height and
// link. An edge without a record keeps the defaults of RimSegment: no rim height and link 255.
std::vector<RimSegment> rimSegmentsOf(const polyLineS& loop)
{
    std::vector<RimSegment> segments;
    for (const Line* edge : loop.getEdges()) {
        if (edge == nullptr) {
            continue;
        }
        const platEd* record = platEd::of(*edge);
        RimSegment piece;
        if (record != nullptr) {
            // A stored rim height counts only together with a rim count other than 0.
            piece.rimHeight = record->rimCount != 0 ? record->rimHeight * gFineIncrement : 0.0;
            // Only the low byte is kept, so a link of 300 becomes 44; a negative link becomes 255.
            piece.link = record->edgeLink >= 0 ? uint8_t(record->edgeLink & 0xFF) : 255;
        }
        const double length = edge->getLength();
        int32_t count = 1;
        if (edge->isArc() && edge->getRadius() > 0.0) {
            const double sweep = length / edge->getRadius();
            // The tiny subtraction keeps an exact multiple from gaining a chord through rounding:
            // 90 degrees gives 12 pieces, 100 degrees 14.
            count = std::max(1, int32_t(std::ceil(sweep / (kArcChordDegrees * std::numbers::pi / 180.0) - 1e-9)));
        }
        Location2 from = edge->getEndPoint(STARTV);
        for (int32_t k = 1; k <= count; ++k) {
            // The last chord takes the edge's own end point, so that rounding leaves no gap before
            // the next edge.
            const Location2 to = k == count ? edge->getEndPoint(ENDV) : edge->pointAtDistance2(length * k / count, STARTV);
            piece.start = from;
            piece.end = to;
            segments.push_back(piece);
            from = to;
        }
    }
    return segments;
}

// Both lists may come back rotated, and the pairs refer to them in that state. No pair at all
// gives an empty result without a closing pair, which tells buildLoopBand to stop.
std::vector<RimEdgePair> pairRimEdges(std::vector<RimSegment>& upper, std::vector<RimSegment>& lower, bool selfPaired,
                                      double tolerance)
{
    std::vector<RimEdgePair> made = pairPass(upper, lower, selfPaired, tolerance);
    const int32_t n = int32_t(upper.size());
    const int32_t m = int32_t(lower.size());
    // Both loops start where three pairs follow each other in both.
    for (size_t k = 0; k + 2 < made.size(); ++k) {
        // The lower index may wrap within the run, the upper one may not: with six lower edges, 4,
        // 5, 0 counts as consecutive.
        const bool run = made[k + 1].upper == made[k].upper + 1 && made[k + 2].upper == made[k].upper + 2 &&
                         made[k + 1].lower == (made[k].lower + 1) % m && made[k + 2].lower == (made[k].lower + 2) % m;
        if (run) {
            if (made[k].upper != 0 || made[k].lower != 0) {
                turnToStartAt(upper, made[k].upper);
                turnToStartAt(lower, made[k].lower);
                // The old indices mean nothing once the loops have turned, so the pairing is done
                // afresh.
                made = pairPass(upper, lower, selfPaired, tolerance);
            }
            break;
        }
    }
    if (!made.empty() && (made.back().upper != n - 1 || made.back().lower != m - 1) &&
        int32_t(made.size()) < kMostRimPairs) {
        made.push_back({n - 1, m - 1, true});
    }
    return made;
}

// Only lower is split, so upper indices stay valid throughout. The pairs and the lower list are
// changed together and must come from the same pairRimEdges call.
int32_t refineRimPairs(const std::vector<RimSegment>& upper, std::vector<RimSegment>& lower,
                       std::vector<RimEdgePair>& pairs)
{
    const double inch = gRoundUnitsPerInch;
    const int32_t n = int32_t(upper.size());
    int32_t inserted = 0;
    // The size is read anew on each turn: a pair inserted after k is visited next, so one long
    // lower edge can be split several times along its length.
    for (size_t k = 0; k < pairs.size() && inserted < kMostRimInsertions; ++k) {
        if (pairs[k].closing) {
            continue;
        }
        const int32_t e = pairs[k].upper;
        const int32_t f = pairs[k].lower;
        const double upperLength = rimLength(upper[size_t(e)]);
        // An upper edge of 50 in needs a lower edge over 65 in; with 60 in the pair stays as it
        // is.
        if (!(upperLength > 4.0 * inch) || !(rimLength(lower[size_t(f)]) > 1.3 * upperLength)) {
            continue;
        }
        // The first of the next upper edges that runs on along the long
        // lower edge takes the rest of it.
        for (int32_t j = 1; j <= 4 && j < n; ++j) {
            const int32_t g = (e + j) % n;
            const RimSegment& next = upper[size_t(g)];
            const RimSegment& longer = lower[size_t(f)];
            // The following edge must be over 1 in long and lie along the long lower edge for more
            // than nine tenths of its length.
            if (!runSameWay(next, longer) || !(rimLength(next) > inch) ||
                !(rimOverlap(longer, next) > 0.9 * rimLength(next))) {
                continue;
            }
            double fx = 0.0;
            double fy = 0.0;
            rimDirection(longer, fx, fy);
            // The split lies where the start of the following upper edge projects onto the lower
            // edge's line, so both halves stay on that line.
            const double along = (next.start.x - longer.start.x) * fx + (next.start.y - longer.start.y) * fy;
            const Location2 split(longer.start.x + fx * along, longer.start.y + fy * along);
            // The rest is copied before the first half is shortened and before the insertion,
            // which can leave the reference longer dangling.
            RimSegment rest = longer;
            rest.start = split;
            lower[size_t(f)].end = split;
            lower.insert(lower.begin() + f + 1, rest);
            for (RimEdgePair& pair : pairs) {
                // Lower edges behind f have moved up by one place, and the pairs must follow
                // before any of them is used again.
                if (pair.lower > f) {
                    ++pair.lower;
                }
            }
            // The upper edge's own pair moves to the rest; without one it
            // gets a new pair.
            bool moved = false;
            for (RimEdgePair& pair : pairs) {
                if (pair.upper == g && pair.lower == f) {
                    pair.lower = f + 1;
                    moved = true;
                }
            }
            if (!moved) {
                pairs.insert(pairs.begin() + std::ptrdiff_t(k) + 1, RimEdgePair{g, f + 1, false});
            }
            ++inserted;
            break;
        }
    }
    return inserted;
}

// Loops are matched by position alone, so both outlines must list their holes in the same order.
// The walk ends with the shorter list, and a loop without pieces is passed over together with its
// partner.
int32_t buildRimFaces(const polyLineS& upper, const polyLineS& lower, plan3D& model, const RimBand& band)
{
    int32_t made = 0;
    const polyLineS* u = &upper;
    const polyLineS* l = &lower;
    for (; u != nullptr && l != nullptr; u = u->getNextLoop(), l = l->getNextLoop()) {
        std::vector<RimSegment> up = rimSegmentsOf(*u);
        std::vector<RimSegment> down = rimSegmentsOf(*l);
        if (!up.empty() && !down.empty()) {
            made += buildLoopBand(up, down, model, band);
        }
    }
    return made;
}

// The input platform is left untouched. Stored rim heights are counted in steps of gFineIncrement,
// while distance is in model units.
platForm* insetPlatformCopy(const platForm& platform, double distance, int32_t mode)
{
    auto* copy = new platForm(platform, true);
    for (polyLineS* loop = copy; loop != nullptr; loop = loop->getNextLoop()) {
        const std::vector<Line*> edges = loop->getEdges();
        for (int32_t i = 0; i < int32_t(edges.size()); ++i) {
            double move = distance;
            if (mode == 1) {
                const platEd* record = platEd::of(*edges[size_t(i)]);
                if (record != nullptr && record->rimCount >= 2) {
                    move = record->rimHeight * gFineIncrement;
                } else {
                    edges[size_t(i)]->setFlags(uint8_t(edges[size_t(i)]->getFlags() & ~kNoBorderEdgeFlag));
                }
            }
            if (std::fabs(move) >= 0.001) {
                // The right-hand normal of an outline edge points inside.
                loop->offsetEdge(i, move);
            }
        }
        // The moved edges are joined again first, then remaining gaps are closed, and only then
        // are the loop's derived values worked out.
        loop->reconnectAllEdges(false);
        loop->closeGaps(false, 0.01, false);
        loop->recalculate();
    }
    return copy;
}

// --- The platform's own faces ----------------------------------------------------------------

void platForm::build3DFaces(plan3D& model)
{
    buildFaces(model);
}

// Answers 0 when the faces are made or come from elsewhere, the flag itself for a platform kept
// out of the list, and kNoFaces for an outline of fewer than two edges.
int32_t platForm::buildFaces(plan3D& model)
{
    if (isContained()) {
        // A hole's faces come with its outline.
        return 0;
    }
    // Tested before the exclusion flag, so a monolithic slab gets its faces even when both flags
    // are set.
    if (hasPlatFlag(kMonolithicSlab)) {
        buildSlabFaces(model);
        return 0;
    }
    if (hasPlatFlag(kExcludedFromList)) {
        return int32_t(mPlatFlags & kExcludedFromList);
    }
    if (numEdges() < 2) {
        return int32_t(kNoFaces);
    }
    double rim = 0.0;
    const bool hasRim = getMaxRimHeight(rim);
    const bool floorKind = mPlatKind == kFloor;
    const int32_t topLetter = floorKind ? kFloorPlatformTopLetter : kPlatformTopLetter;
    const int32_t underLetter = floorKind ? kFloorPlatformUndersideLetter : kPlatformUndersideLetter;
    const int32_t roomIndex = floorKind && mRoomNo >= 0 ? mRoomNo : -1;
    const int32_t ownerIndex = getListIndex();
    plan* own = mPlatformPlan;
    Document* document = own != nullptr ? own->getDocument() : nullptr;
    // Without a plan, or with no floor below its plan, the platform's faces carry the ground byte.
    const bool ground = own == nullptr || own->getFloorBelow() == nullptr;
    const double underside = getUnderside();

    auto flat = [&](const polyLineS& outline, double z, int32_t letter, int32_t roomOfFace, bool bottom) {
        std::vector<Face*> made;
        addFlatFace(model, outline, this, z, int16_t(letter), 0, letter, bottom, 0, &made);
        // The outline's own faces look up; an underside is seen from below.
        if (bottom) {
            for (Face* face : made) {
                face->reverse();
            }
        }
        markFaces(made, ownerIndex, roomOfFace, ground);
    };
    // Edges the rebuild set back from the roof planes along them keep their
    // place in the outline; the top and the rim stand that far in, under
    // the roof, so that no strip of the platform shows through it.
    std::unique_ptr<platForm> setBack;
    if (hasPlatFlag(kRimOnMovedEdges)) {
        setBack = std::make_unique<platForm>(*this, true);
        // If the offset fails, the platform's own outline serves for the top instead of a
        // half-moved copy.
        if (!offsetPlatformEdges(*setBack, 2, false)) {
            setBack.reset();
        }
    }
    const platForm& topOutline = setBack != nullptr ? *setBack : *this;
    // A floor platform without a rim gets no top face here. With a rim the top waits for the band,
    // further down.
    if (!hasRim && !floorKind) {
        flat(topOutline, mElevation, topLetter, roomIndex, false);
    }
    if (document != nullptr) {
        // A top ceiling looks at its own floor number, any other kind at the one beneath: on floor
        // 2 that is plan 2 or plan 1. On floor 1 the other kinds get 0, hence no plan, and the
        // whole underside is drawn.
        const int32_t reference = mPlatKind == kTopCeiling ? mFloorNo : mFloorNo - 1;
        plan* below = reference >= 1 ? document->getFloorPlan(reference) : nullptr;
        const roomParam* defaults = below != nullptr ? below->getRoomParam() : nullptr;
        if (below == nullptr || (defaults != nullptr && (defaults->getFlags() & kRoomDefaultsOpenBelow) != 0)) {
            // A platform that is no floor gets an underside only on this branch; over a floor that
            // shows its structure it has none.
            flat(*this, underside, underLetter, -1, true);
        } else if (floorKind) {
            // The floor platforms below cover what they are under.
            PolyLineSPtrList covers;
            SparsePtrArray<platForm*>& list = below->getPlatforms();
            for (int32_t i = 0; i < list.size(); ++i) {
                if (platForm* other = list.getAt(i); other != nullptr && other->getPlatKind() == kFloor) {
                    covers.push_back(std::shared_ptr<polyLineS>(new polyLineS(*other, true, true)));
                }
            }
            PolyLineSPtrList open;
            const std::shared_ptr<polyLineS> whole(new polyLineS(*this, true, true));
            if (covers.empty()) {
                open.push_back(whole);
            } else if (!subtractPolyLines(whole, covers, open)) {
                // If the subtraction fails, no underside is drawn rather than one from
                // half-finished pieces.
                open.clear();
            }
            const double inch = gRoundUnitsPerInch;
            int32_t used = 0;
            for (const std::shared_ptr<polyLineS>& piece : open) {
                if (piece == nullptr || used >= kMostUndersidePieces) {
                    continue;
                }
                // Clean-up comes before the area test, so that slivers left by the subtraction are
                // recognised and dropped.
                piece->removeRedundantEdges(0.1 * inch, 0.001, 0.1 * inch);
                if (piece->numEdges() == 0 || std::fabs(piece->getArea()) < 0.0001) {
                    continue;
                }
                ++used;
                flat(*piece, underside, underLetter, -1, true);
            }
        }
    }
    RimBand band;
    band.top = mElevation;
    band.bottom = underside;
    band.ownerIndex = ownerIndex;
    band.category = mPlatKind == kTopCeiling ? kTopCeilingRimCategory : kRimCategory;
    // Only a floor platform without the depth-mode flag gets mode 1, and mode 1 leaves out the top
    // face below.
    band.mode = floorKind && !hasPlatFlag(kDepthModeZero) ? 1 : 0;
    band.owner = this;
    band.ground = ground;
    band.selfPaired = true;
    band.outward = true;
    if (hasRim) {
        // The greatest rim height is the tolerance, so outline pieces shorter than that height do
        // not pair.
        band.tolerance = rim;
        std::unique_ptr<platForm> moved;
        if (hasPlatFlag(kRimOnMovedEdges)) {
            moved.reset(movedByRimHeights(topOutline));
        }
        // The upper chain is the platform's own outline and the lower one the outline moved in, so
        // each quad leads from the outer edge at the top to the rim's inner edge at the underside.
        buildRimFaces(*this, moved != nullptr ? *moved : topOutline, model, band);
        if (band.mode == 0) {
            flat(topOutline, mElevation, topLetter, roomIndex, false);
        }
    } else {
        // Without a rim the tolerance stays 0. Unless the edges were set back, both chains are the
        // same outline and the quads stand upright.
        buildRimFaces(*this, topOutline, model, band);
    }
    return 0;
}

// With z = 0, a slab of 4 and a footing 12 deep, the outer sides run from 0 to -16, the footing's
// bottom ring lies at -16, the slab's underside at -4, and the footing's inner sides run from -4
// to -16.
void platForm::buildSlabFaces(plan3D& model)
{
    plan* own = mPlatformPlan;
    // A slab rests on the ground: with another floor below nothing is made.
    if (own != nullptr && own->getFloorBelow() != nullptr) {
        return;
    }
    const foundation* footing = own != nullptr ? findDefaultFoundation(own) : nullptr;
    // Without a foundation, width and depth are 0: the copy is not moved in and the footing's
    // inner sides are left out.
    const double width = footing != nullptr ? footing->getFootingWidth() * gFineIncrement : 0.0;
    const double depth = footing != nullptr ? footing->getFootingHeight() * gFineIncrement : 0.0;
    const double slab = getThickness();
    const double z = mElevation;
    const int32_t ownerIndex = getListIndex();
    std::vector<Face*> made;
    // The slab and its footing as one block down from the top.
    for (const polyLineS* loop = this; loop != nullptr; loop = loop->getNextLoop()) {
        addSideFaces(model, *loop, this, kRimCategory, 0, z, depth + slab, 0, 0, &made);
    }
    const std::unique_ptr<platForm> inner(insetPlatformCopy(*this, width, 0));
    RimBand band;
    band.top = z - slab - depth;
    // Equal heights make the band a level ring between the outline and its inset copy.
    band.bottom = band.top;
    // selfPaired stays false, so this is how far apart two matching edges may lie, and also the
    // least length of an edge that can pair.
    band.tolerance = 24.0 * gRoundUnitsPerInch;
    band.ownerIndex = ownerIndex;
    band.category = kRimCategory;
    band.owner = this;
    buildRimFaces(*this, *inner, model, band);
    addFlatFace(model, *inner, this, z - slab, int16_t(kFloorPlatformUndersideLetter), 0, kRimCategory, true, 0,
                &made);
    if (depth > 0.0) {
        for (const polyLineS* loop = inner.get(); loop != nullptr; loop = loop->getNextLoop()) {
            addSideFaces(model, *loop, this, kRimCategory, 0, z - slab, depth, 0, 0, &made);
        }
    }
    markFaces(made, ownerIndex, mRoomNo >= 0 ? mRoomNo : -1, true);
    for (Face* face : made) {
        // Only faces whose kind is still 0 take the rim category; the others keep what they were
        // given.
        if (face->mKind == 0) {
            face->mKind = int16_t(kRimCategory);
        }
    }
}
