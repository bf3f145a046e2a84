// Hidden-line removal: the edges of a batch of ordered faces, cut by the
// nearer faces of the batch, become plot lines.
#include "view3d/HiddenLines.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <array>
#include <bit>
#include <limits>
#include <memory>
#include <span>
#include <string>

#include "draw/drawingContext.h"
#include "foundation/GeometryMath.h"
#include "foundation/devTrans3.h"
#include "host/TickCount.h"
#include "shell/PrefMgr.h"
#include "shell/ProgressShow.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/GDI3DContext.h"
#include "view3d/viewScene.h"

using namespace hidden_lines;

namespace {

constexpr int kPrefUseEdgeAttributes = 179;
constexpr int kHiddenLineBothSidesOption = 57;
constexpr int16_t kTitleRemovingHiddenLines = 10450;
constexpr int kTextSurfacesLeft = 10452;

// Cohen-Sutherland out-code of a point against a rectangle.
int outCode(double x, double y, const double rect[4])
{
    // Bit 1 is left of the rectangle, 2 right, 4 below rect[1] and 8 above rect[3]; a point on a
    // border gets 0. Two ends whose codes share a bit lie beyond the same side, so the segment
    // between them cannot enter the rectangle.
    int code = 0;
    if (x < rect[0]) {
        code |= 1;
    } else if (x > rect[2]) {
        code |= 2;
    }
    if (y < rect[1]) {
        code |= 4;
    } else if (y > rect[3]) {
        code |= 8;
    }
    return code;
}

// The box is written as min x, min y, max x, max y, the order that the cell rectangles and the
// slack tests use too.
void segmentBounds(const PlotSegment& s, double out[4])
{
    out[0] = std::min(s.start.x, s.end.x);
    out[1] = std::min(s.start.y, s.end.y);
    out[2] = std::max(s.start.x, s.end.x);
    out[3] = std::max(s.start.y, s.end.y);
}

// The box round every piece.
void piecesBounds(const std::vector<PlotSegment>& pieces, double out[4])
{
    // With no pieces the caller's box stays as it was. clipSegmentAgainstGrid calls this just when
    // something is left.
    if (pieces.empty()) {
        return;
    }
    segmentBounds(pieces.front(), out);
    for (size_t i = 1; i < pieces.size(); ++i) {
        double b[4];
        segmentBounds(pieces[i], b);
        out[0] = std::min(out[0], b[0]);
        out[1] = std::min(out[1], b[1]);
        out[2] = std::max(out[2], b[2]);
        out[3] = std::max(out[3], b[3]);
    }
}

// Interpolates z along with x and y, so a cut end keeps its depth on the original line. A t
// slightly outside 0 to 1, which the crossing test lets through, extends the line a little.
Location3 pieceAt(const Location3& a, const Location3& b, double t)
{
    return Location3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

// How much nearer the face's plane is than the point (depth grows towards
// the viewer).
double faceNearerBy(const FaceOutline& face, const Location3& p)
{
    // Positive means that the point is behind the face: a plane at depth 5 over a point at z 3
    // gives 2. A NaN from depthAt makes the callers' comparisons with G false.
    return face.depthAt(p.x, p.y) - p.z;
}

// Distance of a point from the line through a and b (3D, projected space).
double distanceFromLine(const Location3& p, const Location3& a, const Location3& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double dz = b.z - a.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double px = p.x - a.x;
    const double py = p.y - a.y;
    const double pz = p.z - a.z;
    // Without a direction to measure from, the distance to the point a itself is used.
    if (length == 0.0) {
        return std::sqrt(px * px + py * py + pz * pz);
    }
    // The cross product's length is the base times the height, so dividing by the base leaves the
    // distance: for p (0, 3, 0) and a line from the origin to (4, 0, 0) it is 12 / 4 = 3.
    const double cx = py * dz - pz * dy;
    const double cy = pz * dx - px * dz;
    const double cz = px * dy - py * dx;
    return std::sqrt(cx * cx + cy * cy + cz * cz) / length;
}

// Cosine of the angle between the segments a0-a1 and b0-b1: 1 for the same direction, -1 for
// opposite ones. A segment of no length gives 0, which the caller reads as not parallel.
double unitDot3(const Location3& a0, const Location3& a1, const Location3& b0, const Location3& b1)
{
    const double ax = a1.x - a0.x;
    const double ay = a1.y - a0.y;
    const double az = a1.z - a0.z;
    const double bx = b1.x - b0.x;
    const double by = b1.y - b0.y;
    const double bz = b1.z - b0.z;
    const double la = std::sqrt(ax * ax + ay * ay + az * az);
    const double lb = std::sqrt(bx * bx + by * by + bz * bz);
    if (la == 0.0 || lb == 0.0) {
        return 0.0;
    }
    return (ax * bx + ay * by + az * bz) / (la * lb);
}

void widen(std::array<double, 4>& box, const std::array<double, 4>& b)
{
    box[0] = std::min(box[0], b[0]);
    box[1] = std::min(box[1], b[1]);
    box[2] = std::max(box[2], b[2]);
    box[3] = std::max(box[3], b[3]);
}

// The line through a segment, for telling which faces lie wholly on one
// side of it.
struct SegmentLine {
    double x = 0.0;
    double y = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    double margin = 0.0;
    // False for a segment too short to give a direction; misses then rejects nothing, and the face
    // goes through the full clipping.
    bool usable = false;

    explicit SegmentLine(const PlotSegment& segment)
        : x(segment.start.x), y(segment.start.y), dx(segment.end.x - segment.start.x),
          dy(segment.end.y - segment.start.y)
    {
        const double length = std::sqrt(dx * dx + dy * dy);
        usable = length > kDegenerate;
        // Far wider than any tolerance of the clipping.
        margin = 1e-7 * length;
    }

    // Whether every vertex of the outline lies clearly on one side: then
    // neither the segment nor any piece of it can touch the face, and
    // clipping by it would change nothing.
    bool misses(const FaceOutline& outline) const
    {
        if (!usable || outline.count == 0) {
            return false;
        }
        bool above = true;
        bool below = true;
        for (size_t i = 0; i < outline.count && (above || below); ++i) {
            // The cross product is the distance from the line times the segment's length, hence a
            // margin scaled by that length. For a segment from (0, 0) to (10, 0) a vertex at (3,
            // 2) gives 20 against a margin of 0.000001.
            const double side = dx * (outline.points[i].y - y) - dy * (outline.points[i].x - x);
            above = above && side > margin;
            below = below && side < -margin;
        }
        return above || below;
    }
};

// The program-wide state of the removal, reused by every batch.
struct HiddenLineState {
    FaceGrid grid;
    std::vector<PlotSegment> pieces;
};

HiddenLineState& hiddenLineState()
{
    // Made on first use and kept, so that the buffers need not be allocated again for each
    // segment. Two removals must not run at once, as they would overwrite each other's grid and
    // pieces.
    static HiddenLineState state;
    return state;
}

// Esc is looked for at most every 100 ms.
struct HiddenLinePoll {
    uint32_t last = host::getTickCount();
    bool due(uint32_t interval)
    {
        const uint32_t now = host::getTickCount();
        // Due once more than the interval has passed: at exactly 100 ms it is not yet due. When
        // the 32-bit tick count wraps to a lower number the poll is due at once and counts on from
        // there.
        if (int32_t(now - last) > int32_t(interval) || now < last) {
            last = now;
            return true;
        }
        return false;
    }
};

} // namespace

// --- The face grid -----------------------------------------------------------------------

void FaceGrid::layout(const double bounds[4], int32_t columns, int32_t rows, int32_t cellReserve)
{
    std::copy(bounds, bounds + 4, mBounds);
    // At least one column and one row, so the divisions below never divide by zero and cellRange
    // has a cell to clamp to.
    mColumns = std::max(columns, 1);
    mRows = std::max(rows, 1);
    mCellWidth = (mBounds[2] - mBounds[0]) / mColumns;
    mCellHeight = (mBounds[3] - mBounds[1]) / mRows;
    mCellReserve = size_t(std::max(cellReserve, 0));
    // Indexed by column first, then row. Assigning new cells also drops the faces, block boxes and
    // promoted counts of the previous batch.
    mCells.assign(size_t(mColumns), std::vector<Cell>(size_t(mRows)));
    mOutlinePoints.clear();
    mOutlines.clear();
    mOutlineStarts.clear();
    mEdgeLengths.clear();
    for (int32_t i = 0; i < mColumns; ++i) {
        for (int32_t j = 0; j < mRows; ++j) {
            Cell& c = mCells[size_t(i)][size_t(j)];
            // Borders are computed from the index, not summed up, so the right side of one cell
            // and the left side of the next are the same number. With bounds from 0 to 10 and five
            // columns, column 3 runs from 6 to 8.
            c.rect[0] = mBounds[0] + mCellWidth * i;
            c.rect[2] = mBounds[0] + mCellWidth * (i + 1);
            c.rect[1] = mBounds[1] + mCellHeight * j;
            c.rect[3] = mBounds[1] + mCellHeight * (j + 1);
            c.faces.reserve(mCellReserve);
            c.bounds.reserve(mCellReserve);
        }
    }
}

void FaceGrid::Cell::remakeBlock(size_t n)
{
    if (n >= bounds.size()) {
        return;
    }
    // Integer division finds the start of the run that holds n. The box is built afresh from its
    // members, because a box that was only widened could not shrink after a face has left the run.
    const size_t first = n / kBlock * kBlock;
    const size_t last = std::min(bounds.size(), first + kBlock);
    std::array<double, 4> box = bounds[first];
    for (size_t k = first + 1; k < last; ++k) {
        widen(box, bounds[k]);
    }
    blockBounds[n / kBlock] = box;
}

void FaceGrid::cellRange(const double rect[4], int32_t& firstColumn, int32_t& lastColumn, int32_t& firstRow,
                         int32_t& lastRow) const
{
    auto range = [](double lo, double hi, double origin, double size, int32_t count, int32_t& first,
                    int32_t& last) {
        // A grid without extent in this direction cannot place anything, so all its cells are
        // taken.
        if (!(size > 0.0)) {
            first = 0;
            last = count - 1;
            return;
        }
        // Rounding down and up can take one cell too many but misses none: with origin 0 and size
        // 2, a span from 3 to 5 gives cells 1 to 3, although 5 lies in cell 2.
        const double a = std::floor((lo - origin) / size);
        const double b = std::ceil((hi - origin) / size);
        // Clamped while still a double, so a far-off coordinate cannot overflow the integer. What
        // lies outside the grid goes to its border cells.
        first = int32_t(std::clamp(a, 0.0, double(count - 1)));
        last = int32_t(std::clamp(b, 0.0, double(count - 1)));
        last = std::max(last, first);
    };
    range(rect[0], rect[2], mBounds[0], mCellWidth, mColumns, firstColumn, lastColumn);
    range(rect[1], rect[3], mBounds[1], mCellHeight, mRows, firstRow, lastRow);
}

void FaceGrid::insert(Face* face)
{
    // removeHiddenLines passes null here until it has met its first face.
    if (face == nullptr) {
        return;
    }
    const double rect[4] = {face->getProjectedMinX(), face->getProjectedMinY(), face->getProjectedMaxX(),
                            face->getProjectedMaxY()};
    int32_t c0 = 0;
    int32_t c1 = 0;
    int32_t r0 = 0;
    int32_t r1 = 0;
    cellRange(rect, c0, c1, r0, r1);
    const uint32_t record = uint32_t(mOutlines.size());
    const FaceOutline outline = FaceOutline::of(*face);
    // The addresses are noted before anything is added, to tell below whether one of the stores
    // has moved.
    const OutlineRecord* oldRecords = mOutlines.data();
    const Location3* oldPoints = mOutlinePoints.data();
    const double* oldLengths = mEdgeLengths.data();
    OutlineRecord& added = mOutlines.emplace_back();
    added.outline = outline;
    const bool beside = outline.count <= kInlinePoints;
    // SIZE_MAX marks an outline small enough to be kept in its own record. Otherwise this is its
    // start in both shared stores; points and lengths are added in step, so one index serves both.
    mOutlineStarts.push_back(beside ? SIZE_MAX : mOutlinePoints.size());
    for (size_t k = 0; k < outline.count; ++k) {
        const Location3& a = outline.points[k];
        // Edge k runs from vertex k to the next one, the last edge back to vertex 0. Lengths are
        // taken in the plane, without z, as clipPieceByFace divides plane distances by them.
        const Location3& b = outline.points[k + 1 == outline.count ? 0 : k + 1];
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double length = std::sqrt(ex * ex + ey * ey);
        if (beside) {
            added.points[k] = a;
            added.lengths[k] = length;
        } else {
            mOutlinePoints.push_back(a);
            mEdgeLengths.push_back(length);
        }
    }
    // The outlines point into the stores: after a store moved, again.
    if (mOutlines.data() != oldRecords || mOutlinePoints.data() != oldPoints || mEdgeLengths.data() != oldLengths) {
        for (size_t n = 0; n < mOutlines.size(); ++n) {
            placeOutline(n);
        }
    } else {
        placeOutline(record);
    }
    for (int32_t i = c0; i <= c1; ++i) {
        for (int32_t j = r0; j <= r1; ++j) {
            Cell& c = mCells[size_t(i)][size_t(j)];
            // Faces, bounds and outlines are parallel: the same index means the same face in all
            // three, and promote must swap all three.
            c.faces.push_back(face);
            c.bounds.push_back({rect[0], rect[1], rect[2], rect[3]});
            c.outlines.push_back(record);
            // The new face's index is size - 1. At a multiple of kBlock it opens a new run with
            // its own box; otherwise the last run's box grows to take it in.
            if ((c.bounds.size() - 1) % kBlock == 0) {
                c.blockBounds.push_back(c.bounds.back());
            } else {
                widen(c.blockBounds.back(), c.bounds.back());
            }
        }
    }
}

void FaceGrid::placeOutline(size_t n)
{
    OutlineRecord& r = mOutlines[n];
    const size_t start = mOutlineStarts[n];
    // Inline points move with their record, so even an outline that uses no shared store needs
    // this after mOutlines has grown.
    r.outline.points = start == SIZE_MAX ? r.points.data() : mOutlinePoints.data() + start;
    r.outline.edgeLengths = start == SIZE_MAX ? r.lengths.data() : mEdgeLengths.data() + start;
}

void FaceGrid::promote(Cell& cell, size_t position)
{
    const size_t w = size_t(cell.promoted);
    // A face beyond the promoted group joins its end; one within reach of it moves halfway to the
    // front. With three promoted, a hit at 10 swaps with 3 and the count becomes 4; the next hit
    // at 3 swaps with 1 and the count stays. Faces that hide much are thus tried early.
    const size_t to = position > w ? w : position / 2;
    std::swap(cell.faces[position], cell.faces[to]);
    std::swap(cell.bounds[position], cell.bounds[to]);
    std::swap(cell.outlines[position], cell.outlines[to]);
    // A swap inside one run leaves that run's box as it was.
    if (position / kBlock != to / kBlock) {
        cell.remakeBlock(position);
        cell.remakeBlock(to);
    }
    if (position > w) {
        ++cell.promoted;
    }
}

void faceGridShape(size_t faceCount, int32_t& columns, int32_t& rows, int32_t& cellReserve)
{
    const double n = double(faceCount);
    // About ln(n) faces are meant for each cell. For 1000 faces that is 6.9, so sqrt(1000 / 6.9) +
    // 1 rounds up to 14 columns and rows, with room for 8 faces per cell. For a single face ln is
    // 0 and is replaced by 1, which gives 2 columns.
    double perCell = faceCount > 0 ? std::log(n) : 0.0;
    if (perCell == 0.0) {
        perCell = 1.0;
    }
    columns = int32_t(std::ceil(std::sqrt(n / perCell) + 1.0));
    rows = columns;
    cellReserve = int32_t(std::ceil(perCell + 1.0));
}

bool hasViewOption(const TovelView* view, int option)
{
    // Out-of-range options count as off, as the four words hold 128 bits.
    if (view == nullptr || option < 0 || option >= 128) {
        return false;
    }
    const std::array<uint32_t, 4> words = view->getDisplayOptions();
    // Option 57 is bit 25 of word 1.
    return (words[size_t(option / 32)] >> (option % 32) & 1u) != 0;
}

// --- Clipping ------------------------------------------------------------------------------

FaceOutline FaceOutline::of(const Face& face)
{
    FaceOutline o;
    // Borrows the face's own vertices: the outline is valid only while the face's projected points
    // stay in place.
    o.points = face.getProjected().data();
    // Capped because clipPieceByFace keeps its edges and crossings in arrays of this size.
    o.count = std::min(face.getProjected().size(), size_t(kMaxClipVertices));
    std::copy(face.mProjectedPlane, face.mProjectedPlane + 3, o.plane);
    o.edgeFlags = face.mEdgeFlags;
    o.kind = face.mKind;
    o.picture = face.isPictureFace();
    o.pickBothSides = face.hasFlag(Face::kPickBothSides);
    o.specialPen = face.hasFlag(Face::kSpecialPen);
    return o;
}

bool FaceOutline::isEdgeDrawn(int32_t edge) const
{
    // The first kFlaggedEdges edges have a bit each; later ones share one answer, given by the
    // face's kind.
    return edge < Face::kFlaggedEdges ? (edgeFlags & (1u << edge)) != 0 : kind != Face::kKindHidingExtraEdges;
}

double FaceOutline::depthAt(double x, double y) const
{
    const double a = plane[0];
    const double b = plane[1];
    const double c = plane[2];
    // Without a z part, or without a vertex to fix the plane, there is no depth. NaN makes later
    // comparisons false instead of giving a false depth.
    if (c == 0.0 || count == 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const Location3& v = points[0];
    // Solves the plane through vertex 0 for z. For the plane (1, 0, -1) through (0, 0, 5), the
    // depth at x = 2 is 7.
    return -(a * x + b * y - (a * v.x + b * v.y + c * v.z)) / c;
}

void clipPieceByFace(std::vector<PlotSegment>& pieces, size_t index, const Face& face, double G)
{
    clipPieceByFace(pieces, index, FaceOutline::of(face), G);
}

// Tests both ends of one piece against the half-plane of each edge, which treats the outline as
// convex. The piece is then left alone, marked kHidden, shortened, or split; a split keeps the far
// part at index and appends the near part. Marked pieces stay in the vector until clipPieces
// removes them.
void clipPieceByFace(std::vector<PlotSegment>& pieces, size_t index, const FaceOutline& face, double G)
{
    const double c = face.plane[2];
    PlotSegment& piece = pieces[index];
    // Both ends are copied, as the piece is overwritten below while its old ends are still needed.
    const Location3 p0 = piece.start;
    const Location3 p1 = piece.end;
    const double pdx = p1.x - p0.x;
    const double pdy = p1.y - p0.y;
    const double pieceLength = std::sqrt(pdx * pdx + pdy * pdy);
    // A face seen edge on covers no area, and a piece without length in the plane has no direction
    // to cut along.
    if (std::fabs(c) < kDegenerate || pieceLength < kDegenerate) {
        return;
    }
    const Location3* projected = face.points;
    const int32_t m = int32_t(face.count);
    // The polygon's edges walked with the inside on the left.
    // The ends point into the face's outline: the store below is then
    // left unfilled until each edge is made.
    struct Edge {
        const Location3* from;
        const Location3* to;
        int32_t number;
        double length;
        const Location3& a() const { return *from; }
        const Location3& b() const { return *to; }
    };
    // At most 48 edges: kept on the stack, as this runs for every piece
    // and every face that may hide it.
    std::array<Edge, kMaxClipVertices> edgeStore;
    size_t edgeCount = 0;
    bool inside0 = true;
    bool inside1 = true;
    bool onLine0 = false;
    bool onLine1 = false;
    bool alongUndrawnEdge = false;
    // Each edge is made as it is tested: most faces are given up at their
    // first edges.
    for (int32_t i = 0; i < m; ++i) {
        const int32_t j = i + 1 == m ? 0 : i + 1;
        Edge& e = edgeStore[edgeCount];
        // A negative c means that the outline runs clockwise in the projection, so each edge is
        // turned round. The number stays the original one, which the edge flags and lengths are
        // looked up by.
        e = c < 0.0 ? Edge{&projected[j], &projected[i], i, 0.0} : Edge{&projected[i], &projected[j], i, 0.0};
        const double ex = e.b().x - e.a().x;
        const double ey = e.b().y - e.a().y;
        // Either way round the same length.
        e.length = face.edgeLengths != nullptr ? face.edgeLengths[i] : std::sqrt(ex * ex + ey * ey);
        // Too short to give a reliable direction. The slot is not counted, so the next edge
        // overwrites it.
        if (e.length < kShortEdge) {
            continue;
        }
        ++edgeCount;
        const double length = e.length;
        // Signed distance from the edge's line, positive inside: for an edge from (0, 0) to (4, 0)
        // the point (1, -2) gives -2.
        const double d0 = (ex * (p0.y - e.a().y) - ey * (p0.x - e.a().x)) / length;
        const double d1 = (ex * (p1.y - e.a().y) - ey * (p1.x - e.a().x)) / length;
        // An end within kOnLine of the line is not outside, so a piece touching the outline is not
        // given up here.
        const bool out0 = d0 < -kOnLine;
        const bool out1 = d1 < -kOnLine;
        const bool on0 = std::fabs(d0) <= kOnLine;
        const bool on1 = std::fabs(d1) <= kOnLine;
        inside0 = inside0 && !out0;
        inside1 = inside1 && !out1;
        // An end on the outline lies on an edge itself, not merely on the
        // line through it: a piece that runs on along that line meets the
        // face at most where the edge ends.
        const auto withinEdge = [&e, ex, ey, length](const Location3& p) {
            const double along = (ex * (p.x - e.a().x) + ey * (p.y - e.a().y)) / length;
            return along >= -kOnLine && along <= length + kOnLine;
        };
        onLine0 = onLine0 || (on0 && withinEdge(p0));
        onLine1 = onLine1 || (on1 && withinEdge(p1));
        // A piece along an edge the face does not draw (a seam) is hidden
        // by the face when it lies on it; this is noted before the piece
        // can count as the face's own outline.
        if (on0 && on1 && (e.number >= Face::kFlaggedEdges || !face.isEdgeDrawn(e.number))) {
            alongUndrawnEdge = true;
            continue;
        }
        // The cosine's sign is dropped because neighbouring faces may run along a shared edge in
        // opposite directions. The comparison is in 3D: a line that merely covers the edge in the
        // view goes on to the tests below.
        if (on0 && on1 && std::fabs(std::fabs(unitDot3(p0, p1, e.a(), e.b())) - 1.0) <= kDegenerate &&
            distanceFromLine(e.a(), p0, p1) <= G) {
            // The piece runs along the face's drawn outline in the same
            // place: the face does not hide it.
            return;
        }
        // Both ends are beyond the same edge, so no part of the piece can reach the face.
        if (out0 && out1) {
            return;
        }
        if (on0 && on1) {
            // Measured along the axis on which the edge is longer, so that an upright edge does
            // not shrink to a single number. On an edge from x 0 to 10, a piece from 2 to 6 is
            // hidden, while one from 8 to 12 goes on.
            const bool alongX = std::fabs(ex) > std::fabs(ey);
            const double lo = alongX ? std::min(e.a().x, e.b().x) : std::min(e.a().y, e.b().y);
            const double hi = alongX ? std::max(e.a().x, e.b().x) : std::max(e.a().y, e.b().y);
            const double q0 = alongX ? p0.x : p0.y;
            const double q1 = alongX ? p1.x : p1.y;
            if (std::min(q0, q1) >= lo - kOnLine && std::max(q0, q1) <= hi + kOnLine) {
                // The nearer face draws that line itself.
                piece.flags |= PlotSegment::kHidden;
                return;
            }
        }
    }
    const std::span<const Edge> edges(edgeStore.data(), edgeCount);
    // Fewer than three usable edges enclose no area.
    if (edges.size() < 3) {
        return;
    }
    if (inside0 && inside1) {
        const double d0 = faceNearerBy(face, p0);
        const double d1 = faceNearerBy(face, p1);
        // One end more than G behind the plane hides the whole piece. With G 0.01, depth
        // differences of 0.5 at both ends hide it; 0.005 at both means that it lies on the face,
        // and it stays unless it runs along an undrawn edge.
        if (d0 > G || d1 > G || !nearlyEqual(d0, d1, 10000.0) || alongUndrawnEdge) {
            piece.flags |= PlotSegment::kHidden;
        }
        return;
    }
    std::array<double, kMaxClipVertices> crossingStore;
    size_t crossingCount = 0;
    for (const Edge& e : edges) {
        const double ex = e.b().x - e.a().x;
        const double ey = e.b().y - e.a().y;
        const double denominator = pdx * ey - pdy * ex;
        // The denominator is the sine of the angle between piece and edge times both lengths;
        // scaled this way, the test for parallel lines does not depend on size.
        if (std::fabs(denominator) < kDegenerate * pieceLength * e.length) {
            continue;
        }
        const double wx = e.a().x - p0.x;
        const double wy = e.a().y - p0.y;
        // Where along the edge first: most edges are missed there.
        const double u = (wx * pdy - wy * pdx) / denominator;
        if (!(u >= -kCrossingSlack && u <= 1.0 + kCrossingSlack)) {
            continue;
        }
        // Here t is the place along the piece, as u is along the edge. A piece from (0, 0) to (10,
        // 0) and an edge from (4, -1) to (4, 3) give u 0.25 and t 0.4, the point (4, 0).
        const double t = (wx * ey - wy * ex) / denominator;
        if (t >= -kDegenerate && t <= 1.0 + kDegenerate) {
            // At most one crossing per edge, so the store cannot overflow.
            crossingStore[crossingCount++] = t;
        }
    }
    // Merging compares neighbours, and the first and last crossing must be the outermost ones.
    std::sort(crossingStore.begin(), crossingStore.begin() + std::ptrdiff_t(crossingCount));
    // Crossings closer than kOnLine are one; of more than two the first and
    // the last count.
    std::array<double, 2> merged{};
    size_t mergedCount = 0;
    double lastKept = 0.0;
    for (size_t i = 0; i < crossingCount; ++i) {
        const double t = crossingStore[i];
        // A piece through a corner crosses both edges that meet there; counted twice, the corner
        // would pass for a way in and a way out.
        if (mergedCount > 0 && t - lastKept < kOnLine) {
            continue;
        }
        lastKept = t;
        if (mergedCount < 2) {
            merged[mergedCount++] = t;
        } else {
            merged[1] = t;
        }
    }
    if (mergedCount == 1) {
        const Location3 s = pieceAt(p0, p1, merged[0]);
        // One crossing with the start behind the face: the part up to the crossing is cut off.
        // With t 0.4 on a piece from x 0 to 10, what remains is 4 to 10.
        if (inside0 && faceNearerBy(face, p0) > G) {
            piece.start = s;
        } else if (inside1 && faceNearerBy(face, p1) > G) {
            piece.end = s;
        } else if (onLine0) {
            piece.start = s;
        } else if (onLine1) {
            piece.end = s;
        }
    } else if (mergedCount == 2) {
        const Location3 s0 = pieceAt(p0, p1, merged[0]);
        const Location3 s1 = pieceAt(p0, p1, merged[1]);
        const double g0 = faceNearerBy(face, s0);
        const double g1 = faceNearerBy(face, s1);
        // At both crossings the piece is level with the face, so it lies on the face and is not
        // cut. That the face is the nearer one comes from the order in which the grid is filled.
        if (std::fabs(g0) <= G && std::fabs(g1) <= G) {
            return;
        }
        // The far part is stored through the reference before push_back, which may move the vector
        // and end the reference. For crossings at 0.4 and 0.7 of a piece from x 0 to 10, this one
        // becomes 7 to 10 and the added one 0 to 4.
        piece.start = s1;
        piece.end = p1;
        // Copied from the piece so that the split-off part keeps its colour, style and pen.
        PlotSegment before = pieces[index];
        before.start = p0;
        before.end = s0;
        if ((before.flags & PlotSegment::kHidden) == 0) {
            pieces.push_back(before);
        }
    }
}

namespace {

// Faces that never hide a segment: pictures, and faces picked from both
// sides unless the view asks for them facing the viewer.
bool passesOver(const FaceOutline& face, bool bothSides)
{
    // A face with the special pen that is picked from both sides is passed over even when the view
    // option is on.
    return face.picture || (face.pickBothSides && !(bothSides && face.plane[2] >= 0.0 && !face.specialPen));
}

// Every piece clipped by the face; 2 nothing left, 3 as many pieces as
// before, 0 pieces added or removed.
int clipPieces(const FaceOutline& face, std::vector<PlotSegment>& pieces, double G)
{
    // Pieces split off during the loop already lie outside this face and need no second pass by
    // it.
    const size_t before = pieces.size();
    for (size_t i = 0; i < before; ++i) {
        clipPieceByFace(pieces, i, face, G);
    }
    for (size_t i = 0; i < pieces.size();) {
        if ((pieces[i].flags & PlotSegment::kHidden) != 0) {
            // The last piece fills the gap and i stays, as that piece has not been checked yet.
            // The order of the pieces is not kept.
            pieces[i] = pieces.back();
            pieces.pop_back();
        } else {
            ++i;
        }
    }
    if (pieces.empty()) {
        return 2;
    }
    // An equal count does not mean unchanged: pieces may have been shortened, so the caller
    // measures their box again after 3 as well as after 0.
    return pieces.size() == before ? 3 : 0;
}

} // namespace

int clipSegmentByFace(const TovelView* view, const Face* face, std::vector<PlotSegment>& pieces,
                      const double bounds[4], bool isPoint, double G)
{
    // Result 1 means that the face was not tried and the pieces are unchanged; the other results
    // are those of clipPieces.
    if (pieces.empty() || face == nullptr) {
        return 1;
    }
    const FaceOutline outline = FaceOutline::of(*face);
    if (passesOver(outline, hasViewOption(view, kHiddenLineBothSidesOption))) {
        return 1;
    }
    if (bounds[2] + kBoundsSlack < face->getProjectedMinX() || bounds[0] - kBoundsSlack > face->getProjectedMaxX() ||
        bounds[3] + kBoundsSlack < face->getProjectedMinY() || bounds[1] - kBoundsSlack > face->getProjectedMaxY()) {
        return 1;
    }
    if (isPoint) {
        const Location3& p = pieces.front().start;
        const std::vector<Location3>& projected = face->getProjected();
        const size_t n = projected.size();
        // Turns the cross products positive for inside, whichever way round the outline runs.
        const double sign = face->mProjectedPlane[2] < 0.0 ? -1.0 : 1.0;
        bool inside = n >= 3;
        for (size_t i = 0; i < n && inside; ++i) {
            const Location3& a = projected[i];
            const Location3& b = projected[i + 1 == n ? 0 : i + 1];
            const double s = sign * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x));
            // A point on the outline counts as covered. No depth is compared, so the face given
            // must already be known to be nearer.
            inside = s >= -DBL_EPSILON;
        }
        if (inside) {
            pieces.clear();
            return 2;
        }
        return 3;
    }
    return clipPieces(outline, pieces, G);
}

void clipSegmentAgainstGrid(const TovelView* view, FaceGrid& grid, PlotLineArray& lines, double G,
                            const PlotSegment& segment)
{
    double box[4];
    segmentBounds(segment, box);
    // A segment of no length counts as a point only when it is also flagged as one.
    const bool isPoint = segment.start.x == segment.end.x && segment.start.y == segment.end.y &&
                         (segment.flags & PlotSegment::kPoint) != 0;
    // The segment's own box picks the cells (a box shrunk by a device unit
    // would miss the cell of a short segment next to a cell border).
    int32_t c0 = 0;
    int32_t c1 = 0;
    int32_t r0 = 0;
    int32_t r1 = 0;
    grid.cellRange(box, c0, c1, r0, r1);
    // The shared buffer starts with the whole segment and then holds what is still visible,
    // possibly in several pieces.
    std::vector<PlotSegment>& pieces = hiddenLineState().pieces;
    pieces.assign(1, segment);
    double live[4] = {box[0], box[1], box[2], box[3]};
    // Built once from the whole segment: cutting never moves a piece off this line, so it serves
    // for all of them.
    const SegmentLine line(segment);
    const bool bothSides = hasViewOption(view, kHiddenLineBothSidesOption);
    for (int32_t i = c0; i <= c1; ++i) {
        for (int32_t j = r0; j <= r1; ++j) {
            FaceGrid::Cell& cell = grid.cell(i, j);
            // The box of a slanting segment takes in cells that the segment never enters; those
            // with both ends beyond one side are skipped.
            if ((outCode(segment.start.x, segment.start.y, cell.rect) &
                 outCode(segment.end.x, segment.end.y, cell.rect)) != 0) {
                continue;
            }
            const size_t count = cell.faces.size();
            // The box of what is left of the segment, widened by the slack:
            // it rejects the faces that can no longer touch the segment, a
            // whole run at once where it misses the run's box.
            double left = live[0] - kBoundsSlack;
            double top = live[1] - kBoundsSlack;
            double right = live[2] + kBoundsSlack;
            double bottom = live[3] + kBoundsSlack;
            auto misses = [&](const std::array<double, 4>& b) {
                return right < b[0] || left > b[2] || bottom < b[1] || top > b[3];
            };
            // Without branches: the faces of a run that the box meets.
            auto meeting = [&](size_t first, size_t last) {
                // One bit for each face of the run, so kBlock must not exceed 32.
                uint32_t mask = 0;
                for (size_t k = first; k < last; ++k) {
                    const std::array<double, 4>& b = cell.bounds[k];
                    const bool meets = !(right < b[0]) & !(left > b[2]) & !(bottom < b[1]) & !(top > b[3]);
                    mask |= uint32_t(meets) << (k - first);
                }
                return mask;
            };
            for (size_t first = 0; first < count; first += FaceGrid::kBlock) {
                if (misses(cell.blockBounds[first / FaceGrid::kBlock])) {
                    continue;
                }
                // The box only shrinks while the run is walked: a face it
                // missed at the start stays missed.
                for (uint32_t mask = meeting(first, std::min(count, first + FaceGrid::kBlock)); mask != 0;
                     mask &= mask - 1) {
                    // The lowest set bit gives the next face, and the loop step clears it: faces 0
                    // and 3 make the mask 9, which yields 0, becomes 8 and yields 3.
                    const size_t k = first + size_t(std::countr_zero(mask));
                    // Tested again because the box may have shrunk since the mask was made.
                    if (misses(cell.bounds[k])) {
                        continue;
                    }
                    // The face's outline from the grid's store: the face itself
                    // is read only for a point.
                    const FaceOutline& outline = grid.outline(cell.outlines[k]);
                    if (passesOver(outline, bothSides) || (!isPoint && line.misses(outline))) {
                        continue;
                    }
                    const int result = isPoint ? clipSegmentByFace(view, cell.faces[k], pieces, live, true, G)
                                               : clipPieces(outline, pieces, G);
                    if (result == 0 || result == 3) {
                        // Lets the following faces be rejected against what is left. The two
                        // lambdas read the four sides by reference and so see the new values.
                        piecesBounds(pieces, live);
                        left = live[0] - kBoundsSlack;
                        top = live[1] - kBoundsSlack;
                        right = live[2] + kBoundsSlack;
                        bottom = live[3] + kBoundsSlack;
                    }
                    if (result == 1 || !pieces.empty()) {
                        continue;
                    }
                    // Promotion swaps entries of the cell being walked, which is possible here
                    // because the search ends at once. Nothing is appended to lines for a segment
                    // that is wholly hidden.
                    FaceGrid::promote(cell, k);
                    return;
                }
            }
        }
    }
    for (const PlotSegment& piece : pieces) {
        lines.append(piece);
    }
}

// --- The scene's batches -------------------------------------------------------------------

int viewScene::edgeSegmentMode(const Face& face, const TovelView* view, const LayerOwner* layers) const
{
    if (face.isPictureFace()) {
        return 0;
    }
    // Mode 1 makes addFaceEdges take undrawn edges too, mode 2 the drawn ones, mode 0 none. A
    // missing view is treated like one on screen, but without layers the answer is 2.
    if ((face.mKind == 31 || face.mKind == 33) && !face.hasFlag(Face::kCutPiece) &&
        (view == nullptr || !view->isOffScreen()) && layers != nullptr && layers->isLayerDisplayed(LayerID(-7)) &&
        face.mPartIndex <= 3) {
        return 1;
    }
    return 2;
}

void viewScene::addFaceEdges(const TovelView* view, Face& face, drawingContext& context, int mode, FaceGrid& grid,
                             PlotLineArray& lines, double G)
{
    const bool edgeAttributes = getPrefMgr().getInt(kPrefUseEdgeAttributes) != 0;
    Face::EdgePen pen;
    // One pen is looked up for the whole face. Without the preference the segments keep their
    // default colour, style and pen.
    if (edgeAttributes) {
        GDI3DContext edges(context);
        pen = face.getEdgePen(edges, getGenInfo());
    }
    const int32_t n = face.getVertexCount();
    const std::vector<Location3>& projected = face.getProjected();
    // Edges are read by vertex number, so a face without exactly one projected point per vertex
    // gives none.
    if (n == 0 || projected.size() != size_t(n)) {
        return;
    }
    for (int32_t k = 0; k < n; ++k) {
        // Starts with the closing edge: for four vertices the order is 3, 0, 1, 2, where edge 3
        // runs from vertex 3 back to vertex 0.
        const int32_t e = k == 0 ? n - 1 : k - 1;
        if (mode != 1 && !face.isEdgeDrawn(e)) {
            continue;
        }
        PlotSegment segment;
        segment.start = projected[size_t(e)];
        segment.end = projected[size_t(e + 1 == n ? 0 : e + 1)];
        if (face.hasFlag(Face::kSpecialPen)) {
            segment.flags |= PlotSegment::kSpecialPen;
        }
        if (edgeAttributes) {
            segment.red = pen.colour.red;
            segment.green = pen.colour.green;
            segment.blue = pen.colour.blue;
            segment.colourByLayer = pen.colourByLayer;
            segment.lineStyle = pen.style;
            segment.pen = int16_t(pen.weight);
        }
        clipSegmentAgainstGrid(view, grid, lines, G, segment);
    }
}

double viewScene::hiddenLineDepthTolerance() const
{
    const devTrans3* transform = getConv3D();
    if (transform == nullptr) {
        // Without a transform there is no depth range to scale by, and a difference above zero
        // already counts as nearer.
        return 0.0;
    }
    const Location3 eye = transform->getEyePoint();
    const Location3 ahead = transform->getViewDirection();
    const double nearDepth = transform->planToDevice3(eye + ahead.scaled(transform->getNearDist())).z;
    const double farDepth = transform->planToDevice3(eye + ahead.scaled(transform->getFarDist())).z;
    // One 65536th of the depth between the near and far distance: a range of 1 gives about
    // 0.000015. The absolute value makes the direction of depth irrelevant.
    return std::fabs(farDepth - nearDepth) / 65536.0;
}

void viewScene::removeHiddenLines(const TovelView* view, const std::vector<Face*>& faces, size_t first, size_t end,
                                  drawingContext& context, PlotLineArray& lines)
{
    // Emptied before the early return, so a cancelled or empty batch leaves no lines of an earlier
    // one.
    lines.reset();
    end = std::min(end, faces.size());
    if (mCancelled || first >= end) {
        return;
    }
    const size_t n = end - first;
    // Room for three lines per face, but at least 32000: 10667 faces are the first to need more,
    // with 32001.
    lines.reserve(n > 10666 ? 3 * n : 32000);
    std::unique_ptr<ProgressShow> progress = makeProgressShow(kTitleRemovingHiddenLines, 100.0, 0);
    int32_t columns = 1;
    int32_t rows = 1;
    int32_t reserve = 0;
    faceGridShape(n, columns, rows, reserve);
    double bounds[4] = {DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (size_t i = first; i < end; ++i) {
        if (const Face* face = faces[i]) {
            bounds[0] = std::min(bounds[0], face->getProjectedMinX());
            bounds[1] = std::min(bounds[1], face->getProjectedMinY());
            bounds[2] = std::max(bounds[2], face->getProjectedMaxX());
            bounds[3] = std::max(bounds[3], face->getProjectedMaxY());
        }
    }
    if (bounds[0] > bounds[2] || bounds[1] > bounds[3]) {
        bounds[0] += 1.0;
        bounds[1] += 1.0;
        bounds[2] -= 1.0;
        bounds[3] -= 1.0;
    } else {
        // The margin gives the cells a positive size even when all faces lie on one upright or
        // level line.
        bounds[0] -= 1.0;
        bounds[1] -= 1.0;
        bounds[2] += 1.0;
        bounds[3] += 1.0;
    }
    FaceGrid& grid = hiddenLineState().grid;
    grid.layout(bounds, columns, rows, reserve);
    const double G = hiddenLineDepthTolerance();
    HiddenLinePoll progressTick;
    HiddenLinePoll escTick;
    // The face of the previous step, not yet in the grid. Inserting it one step late keeps a face
    // from clipping its own edges.
    Face* nearer = nullptr;
    const LayerOwner* layers = &context;
    size_t k = 0;
    // Walks from the nearest face to the farthest. For A, B, C with C nearest, C meets an empty
    // grid, B meets C, and A meets C and B. The test comes before the decrement, so the unsigned
    // index also stops properly when first is 0.
    for (size_t i = end; i-- > first; ++k) {
        if (progress != nullptr && progressTick.due(100)) {
            progress->setMessage(std::to_string(n - k) + loadResourceString(kTextSurfacesLeft));
            // Whole percent: 50 of 200 faces done gives 25. A false answer cancels the removal,
            // and the lines found so far stay in the array.
            if (!progress->setValue(double(100 * k / n))) {
                mCancelled = true;
                break;
            }
        }
        Face* face = faces[i];
        if (face == nullptr) {
            continue;
        }
        grid.insert(nearer);
        nearer = face;
        const int mode = edgeSegmentMode(*face, view, layers);
        if (mode != 0) {
            addFaceEdges(view, *face, context, mode, grid, lines, G);
        }
        if (escTick.due(100) && isCancelRequested()) {
            mCancelled = true;
            break;
        }
    }
}

void viewScene::makePlotLines(TovelView* view, drawingContext& context, PlotLineArray& lines)
{
    lines.reset();
    // Cleared before the faces are collected, as removeHiddenLines does nothing while the flag is
    // set.
    mCancelled = false;
    const DeviceRect everywhere{-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX};
    refreshScene();
    buildFaceList(view, mFaces, everywhere, 0);
    DeviceRect area{};
    getFacesRect(mFaces, everywhere, area);
    std::vector<Face*> ordered;
    orderCollectedFaces(view, area, &context, ordered);
    // Picture faces give no edges and hide none: one batch serves.
    if (!mCancelled) {
        removeHiddenLines(view, ordered, 0, ordered.size(), context, lines);
    }
    // Reached after a cancel as well, so the ordered list is cleared on both paths.
    clearFaceList(ordered);
}

void viewScene::removeHiddenLinesInBatch(const TovelView* view, const std::vector<Face*>& faces, size_t first,
                                         size_t end, drawingContext& target)
{
    if (!mRemoveHiddenLines) {
        return;
    }
    // Kept between calls so that its storage can be used again; removeHiddenLines empties it at
    // the start.
    static std::unique_ptr<PlotLineArray> lines;
    if (lines == nullptr) {
        lines = std::make_unique<PlotLineArray>();
    }
    // The cancel flag is not cleared here: once a batch is cancelled, the following ones come back
    // empty and draw no lines until the flag is reset.
    removeHiddenLines(view, faces, first, end, target, *lines);
    lines->draw(target, -1, 1.0, 1.0, 0.0, 0.0);
}
