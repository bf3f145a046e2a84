// The elevation of an opening that its dialog shows beside the pages: the
// outline with its arch or shaped head, the casing and sill of the face
// looked at, a window's sashes and lites (or the library symbol that
// stands for them) and, on request, its open shutters and the window
// symbols of that face, standing over a ground line at its floor.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "document/basePlan.h"
#include "draw/drawingContext.h"
#include "draw/windContext.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "model/LayerID.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "roof/RoofPlanes.h"
#include "symbols/baseSymbol.h"
#include "symbols/openSymbol.h"
#include "symbols/sym3DDxf.h"
#include "wall/Wall.h"

namespace {

// The third option byte's sill bits: set, the face has no sill.
constexpr uint8_t kNoInteriorSillBit = 0x01;
constexpr uint8_t kNoExteriorSillBit = 0x20;
// The octagonal top types: straight chamfers instead of a curve.
constexpr uint8_t kOctagonalTop = 9;
constexpr uint8_t kOctagonalTopLow = 10;
// Louvered shutters (treatment bit).
constexpr uint32_t kLouveredShutters = 0x10;
// The lite patterns drawn differently from a plain grid.
constexpr int16_t kPrairieLites = 2;
constexpr int16_t kCraftsmanLites = 3;
// Pixels kept free at the sides, and above and below.
constexpr double kSideMargin = 4.0;
constexpr double kEndMargin = 2.0;
// Points of a curved head.
constexpr int kArchSteps = 32;

// Elevation points (along the face from the opening's middle, height above
// the floor) to pixels of the preview.
struct ElevationMap {
    double scale = 1.0;
    double centreX = 0.0;
    double floorY = 0.0;
    bool mirrored = false;
    Location2 operator()(double u, double z) const
    {
        return Location2(centreX + (mirrored ? -u : u) * scale, floorY - z * scale);
    }
};

// Lines only: a polygon would fill over what was drawn before it.
void drawPolyline(drawingContext& context, const std::vector<Location2>& points)
{
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        context.drawLine(points[i], points[i + 1]);
    }
}

void drawRectangle(drawingContext& context, const ElevationMap& map, double u0, double u1, double z0, double z1)
{
    if (u1 <= u0 || z1 <= z0) {
        return;
    }
    drawPolyline(context, {map(u0, z0), map(u1, z0), map(u1, z1), map(u0, z1), map(u0, z0)});
}

// The head of the opening from its left jamb to its right one, at the top
// of the given outline grown by `grow` on every side.
std::vector<std::array<double, 2>> headPoints(const opening& hole, double half, double top, double grow)
{
    std::vector<std::array<double, 2>> points;
    const double rise = hole.getArchType() != 0 ? std::max(0, int(hole.getArchHeight())) * gFineIncrement : 0.0;
    if (rise > 0.0) {
        const double spring = top - rise;
        const uint32_t flags = hole.getStateFlags();
        const bool fromLeft = (flags & opening::kHalfArchLeft) != 0 && (flags & opening::kHalfArchRight) == 0;
        const bool fromRight = (flags & opening::kHalfArchRight) != 0 && (flags & opening::kHalfArchLeft) == 0;
        if (hole.getArchType() == kOctagonalTop || hole.getArchType() == kOctagonalTopLow) {
            const double chamfer = std::min(rise, half);
            points.push_back({-half - grow, spring});
            points.push_back({-half + chamfer - grow, top + grow});
            points.push_back({half - chamfer + grow, top + grow});
            points.push_back({half + grow, spring});
            return points;
        }
        // An elliptical curve from one spring point to the other; a half
        // arch rises from one jamb to the crown over the other.
        const double a = (fromLeft || fromRight ? 2.0 * half : half) + grow;
        const double b = rise + grow;
        const double centre = fromLeft ? half : fromRight ? -half : 0.0;
        const double from = fromRight ? 0.5 : 0.0;
        const double to = fromLeft ? 0.5 : 1.0;
        for (int i = 0; i <= kArchSteps; ++i) {
            const double t = std::numbers::pi * (1.0 - (from + (to - from) * i / kArchSteps));
            points.push_back({centre + a * std::cos(t), spring + b * std::sin(t)});
        }
        // The crown's jamb, grown with the rest.
        if (fromLeft) {
            points.push_back({half + grow, top + grow});
        } else if (fromRight) {
            points.insert(points.begin(), {-half - grow, top + grow});
        }
        return points;
    }
    const std::vector<opening::HeadPoint>& head = hole.getHeadPoints();
    if (head.size() >= 2) {
        for (const opening::HeadPoint& point : head) {
            const double u = std::clamp(-half + point.along * gFineIncrement, -half, half);
            points.push_back({u < 0.0 ? u - grow : u + grow, top + point.rise * gFineIncrement + grow});
        }
        points.front()[0] = -half - grow;
        points.back()[0] = half + grow;
        return points;
    }
    points.push_back({-half - grow, top + grow});
    points.push_back({half + grow, top + grow});
    return points;
}

// Where the head starts rising: the lower of its two jamb ends.
double springHeight(const std::vector<std::array<double, 2>>& head)
{
    return std::min(head.front()[1], head.back()[1]);
}

void drawOutline(drawingContext& context, const ElevationMap& map, const std::vector<std::array<double, 2>>& head,
                 double bottom)
{
    std::vector<Location2> points;
    points.push_back(map(head.front()[0], bottom));
    for (const auto& point : head) {
        points.push_back(map(point[0], point[1]));
    }
    points.push_back(map(head.back()[0], bottom));
    points.push_back(points.front());
    drawPolyline(context, points);
}

// The bars across a pane's glass, by the lite pattern.
void drawLites(drawingContext& context, const ElevationMap& map, const nwindow& window, double u0, double u1,
               double z0, double z1)
{
    const int across = window.getLitesAcross() + 1;
    const int up = window.getLitesVertical() + 1;
    if (u1 <= u0 || z1 <= z0 || (across < 2 && up < 2)) {
        return;
    }
    const double w = u1 - u0;
    const double h = z1 - z0;
    switch (window.getLitePattern()) {
    case kPrairieLites: {
        // A border of narrow lites round one large one.
        const double inset = std::min(w, h) / 6.0;
        context.drawLine(map(u0 + inset, z0), map(u0 + inset, z1));
        context.drawLine(map(u1 - inset, z0), map(u1 - inset, z1));
        context.drawLine(map(u0, z0 + inset), map(u1, z0 + inset));
        context.drawLine(map(u0, z1 - inset), map(u1, z1 - inset));
        break;
    }
    case kCraftsmanLites: {
        // Lites across the top third only, above one large lite.
        const double rail = z1 - h / 3.0;
        context.drawLine(map(u0, rail), map(u1, rail));
        for (int i = 1; i < across; ++i) {
            const double u = u0 + w * i / across;
            context.drawLine(map(u, rail), map(u, z1));
        }
        break;
    }
    default:
        for (int i = 1; i < across; ++i) {
            const double u = u0 + w * i / across;
            context.drawLine(map(u, z0), map(u, z1));
        }
        for (int i = 1; i < up; ++i) {
            const double z = z0 + h * i / up;
            context.drawLine(map(u0, z), map(u1, z));
        }
        break;
    }
}

// The window's sashes as its 3D body lays them out, each with its glass
// and lites. Under a shaped head the panes that reach the top rise to the
// spring and take the head's shape, inset by the frame and by the sash.
void drawSashes(drawingContext& context, const ElevationMap& map, const nwindow& window, double spring,
                bool shapedHead)
{
    std::unique_ptr<nwindow> copy(static_cast<nwindow*>(window.clone()));
    copy->setWall(window.getWall());
    std::vector<std::array<double, 4>> panes;
    std::vector<int16_t> kinds;
    copy->build3DFaces(nullptr, 0, &panes, &kinds);
    copy->setWall(nullptr);
    if (panes.empty() || kinds.size() != panes.size()) {
        return;
    }
    const int16_t side = window.getResolvedSashSize(1);
    const double sash = side == opening::kSizeFromDefault || side <= 0 ? 2.0 * gRoundUnitsPerInch
                                                                       : side * gFineIncrement;
    // The pane outlines are heights above the base of the wall; the
    // picture stands on the opening's floor.
    double base = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    window.getRoomHeightLimits(base, ceiling, bottom, top);
    const double half = window.getWidth() / 2.0;
    const double head = window.getTopHeight() * gFineIncrement;
    double edge = 0.0;
    for (const auto& pane : panes) {
        edge = std::max({edge, -pane[0], pane[1]});
    }
    const double frame = std::max(0.0, half - edge);
    bool shaped = false;
    double glassInset = sash;
    for (size_t i = 0; i < panes.size(); ++i) {
        const double u0 = panes[i][0];
        const double u1 = panes[i][1];
        const double z0 = panes[i][2] - base;
        const double z1 = panes[i][3] - base;
        const double inset = std::min({sash, (u1 - u0) / 4.0, (z1 - z0) / 4.0});
        const bool underHead = shapedHead && (kinds[i] & nwindow::kPaneReachesTop) != 0 && z1 > spring &&
                               spring > z0 + 2.0 * inset;
        if (!underHead) {
            drawRectangle(context, map, u0, u1, z0, z1);
            drawRectangle(context, map, u0 + inset, u1 - inset, z0 + inset, z1 - inset);
            if ((window.getLiteSettings() & 0x3) != 0) {
                drawLites(context, map, window, u0 + inset, u1 - inset, z0 + inset, z1 - inset);
            }
            continue;
        }
        shaped = true;
        glassInset = std::min(glassInset, inset);
        drawPolyline(context, {map(u0, spring), map(u0, z0), map(u1, z0), map(u1, spring)});
        drawPolyline(context, {map(u0 + inset, spring), map(u0 + inset, z0 + inset), map(u1 - inset, z0 + inset),
                               map(u1 - inset, spring)});
        if ((window.getLiteSettings() & 0x3) != 0) {
            drawLites(context, map, window, u0 + inset, u1 - inset, z0 + inset, spring);
        }
    }
    if (!shaped) {
        return;
    }
    for (const double inset : {frame, frame + glassInset}) {
        if (inset >= half) {
            continue;
        }
        std::vector<Location2> points;
        for (const auto& point : headPoints(window, half, head, -inset)) {
            points.push_back(map(point[0], std::max(point[1], spring)));
        }
        drawPolyline(context, points);
    }
}

// A window symbol (or the opening's own library symbol) fitted into its
// box: the edges of its mesh seen from the front, the mesh's width and
// height stretched to the box's; a symbol without a mesh to show draws the
// box with its diagonals.
void drawTreatmentSymbol(drawingContext& context, const ElevationMap& map, const baseSymbol& symbol,
                         const nwindow::TreatmentBox& box)
{
    const sym3DDxf* mesh = symbol.getMesh(true);
    Location3 low;
    Location3 high;
    if (mesh != nullptr) {
        mesh->getBounds(low, high);
    }
    const double spanX = high.x - low.x;
    const double spanZ = high.z - low.z;
    if (mesh == nullptr || mesh->mFaces.empty() || spanX <= 1e-9 || spanZ <= 1e-9) {
        drawRectangle(context, map, box.left, box.right, box.bottom, box.top);
        context.drawLine(map(box.left, box.bottom), map(box.right, box.top));
        context.drawLine(map(box.left, box.top), map(box.right, box.bottom));
        return;
    }
    const auto place = [&](const Location3& point) {
        return map(box.left + (point.x - low.x) / spanX * (box.right - box.left),
                   box.bottom + (point.z - low.z) / spanZ * (box.top - box.bottom));
    };
    for (const sym3DFace& face : mesh->mFaces) {
        const int count = std::min<int>(face.vertCount, int(face.mVertices.size()));
        for (int i = 0; i < count; ++i) {
            // Edges marked hidden in the mesh stay undrawn.
            if (i < 4 && (face.mEdgeFlags & (1u << i)) == 0) {
                continue;
            }
            context.drawLine(place(face.mVertices[size_t(i)]), place(face.mVertices[size_t((i + 1) % count)]));
        }
    }
}

} // namespace

void opening::drawElevation(drawingContext& context, const IntRect& area, bool outside, bool treatments)
{
    const double width = getWidth();
    const double bottom = mBottomHeight * gFineIncrement;
    const double top = mTopHeight * gFineIncrement;
    if (width <= 0.0 || top <= bottom || area.right <= area.left || area.bottom <= area.top) {
        return;
    }
    const int16_t face = outside ? 1 : 0;
    const uint32_t flags = getStateFlags();
    const uint32_t suppressed = outside ? kExteriorCasingSuppressed : kInteriorCasingSuppressed;
    const double casing = (flags & suppressed) != 0 ? 0.0 : std::max(0.0, getSizeLength(face));
    const auto* window = dynamic_cast<const nwindow*>(this);
    const uint8_t noSill = outside ? kNoExteriorSillBit : kNoInteriorSillBit;
    const bool sill = (getThirdOptions() & noSill) == 0;
    const double nominal = gRoundUnitsPerInch;
    const double projection = window != nullptr ? window->getSillProjectionOf(face) * gFineIncrement : nominal;
    const double sillThickness = nominal;
    double shutter = 0.0;
    if (treatments && window != nullptr) {
        shutter = window->getShutterWidth() > 0 ? window->getShutterWidth() * gFineIncrement : width / 2.0;
    }

    // The extent: the opening, its trims and, with the treatments, the room
    // its shutters take, from the floor up; it does not depend on which of
    // them are there, so that the picture keeps its scale as they change.
    const double half = width / 2.0;
    double reach = half + casing + std::max(shutter, sill ? projection : 0.0);
    double low = std::min(0.0, bottom - (sill ? sillThickness : 0.0));
    double high = top + casing;
    std::vector<nwindow::TreatmentBox> symbols;
    if (treatments && window != nullptr) {
        for (const nwindow::TreatmentBox& box : window->getTreatmentBoxes(outside, false)) {
            reach = std::max({reach, -box.left, box.right});
            low = std::min(low, box.bottom);
            high = std::max(high, box.top);
        }
        symbols = window->getTreatmentBoxes(outside, true);
    }
    const double areaWidth = double(area.right - area.left) - 2.0 * kSideMargin;
    const double areaHeight = double(area.bottom - area.top) - 2.0 * kEndMargin;
    if (areaWidth <= 0.0 || areaHeight <= 0.0) {
        return;
    }
    ElevationMap map;
    map.scale = std::min(areaWidth / (2.0 * reach), areaHeight / (high - low));
    map.centreX = (area.left + area.right) / 2.0;
    map.floorY = (area.top + area.bottom) / 2.0 + (high + low) / 2.0 * map.scale;
    // From inside the wall's start and end change places.
    map.mirrored = !outside;

    const drawingContext::transformSelector identity(context, devTrans());
    const drawingContext::clipRectSelector clip(
        context, ContextRect{double(area.left), double(area.top), double(area.right), double(area.bottom)});
    // The preview shows the opening whatever the context hides.
    const LayerID layer = getEffectiveLayerId();
    const bool hidden = !context.isLayerDisplayed(layer);
    if (hidden) {
        context.setLayerDisplayed(layer, true);
    }
    {
        const drawingContext::layerSelector pen(context, layer);
        const std::vector<std::array<double, 2>> head = headPoints(*this, half, top, 0.0);
        const double spring = springHeight(head);
        const bool shapedHead = head.size() > 2 || head.front()[1] != head.back()[1] || head.front()[1] != top;
        drawOutline(context, map, head, bottom);
        if (casing > 0.0) {
            drawOutline(context, map, headPoints(*this, half, top, casing), bottom);
        }
        if (sill) {
            drawRectangle(context, map, -half - casing - projection, half + casing + projection,
                          bottom - sillThickness, bottom);
        }
        // A library symbol stands for the sashes: its mesh seen from the
        // front fills the opening.
        if (const openSymbol* symbol = getOpeningSymbol()) {
            nwindow::TreatmentBox hole;
            hole.left = -half;
            hole.right = half;
            hole.bottom = bottom;
            hole.top = top;
            drawTreatmentSymbol(context, map, *symbol, hole);
        } else if (window != nullptr && getSymbolPtr() == nullptr) {
            drawSashes(context, map, *window, spring, shapedHead);
        }
        if (shutter > 0.0) {
            // The shutter bits name the jambs towards the wall's start and
            // end; seen from outside the start is on the left when the
            // exterior is the wall's right face.
            bool startOnLeft = true;
            if (const Wall* wall = getWall()) {
                const int16_t exterior = getSide() == 1 ? 0 : 1;
                const int part = wall->getCurrentPart();
                startOnLeft = wall->getSurfaceOffset(exterior, part) >=
                              wall->getSurfaceOffset(static_cast<int16_t>(1 - exterior), part);
            }
            const uint32_t bits = window->getTreatmentFlags();
            for (const uint32_t bit : {nwindow::kShutterAtStart, nwindow::kShutterAtEnd}) {
                if ((bits & bit) == 0) {
                    continue;
                }
                const bool left = (bit == nwindow::kShutterAtStart) == startOnLeft;
                const double u0 = left ? -half - casing - shutter : half + casing;
                const double u1 = u0 + shutter;
                drawRectangle(context, map, u0, u1, bottom, top);
                if ((bits & kLouveredShutters) != 0) {
                    for (double z = bottom + nominal * 2.0; z < top - nominal; z += nominal * 2.0) {
                        context.drawLine(map(u0, z), map(u1, z));
                    }
                }
            }
        }
        for (const nwindow::TreatmentBox& box : symbols) {
            if (const baseSymbol* symbol = window->getShownWindowSymbol(box.slot)) {
                drawTreatmentSymbol(context, map, *symbol, box);
            }
        }
        // The ground at the floor.
        context.drawLine(Location2(area.left, map(0.0, 0.0).y), Location2(area.right, map(0.0, 0.0).y));
    }
    if (hidden) {
        context.setLayerDisplayed(layer, false);
    }
}

void opening::drawPreview(coreWindow& window, drawingContext& asked, bool outside, bool treatments)
{
    windowPreviewContext preview(asked, &window);
    if (!preview.hasClient()) {
        return;
    }
    drawElevation(preview, preview.getClient(), outside, treatments);
}

bool opening::fitShapeToRoof(int32_t& leftHeight, int32_t& rightHeight) const
{
    const Wall* wall = getWall();
    const basePlan* floor = wall != nullptr ? wall->getPlan() : nullptr;
    Document* document = floor != nullptr ? floor->getDocument() : nullptr;
    if (document == nullptr || getSide() > 1) {
        return false;
    }
    double base = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    getRoomHeightLimits(base, ceiling, bottom, top);
    const double half = getWidth() / 2.0;
    std::array<int32_t, 2> heights{};
    for (const int end : {0, 1}) {
        const Location2 at = wall->getPointAlong(getPositionAlong() + (end == 0 ? -half : half));
        double roof = 0.0;
        if (findRoofPlaneAbove(*document, at, roof, bottom, true) == nullptr) {
            return false;
        }
        heights[size_t(end)] = static_cast<int32_t>(std::lround((roof - bottom) / gFineIncrement));
    }
    leftHeight = heights[0];
    rightHeight = heights[1];
    return true;
}
