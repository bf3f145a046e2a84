// Where roof edges meet: the box index of edge candidates, the caps at the
// ends of joins, the lower-line offsets of joined pairs, and the corners of
// fascia edges with their cut values.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>


#include "cad/Line.h"
#include "document/Document.h"
#include "foundation/Vector2.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "roof/RoofEdgeAnalysis.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"

using namespace roof_edges;

namespace {

constexpr uint32_t kHoleRimPlumbSquare = 0x1000;
constexpr uint32_t kCeilingPlaneFlag = 0x4000;
constexpr uint32_t kTrussBaseFlag = 0x8000;

roofEd* rej_record(const Roof& plane, int32_t edge)
{
    return edge >= 0 && edge < plane.numEdges() ? roofEd::of(plane.getLine(edge).getUtility()) : nullptr;
}

int32_t rej_neighbour(const Roof& plane, int32_t edge, int end)
{
    const int32_t n = plane.numEdges();
    return n > 0 ? (end == 0 ? (edge + n - 1) % n : (edge + 1) % n) : -1;
}

Vec3 rej_endPoint(const Roof& plane, int32_t edge, int end)
{
    const Segment3 seg = edgeSegment3(plane, edge);
    return end == 0 ? seg.start : seg.end();
}

// The plane's fall along a plan direction: the direction against the
// horizontal part of the unit normal, over the normal's rise.
double rej_fall(const Roof& plane, const Vector2& d)
{
    const Vec3 n = upNormal(plane);
    if (!(n[2] > 0.0)) {
        return 0.0;
    }
    const double h = std::hypot(n[0], n[1]);
    return (d.dx * n[0] + d.dy * n[1]) * h / n[2];
}

Vector2 rej_baselineDirection(const Roof& plane)
{
    return plane.getBaseline().getLength() > 0.0 ? plane.getBaseline().getDirection(STARTV) : plane.getLevelDirection();
}

double rej_fasciaDepth(const Roof& plane, int32_t edge)
{
    return plane.getFramingSize(plane.isEaveEdge(edge) ? 6 : 5, true);
}

uint32_t rej_optionBit(int end)
{
    return end == 0 ? Roof::kLeftOption : Roof::kRightOption;
}

} // namespace

double cotBetween(const std::array<double, 3>& v, const std::array<double, 3>& w)
{
    const double a = vecDot(vecUnit(v), vecUnit(w));
    const double s = 1.0 - a * a;
    return s > 0.0001 ? a / std::sqrt(s) : 0.0;
}

namespace roof_edges {

std::vector<std::pair<size_t, size_t>> nearEdgePairs(size_t count, const std::function<Segment3(size_t)>& segment,
                                                     double margin)
{
    // A plan grid of cells about as wide as most boxes over the ground the
    // boxes cover: each box is listed in the cells it covers, in increasing
    // order, and meets only the boxes listed there. A pair is looked at in
    // one cell only, the lowest one both cover. Heights are left to the
    // exact test. Boxes over very many cells are not listed: they are tried
    // against every other box. Boxes out of the ground (infinite ones) share
    // its outermost cells.
    struct Cells {
        int64_t x0, y0, x1, y1;
    };
    // A box and the cells it covers, side by side for the walk over them.
    struct Box {
        double lo[3];
        double hi[3];
        Cells cells;
    };
    std::vector<Box> boxes(count);
    std::vector<uint8_t> kind(count, 0); // 0 undefined, 1 listed, 2 wide
    std::vector<double> widths;
    widths.reserve(count);
    double groundLo[2] = {HUGE_VAL, HUGE_VAL};
    double groundHi[2] = {-HUGE_VAL, -HUGE_VAL};
    for (size_t k = 0; k < count; ++k) {
        const Segment3 s = segment(k);
        const Vec3 e = s.end();
        Box& box = boxes[k];
        bool defined = true;
        bool finite = true;
        for (size_t c = 0; c < 3; ++c) {
            box.lo[c] = std::min(s.start[c], e[c]) - margin;
            box.hi[c] = std::max(s.start[c], e[c]) + margin;
            defined = defined && !std::isnan(box.lo[c]) && !std::isnan(box.hi[c]);
            finite = finite && std::isfinite(box.lo[c]) && std::isfinite(box.hi[c]);
        }
        // A box with an undefined side meets nothing.
        kind[k] = defined ? 1 : 0;
        const double width = std::max(box.hi[0] - box.lo[0], box.hi[1] - box.lo[1]);
        if (finite && std::isfinite(width)) {
            widths.push_back(width);
            for (size_t c = 0; c < 2; ++c) {
                groundLo[c] = std::min(groundLo[c], box.lo[c]);
                groundHi[c] = std::max(groundHi[c], box.hi[c]);
            }
        }
    }
    std::vector<std::pair<size_t, size_t>> pairs;
    pairs.reserve(count * 4);
    if (count < 2) {
        return pairs;
    }
    // The cell: the median box width, or wider where the boxes are few for
    // the ground; at most about four cells a box.
    double span[2] = {0.0, 0.0};
    double cell = 0.0;
    if (!widths.empty()) {
        span[0] = groundHi[0] - groundLo[0];
        span[1] = groundHi[1] - groundLo[1];
        auto at = widths.begin() + std::ptrdiff_t(widths.size() / 2);
        std::nth_element(widths.begin(), at, widths.end());
        cell = std::max(*at, std::sqrt(span[0] * span[1] / double(count)));
    } else {
        groundLo[0] = groundLo[1] = 0.0;
    }
    if (!(cell > 0.0)) {
        cell = std::max({span[0], span[1], 1.0});
    }
    const double mostCells = 4.0 * double(count) + 16.0;
    while ((span[0] / cell + 1.0) * (span[1] / cell + 1.0) > mostCells) {
        cell *= 2.0;
    }
    // One cell over everything where the ground is too wide to part.
    const bool parted = std::isfinite(cell) && std::isfinite(span[0]) && std::isfinite(span[1]);
    const int64_t across[2] = {parted ? int64_t(span[0] / cell) + 1 : 1, parted ? int64_t(span[1] / cell) + 1 : 1};
    const auto cellOf = [&](double v, size_t c) {
        const double t = parted ? (v - groundLo[c]) / cell : 0.0;
        if (!(t > 0.0)) {
            return int64_t(0);
        }
        return t >= double(across[c] - 1) ? across[c] - 1 : int64_t(t);
    };
    constexpr int64_t kMostCovered = 64;
    std::vector<size_t> wide;
    for (size_t k = 0; k < count; ++k) {
        if (kind[k] == 0) {
            continue;
        }
        Cells& c = boxes[k].cells;
        c = {cellOf(boxes[k].lo[0], 0), cellOf(boxes[k].lo[1], 1), cellOf(boxes[k].hi[0], 0),
             cellOf(boxes[k].hi[1], 1)};
        if ((c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1) > kMostCovered) {
            kind[k] = 2;
            wide.push_back(k);
        }
    }
    const auto bucketOf = [&](int64_t x, int64_t y) { return size_t(y * across[0] + x); };
    std::vector<uint32_t> starts(size_t(across[0] * across[1]) + 1, 0);
    const auto eachBucket = [&](size_t k, auto&& visit) {
        const Cells& c = boxes[k].cells;
        for (int64_t y = c.y0; y <= c.y1; ++y) {
            for (int64_t x = c.x0; x <= c.x1; ++x) {
                visit(bucketOf(x, y));
            }
        }
    };
    for (size_t k = 0; k < count; ++k) {
        if (kind[k] == 1) {
            eachBucket(k, [&](size_t b) { ++starts[b + 1]; });
        }
    }
    for (size_t i = 1; i < starts.size(); ++i) {
        starts[i] += starts[i - 1];
    }
    std::vector<uint32_t> listed(starts.back());
    std::vector<uint32_t> fill(starts.begin(), starts.end() - 1);
    for (size_t k = 0; k < count; ++k) {
        if (kind[k] == 1) {
            eachBucket(k, [&](size_t b) { listed[fill[b]++] = uint32_t(k); });
        }
    }
    const auto meet = [&](size_t a, size_t b) {
        const Box& A = boxes[a];
        const Box& B = boxes[b];
        return A.lo[0] <= B.hi[0] && B.lo[0] <= A.hi[0] && A.lo[1] <= B.hi[1] && B.lo[1] <= A.hi[1] &&
               A.lo[2] <= B.hi[2] && B.lo[2] <= A.hi[2];
    };
    std::vector<size_t> later;
    for (size_t a = 0; a < count; ++a) {
        if (kind[a] == 0) {
            continue;
        }
        later.clear();
        if (kind[a] == 2) {
            for (size_t b = a + 1; b < count; ++b) {
                if (kind[b] != 0 && meet(a, b)) {
                    later.push_back(b);
                }
            }
        } else {
            const Cells& ca = boxes[a].cells;
            for (int64_t y = ca.y0; y <= ca.y1; ++y) {
                for (int64_t x = ca.x0; x <= ca.x1; ++x) {
                    const size_t at = bucketOf(x, y);
                    const uint32_t* first = listed.data() + starts[at];
                    const uint32_t* last = listed.data() + starts[at + 1];
                    // A cell's list is in increasing order: only the later
                    // boxes are looked at, each in the lowest cell both
                    // cover.
                    for (const uint32_t* b = std::upper_bound(first, last, uint32_t(a)); b != last; ++b) {
                        const Cells& cb = boxes[*b].cells;
                        if (std::max(ca.x0, cb.x0) == x && std::max(ca.y0, cb.y0) == y && meet(a, *b)) {
                            later.push_back(*b);
                        }
                    }
                }
            }
            for (auto w = std::upper_bound(wide.begin(), wide.end(), a); w != wide.end(); ++w) {
                if (meet(a, *w)) {
                    later.push_back(*w);
                }
            }
            std::sort(later.begin(), later.end());
        }
        for (const size_t other : later) {
            pairs.emplace_back(a, other);
        }
    }
    return pairs;
}

// The planes' plan boxes in a grid of cells about as wide as most of them
// over the ground they cover; each box is listed in the cells it covers,
// and a query finds a box in the lowest cell it shares with the box asked
// about. Boxes over very many cells are tried by every query.
struct PlaneBoxes::Index {
    struct Box {
        double lo[2];
        double hi[2];
    };
    struct Cells {
        int64_t x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    std::vector<Cells> covered;
    std::vector<uint32_t> starts;
    std::vector<uint32_t> listed;
    std::vector<uint32_t> everywhere;
    double groundLo[2] = {0.0, 0.0};
    double cell = 1.0;
    int64_t across[2] = {1, 1};
    bool parted = false;

    int64_t cellOf(double v, size_t c) const
    {
        const double t = parted ? (v - groundLo[c]) / cell : 0.0;
        if (!(t > 0.0)) {
            return 0;
        }
        return t >= double(across[c] - 1) ? across[c] - 1 : int64_t(t);
    }
    Cells cellsOf(const Box& box) const
    {
        return {cellOf(box.lo[0], 0), cellOf(box.lo[1], 1), cellOf(box.hi[0], 0), cellOf(box.hi[1], 1)};
    }
    static bool meet(const Box& a, const Box& b)
    {
        return a.lo[0] <= b.hi[0] && b.lo[0] <= a.hi[0] && a.lo[1] <= b.hi[1] && b.lo[1] <= a.hi[1];
    }
};

PlaneBoxes::PlaneBoxes(const std::vector<Roof*>& planes) : mPlanes(planes), mIndex(new Index)
{
    Index& index = *mIndex;
    index.boxes.resize(planes.size());
    std::vector<uint8_t> usable(planes.size(), 0);
    std::vector<double> widths;
    double groundHi[2] = {-HUGE_VAL, -HUGE_VAL};
    index.groundLo[0] = index.groundLo[1] = HUGE_VAL;
    for (size_t k = 0; k < planes.size(); ++k) {
        const Roof& plane = *planes[k];
        if (plane.numEdges() == 0) {
            continue;
        }
        double lo[2] = {1e300, 1e300};
        double hi[2] = {-1e300, -1e300};
        for (int32_t i = 0; i < plane.numEdges(); ++i) {
            for (int end = 0; end < 2; ++end) {
                const Location2 p = plane.getLine(i).getEndPoint(int16_t(end));
                lo[0] = std::min(lo[0], p.x);
                lo[1] = std::min(lo[1], p.y);
                hi[0] = std::max(hi[0], p.x);
                hi[1] = std::max(hi[1], p.y);
            }
        }
        index.boxes[k] = {{lo[0], lo[1]}, {hi[0], hi[1]}};
        // A plane without a corner in plan meets nothing.
        if (!(lo[0] <= hi[0] && lo[1] <= hi[1])) {
            continue;
        }
        usable[k] = 1;
        const double width = std::max(hi[0] - lo[0], hi[1] - lo[1]);
        if (std::isfinite(width)) {
            widths.push_back(width);
            for (size_t c = 0; c < 2; ++c) {
                index.groundLo[c] = std::min(index.groundLo[c], lo[c]);
                groundHi[c] = std::max(groundHi[c], hi[c]);
            }
        }
    }
    double span[2] = {0.0, 0.0};
    if (!widths.empty()) {
        span[0] = groundHi[0] - index.groundLo[0];
        span[1] = groundHi[1] - index.groundLo[1];
        auto at = widths.begin() + std::ptrdiff_t(widths.size() / 2);
        std::nth_element(widths.begin(), at, widths.end());
        index.cell = std::max(*at, std::sqrt(span[0] * span[1] / double(widths.size())));
    } else {
        index.groundLo[0] = index.groundLo[1] = 0.0;
    }
    if (!(index.cell > 0.0)) {
        index.cell = std::max({span[0], span[1], 1.0});
    }
    const double mostCells = 4.0 * double(planes.size()) + 16.0;
    while ((span[0] / index.cell + 1.0) * (span[1] / index.cell + 1.0) > mostCells) {
        index.cell *= 2.0;
    }
    index.parted = std::isfinite(index.cell) && std::isfinite(span[0]) && std::isfinite(span[1]);
    if (index.parted) {
        index.across[0] = int64_t(span[0] / index.cell) + 1;
        index.across[1] = int64_t(span[1] / index.cell) + 1;
    }
    constexpr int64_t kMostCovered = 64;
    index.covered.resize(planes.size());
    index.starts.assign(size_t(index.across[0] * index.across[1]) + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<uint32_t> fill;
        if (pass == 1) {
            for (size_t i = 1; i < index.starts.size(); ++i) {
                index.starts[i] += index.starts[i - 1];
            }
            index.listed.resize(index.starts.back());
            fill.assign(index.starts.begin(), index.starts.end() - 1);
        }
        for (size_t k = 0; k < planes.size(); ++k) {
            if (usable[k] == 0) {
                continue;
            }
            const Index::Cells c = index.cellsOf(index.boxes[k]);
            index.covered[k] = c;
            if ((c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1) > kMostCovered) {
                if (pass == 0) {
                    index.everywhere.push_back(uint32_t(k));
                }
                continue;
            }
            for (int64_t y = c.y0; y <= c.y1; ++y) {
                for (int64_t x = c.x0; x <= c.x1; ++x) {
                    const size_t at = size_t(y * index.across[0] + x);
                    if (pass == 0) {
                        ++index.starts[at + 1];
                    } else {
                        index.listed[fill[at]++] = uint32_t(k);
                    }
                }
            }
        }
    }
}

PlaneBoxes::~PlaneBoxes()
{
    delete mIndex;
}

std::vector<Roof*> PlaneBoxes::near(const Roof& plane, int32_t edge) const
{
    std::vector<Roof*> found;
    if (edge < 0 || edge >= plane.numEdges()) {
        return found;
    }
    const Index& index = *mIndex;
    const double u = unitScale();
    const Location2 a = plane.getLine(edge).getEndPoint(STARTV);
    const Location2 b = plane.getLine(edge).getEndPoint(ENDV);
    const Index::Box box{{std::min(a.x, b.x) - u, std::min(a.y, b.y) - u},
                         {std::max(a.x, b.x) + u, std::max(a.y, b.y) + u}};
    if (!(box.lo[0] <= box.hi[0] && box.lo[1] <= box.hi[1])) {
        return found;
    }
    std::vector<uint32_t> order;
    const Index::Cells q = index.cellsOf(box);
    for (int64_t y = q.y0; y <= q.y1; ++y) {
        for (int64_t x = q.x0; x <= q.x1; ++x) {
            const size_t at = size_t(y * index.across[0] + x);
            for (uint32_t i = index.starts[at]; i < index.starts[at + 1]; ++i) {
                const uint32_t k = index.listed[i];
                const Index::Cells& c = index.covered[k];
                if (std::max(q.x0, c.x0) == x && std::max(q.y0, c.y0) == y && Index::meet(box, index.boxes[k])) {
                    order.push_back(k);
                }
            }
        }
    }
    for (const uint32_t k : index.everywhere) {
        if (Index::meet(box, index.boxes[k])) {
            order.push_back(k);
        }
    }
    std::sort(order.begin(), order.end());
    for (const uint32_t k : order) {
        found.push_back(mPlanes[k]);
    }
    return found;
}

} // namespace roof_edges

void Roof::markEndCaps(int32_t edge, Roof& other, int32_t otherEdge)
{
    const double u = unitScale();
    for (int k = 0; k < 2; ++k) {
        const Vec3 q = rej_endPoint(*this, edge, k);
        const Vec3 p = rej_endPoint(other, otherEdge, 1 - k);
        if (rej_record(*this, edge) == nullptr || rej_record(other, otherEdge) == nullptr || vecNorm(vecMinus(q, p)) <= u) {
            continue;
        }
        // The edge beside the join at each of the two ends, on its own plane.
        const auto capNeighbour = [u](Roof& own, int32_t ownEdge, int end, const Roof& far) {
            const int32_t nb = rej_neighbour(own, ownEdge, end);
            roofEd* record = rej_record(own, nb);
            if (record == nullptr) {
                return;
            }
            const Segment3 seg = edgeSegment3(own, nb);
            const double z = vecUnit(seg.vector)[2];
            const roofEd::Flag meeting = end == 0 ? roofEd::kEndCap : roofEd::kStartCap;
            const bool rises = end == 1 ? z > 0.01 : z < -0.01;
            const bool falls = end == 1 ? z < -0.01 : z > 0.01;
            if (std::fabs(z) < 0.01 || rises) {
                record->setFlag(meeting, 1);
            } else if (falls) {
                const Vec3 from = end == 0 ? seg.end() : seg.start;
                const Vec3 d = vecUnit(seg.vector);
                const double sign = end == 0 ? -1.0 : 1.0;
                const double length = std::hypot(d[0], d[1]);
                const Location2 at(from[0] + sign * 6.0 * u * (length > 0.0 ? d[0] / length : 0.0),
                                   from[1] + sign * 6.0 * u * (length > 0.0 ? d[1] / length : 0.0));
                if (far.isInside(at) && far.getHeightAt(at.x, at.y, kReferenceSurface) >
                                            own.getHeightAt(at.x, at.y, kReferenceSurface)) {
                    record->setFlag(roofEd::kStartCap, 1);
                    record->setFlag(roofEd::kEndCap, 1);
                }
            }
        };
        capNeighbour(*this, edge, k, other);
        capNeighbour(other, otherEdge, 1 - k, *this);
    }
}

void Roof::setJoinLowerOffsets(int32_t edge, Roof& other, int32_t otherEdge)
{
    if (&other == this || rej_record(*this, edge) == nullptr || rej_record(other, otherEdge) == nullptr) {
        return;
    }
    const Vec3 nA = upNormal(*this);
    const Vec3 nB = upNormal(other);
    const Vec3 c = vecCross(nA, nB);
    const double size = vecNorm(c);
    if (size < 0.02) {
        return;
    }
    const Vec3 L = vecScaled(c, 1.0 / size);
    const double lh = std::hypot(L[0], L[1]);
    const double lx = lh > 0.0 ? L[0] / lh : 0.0;
    const double ly = lh > 0.0 ? L[1] / lh : 1.0;
    const double dA = getFramingSize(0, true);
    const double dB = other.getFramingSize(0, true);
    const Vec3 X = vecScaled(vecMinus(vecScaled(vecCross(nA, L), dB), vecScaled(vecCross(nB, L), dA)), 1.0 / size);
    const auto offsetOf = [&](const Roof& plane, int32_t e, const Vec3& n, double d) {
        const Vec3 P = vecPlus(X, vecScaled(n, d));
        double value = std::fabs(P[0] * ly - P[1] * lx);
        const Segment3 seg = edgeSegment3(plane, e);
        if (vecDot(seg.vector, vecCross(P, n)) < 0.0) {
            value = -value;
        }
        return value;
    };
    rej_record(*this, edge)->setLowerOffset(offsetOf(*this, edge, nA, dA));
    rej_record(other, otherEdge)->setLowerOffset(offsetOf(other, otherEdge, nB, dB));
}

bool Roof::isConvexCorner(int32_t edge, int end) const
{
    if (edge < 0 || edge >= numEdges()) {
        return false;
    }
    const Vector2 s = getLine(edge).getDirection(STARTV);
    const double fall = rej_fall(*this, s);
    if (!((end == 1 && fall < -0.05) || (end == 0 && fall > 0.05))) {
        return false;
    }
    const int32_t nb = rej_neighbour(*this, edge, end);
    if (nb < 0) {
        return false;
    }
    const Vector2 n = getLine(nb).getDirection(STARTV);
    const Vector2 along = rej_baselineDirection(*this);
    const bool parallel = n.isParallelTo(along, 0.05);
    const bool square = s.isPerpendicularTo(along, 0.05) && (s.dx * n.dx + s.dy * n.dy) < 0.0;
    if (!parallel && !square) {
        return false;
    }
    const double side = n.dx * s.dy - n.dy * s.dx;
    return (end == 0 && side < 0.0) || (end == 1 && side > 0.0);
}

void Roof::computeEndCut(int32_t edge, Roof& other, int32_t otherEdge, int end)
{
    if (isContained() && (mFlags & kHoleRimPlumbSquare) != 0) {
        return;
    }
    roofEd* recordA = rej_record(*this, edge);
    roofEd* recordB = rej_record(other, otherEdge);
    if (recordA == nullptr || recordB == nullptr) {
        return;
    }
    const int endB = 1 - end;
    const Vec3 nA = upNormal(*this);
    const Vec3 nB = upNormal(other);
    const Vec3 tA = vecUnit(edgeSegment3(*this, edge).vector);
    const Vec3 tB = vecUnit(edgeSegment3(other, otherEdge).vector);
    const Vec3 up{0.0, 0.0, 1.0};
    const auto usable = [&](const Roof& plane, const Vec3& t, const Vec3& n) {
        return (plane.getRoofFlags() & kSquareSides) == 0 || std::fabs(vecDot(t, vecUnit(vecCross(up, n)))) < 0.01;
    };
    const bool usableA = usable(*this, tA, nA);
    const bool usableB = usable(other, tB, nB);
    const uint32_t flagsB = other.getRoofFlags();
    const bool storeA = !((flagsB & kNotUpdatedByDocument) != 0 && (mFlags & kNotUpdatedByDocument) == 0 &&
                          (flagsB & rej_optionBit(endB)) == 0);
    const bool storeB = !((mFlags & kNotUpdatedByDocument) != 0 && (flagsB & kNotUpdatedByDocument) == 0 &&
                          (mFlags & rej_optionBit(end)) == 0);
    const auto store = [&](double a, double b) {
        if (storeA) {
            recordA->setCut(end, a);
        }
        if (storeB) {
            recordB->setCut(endB, b);
        }
    };
    const Vector2 dA = getLine(edge).getDirection(STARTV);
    const Vector2 dB = other.getLine(otherEdge).getDirection(STARTV);
    const bool same = dA.isSameDirection(dB, 0.0001);
    if (same && usableA && usableB) {
        const double DA = rej_fasciaDepth(*this, edge);
        const double DB = rej_fasciaDepth(other, otherEdge);
        Vec3 c{};
        if (std::fabs(vecDot(tA, tB)) < 1.0) {
            c = end == 0 ? vecMinus(vecScaled(tA, DB), vecScaled(tB, DA)) : vecMinus(vecScaled(tB, DA), vecScaled(tA, DB));
            const Vec3 g = end == 1 ? vecMinus(tA, tB) : vecMinus(tB, tA);
            if (vecUnit(g)[2] < 0.0) {
                c = vecScaled(c, -1.0);
            }
        } else {
            c = vecScaled(vecPlus(nA, nB), -1.0);
        }
        store(cotBetween(c, tA), cotBetween(c, tB));
        return;
    }
    if (usableA && usableB) {
        store(roofEd::kNoCut, roofEd::kNoCut);
        return;
    }
    const auto faceNormal = [&](const Roof& plane, int32_t e, const Vec3& t, const Vec3& n) {
        const bool squareEave = (plane.getRoofFlags() & kSquareSides) != 0 &&
                                (plane.getLine(e).getDirection(STARTV).isParallelTo(rej_baselineDirection(plane), 0.05) ||
                                 plane.isEaveEdge(e));
        return vecUnit(squareEave ? vecCross(n, t) : vecCross(up, t));
    };
    Vec3 cut = vecCross(faceNormal(*this, edge, tA, nA), faceNormal(other, otherEdge, tB, nB));
    if (vecNorm(cut) > 0.02) {
        cut = vecUnit(cut);
        if (cut[2] > 0.0) {
            cut = vecScaled(cut, -1.0);
        }
        const double a = cotBetween(cut, tA) * (storeB ? 1.0 : 1.1);
        const double b = cotBetween(cut, tB) * (storeA ? 1.0 : 1.1);
        if (a > 5.0 || b > 5.0) {
            return;
        }
        store(a, b);
        return;
    }
    store(0.0, 0.0);
}

namespace roof_edges {

void FasciaCorners::gather(Roof& outer)
{
    if ((outer.getRoofFlags() & (Roof::kNoFaces | kTrussBaseFlag)) != 0) {
        return;
    }
    std::vector<Roof*> loops;
    if ((outer.getRoofFlags() & kCeilingPlaneFlag) == 0) {
        loops.push_back(&outer);
    }
    for (polyLineS* loop = outer.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        if (auto* hole = quickCast<Roof>(loop)) {
            loops.push_back(hole);
        }
    }
    for (Roof* L : loops) {
        const PlaneHeights heights(*L, Roof::kReferenceSurface);
        for (int32_t i = 0; i < L->numEdges(); ++i) {
            roofEd* record = rej_record(*L, i);
            if (record == nullptr) {
                continue;
            }
            record->setFlag(roofEd::kStartCorner, 0);
            record->setFlag(roofEd::kEndCorner, 0);
            if (L == &outer) {
                record->setCut(0, roofEd::kNoCut);
                record->setCut(1, roofEd::kNoCut);
            }
            record->setEndLink(0, nullptr, 0);
            record->setEndLink(1, nullptr, 0);
            if (L->hasEdgeFace(i)) {
                mEdges.push_back({L, i, 0});
                mSegments.push_back(lineSegment3(heights, L->getLine(i)));
            }
        }
    }
}

void FasciaCorners::link() const
{
    const std::vector<EdgeMeeting> corners = meetingEnds(mSegments, unitScale() / 2.0);
    for (const EdgeMeeting& c : corners) {
        const RoofEdgeRef& m = mEdges[c.m];
        const RoofEdgeRef& n = mEdges[c.n];
        if (m.plane == n.plane) {
            m.plane->setCornerFlag(m.edge, c.k, m.plane->isConvexCorner(m.edge, c.k) ? 1 : 0);
            n.plane->setCornerFlag(n.edge, 1 - c.k, n.plane->isConvexCorner(n.edge, 1 - c.k) ? 1 : 0);
        }
    }
    for (const EdgeMeeting& c : corners) {
        const RoofEdgeRef& m = mEdges[c.m];
        const RoofEdgeRef& n = mEdges[c.n];
        rej_record(*m.plane, m.edge)->setEndLink(c.k, &n.plane->getLine(n.edge), 0);
        rej_record(*n.plane, n.edge)->setEndLink(1 - c.k, &m.plane->getLine(m.edge), 0);
        m.plane->computeEndCut(m.edge, *n.plane, n.edge, c.k);
    }
}

} // namespace roof_edges

void roofParms::linkFasciaCorners()
{
    if (mDocument == nullptr) {
        return;
    }
    roof_edges::FasciaCorners corners;
    RoofPlaneIterator walk(*mDocument, -1, RoofPlaneIterator::kOuterPlanes);
    while (Roof* outer = walk.next()) {
        corners.gather(*outer);
    }
    corners.link();
}
