#pragma once
// Hidden-line removal of a vector 3D view: the visible parts of the faces'
// edges become plot lines. A grid over the picture finds the nearer faces
// that may hide a segment; each such face cuts the segment's pieces at its
// outline or removes them.
#include <array>
#include <cstdint>
#include <vector>

#include "images/PlotLineArray.h"

class Face;
class TovelView;

// The tolerances of the clipping (multiples of the double epsilon 2^-52).
namespace hidden_lines {
constexpr double kEpsilon = 2.220446049250313e-16;
// Slack of a crossing's edge parameter.
constexpr double kCrossingSlack = kEpsilon;
// An end closer than this to an edge line lies on it; crossings closer
// than this are one.
constexpr double kOnLine = 100.0 * kEpsilon;
// Degenerate pieces, faces seen edge-on, parallel tests.
constexpr double kDegenerate = 10000.0 * kEpsilon;
// Polygon edges shorter than this are ignored.
constexpr double kShortEdge = 1e8 * kEpsilon;
constexpr double kBoundsSlack = 1e6 * kEpsilon;
// At most this many vertices of a face take part in the clipping.
constexpr int32_t kMaxClipVertices = 48;
} // namespace hidden_lines

// What the clipping reads of a face: the first vertices of its projected
// outline, its projected plane and which edges it draws.
struct FaceOutline {
    const Location3* points = nullptr;
    size_t count = 0;
    // The length of edge i (from point i to the next), when known.
    const double* edgeLengths = nullptr;
    double plane[3] = {0.0, 0.0, 0.0};
    uint32_t edgeFlags = 0;
    int32_t kind = 0;
    // Faces the clipping of segments passes over whatever the view.
    bool picture = false;
    bool pickBothSides = false;
    bool specialPen = false;

    // The outline read from the face itself.
    static FaceOutline of(const Face& face);
    bool isEdgeDrawn(int32_t edge) const;
    // The depth of the plane at (x, y), as Face::depthAt.
    double depthAt(double x, double y) const;
};

// The faces of a batch by the cells of a regular grid over their projected
// bounds; the faces that hid a whole segment move to the front of a cell.
class FaceGrid {
public:
    struct Cell {
        double rect[4] = {0.0, 0.0, 0.0, 0.0};
        std::vector<Face*> faces;
        // The projected bounds (left, top, right, bottom) of each face,
        // kept beside it so that the faces a segment misses are passed over
        // without reading them.
        std::vector<std::array<double, 4>> bounds;
        // The box round each run of kBlock consecutive faces: a segment
        // missing it passes over the whole run, in the cell's own order.
        std::vector<std::array<double, 4>> blockBounds;
        // Each face's outline in the grid's own store: the clipping reads
        // it there rather than reaching into the face.
        std::vector<uint32_t> outlines;
        int32_t promoted = 0;

        // The box of the run holding position n made again from its faces.
        void remakeBlock(size_t n);
    };
    static constexpr size_t kBlock = 8;

    // Bounds are left, top, right, bottom.
    void layout(const double bounds[4], int32_t columns, int32_t rows, int32_t cellReserve);
    // The columns and rows a rectangle (left, top, right, bottom) meets,
    // limited to the grid.
    void cellRange(const double rect[4], int32_t& firstColumn, int32_t& lastColumn, int32_t& firstRow,
                   int32_t& lastRow) const;
    // Into every cell that its projected bounds meet.
    void insert(Face* face);
    // The face at position v of the cell moves forward: to the end of the
    // promoted run, or halfway to the front within it.
    static void promote(Cell& cell, size_t position);

    int32_t getColumnCount() const { return mColumns; }
    int32_t getRowCount() const { return mRows; }
    double getCellWidth() const { return mCellWidth; }
    double getCellHeight() const { return mCellHeight; }
    const double* getBounds() const { return mBounds; }
    Cell& cell(int32_t column, int32_t row) { return mCells[size_t(column)][size_t(row)]; }
    size_t getCellReserve() const { return mCellReserve; }
    // The outline of the face entered n-th, its points in the grid's store.
    const FaceOutline& outline(uint32_t n) const { return mOutlines[n].outline; }

private:
    double mBounds[4] = {0.0, 0.0, 0.0, 0.0};
    int32_t mColumns = 1;
    int32_t mRows = 1;
    double mCellWidth = 1.0;
    double mCellHeight = 1.0;
    size_t mCellReserve = 0;
    std::vector<std::vector<Cell>> mCells;
    // A face's outline with the points and edge lengths of a face of up to
    // kInlinePoints vertices right behind it: the clipping reads them one
    // after the other, and neighbouring memory comes in together rather
    // than as separate misses of the cache.
    static constexpr size_t kInlinePoints = 4;
    struct alignas(64) OutlineRecord {
        FaceOutline outline;
        std::array<Location3, kInlinePoints> points;
        std::array<double, kInlinePoints> lengths;
    };
    // The outlines of the faces in the order they were entered: the faces
    // of one cell lie close together. The points and lengths of larger
    // faces are kept apart, from the start kept for each.
    std::vector<OutlineRecord> mOutlines;
    std::vector<Location3> mOutlinePoints;
    std::vector<size_t> mOutlineStarts;
    std::vector<double> mEdgeLengths;
    // Points each outline at its points and lengths again (after a store moved).
    void placeOutline(size_t n);
};

// The grid's column and row count and the entries each cell reserves for a
// batch of n faces.
void faceGridShape(size_t faceCount, int32_t& columns, int32_t& rows, int32_t& cellReserve);

// The visible pieces of the segment against the faces of the grid,
// appended to the array as plot lines.
void clipSegmentAgainstGrid(const TovelView* view, FaceGrid& grid, PlotLineArray& lines, double depthTolerance,
                            const PlotSegment& segment);
// 1 no effect, 2 nothing left, 3 nothing changed, 0 pieces changed.
int clipSegmentByFace(const TovelView* view, const Face* face, std::vector<PlotSegment>& pieces,
                      const double segmentBounds[4], bool isPoint, double depthTolerance);
// Cuts piece index at the face's outline, marks it hidden or adds the part
// before the face as a new piece.
void clipPieceByFace(std::vector<PlotSegment>& pieces, size_t index, const Face& face, double depthTolerance);
void clipPieceByFace(std::vector<PlotSegment>& pieces, size_t index, const FaceOutline& face, double depthTolerance);

// Whether display option n (0 to 127) of the view is on; false without a view.
bool hasViewOption(const TovelView* view, int option);
