// How polylines paint themselves: the area fill first, from a cached list of
// simple straight-edged pieces, then the outline as one path, each straight
// stretch starting where the last one drawn ended; a closed polyline with
// holes paints its holes after its own outline, and a selected polyline
// shows its area in the highlight colour.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/FillPainter.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "cad/polyLineSegments.h"
#include "cad/polyLineSplit.h"
#include "draw/EdgeChainPolygon.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "shell/PrefMgr.h"

namespace {

// Device units a fill piece's chords may stray from an arc.
constexpr double kFillChordDevice = 8.0;
// On screen, polylines with more edge slots than this leave out edges
// shorter than kShortEdgeDevice device units.
constexpr int32_t kDropShortAbove = 10;
constexpr double kShortEdgeDevice = 2.0;
// Line flags 0 and 3: the edge is hidden.
constexpr uint8_t kHiddenEdgeFlags = Line::kLineFlag0 | Line::kCeilingJoists;
// The label flags an arc edge takes over from its polyline while it draws.
constexpr uint8_t kLabelFlags2 = CADObject::kShowAngle | CADObject::kShowAxisAngle | CADObject::kAngleReversed;

bool isHiddenEdge(const Line& edge)
{
    return (edge.getLineFlags() & kHiddenEdgeFlags) != 0;
}

// Printing, exporting and recording a block draw every edge.
bool isOutputContext(const drawingContext& context)
{
    return context.isRecording() || context.isPrinting() || context.isMetafileExport();
}

// Runs the drawing of an arc edge with the polyline's label flags, putting
// the edge's own back afterwards.
class BorrowedLabelFlags {
public:
    BorrowedLabelFlags(Line& edge, const CADObject& from) : mEdge(edge), mFlags(edge.getFlags()), mFlags2(edge.getFlags2())
    {
        edge.setFlags(uint8_t((mFlags & ~CADObject::kShowLength) | (from.getFlags() & CADObject::kShowLength)));
        edge.setFlags2(uint8_t((mFlags2 & ~kLabelFlags2) | (from.getFlags2() & kLabelFlags2)));
    }
    ~BorrowedLabelFlags()
    {
        mEdge.setFlags(mFlags);
        mEdge.setFlags2(mFlags2);
    }
    BorrowedLabelFlags(const BorrowedLabelFlags&) = delete;
    BorrowedLabelFlags& operator=(const BorrowedLabelFlags&) = delete;

private:
    Line& mEdge;
    uint8_t mFlags;
    uint8_t mFlags2;
};

} // namespace

void polyLine::drawObject(drawingContext& context)
{
    if (numEdges() == 0) {
        return;
    }
    drawFill(context);
    drawOutline(context);
}

void polyLine::drawWith(drawingContext& context)
{
    draw(context);
}

void polyLine::drawFill(drawingContext& context)
{
    if (!isFilledClosed() || context.isSingleColorMode() || context.suppressFills()) {
        return;
    }
    normalizeAfterIO();
    const double scale = context.toDeviceLength(1.0);
    if (!(scale > 0.0)) {
        return;
    }
    const double chord = kFillChordDevice / scale;
    // Pieces built at a coarser zoom than half this one are too coarse now;
    // zooming out keeps the finer pieces.
    if (2.0 * chord < mFillPieceScale) {
        clearCache();
    }
    if (mFillPieces.empty()) {
        auto* self = dynamic_cast<polyLineS*>(this);
        if (self != nullptr && getSignedArea() >= 0.0) {
            splitIntoSimplePieces(*self, mFillPieces, chord);
        } else {
            const std::unique_ptr<polyLineS2> copy(toPolyLine());
            splitIntoSimplePieces(*copy, mFillPieces, chord);
        }
        mFillPieceScale = chord;
    }
    for (const std::unique_ptr<polyLineS>& piece : mFillPieces) {
        if (piece == nullptr) {
            getMessagingSystem().assertionFailed("POLYLINE", 2029, -1, "*itr");
            continue;
        }
        piece->setFill(getFill());
        piece->drawFilled(context);
        piece->releaseIdentity();
        for (Line* edge : piece->getEdges()) {
            edge->releaseIdentity();
        }
    }
}

void polyLine::drawFilled(drawingContext& context)
{
    std::vector<Location2> points;
    for (const Line* edge : getEdges()) {
        points.push_back(edge->getStart());
    }
    fillPolygonVectorWithStyle(context, points, getFill());
}

void polyLine::drawOutline(drawingContext& context)
{
    if (numEdges() == 0) {
        return;
    }
    const std::vector<Line*> edges = getEdges();
    if (edges.empty()) {
        getMessagingSystem().assertionFailed("POLYLINE", 2121, -1, "lastLine != NULL");
        return;
    }
    const drawingContext::pathScope path(context, isClosed());
    const bool showHidden = (getFlags() & kGableLine) != 0 || context.isRecording();
    const bool labels = getPicture() != nullptr && (getShowLength() || getShowAngle());
    const bool dropShort = !isOutputContext(context) && numEdges() > kDropShortAbove;
    const double scale = context.toDeviceLength(1.0);

    Location2 prev = edges.front()->getStart();
    bool pending = false;
    for (size_t i = 0; i < edges.size(); ++i) {
        Line& edge = *edges[i];
        const Location2 end = edge.getEndPoint(ENDV);
        if (dropShort && i > 0 && !edge.isLineArrow() &&
            (std::fabs(end.x - prev.x) + std::fabs(end.y - prev.y)) * scale < kShortEdgeDevice) {
            // Left out: the next edge drawn starts at prev.
            pending = true;
            continue;
        }
        pending = false;
        if (edge.which() == 31 && i == 0 && edge.next(STARTV) != nullptr) {
            // The first edge of a closed outline closes the path at the end.
            prev = end;
            continue;
        }
        if (isHiddenEdge(edge) && !showHidden) {
            prev = end;
            continue;
        }
        if (edge.which() == 31) {
            if (labels) {
                drawSegmentLabels(context, pvector(prev, end), edge.getListIndex());
            }
            context.drawStyledLine(prev, end);
            edge.drawArrowHeads(context);
        } else {
            const BorrowedLabelFlags borrowed(edge, *this);
            edge.drawObject(context);
        }
        prev = end;
    }
    Line& last = *edges.back();
    const Location2 lastEnd = last.getEndPoint(ENDV);
    if (pending) {
        context.drawStyledLine(prev, lastEnd);
    }
    Line* first = last.next(ENDV);
    if (first != nullptr && first->which() == 31 && (!isHiddenEdge(*first) || showHidden)) {
        const Location2 firstEnd = first->getEndPoint(ENDV);
        if (labels) {
            drawSegmentLabels(context, pvector(lastEnd, firstEnd), first->getListIndex());
        }
        context.drawStyledLine(lastEnd, firstEnd);
    }
}

void polyLine::drawHighlight(drawingContext& context)
{
    const drawingContext::layerSelector layer(context, getEffectiveLayerId(), 1, 0,
                                              getPrefMgr().getColor(kPrefSelectionHighlightColor));
    drawOutline(context);
}

void polyLine::drawSelectionFill(drawingContext& context, bool hole)
{
    PrefMgr& prefs = getPrefMgr();
    rgbColor colour = prefs.getColor(kPrefSelectionHighlightColor);
    if (hole && isContained()) {
        // The background, told apart from it by one step of red.
        colour = prefs.getColor(kPrefBackgroundColor);
        colour.red = colour.red == 255 ? uint8_t(254) : uint8_t(colour.red + 1);
    }
    std::vector<const Line*> chain;
    if (Line* first = getFirstLine()) {
        for (Line* edge = first; edge != nullptr;) {
            chain.push_back(edge);
            edge = edge->next(ENDV);
            if (edge == nullptr || edge->getListIndex() == 0 || chain.size() > size_t(numEdges())) {
                break;
            }
        }
    }
    fillEdgesInColor(context, chain, colour, colour);
    const auto* outer = dynamic_cast<const polyLineS*>(this);
    if (outer != nullptr && !outer->isContained()) {
        for (polyLineS* loop = outer->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            loop->drawSelectionFill(context, true);
        }
    }
}

void polyLineS::drawObject(drawingContext& context)
{
    if (isContained()) {
        // A hole is drawn by its outer polyline, except in single-colour
        // mode, where only outlines show.
        if (context.isSingleColorMode() && numEdges() > 0) {
            drawFill(context);
            drawOutline(context);
        }
        return;
    }
    if (numEdges() > 0) {
        drawFill(context);
        drawOutline(context);
    }
    drawHoles(context);
}

void polyLineS::drawHoles(drawingContext& context)
{
    for (polyLineS* loop = getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        if (loop->numEdges() > 0) {
            loop->drawFill(context);
            loop->drawOutline(context);
        }
    }
}
