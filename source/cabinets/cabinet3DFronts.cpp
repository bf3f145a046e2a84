// The fronts of a cabinet's doors, drawers and panels in 3D: a slab (with
// bevelled edges when they fit), a frame round a recessed or glazed centre,
// or the library symbol of the style fitted into the leaf; then the leaf's
// handles and hinges.
#include <array>
#include <cmath>
#include <vector>

#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "error/MessagingSystem.h"
#include "foundation/Angles.h"
#include "foundation/Units.h"
#include "foundation/transform3.h"
#include "symbols/SymbolFaceSettings.h"
#include "symbols/baseSymbol.h"
#include "foundation/pvector3.h"
#include "view3d/Face.h"
#include "view3d/TextureContinuation.h"
#include "view3d/plan3D.h"

namespace {

constexpr int32_t kUnknownFrontStyle = 314009760;
constexpr int32_t kFramedFrontUpsideDown = 314009859;
// The width of a framed front's stiles and the height of its rails, inches.
constexpr double kFramedFrontFrame = 2.5;
// A leaf of this kind keeps its place in front of the cabinet even when the doors are inset, and
// it has a surface kind of its own.
constexpr int16_t kPanelLeafKind = 7;

// Kind 14 is treated as a door along with the kinds cabFaceSpec names, so it too takes the door or
// glass surface and a grain running down.
bool isFrontDoorKind(int16_t kind) { return cabFaceSpec::isDoorKind(kind) || kind == 14; }

// The leaf line moved out of the cabinet (along its right normal).
pvector movedOut(const pvector& leaf, double distance)
{
    // The right normal of (dx, dy) is (dy, -dx), so a leaf running along +x moves towards -y. A
    // negative distance moves the line into the cabinet, which the inset fronts use.
    const Vector2 d = leaf.getDirection(STARTV);
    const Location2& s = leaf.getStart();
    return pvector(Location2(s.x + d.dy * distance, s.y - d.dx * distance), leaf.getVector());
}

// The four corners of a vertical rectangle over the line.
std::array<Location3, 4> frontRectangle(const pvector& line, double top, double bottom)
{
    // The builders below rely on the corner order: 0 is the bottom at the line's start, 1 the
    // bottom at its end, 2 the top at its end and 3 the top at its start. The fifth point is
    // dropped.
    Location3 points[5];
    cabinet::makeVerticalRectangle(line.getStart(), line.getEndPoint(ENDV), top, bottom, points);
    return {points[0], points[1], points[2], points[3]};
}

} // namespace

// Glass is given to the whole leaf just for plainStyle, which the slab front asks for. Framed and
// library fronts pass false and keep the door surface; the framed front hands the glass kind on
// separately.
int32_t cabinet::getFrontSurfaceKind(int16_t kind, bool plainStyle) const
{
    if (kind == kPanelLeafKind) {
        return kSurfaceFrontItem;
    }
    if (isFrontDoorKind(kind)) {
        return plainStyle && hasOption(kGlassDoors) ? kSurfaceGlass : kSurfaceDoor;
    }
    return kSurfaceDrawerFront;
}

const char* cabinet::getFramedFrontStyleLetter(int16_t kind) const
{
    return hasOption(kGlassDoors) && isFrontDoorKind(kind) ? "s" : "c";
}

// Kinds 10, 11 and 18 do not say which side is hinged, so the hinge side settles it: 0 gives 16,
// which the hardware code treats as a left door, and anything else gives 17, a right door. Without
// this step they would get neither handle nor hinges, since getHandleSpots and buildDoorHinges
// skip them.
int16_t cabinet::getHandleKind(int16_t kind, int16_t hingeSide)
{
    if (kind == 10 || kind == 11 || kind == 18) {
        return hingeSide == 0 ? 16 : 17;
    }
    return kind;
}

// Returns the count for the front alone; handles and hinges are added afterwards and not counted.
// They are built even when the front came to nothing, as with style 2 without a symbol. An unknown
// style is reported and gets neither front nor hardware.
int32_t cabinet::buildFront(plan3D& model, const pvector& leaf, double top, double bottom, int16_t hingeSide,
                            int32_t sideCode, int16_t kind)
{
    const auto [style, symbol] = getItemStyleAndSymbol(kind);
    int32_t built = 0;
    switch (style) {
    case 0:
        built = buildSlabFront(model, leaf, top, bottom, sideCode, kind);
        break;
    case 1:
        built = buildFramedFront(model, leaf, top, bottom, sideCode, kind);
        break;
    case 2:
        if (symbol != nullptr) {
            built = buildLibraryFront(model, leaf, *symbol, top, bottom, sideCode, hingeSide, kind);
        }
        break;
    default:
        reportInternalError(__FILE_NAME__, __LINE__, kUnknownFrontStyle);
        return 0;
    }
    buildFrontHandles(model, leaf, top, bottom, hingeSide, kind);
    return built;
}

int32_t cabinet::buildSlabFront(plan3D& model, const pvector& leaf, double top, double bottom, int32_t sideCode,
                                int16_t kind)
{
    const int32_t surface = getFrontSurfaceKind(kind, true);
    const double thickness = getDoorThickness(true) * gFineIncrement;
    // In steps of gFineIncrement, a leaf 12 thick reaches from 1 to 13 in front of the leaf line.
    // Inset, it reaches from -12 to 0, so that its face lies on the line.
    double inner = gFineIncrement;
    double outer = thickness + gFineIncrement;
    if (hasOption(kDoorsInset) && kind != kPanelLeafKind) {
        inner = -getDoorThickness(true) * gFineIncrement;
        outer = thickness - getDoorThickness(true) * gFineIncrement;
    }
    // The rectangles must stay in order from the leaf's back to its front: the first becomes the
    // back face, the last the front face, and each neighbouring pair is joined by four side faces.
    // Two rectangles make 6 faces, three with a bevel make 10.
    std::vector<std::array<Location3, 4>> rectangles;
    rectangles.push_back(frontRectangle(movedOut(leaf, inner), top, bottom));
    const double v = getBevelAmount() * gFineIncrement;
    int32_t depthSteps = 0;
    // A bevel needs an amount above zero and room for two of them in the leaf's height. It takes
    // half the thickness, rounded to whole steps: 12 steps give 6.
    if (!(v > (top - bottom) / 2.0) && getBevelAmount() > 0) {
        depthSteps = static_cast<int32_t>(std::lround(thickness / gFineIncrement * 0.5));
    }
    if (depthSteps > 0) {
        // With a thickness of 12 and no inset, the sides run straight from 1 to 7 and the bevel
        // slopes from 7 to 13, where the rectangle is smaller by v at both ends, top and bottom.
        rectangles.push_back(frontRectangle(movedOut(leaf, outer - depthSteps * gFineIncrement), top, bottom));
        const Vector2 d = leaf.getDirection(STARTV);
        const Location2 start(leaf.getStart().x + d.dx * v, leaf.getStart().y + d.dy * v);
        const pvector centre(start, Vector2(d.dx, d.dy, leaf.getLength() - 2.0 * v));
        rectangles.push_back(frontRectangle(movedOut(centre, outer), top - v, bottom + v));
    } else {
        rectangles.push_back(frontRectangle(movedOut(leaf, outer), top, bottom));
    }
    const int32_t planIndex = getSequenceNumber() >= 0 ? getSequenceNumber() : -100;
    std::vector<Face*> leafFaces;
    auto add = [&](std::vector<Location3> points, bool marked) {
        Face* face = model.addPolygonFace(points.data(), nullptr, 4, false, planIndex, surface, 0, this, false);
        face->mSideCode = sideCode;
        face->mTag = marked ? kFrontFaceMark : 0;
        leafFaces.push_back(face);
    };
    const std::array<Location3, 4>& outermost = rectangles.back();
    add({outermost[0], outermost[1], outermost[2], outermost[3]}, true);
    static constexpr std::array<int, 4> kCornerOrder{3, 1, 2, 0};
    for (size_t r = 0; r + 1 < rectangles.size(); ++r) {
        const std::array<Location3, 4>& a = rectangles[r];
        const std::array<Location3, 4>& b = rectangles[r + 1];
        for (const int corner : kCornerOrder) {
            const size_t i = size_t(corner);
            const size_t j = (i + 1) % 4;
            // The bottom edge's and the far end's faces are marked.
            add({a[i], a[j], b[j], b[i]}, corner == 1 || corner == 0);
        }
    }
    const std::array<Location3, 4>& innermost = rectangles.front();
    // Taking the corners in reverse turns the back face the opposite way from the front face.
    add({innermost[3], innermost[2], innermost[1], innermost[0]}, true);
    // The grain of a door runs from its top down, that of a drawer front or
    // any other panel along its top edge.
    const Location3& topStart = outermost[3];
    // Kind 7 goes with the doors here, so its grain also runs down the start edge.
    const Location3 towards = isFrontDoorKind(kind) || kind == kPanelLeafKind ? outermost[0] : outermost[2];
    const pvector3 grain(topStart, towards);
    alignFaceTextures(leafFaces, &grain, model.getPlanDefaults());
    return static_cast<int32_t>(leafFaces.size());
}

int32_t cabinet::buildFramedFront(plan3D& model, const pvector& leaf, double top, double bottom, int32_t sideCode,
                                  int16_t kind)
{
    // Equal heights are refused too. buildFront still goes on to the handles after this return.
    if (!(bottom < top)) {
        reportInternalError(__FILE_NAME__, __LINE__, kFramedFrontUpsideDown);
        return 0;
    }
    const double thickness = getDoorThickness(true) * gFineIncrement;
    double outer = thickness + gFineIncrement;
    if (hasOption(kDoorsInset) && kind != kPanelLeafKind) {
        // The two terms cancel, which puts the face of an inset front on the leaf line itself.
        outer = thickness - getDoorThickness(true) * gFineIncrement;
    }
    const pvector face = movedOut(leaf, outer);
    const Vector2 d = leaf.getDirection(STARTV);
    plan3D::FramedPanel panel;
    panel.origin = face.getStart();
    panel.direction = Vector2(d.dx, d.dy, 1.0);
    panel.length = leaf.getLength();
    panel.bottom = bottom;
    panel.top = top;
    panel.thickness = thickness;
    panel.frameWidth = kFramedFrontFrame * gRoundUnitsPerInch;
    panel.frameHeight = kFramedFrontFrame * gRoundUnitsPerInch;
    panel.style = getFramedFrontStyleLetter(kind)[0];
    panel.kind = getFrontSurfaceKind(kind, false);
    panel.glassKind = kSurfaceGlass;
    panel.objectNumber = getSequenceNumber() >= 0 ? getSequenceNumber() : -100;
    panel.sideCode = sideCode;
    panel.outerTag = kFrontFaceMark;
    panel.owner = this;
    std::vector<Face*> faces;
    const int32_t built = model.addFramedPanel(panel, &faces);
    if (!faces.empty()) {
        // The grain runs as on a slab front: down a door, along a drawer.
        const Location3 topStart(panel.origin.x, panel.origin.y, top);
        const Location3 towards = isFrontDoorKind(kind) || kind == kPanelLeafKind
                                      ? Location3(panel.origin.x, panel.origin.y, bottom)
                                      : Location3(panel.origin.x + d.dx * panel.length,
                                                  panel.origin.y + d.dy * panel.length, top);
        const pvector3 grain(topStart, towards);
        alignFaceTextures(faces, &grain, model.getPlanDefaults());
    }
    return built;
}

int32_t cabinet::buildLibraryFront(plan3D& model, const pvector& leaf, baseSymbol& symbol, double top,
                                   double bottom, int32_t sideCode, int16_t hingeSide, int16_t kind)
{
    // The symbol adds its faces itself, so they are counted by how much the model's list has
    // grown.
    const size_t before = model.getFaces().size();
    double inner = gFineIncrement;
    if (hasOption(kDoorsInset) && kind != kPanelLeafKind) {
        inner = -getDoorThickness(true) * gFineIncrement;
    }
    const pvector line = movedOut(leaf, inner);
    const Vector2 d = line.getDirection(STARTV);
    const int32_t planIndex = getSequenceNumber() >= 0 ? getSequenceNumber() : -100;
    // For these kinds a hinge side of 0 is passed on as 1. Any other kind, such as 12 or 15,
    // passes 0 whatever its hinge side.
    const bool styled = (kind >= 4 && kind <= 11) || kind == 14 || (kind >= 16 && kind <= 18);
    symbol.drawFitted3D(model, line.getStart(), Location2(d.dx, d.dy), line.getLength(), top, bottom, planIndex,
                        getFrontSurfaceKind(kind, false), sideCode, hingeSide == 0 && styled ? 1 : 0, nullptr);
    return static_cast<int32_t>(model.getFaces().size() - before);
}

void cabinet::buildFrontHandles(plan3D& model, const pvector& leaf, double top, double bottom, int16_t hingeSide,
                                int16_t kind)
{
    // Resolving the kind once keeps pull and hinges on opposite edges. Kind 10 with hinge side 0
    // becomes 16 for both: hinges at the leaf's start, pull near its far end.
    const int16_t handleKind = getHandleKind(kind, hingeSide);
    buildFrontHandle(model, leaf, handleKind, top, bottom);
    buildDoorHinges(model, leaf, handleKind, top, bottom);
}

namespace {

// A symbol with both bits set goes to the far end, because placeSymbol3D tests this one first.
constexpr uint32_t kSymbolAtFarEnd = 0x800;
constexpr uint32_t kSymbolInBox = 0x400;

} // namespace

// Turns the symbol by the angle of direction less the angle of code -2, then moves it to the given
// point. c and s are the cosine and sine of that difference, so a direction at the code's own
// angle leaves the symbol unturned. The direction must have unit length, or the symbol would be
// scaled. The height is not in the matrix; buildMeshFaces gets it separately.
transform3 cabinet::symbolPlacement(const Location2& at, const Vector2& direction)
{
    const double a = angleCodeToRadians(-2);
    const double rx = std::cos(a);
    const double ry = std::sin(a);
    const double c = rx * direction.dx + ry * direction.dy;
    const double s = rx * direction.dy - ry * direction.dx;
    transform3 placement;
    placement.setMatrix({c, -s, 0.0, at.x, s, c, 0.0, at.y, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0});
    return placement;
}

void cabinet::placeSymbol3D(plan3D& model, baseSymbol& symbol, double elevation)
{
    const pvector& line = getDepthLine();
    Vector2 d = line.getDirection(STARTV);
    Location2 at = line.getStart();
    const uint32_t flags = symbol.getSymbolFlags();
    if ((flags & kSymbolAtFarEnd) != 0) {
        // Rounding to whole fine increments keeps the symbol on the cabinet's own measuring steps
        // along the depth line.
        const double length = std::round(line.getLength() / gFineIncrement) * gFineIncrement;
        at = Location2(at.x + d.dx * length, at.y + d.dy * length);
    } else if ((flags & kSymbolInBox) != 0) {
        // The box supplies the direction as well as the place; the other cases keep the direction
        // of the depth line.
        const pvector box = getSymbolBox(symbol);
        at = box.getStart();
        d = box.getDirection(STARTV);
    }
    SymbolFaceSettings settings;
    settings.words = {symbol.getSubtype(), -1, 0, 0, 0, 0, 0, 0};
    symbol.buildMeshFaces(&model, getSequenceNumber(), 1, symbolPlacement(at, d), elevation,
                          (flags & baseSymbol::kMirrored) != 0, &settings, symbol.getMesh(true), false, false, nullptr);
}

void cabinet::placeFixtureSymbol(plan3D& model)
{
    baseSymbol* fixture = getFixtureSymbol();
    if (fixture == nullptr || (fixture->getSymbolFlags() & kSymbolAtFarEnd) != 0) {
        return;
    }
    // The full top height is used, from which getBoxExtent takes the countertop off for a base
    // cabinet, so the fixture is placed at the countertop's upper side.
    placeSymbol3D(model, *fixture, getFloorElevation() + getTopHeight() * gFineIncrement);
}

void cabinet::placeSectionSymbols(plan3D& model)
{
    const cabFaceSpec* front = getCabFace(3);
    if (front == nullptr) {
        return;
    }
    for (int32_t i = 0; i < front->numSections(); ++i) {
        const int16_t kind = front->getSectionKind(i);
        baseSymbol* symbol = nullptr;
        if (kind == cabFaceSpec::cfAPPLIANCE) {
            // The style's symbol merely decides whether this kind of section shows one. The symbol
            // placed is the section's own, which may still be null and is then skipped.
            symbol = getFrontItemSymbol(i, 3);
        } else if (getItemStyleAndSymbol(kind).second != nullptr) {
            symbol = front->getSectionSymbol(i);
        }
        if (symbol != nullptr) {
            // Item i + 1 begins where section i ends, so the symbol is placed at the bottom of its
            // section.
            placeSymbol3D(model, *symbol, getFloorElevation() + getFaceItemTop(i + 1, 3) * gFineIncrement);
        }
    }
}
