// Library symbols in plan: the turn and offset of their block, the outline
// of a symbol without a block, and the symbol fitted into a box in plan and
// in 3D.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "view3d/PreviewScene.h"
#include "document/Document.h"
#include "document/plan.h"
#include "document/genPlanInfo.h"
#include "draw/drawingContext.h"
#include "cabinets/cabinet.h"
#include "foundation/BoundingBox.h"
#include "foundation/LengthFormatting.h"
#include "library/libSymbolElement.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/devTrans3.h"
#include "foundation/transform3.h"
#include "images/PlotLineArray.h"
#include "shell/TovelView.h"
#include "symbols/SymbolFaceSettings.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "shape/OrientedBox3.h"

namespace {

constexpr long long kFittedWithoutSize = 314007825;
constexpr long long kLabelItemWithoutText = 314002298;
constexpr uint32_t kKeepsBlockScaleA = 0x20;
constexpr uint32_t kKeepsBlockScaleB = 0x40;
constexpr uint32_t kBlockKeepsOwnColours = 0x10000;
constexpr uint32_t kSymbolBeingDrawn = 0x20000;
constexpr double kSymbolDegreesPerRadian = 57.29577951308232;

// The transform that turns the symbol's front (0, -1) onto the facing
// direction and moves it to the point.
transform3 facingPlacement(const Location2& facing, const Location2& at)
{
    const double turn = std::atan2(facing.y, facing.x) - std::atan2(-1.0, 0.0);
    return makeTranslation3(Location3(at.x, at.y, 0.0)) * makeRotationZ3(turn);
}

} // namespace

bool baseSymbol::getBlockTurn(double& degrees) const
{
    degrees = mPlanRotation + 180.0;
    return std::fabs(degrees) != 360.0;
}

Vector2 baseSymbol::getBlockInstanceOffset(const Location2& direction) const
{
    const bool unscaled = mKind == 2 && (mFlags & (kKeepsBlockScaleA | kKeepsBlockScaleB)) != 0;
    const double sx = unscaled ? 1.0 : getScale(0);
    const double sy = unscaled ? 1.0 : getScale(1);
    const double ox = mBlockOffset.dx * mBlockOffset.length * gRoundUnitsPerInch;
    const double oy = mBlockOffset.dy * mBlockOffset.length * gRoundUnitsPerInch;
    const double x = 0.5 * sx * ox;
    const double y = sy * oy;
    const double turn = std::atan2(direction.y, direction.x) - 270.0 / kSymbolDegreesPerRadian;
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    return Vector2(x * c - y * s, x * s + y * c);
}

cadBlock* baseSymbol::findPlanBlock() const
{
    if (mLibraryElement != nullptr && mLibraryElement->getBlock() != nullptr) {
        return const_cast<cadBlock*>(mLibraryElement->getBlock());
    }
    if (mBlockSource != nullptr) {
        return const_cast<cadBlock*>(mBlockSource->getBlock());
    }
    genPlanInfo* info = findPlanInfo();
    if (info == nullptr || mBlockId < 0 || mBlockId >= info->getCadBlocks().size()) {
        return nullptr;
    }
    return info->getCadBlocks().getAt(mBlockId);
}

bool baseSymbol::placeBlockInstance(cadBlockInst& instance, const Location2& position, const Location2& direction,
                                    bool setId) const
{
    if (setId) {
        instance.setBlockId(mBlockId);
        // An instance outside every document is handed the block itself.
        if (!instance.hasManager() && mBlockId >= 0) {
            if (cadBlock* block = findPlanBlock()) {
                instance.setCachedBlock(block, false);
            }
        }
    }
    instance.setLibrarySymbolElement(mBlockSource);
    const cadBlock* block = instance.getBlock();
    if (block == nullptr) {
        return false;
    }
    uint16_t flags = 0;
    if ((mFlags & kMirrored) != 0) {
        flags |= cadBlockInst::kMirrored;
    }
    if ((mFlags & kBlockKeepsOwnColours) != 0) {
        flags |= cadBlockInst::kOwnAttributes;
    } else if ((mFlags & kSymbolBeingDrawn) == 0) {
        const byLayerColor colour(mColor.colour, false);
        instance.setFillStyleNumber(1);
        instance.setFillColor(colour);
        instance.setColor(colour.colour);
    }
    instance.setInstanceFlags(flags);
    const Vector2 v = getBlockInstanceOffset(direction);
    const bool unscaled = mKind == 2 && (mFlags & (kKeepsBlockScaleA | kKeepsBlockScaleB)) != 0;
    const double sx = unscaled ? 1.0 : getScale(0);
    const double sy = unscaled ? 1.0 : getScale(1);
    const Location2 origin(position.x + v.dx * v.length, position.y + v.dy * v.length);
    const double side = block->getLength() * sy * gRoundUnitsPerInch;
    instance.setAxis(pvector(origin, Vector2(direction.x, direction.y, side)));
    instance.setWidth(block->getWidth() * sx * gRoundUnitsPerInch);
    double degrees = 0.0;
    if (!getBlockTurn(degrees)) {
        return true;
    }
    // Turned about the middle of its length axis.
    const double turn = degrees / kSymbolDegreesPerRadian;
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    const Location2 middle = instance.getAxis().getMidPoint();
    const double ox = origin.x - middle.x;
    const double oy = origin.y - middle.y;
    const Location2 turnedOrigin(middle.x + ox * c - oy * s, middle.y + ox * s + oy * c);
    instance.setAxis(pvector(turnedOrigin, Vector2(direction.x * c - direction.y * s,
                                                   direction.x * s + direction.y * c, side)));
    return true;
}

void baseSymbol::drawAt(drawingContext& context, const Location2& position, const Location2& direction,
                        int16_t layer)
{
    cadBlockInst instance(nullptr);
    instance.assignLayerId(layer);
    if (placeBlockInstance(instance, position, direction, true)) {
        instance.setInstanceFlags(instance.getInstanceFlags() | cadBlockInst::kInstanceFill);
        instance.drawObject(context);
        return;
    }
    drawFallbackOutline(context, position, direction, double(mDimensions[0]) * gRoundUnitsPerInch,
                        double(mDimensions[1]) * gRoundUnitsPerInch);
}

double baseSymbol::ownerBottom() const
{
    const auto* owner = dynamic_cast<const cabinet*>(mOwner);
    return owner != nullptr ? owner->getBottomHeight() * gFineIncrement : 0.0;
}

void baseSymbol::getAxes(OrientedBox3& frame) const
{
    Location3& origin = frame.origin;
    Location3& xAxis = frame.x;
    Location3& yAxis = frame.y;
    Location3& zAxis = frame.z;
    const double w = getDimension(0) * getScale(0);
    const double d = getDimension(1) * getScale(1);
    const double h = getDimension(2) * getScale(2);
    if (mOwner != nullptr) {
        const pvector place = mOwner->getSymbolBox();
        if (place.getVector().length == 0.0) {
            lobject::getAxes(frame);
            return;
        }
        // The frame stands at the far end of the owner's box, its width
        // across the box's side and its depth back along it.
        Vector2 s = place.getDirection(STARTV);
        const double l = std::fabs(place.getVector().length);
        if (place.getVector().length < 0.0) {
            s = Vector2(-s.dx, -s.dy, 1.0);
        }
        const Location2& o = place.getStart();
        xAxis = Location3(-s.dy * w, s.dx * w, 0.0);
        yAxis = Location3(-s.dx * l, -s.dy * l, 0.0);
        zAxis = Location3(0.0, 0.0, h);
        origin = Location3(o.x + s.dx * l - xAxis.x / 2.0, o.y + s.dy * l - xAxis.y / 2.0, ownerBottom());
        return;
    }
    origin = Location3(-w / 2.0, -d, 0.0);
    xAxis = Location3(w, 0.0, 0.0);
    yAxis = Location3(0.0, d, 0.0);
    zAxis = Location3(0.0, 0.0, h);
}

void baseSymbol::addToBounds(TovelView* view, BoundingBox& box) const
{
    const double halfWidth = getDimension(0) * getScale(0) / 2.0;
    const double depth = getDimension(1) * getScale(1);
    // Boxes that track x and y only leave the height alone.
    constexpr int32_t kPlanOnlyBounds = 1;
    double bottom = 0.0;
    if (mOwner == nullptr) {
        box.extendXY(Location2(-halfWidth, -depth));
        box.extendXY(Location2(halfWidth, 0.0));
    } else {
        // The footprint the symbol takes in its owner's symbol box: its
        // width across the box's side, its depth along it.
        const pvector place = mOwner->getSymbolBox();
        // An owner that gives no place for its symbol (a box without
        // length) shows none of it.
        if (place.getVector().length == 0.0) {
            return;
        }
        const Vector2 s = place.getDirection(STARTV);
        const Location2& o = place.getStart();
        const double nx = -s.dy * halfWidth;
        const double ny = s.dx * halfWidth;
        const double fx = s.dx * depth;
        const double fy = s.dy * depth;
        box.extendXY(Location2(o.x + nx, o.y + ny));
        box.extendXY(Location2(o.x + fx + nx, o.y + fy + ny));
        box.extendXY(Location2(o.x + fx - nx, o.y + fy - ny));
        box.extendXY(Location2(o.x - nx, o.y - ny));
        // In plan the placed block may reach beyond the footprint.
        if (box.kind != BoundingBox::kAllAxes && view != nullptr) {
            cadBlockInst instance(nullptr);
            if (placeBlockInstance(instance, o, Location2(s.dx, s.dy), true)) {
                instance.growBounds(view, box);
            }
        }
        bottom = ownerBottom();
    }
    if (box.kind != kPlanOnlyBounds) {
        const double height = getDimension(2) * getScale(2);
        box.minZ = std::min(box.minZ, bottom);
        box.maxZ = std::max(box.maxZ, bottom + height);
    }
}

void baseSymbol::drawFallbackOutline(drawingContext& context, const Location2& p, const Location2& u, double width,
                                     double depth)
{
    const Location2 n(u.y, -u.x);
    const double h = width / 2.0;
    auto at = [](const Location2& base, const Location2& along, double a, const Location2& across, double b) {
        return Location2(base.x + along.x * a + across.x * b, base.y + along.y * a + across.y * b);
    };
    const Location2 far = at(p, u, depth, n, 0.0);
    const Location2 middle = at(p, u, depth / 2.0, n, 0.0);
    const Location2 corners[4] = {at(p, u, 0.0, n, h), at(p, u, 0.0, n, -h), at(far, u, 0.0, n, -h),
                                  at(far, u, 0.0, n, h)};
    const Location2 rhombus[4] = {p, at(middle, u, 0.0, n, -h), far, at(middle, u, 0.0, n, h)};
    for (int i = 0; i < 4; ++i) {
        context.drawLine(corners[i], corners[(i + 1) % 4]);
    }
    for (int i = 0; i < 4; ++i) {
        context.drawLine(rhombus[i], rhombus[(i + 1) % 4]);
    }
}

void baseSymbol::drawFitted(plan3D* scene, drawingContext* context, const Location2& origin,
                            const Location2& direction, double length, double top, double bottom, int32_t ownerId,
                            int32_t faceKind, int32_t options)
{
    const Location2 f = options == 1 ? Location2(direction.y, -direction.x) : direction;
    const std::array<float, 3> savedScales = mScale;
    if (double(mDimensions[0]) * gRoundUnitsPerInch == 0.0 || double(mDimensions[2]) * gRoundUnitsPerInch == 0.0) {
        reportInternalError(__FILE_NAME__, __LINE__, kFittedWithoutSize);
    }
    const int fitted = options == 1 ? 0 : 1;
    const int other = 1 - fitted;
    const double factor = length / getDimension(fitted);
    setScale(fitted, factor);
    setScale(other, options == 2 ? 1.0 : factor);
    setScale(2, (top - bottom) / (double(mDimensions[2]) * gRoundUnitsPerInch));
    const double depth = double(mDimensions[1]) * gRoundUnitsPerInch;
    const double sx = getScale(0);
    const double sy = getScale(1);
    const Location2 a(origin.x + direction.x * length / 2.0 - f.x * depth * sy / 2.0,
                      origin.y + direction.y * length / 2.0 - f.y * depth * sy / 2.0);
    if (scene != nullptr) {
        SymbolFaceSettings settings;
        settings.words = {-1, 0, 0, 0, 0, 0, 0, 0};
        buildMeshFaces(scene, ownerId, faceKind, facingPlacement(f, a), bottom, false, &settings, nullptr, false,
                       false, nullptr);
    } else if (context != nullptr) {
        const Location2 across(f.y, -f.x);
        const double ox = mInsertOffset[0] * gRoundUnitsPerInch * sx;
        const double oy = mInsertOffset[1] * gRoundUnitsPerInch * sy;
        const Location2 at(a.x - (across.x * ox + f.x * oy), a.y - (across.y * ox + f.y * oy));
        drawAt(*context, at, f, getLayerNumber());
    }
    mScale = savedScales;
}

bool baseSymbol::drawFitted3D(plan3D& scene, const Location2& origin, const Location2& direction, double length,
                              double top, double bottom, int32_t ownerId, int32_t faceKind, int32_t textureSide,
                              int32_t options, FaceObject* last)
{
    const double width = double(mDimensions[0]) * gRoundUnitsPerInch;
    const double height = double(mDimensions[2]) * gRoundUnitsPerInch;
    if (width == 0.0 || height == 0.0) {
        reportInternalError(__FILE_NAME__, __LINE__, kFittedWithoutSize);
        return false;
    }
    const Location2 f(direction.y, -direction.x);
    const Location2 at(origin.x + direction.x * length / 2.0, origin.y + direction.y * length / 2.0);
    const std::array<float, 3> savedScales = mScale;
    setScale(0, length / width);
    setScale(1, 1.0);
    setScale(2, (top - bottom) / height);
    SymbolFaceSettings settings;
    settings.words = {9, textureSide, options & 2, 0, 0, 0, 0, 0};
    buildMeshFaces(&scene, ownerId, faceKind, facingPlacement(f, at), bottom, (options & 1) != 0, &settings, nullptr,
                   false, false, last);
    mScale = savedScales;
    return true;
}

PlotLineArray* baseSymbol::getPlotLines(drawingContext* context, int32_t& count, int32_t& kind, double& scale)
{
    constexpr IntRect kPlotViewport{0, 0, 400, 600};
    constexpr double kLookAngle = 30.0;
    constexpr double kSideways = 0.4;
    constexpr int32_t kPlotFaceKind = 41;
    constexpr int32_t kHardwareKind = 14;
    constexpr uint32_t kSeenFromBelow = 0x200;
    TovelView* view = context != nullptr ? context->getViewPtr() : nullptr;
    Document* document = getDocument();
    if (document == nullptr && view != nullptr) {
        document = view->getDocument();
    }
    if (context == nullptr || document == nullptr) {
        return nullptr;
    }
    const double w = double(mDimensions[0]) * gRoundUnitsPerInch;
    const double h = double(mDimensions[2]) * gRoundUnitsPerInch;
    const double side = w < 0.0 ? -1.0 : 1.0;
    Vector2 look(side * std::fabs(w), 0.0);
    double angle = 0.0;
    if (isPlacedKind(mKind)) {
        angle = (mFlags & kSeenFromBelow) != 0 && mKind != kHardwareKind ? -kLookAngle : kLookAngle;
        look = Vector2(look.dx, side * kSideways * std::fabs(w));
    }
    const pvector framed(Location2(-w / 2.0, -10.0), look);
    // The scene holds the symbol alone, in a plan of its own: the floors'
    // 3D models keep their faces.
    plan alone(document);
    // A floor number of no floor of the document keeps the scene on this
    // plan's own model.
    alone.setFloorNumber(int16_t(document->getFloorCount()));
    std::unique_ptr<devTrans3> camera;
    std::unique_ptr<viewScene> scene;
    createPreviewSceneOf(alone, framed, h / 2.0, h, kPlotViewport, camera, scene, angle, false);
    plan3D* model = scene != nullptr ? scene->getPlan3D() : nullptr;
    if (camera == nullptr || model == nullptr) {
        return nullptr;
    }
    SymbolFaceSettings settings;
    settings.words = {-1, 0, 0, 0, 0, 0, 0, 0};
    buildMeshFaces(model, 0, kPlotFaceKind, transform3(), 0.0, false, &settings, nullptr, false, false, nullptr);
    // Basins and bowls (fixtures of subtypes 1 to 6) show their faces from
    // either side.
    if (mKind == 0 && mSubtype >= 1 && mSubtype <= 6) {
        for (const std::unique_ptr<Face>& face : model->getFaces()) {
            if (face != nullptr) {
                face->setFlag(Face::kTwoSided, 1);
            }
        }
    }
    std::unique_ptr<PlotLineArray> lines = makePreviewPlotLines(*scene, *camera, view, *context, count, scale);
    kind = 1;
    return lines.release();
}

void baseSymbol::drawSymbol(coreWindow& window, drawingContext& context, bool flag)
{
    SymbolObject shown(*this, nullptr);
    shown.drawSymbol(window, context, flag);
}

std::optional<std::string> baseSymbol::getLabelText(int32_t code) const
{
    switch (code) {
    case 2: {
        const auto* owner = dynamic_cast<const cabinet*>(mOwner);
        if (owner == nullptr || owner->getScheduleNumber() < 0) {
            return std::string();
        }
        return std::to_string(owner->getScheduleNumber());
    }
    case 5: {
        const bool marks = gUseMetric == 0;
        std::string text;
        for (int axis = 0; axis < 3; ++axis) {
            const double size = getDimension(axis) * getScale(axis);
            const auto steps = static_cast<int32_t>(std::lround(size * gLengthSubdivisions));
            text += (axis > 0 ? "x" : "") + formatLengthString(steps, false, marks);
        }
        return text;
    }
    case 9:
        return getName() + getSizeText();
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
        reportInternalError(__FILE_NAME__, __LINE__, kLabelItemWithoutText);
        return std::string();
    default:
        return std::nullopt;
    }
}
