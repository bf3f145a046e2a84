// The solid pieces of a cabinet body in a 3D model: the top and bottom
// panels of the box, a soffit's slab, slabs between two segments, strips of
// faces along part of an outline, and the copy of a face specification that
// lets a back or a side be built like the front.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cabinets/CounterTop.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/PolyLineFaces.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

double slabPanelStock() { return 0.75 * gRoundUnitsPerInch; }

constexpr int16_t kSlabPartsPlain = FaceRequest::kTop | FaceRequest::kBottom | FaceRequest::kSides;
constexpr int16_t kSlabPartsFlagged = kSlabPartsPlain | FaceRequest::kSideOption;
constexpr double kSlabShortestStrip = 0.01;
constexpr double kSlabArcStep = 3.141592653589793 / 24.0;
constexpr int32_t kSlabNotInPlan = -100;

// The points of an edge from its start (its end left out), arcs in steps.
void slabAppendEdgePoints(const Line& edge, std::vector<Location2>& points)
{
    const auto* arc = dynamic_cast<const cirArc*>(&edge);
    if (arc == nullptr || edge.which() != 40) {
        points.push_back(edge.getStart());
        return;
    }
    const ArcGeometry& geometry = arc->getArcGeometry();
    const double sweep = geometry.getSweep();
    const int steps = std::max(1, int(std::ceil(std::fabs(sweep) / kSlabArcStep)));
    const double sign = arc->isClockwise() ? -1.0 : 1.0;
    const Location2 start = edge.getStart();
    const double a0 = std::atan2(start.y - geometry.center.y, start.x - geometry.center.x);
    for (int i = 0; i < steps; ++i) {
        const double a = a0 + sign * sweep * i / steps;
        points.emplace_back(geometry.center.x + geometry.radius * std::cos(a),
                            geometry.center.y + geometry.radius * std::sin(a));
    }
}

// The outline as a chain of straight pieces (closed outlines end where they
// began).
std::vector<Location2> slabChainOf(const polyLine& outline)
{
    std::vector<Location2> points;
    const std::vector<Line*> edges = outline.getEdges();
    for (const Line* edge : edges) {
        slabAppendEdgePoints(*edge, points);
    }
    if (!edges.empty()) {
        points.push_back(outline.isClosed() ? edges.front()->getStart() : edges.back()->getEndPoint(ENDV));
    }
    return points;
}

double slabChainLength(const std::vector<Location2>& chain)
{
    double length = 0.0;
    for (size_t i = 1; i < chain.size(); ++i) {
        length += chain[i - 1].distanceTo(chain[i]);
    }
    return length;
}

Location2 slabLerp(const Location2& a, const Location2& b, double f)
{
    return Location2(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
}

// The part of the chain between two distances along it.
std::vector<Location2> slabChainPart(const std::vector<Location2>& chain, double from, double to)
{
    std::vector<Location2> part;
    double at = 0.0;
    for (size_t i = 1; i < chain.size(); ++i) {
        const double piece = chain[i - 1].distanceTo(chain[i]);
        const double next = at + piece;
        if (piece > 0.0 && next >= from && at <= to) {
            if (part.empty()) {
                part.push_back(slabLerp(chain[i - 1], chain[i], std::clamp((from - at) / piece, 0.0, 1.0)));
            }
            if (next <= to) {
                part.push_back(chain[i]);
            } else {
                part.push_back(slabLerp(chain[i - 1], chain[i], std::clamp((to - at) / piece, 0.0, 1.0)));
                break;
            }
        }
        at = next;
    }
    return part;
}

// The crossing of the line through p along d with the chain nearest p, and
// its distance along the chain; false for none.
bool slabNearestCrossing(const std::vector<Location2>& chain, const Location2& p, const Vector2& d, Location2& hit,
                     double& along)
{
    bool found = false;
    double best = 0.0;
    double at = 0.0;
    for (size_t i = 1; i < chain.size(); ++i) {
        const Location2& a = chain[i - 1];
        const Location2& b = chain[i];
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double piece = std::sqrt(ex * ex + ey * ey);
        const double denominator = d.dx * ey - d.dy * ex;
        if (piece > 0.0 && std::fabs(denominator) > 1e-12) {
            // p + d s = a + e u
            const double wx = a.x - p.x;
            const double wy = a.y - p.y;
            const double s = (wx * ey - wy * ex) / denominator;
            const double u = (wx * d.dy - wy * d.dx) / denominator;
            if (u >= -1e-9 && u <= 1.0 + 1e-9 && (!found || std::fabs(s) < best)) {
                found = true;
                best = std::fabs(s);
                hit = Location2(p.x + d.dx * s, p.y + d.dy * s);
                along = at + std::clamp(u, 0.0, 1.0) * piece;
            }
        }
        at += piece;
    }
    return found;
}

int32_t slabPlanIndexOf(const cabinet& box)
{
    return box.getSequenceNumber() >= 0 ? box.getSequenceNumber() : kSlabNotInPlan;
}

} // namespace

void cabinet::addSlab(plan3D& model, const polyLineS& outline, int32_t kind, double top, double thickness,
                      int16_t parts, std::vector<Face*>* made)
{
    std::vector<Face*> faces;
    FaceRequest request;
    request.polyline = &outline;
    request.owner = this;
    request.category = kind;
    request.materialIndex = 0;
    request.top = top;
    request.thickness = thickness;
    request.parts = parts;
    request.list = &faces;
    addExtrusionFaces(model, request);
    const int32_t planIndex = slabPlanIndexOf(*this);
    for (Face* face : faces) {
        face->mKind = static_cast<int16_t>(kind);
        face->mObjectIndex = planIndex;
        face->mMaterial = static_cast<int16_t>(0x8000);
        if (made != nullptr) {
            made->push_back(face);
        }
    }
}

bool cabinet::hasTopPanel() const
{
    if (getKind() > kWall || hasNoSideSwitches()) {
        return false;
    }
    // A framed base cabinet has one only under a top section of kind 12.
    const cabFaceSpec* front = getCabFace(3);
    const bool topSection = front != nullptr && front->numSections() > 0 && front->getSectionKind(0) == 12;
    if (getKind() == kBase && !hasFramelessFront() && !topSection) {
        return false;
    }
    const baseSymbol* fixture = getFixtureSymbol();
    return fixture == nullptr || fixture->getSymbolKind() < 1 || fixture->getSymbolKind() > 3;
}

void cabinet::buildBoxPanels(plan3D& model, const polyLineS& outline)
{
    polyLineS& own = const_cast<polyLineS&>(outline);
    if (outline.numEdges() == 0 || own.getSignedArea() < 0.001) {
        return;
    }
    buildTopPanel(model, outline);
    buildBottomPanel(model, outline);
}

void cabinet::buildTopPanel(plan3D& model, const polyLineS& outline)
{
    if (!hasTopPanel() && getKind() != kSoffit) {
        return;
    }
    double z = getFloorElevation() + getTopHeight() * gFineIncrement;
    if (getKind() != kSoffit) {
        const cabFaceSpec* front = getCabFace(3);
        if (!hasFramelessFront() && front != nullptr && front->numSections() > 0 && front->getSectionKind(0) == 12) {
            // A top section of kind 12 holds the panel half an inch down.
            const double s = front->getSectionSize(0);
            z -= std::max(0.0, std::min(s - 0.5, 0.5)) * gRoundUnitsPerInch;
        } else if (getKind() == kBase) {
            z -= getCountertopThickness(true) * gFineIncrement;
        }
    }
    addSlab(model, outline, kSurfaceBox, z, slabPanelStock(), kSlabPartsPlain);
}

void cabinet::buildBottomPanel(plan3D& model, const polyLineS& outline)
{
    const double a = getBottomPanelElevation();
    const double b = getLowestOpenSectionBottom();
    // A panel that the lowest door's bottom lifts to lies exactly there.
    if (b < a) {
        return;
    }
    if (hasNoSideSwitches()) {
        buildReducedBottomPanel(model, outline, a);
        return;
    }
    addSlab(model, outline, kSurfaceBox, a, slabPanelStock(), kSlabPartsPlain);
}

void cabinet::buildReducedBottomPanel(plan3D& model, const polyLineS& outline, double z)
{
    if (getShapeClass() != 0 || isCorner()) {
        return;
    }
    CounterTop copy;
    std::vector<Location2> corners;
    const std::vector<Line*> edges = outline.getEdges();
    // Each edge on its own line, moved; the corners where neighbours meet.
    std::vector<pvector> lines;
    const double toeKickDepth = getToeKickDepth(true) * gFineIncrement;
    const double innerDepth = getSide(1).getLength() - 2.0 * slabPanelStock();
    Location2 middle(0.0, 0.0);
    for (const Line* edge : edges) {
        middle.x += edge->getStart().x / double(edges.size());
        middle.y += edge->getStart().y / double(edges.size());
    }
    // Moves a line into the outline by the amount.
    auto moveIn = [&middle](pvector& line, double amount) {
        const Vector2 d = line.getDirection(STARTV);
        const Location2& s = line.getStart();
        const double side = (middle.x - s.x) * d.dy - (middle.y - s.y) * d.dx;
        line.offsetSideways(side >= 0.0 ? amount : -amount);
    };
    for (const Line* edge : edges) {
        pvector line = edge->getPvector();
        const int16_t tag = getEdgeTag(*edge);
        if (tag == 0 || tag == 1) {
            moveIn(line, slabPanelStock());
        } else if (tag == 2) {
            if (!(toeKickDepth > 2.2e-16)) {
                return;
            }
            moveIn(line, innerDepth - toeKickDepth);
        }
        lines.push_back(line);
    }
    const size_t n = lines.size();
    if (n < 3) {
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        bool parallel = false;
        const Location2 p = lines[(i + n - 1) % n].intersect(lines[i], parallel, 1e-9);
        corners.push_back(parallel ? lines[i].getStart() : p);
    }
    copy.setFromPoints(corners, false, true);
    addSlab(model, copy, kSurfaceBox, z, slabPanelStock(), kSlabPartsPlain);
}

void cabinet::buildSlabBetween(plan3D& model, double top, double bottom, int32_t kind, const pvector& a,
                               const pvector& b)
{
    CounterTop slab;
    slab.appendEdge(new Line(b));
    slab.appendEdge(new Line(pvector(b.getEndPoint(ENDV), a.getStart())));
    slab.appendEdge(new Line(a));
    slab.appendEdge(new Line(pvector(a.getEndPoint(ENDV), b.getStart())));
    slab.setClosed(true);
    addSlab(model, slab, kind, top, top - bottom, kSlabPartsPlain);
}

int32_t cabinet::buildOutlineStrip(const StripRequest& request)
{
    if (request.outline == nullptr) {
        VIX_THROW(kVixNullPointer, "poly");
    }
    if (request.model == nullptr || request.inner == nullptr) {
        return 0;
    }
    const std::vector<Location2> outer = slabChainOf(*request.outline);
    const std::vector<Location2> inner = slabChainOf(*request.inner);
    double start = request.start;
    double end = request.end;
    if (request.clamp) {
        const double total = slabChainLength(outer);
        start = std::clamp(start, 0.0, total);
        end = std::clamp(end, 0.0, total);
    }
    if (end - start < kSlabShortestStrip) {
        return 0;
    }
    std::vector<Location2> band = slabChainPart(outer, start, end);
    if (band.size() < 2) {
        return 0;
    }
    Location2 q1;
    Location2 q2;
    double along1 = 0.0;
    double along2 = 0.0;
    if (!slabNearestCrossing(inner, band.front(), request.startDirection, q1, along1) ||
        !slabNearestCrossing(inner, band.back(), request.endDirection, q2, along2)) {
        return 0;
    }
    std::vector<Location2> back = slabChainPart(inner, std::min(along1, along2), std::max(along1, along2));
    if (along1 < along2) {
        std::reverse(back.begin(), back.end());
    }
    if (back.empty()) {
        back = {q2, q1};
    }
    back.front() = q2;
    back.back() = q1;
    band.insert(band.end(), back.begin(), back.end());
    CounterTop strip;
    strip.setFromPoints(band, false, true);
    strip.removeShortEdges(kSlabShortestStrip, 0.0, 0.0, true);
    if (strip.numEdges() == 0) {
        return 0;
    }
    const double thickness = request.top - request.bottom;
    const bool flagged = (thickness > end - start && request.mode != 1) || request.mode == 2;
    std::vector<Face*> made;
    addSlab(*request.model, strip, request.kind, request.top, thickness, flagged ? kSlabPartsFlagged : kSlabPartsPlain,
            &made);
    // The texture runs along the strip's longest straight edge, or down a
    // strip whose side faces are flagged.
    Location3 lineStart;
    Location3 lineDirection;
    bool aligned = false;
    if (flagged) {
        const Location2 p = strip.getLine(0).getStart();
        lineStart = Location3(p.x, p.y, request.top);
        lineDirection = Location3(0.0, 0.0, -1.0);
        aligned = true;
    } else {
        const Line* longest = nullptr;
        for (const Line* edge : strip.getEdges()) {
            if (longest == nullptr || edge->getLength() > longest->getLength()) {
                longest = edge;
            }
        }
        if (longest != nullptr && !longest->isArc()) {
            const Location2 p = longest->getStart();
            const Vector2 d = longest->getDirection(STARTV);
            lineStart = Location3(p.x, p.y, request.top);
            lineDirection = Location3(d.dx, d.dy, 0.0);
            aligned = true;
        }
    }
    if (aligned) {
        for (Face* face : made) {
            face->mTextureAligned = true;
            face->mTextureLineStart = lineStart;
            face->mTextureLineDirection = lineDirection;
        }
    }
    return static_cast<int32_t>(made.size());
}

std::unique_ptr<cabFaceSpec> cabinet::copyCabFace(int16_t fromSide, int16_t toSide)
{
    VIX_ASSERT(fromSide >= 0 && fromSide < ALLSIDES);
    VIX_ASSERT(toSide >= 0 && toSide < ALLSIDES);
    if (fromSide < 0 || fromSide >= ALLSIDES || toSide < 0 || toSide >= ALLSIDES) {
        return nullptr;
    }
    VIX_ASSERT(getCabFace(fromSide) != nullptr);
    if (getCabFace(fromSide) == nullptr) {
        return nullptr;
    }
    std::unique_ptr<cabFaceSpec> previous;
    if (const cabFaceSpec* old = getCabFace(toSide); old != nullptr) {
        previous = std::make_unique<cabFaceSpec>(*old);
    }
    auto* copy = new cabFaceSpec(*getCabFace(fromSide));
    setCabFace(toSide, copy);
    // Mirrored: the left and right frame widths change places.
    cabFaceSpec* target = getCabFace(toSide);
    const int16_t left = target->getSideSeparation(0);
    target->setSideSeparation(target->getSideSeparation(1), 0);
    target->setSideSeparation(left, 1);
    return previous;
}

void cabinet::makeVerticalRectangle(const Location2& p, const Location2& q, double top, double bottom,
                                    Location3 out[5])
{
    out[0] = Location3(p.x, p.y, bottom);
    out[1] = Location3(q.x, q.y, bottom);
    out[2] = Location3(q.x, q.y, top);
    out[3] = Location3(p.x, p.y, top);
    out[4] = out[0];
}
