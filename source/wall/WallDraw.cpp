// A wall drawn in plan: the fills of its layers between the clipped lines of
// its layer boundaries, the boundary lines themselves, the end lines, the
// hatch areas and openings in it, and the marks of its geometry.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "document/WallType.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "cad/picture.h"
#include "dimensions/centreMark.h"
#include "draw/drawingContext.h"
#include "foundation/BoundingBox.h"
#include "error/MessagingSystem.h"
#include "foundation/Filling.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "model/layerSpec.h"
#include "model/managedDocument.h"
#include "openings/opening.h"
#include "shell/PrefMgr.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallLayerIds.h"
#include "wall/WallJunction.h"
#include "wall/WallJunctionFill.h"
#include "wall/WallSegmentOpenings.h"
#include "wall/WallVertex.h"
#include "wall/ponyWallDefaults.h"

namespace {

constexpr LayerID kWallLayersLayer = -17;
constexpr LayerID kWallMainLayerOnlyLayer = -75;
constexpr LayerID kWallDefaultFillLayer = -21;

constexpr int kPrefDrawWallGeometry = 189;

constexpr int16_t kHatchAreaKind = 28;
constexpr int16_t kPlatformOpeningKind = 54;
constexpr int16_t kBayWindowOpening = 11;
constexpr int16_t kBowWindowOpening = 12;
// The plan's default object holding the pony-wall defaults.
constexpr int kPonyDefaultsObject = 16;
constexpr long long kBadFillStyleTrace = 314008493;

// The whole length of a wall, for a band that is not limited.
constexpr double kWholeLength = 32766.0;

// Moves the two corners of one boundary's side of a band to the distance
// along the wall (each at its boundary's offset).
Location2 pointAcross(const Wall& wall, double along, double offset)
{
    const Location2 at = wall.getPointAlong(along);
    const Vector2 right = wall.getRightNormalAt(at);
    return Location2(at.x + right.dx * offset, at.y + right.dy * offset);
}

// Whether a segment's object identity names an object that still exists
// (a wall outside any document cannot tell, and takes it as existing).
bool namesExistingObject(const Wall& wall, simpleID id)
{
    if (id == simpleID::none()) {
        return false;
    }
    return wall.getID() == simpleID::none() || wall.getManager().getIDManager().hasObject(id);
}

// The four corners of one round of a band between the segments of two
// boundaries, from the start cursors a and b (both moved to the records the
// round ended on): the start and end of boundary i's piece, then the end and
// start of boundary j's. Segments of side 1 run from the wall's start toward
// its end, those of side 0 the other way. Boundaries on the two sides of the
// main layer are broken at different places (a wall ending against one side
// breaks only that side), so each side's piece runs on over the breaks that
// another wall made until it reaches one that an opening made.
std::vector<Location2> bandCorners(const Wall& wall, int partCode, const std::vector<WallLineRecord>& a, size_t& ka,
                                   int16_t sideI, const std::vector<WallLineRecord>& b, size_t& kb, int16_t sideJ)
{
    if (sideI == sideJ) {
        const WallLineRecord& ra = a[ka];
        const WallLineRecord& rb = b[kb];
        const size_t first = sideI == 1 ? 0 : 1;
        return {ra.points[first], ra.points[1 - first], rb.points[1 - first], rb.points[first]};
    }
    const Location2 startI = a[ka].points[1];
    while (namesExistingObject(wall, a[ka].objects[0]) && ka + 1 < a.size() &&
           !isOpeningGap(wall, a[ka + 1], partCode)) {
        ++ka;
    }
    const Location2 endI = a[ka].points[0];
    const Location2 startJ = b[kb].points[0];
    while (namesExistingObject(wall, b[kb].objects[1]) && kb + 1 < b.size() &&
           !isOpeningGap(wall, b[kb + 1], partCode)) {
        ++kb;
    }
    return {startI, endI, b[kb].points[1], startJ};
}

// A curved wall's centre mark, at its arc centre, when the floor's picture
// shows centre marks and the wall's layer is displayed.
void drawWallCentreMark(const Wall& wall, drawingContext& context)
{
    auto* floor = dynamic_cast<plan*>(wall.getPlan());
    if (floor == nullptr || floor->getSheetPicture() == nullptr || !floor->getPicture().showsCentreMarks()) {
        return;
    }
    if (!context.isLayerDisplayed(wall.getEffectiveLayerId())) {
        return;
    }
    const drawingContext::layerSelector layer(context, wall.getEffectiveLayerId());
    const Location2 centre = wall.getArcCenter();
    drawCentreMark(context, centre.x, centre.y, 1.0);
}

// The arc of a curved wall's layer boundary from one point to the other, at
// the boundary's offset from the wall's arc; it turns the way that keeps it
// on the wall, whichever way along the wall the two points run.
void drawLayerArc(const Wall& wall, drawingContext& context, double offset, const Location2& from, const Location2& to)
{
    const bool turnsOne = wall.getArcDirection() == 1;
    const double radius = wall.getArcRadius() + (turnsOne ? offset : -offset);
    const bool onward = wall.getDistanceFromStart(to) > wall.getDistanceFromStart(from);
    context.drawArc(wall.getArcCenter(), radius, from, to, onward != turnsOne);
}

} // namespace

// --- Layers ----------------------------------------------------------------------------

void Wall::addToLayerList(std::set<LayerID>& layers) const
{
    lobject::addToLayerList(layers);
    layers.insert(kWallLayersLayer);
    layers.insert(kWallMainLayerOnlyLayer);
}

std::string Wall::getLayerDrawName(int32_t boundary) const
{
    const WallType& type = getPart(getCurrentPart()).getWallType();
    return "-" + type.getName() + "-L" + std::to_string(boundary + 1);
}

const WallType* Wall::getDrawableWallType() const
{
    const WallPart& part = getPart(getCurrentPart());
    if (part.getWallTypeIndex() == 0 || isInvisible() || isBeam()) {
        return nullptr;
    }
    if (isRailing() && !isSolidRailing()) {
        return nullptr;
    }
    return &part.getWallType();
}

int16_t Wall::getLayerMaterialFlags() const
{
    const WallPart& part = isPonyWall() ? mLowerPart : getPart(getCurrentPart());
    if (part.getWallTypeIndex() == 0) {
        return 1;
    }
    const WallType& type = part.getWallType();
    const genPlanInfo* defaults = mPlan != nullptr ? mPlan->getGenInfo() : nullptr;
    int16_t flags = 0;
    for (int32_t layer = 1; layer + 1 < type.getLineCount(); ++layer) {
        const int16_t number = type.getLayerMaterial(layer);
        const matDesc* material = defaults != nullptr ? defaults->getDefaultMatDesc(number) : nullptr;
        if (material == nullptr) {
            continue;
        }
        const uint8_t kind = material->getMaterialType();
        if (kind == 0) {
            flags |= 2;
        } else if (kind == 1 || kind == 6 || kind == 7) {
            flags |= 1;
        }
    }
    return flags;
}

void Wall::addToBounds(TovelView* view, BoundingBox& box) const
{
    // A wall that defines no room leaves the box of a plan that keeps such
    // walls out of it.
    if (mPlan != nullptr && mPlan->getOwnerFlagBit1() && hasNoRoomDefinition()) {
        return;
    }
    if (getLength() > 0.0) {
        // The two surfaces of the main part, of a pony wall's lower part and
        // of the footing, from end to end.
        std::vector<int> parts{1};
        if (isPonyWall()) {
            parts.push_back(2);
        }
        if (hasFooting()) {
            parts.push_back(3);
        }
        for (const int part : parts) {
            for (const int16_t side : {int16_t(0), int16_t(1)}) {
                const double offset = getSurfaceOffset(side, part);
                if (isCurved()) {
                    // The arc's own box, grown by how far the surface stands
                    // off it.
                    BoundingBox arc(box.kind);
                    mRefLine->addToBounds(view, arc);
                    if (arc.isValid()) {
                        arc.inflate(std::fabs(offset));
                        box.extendXY(Location2(arc.minX, arc.minY));
                        box.extendXY(Location2(arc.maxX, arc.maxY));
                    }
                    continue;
                }
                const Vector2 right = getRightNormal();
                for (const int16_t end : {int16_t(0), int16_t(1)}) {
                    const Location2 at = getEndPoint(end);
                    box.extendXY(Location2(at.x + right.dx * offset, at.y + right.dy * offset));
                }
            }
        }
    }
    // Its heights stand in the box from the lowest to the highest.
    for (const WallHeightSegment& segment : mHeightSegments) {
        for (const int end : {0, 1}) {
            box.minZ = std::min(box.minZ, segment.getHeight(end));
            box.maxZ = std::max(box.maxZ, segment.getHeight(end));
        }
    }
    // What the wall carries.
    for (const lobject* object : mOpenings) {
        if (object != nullptr) {
            object->addToBounds(view, box);
        }
    }
    for (const lobject* object : mMounted) {
        if (object != nullptr) {
            object->addToBounds(view, box);
        }
    }
    for (const std::vector<cabinet*>& side : mSideCabinets) {
        for (const cabinet* standing : side) {
            if (standing != nullptr) {
                standing->addToBounds(view, box);
            }
        }
    }
}

namespace {

// Whether any of the railing's baluster, newel and panel links holds a
// symbol.
bool wallHasRailingSymbols(const Wall& wall)
{
    for (int32_t kind = 0; kind < wall.numSymbols(); ++kind) {
        if (wall.getSymbol(kind) != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace

// --- The drawing -----------------------------------------------------------------------

void Wall::drawObject(drawingContext& context)
{
    if (mNoDraw != 0) {
        return;
    }
    refreshLayerVisibility(context);
    drawBody(context);
    drawOpenings(context, true);
    drawOpenings(context, false);
    drawWallFramingProfiles(*this, context);
    if (getPrefMgr().getFlag(kPrefDrawWallGeometry)) {
        for (const WallVertexPtr& vertex : mVertices) {
            context.setPixel(vertex->getLocation(), context.getColor());
        }
    }
    if (isCurved()) {
        drawWallCentreMark(*this, context);
    }
}

void Wall::drawBody(drawingContext& context)
{
    if (!context.isLayerDisplayed(getEffectiveLayerId())) {
        return;
    }
    const int partCode = getCurrentPart();
    refreshLineLists(partCode);
    drawingContext::layerSelector layer(context, getEffectiveLayerId());
    drawLayerFills(context);
    if (mShowFootingPart == 0) {
        const std::vector<lobject*> hosted = mOpenings;
        for (lobject* area : hosted) {
            if (area != nullptr && area->which() == kHatchAreaKind) {
                area->drawObject(context);
            }
        }
    }
    drawLines(context);
    // A railing with symbols shows them in plan: the railing builder draws
    // its newels and balusters into the context instead of making faces,
    // the posts filled in the colour of the railing's lines.
    if (isRailing() && !isInvisible() && wallHasRailingSymbols(*this) && !context.suppressFills()) {
        const drawingContext::brushSelector brush(context, context.getColor());
        buildRailingFaces(nullptr, &context);
    }
}

void Wall::drawLayerFills(drawingContext& context)
{
    const int partCode = getCurrentPart();
    if (const WallType* type = getDrawableWallType(); type != nullptr && context.isLayerDisplayed(kWallLayersLayer)) {
        int32_t first = 0;
        int32_t last = type->getRealLayerCount() - 1;
        if (context.isLayerDisplayed(kWallMainLayerOnlyLayer)) {
            first = last = type->getMain();
        }
        for (int32_t i = first; i <= last; ++i) {
            const fillStyle& fill = type->getLine(i).getFill();
            if (fill.getPattern() != 0) {
                drawLayerFill(context, 0.0, kWholeLength, i, i + 1, partCode, fill, false);
            }
        }
        drawJunctionFills(*this, context, type->getLine(type->getMain()).getFill());
    }
    if (mShowFootingPart != 0) {
        return;
    }
    if (!context.isLayerDisplayed(kWallDefaultFillLayer) || mMainPart.getWallTypeIndex() != 0 || isInvisible()) {
        return;
    }
    LayerID kindLayer = 0;
    getTypeLayerId(kindLayer);
    if (kindLayer != wall_layers::kFoundation && kindLayer != wall_layers::kNormal && kindLayer != wall_layers::kAttic) {
        return;
    }
    const auto spec = context.getLayerSpecConst(kWallDefaultFillLayer);
    const rgbColor colour = spec != nullptr ? spec->getColor() : rgbColor(255, 255, 255);
    if (colour == rgbColor(255, 255, 255)) {
        return;
    }
    fillStyle solid;
    solid.setPattern(1);
    solid.setColor(byLayerColor(colour));
    drawLayerFill(context, 0.0, kWholeLength, 0, 1, partCode, solid, false);
    drawJunctionFills(*this, context, solid);
}

void Wall::drawFillBetween(drawingContext& context, double from, double to, const fillStyle& fill)
{
    if (isInvisible() || !(to > from)) {
        return;
    }
    const int partCode = getCurrentPart();
    int32_t layers = 1;
    if (const WallType* type = getDrawableWallType(); type != nullptr) {
        layers = std::max<int32_t>(type->getRealLayerCount(), 1);
    }
    for (int32_t i = 0; i < layers; ++i) {
        drawLayerFill(context, from, to, i, i + 1, partCode, fill, true);
    }
}

void Wall::drawLayerFill(drawingContext& context, double from, double to, int32_t boundaryI, int32_t boundaryJ,
                         int partCode, const fillStyle& fill, bool flag)
{
    int16_t pattern = fill.getPattern();
    if (pattern == int16_t(0xFFFF)) {
        reportInternalError(__FILE_NAME__, __LINE__, kBadFillStyleTrace);
        pattern = 2;
    }
    if (pattern == 0) {
        return;
    }
    refreshLineLists(partCode);
    const WallPart& part = getPart(partCode);
    const auto& lists = part.getLineLists();
    if (boundaryI < 0 || boundaryJ < 0 || size_t(boundaryI) >= lists.size() || size_t(boundaryJ) >= lists.size()) {
        return;
    }
    FillSettings settings = wallFillSettings(*this, context, fill);
    const bool singleColour = context.isSingleColorMode();
    if (singleColour) {
        settings.colour = getPrefMgr().getColor(kPrefSelectionHighlightColor);
        if (flag) {
            settings.flags = 4;
        }
        if (!context.isLocked()) {
            context.setSingleColorMode(false);
        }
    }

    const std::vector<WallLineRecord>& a = lists[size_t(boundaryI)];
    const std::vector<WallLineRecord>& b = lists[size_t(boundaryJ)];
    const int16_t sideI = getBoundarySide(boundaryI, partCode);
    const int16_t sideJ = getBoundarySide(boundaryJ, partCode);
    const double offsetI = part.getLayerBoundaryOffset(boundaryI);
    const double offsetJ = part.getLayerBoundaryOffset(boundaryJ);
    const double length = getLength();
    for (size_t ka = 0, kb = 0; ka < a.size() && kb < b.size(); ++ka, ++kb) {
        // Nothing is filled past an opening that wraps round the corner.
        if (isOpeningGap(*this, a[ka], partCode) || isOpeningGap(*this, b[kb], partCode)) {
            continue;
        }
        std::vector<Location2> corners = bandCorners(*this, partCode, a, ka, sideI, b, kb, sideJ);
        // Limit the band to [from, to] along the wall.
        const double tolerance = gRoundUnitsPerInch;
        if (from > tolerance && from > getDistanceAlong(corners[0])) {
            corners[0] = pointAcross(*this, from, offsetI);
            corners[3] = pointAcross(*this, from, offsetJ);
        }
        if (to < length - tolerance && to < getDistanceAlong(corners[1])) {
            corners[1] = pointAcross(*this, to, offsetI);
            corners[2] = pointAcross(*this, to, offsetJ);
        }
        if (isCurved()) {
            drawCurvedLayerFill(context, corners, pattern, settings);
        } else {
            fillPolygonWithPattern(context, corners.data(), int(corners.size()), pattern, settings);
        }
    }
    if (singleColour && !context.isLocked()) {
        context.setSingleColorMode(true);
    }
}

int32_t Wall::curvedFillSegmentCount(double arcLength, double radius, double scale)
{
    if (radius <= 0.0 || scale <= 0.0 || arcLength <= 0.0) {
        return 3;
    }
    const double step = std::sqrt(4.0 / (scale * radius));
    const double n = (arcLength / radius) / step;
    if (!(n < 120.0)) {
        return 120;
    }
    return std::clamp(int32_t(n), 3, 120);
}

void Wall::drawCurvedLayerFill(drawingContext& context, const std::vector<Location2>& corners, int16_t pattern,
                               const FillSettings& settings)
{
    // corners: boundary i's start and end, then boundary j's end and start.
    const Location2 centre = getArcCenter();
    const double radius = getArcRadius();
    const double scale = context.toDeviceLength(1.0);
    auto angleOf = [&](const Location2& p) { return std::atan2(p.y - centre.y, p.x - centre.x); };
    auto radiusOf = [&](const Location2& p) { return std::hypot(p.x - centre.x, p.y - centre.y); };
    const double rI = radiusOf(corners[0]);
    const double rJ = radiusOf(corners[3]);
    // Positions along the wall as the angle turned from the wall's start the
    // way the wall turns, read round the middle of the wall's own sweep so
    // that a corner a little before the start or past the end stays there.
    const double turn = getArcDirection() == 0 ? -1.0 : 1.0;
    const double base = angleOf(getEndPoint(0));
    const double twoPi = 2.0 * Vector2::kPi;
    double sweep = std::fmod((angleOf(getEndPoint(1)) - base) * turn, twoPi);
    if (sweep <= 0.0) {
        sweep += twoPi;
    }
    const double middle = sweep / 2.0;
    auto along = [&](const Location2& p) {
        const double raw = (angleOf(p) - base) * turn;
        return raw - twoPi * std::floor((raw - middle + Vector2::kPi) / twoPi);
    };
    auto pointAt = [&](double position, double r) {
        const double a = base + turn * position;
        return Location2(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
    };
    double startI = along(corners[0]);
    double endI = along(corners[1]);
    double endJ = along(corners[2]);
    double startJ = along(corners[3]);
    auto fillPiece = [&](double i0, double i1, double j0, double j1) {
        const std::vector<Location2> piece = {pointAt(i0, rI), pointAt(i1, rI), pointAt(j1, rJ), pointAt(j0, rJ)};
        fillPolygonWithPattern(context, piece.data(), int(piece.size()), pattern, settings);
    };
    const double first = std::min(startI, startJ);
    const double last = std::max(endI, endJ);
    if (!(last > first)) {
        return;
    }
    int32_t n = curvedFillSegmentCount((last - first) * radius, radius, scale);
    const double step = (last - first) / n;
    // Where the two edges start more than one segment apart (a slanted end
    // where another wall meets this one), the slant is a piece of its own.
    if (std::fabs(startI - startJ) > step) {
        const double later = std::max(startI, startJ);
        fillPiece(startI, later, startJ, later);
        startI = startJ = later;
        --n;
    }
    if (n >= 2 && std::fabs(endI - endJ) > step) {
        const double earlier = std::min(endI, endJ);
        fillPiece(earlier, endI, earlier, endJ);
        endI = endJ = earlier;
        --n;
    }
    // The rest in even pieces, each edge from its own start to its own end.
    for (int32_t k = 0; k < n; ++k) {
        const double a = double(k) / n;
        const double b = double(k + 1) / n;
        fillPiece(startI + (endI - startI) * a, startI + (endI - startI) * b, startJ + (endJ - startJ) * a,
                  startJ + (endJ - startJ) * b);
    }
}

void Wall::drawLines(drawingContext& context)
{
    const bool perLayer = getDrawableWallType() != nullptr && mShowFootingPart == 0 &&
                          context.isLayerDisplayed(kWallLayersLayer);
    drawLayerLines(context, perLayer);
}

void Wall::drawLayerLines(drawingContext& context, bool perLayer)
{
    const int partCode = getCurrentPart();
    refreshLineLists(partCode);
    WallPart& part = getPart(partCode);
    const auto& lists = part.getLineLists();
    if (lists.empty()) {
        return;
    }
    int32_t first = 0;
    int32_t last = std::min(getPartBoundaryCount(partCode), int32_t(lists.size())) - 1;
    const WallType* type = getDrawableWallType();
    if (type != nullptr && context.isLayerDisplayed(kWallMainLayerOnlyLayer)) {
        first = type->getMain();
        last = std::min<int32_t>(type->getMain() + 1, last);
    }
    const bool ends = showWallEnds();
    for (int32_t boundary = first; boundary <= last; ++boundary) {
        if (!perLayer && boundary != first && boundary != last) {
            continue;
        }
        std::unique_ptr<drawingContext::layerSelector> own;
        if (perLayer && type != nullptr) {
            const WallTypeLayer& line = type->getLine(boundary);
            const uint16_t weight = line.wloLineWeight < 0 ? drawingContext::kByLayer : uint16_t(line.wloLineWeight);
            const uint16_t style = line.wloLineStyle < 0 ? drawingContext::kByLayer : uint16_t(line.wloLineStyle);
            const rgbColor colour = line.wloColor.isByLayer() ? context.getColor() : line.wloColor.colour;
            own = std::make_unique<drawingContext::layerSelector>(context, getEffectiveLayerId(), weight, style,
                                                                  colour, getLayerDrawName(boundary));
        }
        for (const WallLineRecord& record : lists[size_t(boundary)]) {
            if (isOpeningGap(*this, record, partCode)) {
                continue;
            }
            const std::array<Location2, 2>& points = record.points;
            if (isCurved()) {
                drawLayerArc(*this, context, part.getLayerBoundaryOffset(boundary), points[0], points[1]);
            } else {
                context.drawLine(points[0], points[1]);
            }
        }
        // End lines that start from this boundary; those of inner boundaries
        // only while wall ends are shown.
        if (boundary == first || ends) {
            for (const std::vector<WallLineRecord>& list : part.getJoinLists()) {
                for (const WallLineRecord& record : list) {
                    if (record.lineIndex == boundary) {
                        context.drawLine(record.points[0], record.points[1]);
                    }
                }
            }
        }
        if (boundary == first) {
            for (int16_t end = 0; end < 2; ++end) {
                if (findInlineContinuation(end) != nullptr) {
                    const Location2 at = getEndPoint(end);
                    const Vector2 right = getRightNormal();
                    const double a = part.getLayerBoundaryOffset(first);
                    const double b = part.getLayerBoundaryOffset(last);
                    context.drawLine(Location2(at.x + right.dx * a, at.y + right.dy * a),
                                     Location2(at.x + right.dx * b, at.y + right.dy * b));
                }
            }
        }
    }
}

// --- Openings ---------------------------------------------------------------------------

bool Wall::isOpeningShown(const opening& placed) const
{
    // Openings follow the parts of a pony wall when the plan's pony-wall
    // defaults keep them off the split: the part shown leaves out an opening
    // that lies wholly in the other part. Bay and bow windows span both.
    if (mPlan == nullptr || !isPonyWall()) {
        return true;
    }
    const auto* defaults = dynamic_cast<const ponyWallDefaults*>(mPlan->getDefaultObject(kPonyDefaultsObject));
    if (defaults == nullptr || !defaults->keepsOpeningsOffSplit()) {
        return true;
    }
    if (placed.which() == kBayWindowOpening || placed.which() == kBowWindowOpening) {
        return true;
    }
    bool failed = false;
    const double split = getHeightAt(getPointAlong(placed.getPositionAlong()), WallHeightSegment::kPonySplit, 0, failed);
    if (failed) {
        return true;
    }
    double floorLimit = 0.0;
    double ceilingLimit = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    placed.getRoomHeightLimits(floorLimit, ceilingLimit, bottom, top);
    return getCurrentPart() == 2 ? !(split < bottom) : !(split > top);
}

void Wall::drawOpenings(drawingContext& context, bool firstPass)
{
    const std::vector<lobject*> hosted = mOpenings;
    for (lobject* object : hosted) {
        if (object == nullptr || object->which() == kHatchAreaKind) {
            continue;
        }
        if (firstPass && object->which() == kPlatformOpeningKind) {
            continue;
        }
        auto* placed = dynamic_cast<opening*>(object);
        if (placed == nullptr || !isOpeningShown(*placed)) {
            continue;
        }
        // The plan-match byte of the openings is not kept yet: every opening
        // is drawn in the second pass.
        if (!firstPass) {
            placed->drawObject(context);
        }
    }
}

