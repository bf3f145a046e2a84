// How an opening adds its faces to its floor's 3D model while its wall
// builds: the side faces around it on both sides of the wall, then the
// faces of its own kind; the entry that gives every face of one opening;
// the window's body (frame, sashes by the window type, glass) and the
// threshold at the foot of a floor-level door.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "openings/CasingOutline.h"
#include "openings/OpeningChains.h"
#include "openings/OpeningFaceBuilder.h"
#include "openings/OpeningMuntins3D.h"
#include "openings/OpeningShutters3D.h"
#include "openings/OpeningTrim3D.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "view3d/MapToCurved.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

constexpr int16_t kFacesMulledUnitKind = 55;
// The entry's flag that adds a window's inside symbols too.
constexpr uint32_t kInteriorAccessoriesFlag = 0x2;

} // namespace

bool opening::facesBuiltElsewhere()
{
    return getWall() != nullptr;
}

void opening::buildSideFaces(plan3D& model, int16_t side)
{
    // Doors, windows and mulled units carry trim; a library symbol brings
    // its own.
    const int16_t kind = which();
    if ((kind != 9 && kind != 10 && kind != kFacesMulledUnitKind) || getSymbolPtr() != nullptr ||
        getOpeningSymbol() != nullptr) {
        return;
    }
    // A door in an open railing brings its posts with its own faces.
    const Wall* wall = getWall();
    if (kind == 9 && wall != nullptr && wall->isRailing() && !wall->isSolidRailing()) {
        return;
    }
    opening3d::buildCasing3D(model, *this, side, getIndexInWall());
}

void opening::buildKindFaces(plan3D&) {}

void opening::buildOwnFaces(plan3D& model)
{
    // A library symbol stands for the faces of the opening's kind.
    if (getOpeningSymbol() != nullptr) {
        buildSymbol3D(&model, 0, nullptr);
    } else {
        buildKindFaces(model);
    }
}

void opening::buildFaces(plan3D& model)
{
    Wall* wall = getWall();
    if (wall == nullptr || !canBuild()) {
        return;
    }
    // In an open railing only symbols and doors stand.
    if (wall->isRailing() && !wall->isSolidRailing()) {
        if (getOpeningSymbol() != nullptr || getSymbolPtr() != nullptr || which() == 9) {
            buildOwnFaces(model);
        }
        return;
    }
    if ((mBuildMark & 0x1) != 0) {
        return;
    }
    // A member of a chain of joined openings comes with its chain; an
    // opening without a symbol starts one when it can.
    if (OpeningChains::isBuiltWithEarlierOpening(*this)) {
        return;
    }
    if (getSymbolPtr() == nullptr && OpeningChains::addOpeningChain(model, 0, *this) != 0) {
        OpeningChains::addOpeningChain(model, 1, *this);
        return;
    }
    // In a curved wall the faces are built straight, in a straight copy of
    // the wall, and bent onto the arc afterwards when the opening asks so.
    MapToCurved mapping;
    if (wall->isCurved() && (getStateFlags() & kCurveMappingFlags) != 0) {
        mapping.beginForOpenings(&model, this, {}, 0);
    }
    // Fireplaces make their own sides.
    if (which() != 13) {
        buildSideFaces(model, 0);
        buildSideFaces(model, 1);
    }
    // The sides are bent at once unless the opening's own faces must be
    // bent with them: mulled units and the kinds that ask for it.
    if (mapping.isActive() && which() != kFacesMulledUnitKind && !needsLateCurveMapping()) {
        mapping.finish(&model);
    }
    buildOwnFaces(model);
    if (mapping.isActive()) {
        mapping.finish(&model);
    }
}

int16_t nwindow::getChainValue() const
{
    if ((mWindowFlags & 0x40) != 0) {
        return 0;
    }
    return (mWindowFlags & 0x80) != 0 ? 1 : 4;
}


// --- The faces of one opening -------------------------------------------------------

int16_t opening::getIndexInWall() const
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return -1;
    }
    const std::vector<lobject*>& list = wall->getOpeningList();
    const auto found = std::find(list.begin(), list.end(), static_cast<const lobject*>(this));
    return found == list.end() ? int16_t(-1) : static_cast<int16_t>(found - list.begin());
}

opening3d::LocalFrame opening3d::openingSideFrame(const opening& hole, int16_t side)
{
    LocalFrame frame;
    const Wall* wall = hole.getWall();
    if (wall == nullptr) {
        return frame;
    }
    const Location2 middle = wall->getPointAlong(hole.getPositionAlong());
    const Vector2 along = wall->getTangentAt(middle);
    const Vector2 right = wall->getRightNormalAt(middle);
    const double offset = wall->getSurfaceOffset(side == 1 ? 1 : 0, wall->getCurrentPart());
    frame.ox = middle.x + right.dx * offset;
    frame.oy = middle.y + right.dy * offset;
    frame.ax = along.dx;
    frame.ay = along.dy;
    // Side 0 is the wall's left surface: into the wall is to its right.
    frame.qx = side == 1 ? -right.dx : right.dx;
    frame.qy = side == 1 ? -right.dy : right.dy;
    return frame;
}

void plan3D::addOpeningFaces(opening& hole, int16_t side, uint32_t flags)
{
    const int16_t kind = hole.which();
    const int16_t index = hole.getIndexInWall();
    // A library symbol stands for the whole opening.
    if (hole.getSymbolPtr() != nullptr) {
        return;
    }
    if (hole.getOpeningSymbol() != nullptr) {
        hole.buildSymbol3D(this, 0, nullptr);
        return;
    }
    if (side != 1) {
        hole.buildSideFaces(*this, 0);
    }
    if (side != 0) {
        hole.buildSideFaces(*this, 1);
    }
    if (auto* shut = dynamic_cast<door*>(&hole)) {
        shut->build3DFaces(this);
        return;
    }
    if (kind == kFacesMulledUnitKind || kind == 13) {
        hole.buildKindFaces(*this);
        return;
    }
    if (auto* window = dynamic_cast<nwindow*>(&hole); window != nullptr && kind == 10) {
        window->build3DFaces(this, index);
        // The window symbols: the outside ones with the facing side's
        // trim, the inside ones when asked for.
        const bool facingSide = side == hole.getFacingSide();
        if ((flags & kInteriorAccessoriesFlag) != 0 || facingSide) {
            window->addAccessorySymbols(*this, index, facingSide ? int16_t(2) : int16_t(1));
        }
    }
}

// --- The window's body ------------------------------------------------------------

namespace {

// One pane of a window's layout: its clip rectangle (u from the window's
// middle, z from the bottom of the sashes' space), whether it is set back
// by a sash depth, the sash widths at its bottom and top, and its kind.
struct WindowPaneLayout {
    double u0 = -1000.0;
    double u1 = 1000.0;
    double z0 = -1000.0;
    double z1 = 1000.0;
    bool setBack = false;
    double bottomWidth = 0.0;
    double topWidth = 0.0;
    int16_t kind = 0;
    // Which of the window's two lites flags lets the pane take lites.
    uint32_t litesBit = 2;
};

// A window size in model units; a value nothing sets (the plan's default
// window leaves it unset too) takes the built-in one.
double windowLength(int16_t value, double builtIn)
{
    if (value == opening::kSizeFromDefault) {
        return builtIn;
    }
    return value < 0 ? 0.0 : value * gFineIncrement;
}

// The window types, as the layout tells them apart.
constexpr uint8_t kTypeLouvered = 3;
constexpr uint8_t kTypeFixedGlass = 4;
constexpr uint8_t kTypeSingleHung = 6;
constexpr uint8_t kTypeDoubleHung = 7;
constexpr uint8_t kTypeSingleCasement = 10;
constexpr uint8_t kTypeDoubleCasement = 11;
constexpr uint8_t kTypeTripleCasement = 12;
constexpr uint8_t kTypeLeftSliding = 16;
constexpr uint8_t kTypeRightSliding = 17;
constexpr uint8_t kTypeTripleSliding = 18;
constexpr uint8_t kTypeSingleAwning = 22;
constexpr uint8_t kTypeDoubleAwning = 23;
constexpr uint8_t kTypeTripleAwning = 24;
constexpr uint8_t kTypeSingleHopper = 28;
constexpr uint8_t kTypeDoubleHopper = 29;
constexpr uint8_t kTypeTripleHopper = 30;

// The gap either side of a double casement's centre line.
constexpr double kCasementGap = 1.0 / 128.0;

} // namespace

int32_t nwindow::build3DFaces(plan3D* model, int16_t wallIndex, std::vector<std::array<double, 4>>* paneOutlines,
                              std::vector<int16_t>* paneKinds)
{
    Wall* wall = getWall();
    if (wall == nullptr || getSymbolPtr() != nullptr || getOpeningSymbol() != nullptr) {
        return 0;
    }
    if (getTopHeight() <= getBottomHeight()) {
        return 0;
    }
    const double nominal = gRoundUnitsPerInch;
    const auto frameSize = [this](int n) { return windowLength(getResolvedFrameSize(n), 0.0); };
    double width = getWidth() - 2.0 * frameSize(1);
    if (width <= 0.0) {
        return 0;
    }
    double floorZ = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    getRoomHeightLimits(floorZ, ceiling, bottom, top);
    bottom += frameSize(0);
    top -= frameSize(2);
    if (top <= bottom) {
        return 0;
    }
    const int16_t facing = getFacingSide();
    const int16_t buildSide = facing < 2 ? facing : int16_t(0);
    const opening3d::LocalFrame frame = opening3d::openingSideFrame(*this, buildSide);
    const opening3d::FaceTags tags{wall->getPlanIndex(), wallIndex, this};
    const int32_t interiorCode = facing < 2 ? opening3d::kCodeInteriorSash : opening3d::kCodeFrame;

    // An arched or shaped window is built round its own outline (inside
    // its frame reductions, its bottom at the inner bottom), x toward its
    // end 1 as seen from the side it is built from; the others round the
    // rectangle of their inner size.
    const bool shaped = !hasFlatHead() || !hasFlatBottom();
    opening3d::ShapedPlacement place;
    place.frame = frame;
    place.along = buildSide == 0 ? -1.0 : 1.0;
    place.base = bottom;
    std::vector<Location2> shapedSpace;
    if (shaped) {
        const opening3d::CasingShape shape =
            opening3d::casingShapeOf(*this, nullptr, buildSide, opening3d::kOutlineInsetToFrame);
        shapedSpace = opening3d::outlinePoints(opening3d::makeCasingOutline(shape));
        if (opening3d::clockwiseArea(shapedSpace) <= 0.0) {
            return 0;
        }
    }
    // The box round the shaped space, in the frame's u and z.
    const auto boundsOfShape = [&place](const std::vector<Location2>& outline) {
        opening3d::Rect bounds{1e300, -1e300, 1e300, -1e300};
        for (const Location2& p : outline) {
            bounds.u0 = std::min(bounds.u0, place.along * p.x);
            bounds.u1 = std::max(bounds.u1, place.along * p.x);
            bounds.z0 = std::min(bounds.z0, place.base + p.y);
            bounds.z1 = std::max(bounds.z1, place.base + p.y);
        }
        return bounds;
    };

    // The frame round the whole opening, then the space it leaves.
    opening3d::Rect space{-width / 2.0, width / 2.0, bottom, top};
    if (shaped) {
        space = boundsOfShape(shapedSpace);
    }
    const double frameBottom = frameSize(4);
    const double frameSide = frameSize(5);
    const double frameTop = frameSize(6);
    double depthAt = 0.0;
    if (frameBottom != 0.0 || frameSide != 0.0 || frameTop != 0.0) {
        depthAt = frameSize(7);
        double frameDepth = frameSize(8);
        if (frameDepth <= 0.0) {
            frameDepth = wall->getMainLayerThickness(wall->getCurrentPart()) - depthAt;
            if (frameDepth <= 0.0) {
                frameDepth = 4.0 * nominal;
            }
        }
        const double bottomMember = (getStateFlags() & 0x200) != 0 ? frameSide : frameBottom;
        if (shaped) {
            // Only a level head of four edges takes the top width; an arch
            // is as wide as the sides.
            const bool levelHead = getArchType() == 0 || getArchHeight() == 0;
            const std::vector<double> widths = opening3d::shapedMemberWidths(
                shapedSpace, frameSide, bottomMember, levelHead && shapedSpace.size() == 4 ? frameTop : frameSide);
            std::vector<Location2> inner;
            opening3d::addShapedFrame(model, place, shapedSpace, widths, depthAt, frameDepth,
                                      opening3d::kFrameInnerPart, opening3d::kCodeFrame, interiorCode, tags, &inner);
            if (inner.empty()) {
                return 0;
            }
            shapedSpace = std::move(inner);
            space = boundsOfShape(shapedSpace);
            width = space.u1 - space.u0;
        } else {
            if (model != nullptr) {
                opening3d::addRectangularFrame(model, frame, space, depthAt, frameDepth, frameSide, frameBottom,
                                               frameTop, opening3d::kFrameInnerPart, opening3d::kCodeFrame,
                                               interiorCode, tags, nullptr);
            }
            space.u0 += frameSide;
            space.u1 -= frameSide;
            space.z0 += bottomMember;
            space.z1 -= frameTop;
            width -= 2.0 * frameSide;
        }
        depthAt += frameSize(9);
    } else {
        depthAt = frameSize(9);
    }
    if (space.isEmpty()) {
        return 0;
    }
    const double height = space.z1 - space.z0;

    // The sashes: a window whose type and sizes nothing sets is one fixed
    // pane in a sash of 2 nominal inches, 1.5 deep.
    uint8_t type = getWindowType();
    if (type == 0) {
        type = kTypeFixedGlass;
    }
    const double sashDepth = windowLength(getResolvedSashSize(0), 1.5 * nominal);
    const double sashSide = windowLength(getResolvedSashSize(1), 2.0 * nominal);
    const auto sashWidth = [this, sashSide](int n) {
        const int16_t value = getResolvedSashSize(n);
        return value == kSizeFromDefault || value <= 0 ? sashSide : value * gFineIncrement;
    };
    const double sashBottom = sashWidth(2);
    const double sashTop = sashWidth(3);
    const double sashMiddle = sashWidth(4);
    double movable = getMovableSashSize() * gFineIncrement;
    const double h = width;
    const double s = sashSide;
    const auto resetMovable = [this, &movable]() {
        movable = 0.0;
        setMovableSashSize(0);
    };

    std::vector<WindowPaneLayout> panes;
    const auto sideBySide = [&](double u0, double u1, bool setBack) {
        WindowPaneLayout pane;
        pane.u0 = u0;
        pane.u1 = u1;
        pane.z0 = -100.0;
        pane.setBack = setBack;
        pane.bottomWidth = sashBottom;
        pane.topWidth = sashTop;
        panes.push_back(pane);
    };
    const auto stacked = [&](double z0, double z1, bool setBack, double bottomWidth, double topWidth) {
        WindowPaneLayout pane;
        pane.u0 = -h;
        pane.u1 = h;
        pane.z0 = z0;
        pane.z1 = z1;
        pane.setBack = setBack;
        pane.bottomWidth = bottomWidth;
        pane.topWidth = topWidth;
        panes.push_back(pane);
    };
    switch (type) {
    case kTypeFixedGlass:
    case kTypeSingleCasement:
    case kTypeSingleAwning:
    case kTypeSingleHopper:
    case kTypeLouvered:
        sideBySide(-h, h, false);
        panes.back().z0 = -1000.0;
        break;
    case kTypeDoubleCasement:
        sideBySide(-h, -kCasementGap, false);
        sideBySide(kCasementGap, h, false);
        panes[0].litesBit = panes[1].litesBit = 1;
        break;
    case kTypeLeftSliding:
    case kTypeRightSliding: {
        if (movable > width - 2.0 * s - nominal) {
            resetMovable();
        }
        const bool left = type == kTypeLeftSliding;
        double split = s / 2.0;
        if (movable != 0.0) {
            split = left ? width / 2.0 + s - movable : movable - width / 2.0;
        }
        sideBySide(-h, split, !left);
        sideBySide(split - s, h, left);
        // The pane set back is the movable one: the first lites flag.
        panes[0].litesBit = left ? 2 : 1;
        panes[1].litesBit = left ? 1 : 2;
        break;
    }
    case kTypeTripleCasement:
    case kTypeTripleSliding: {
        if (movable > width / 2.0 - 3.0 * s - nominal) {
            resetMovable();
        }
        const bool sliding = type == kTypeTripleSliding;
        const double sideWidth = movable != 0.0 ? movable : sliding ? (width + 2.0 * s) / 4.0 : width / 3.0;
        const double middle = sliding ? width - 2.0 * (sideWidth - s) : width - 2.0 * sideWidth;
        const double overlap = sliding ? s : 0.0;
        sideBySide(-h, overlap - middle / 2.0 - kCasementGap, sliding);
        sideBySide(-middle / 2.0 + kCasementGap, middle / 2.0 - kCasementGap, false);
        sideBySide(middle / 2.0 - overlap + kCasementGap, h, sliding);
        panes[0].litesBit = panes[2].litesBit = 1;
        break;
    }
    case kTypeSingleHung:
    case kTypeDoubleHung:
    case kTypeDoubleHopper:
    case kTypeDoubleAwning: {
        const bool hung = type == kTypeSingleHung || type == kTypeDoubleHung;
        const double meeting = hung ? sashMiddle : 0.0;
        if (movable != 0.0 && movable >= height - meeting - s - nominal) {
            resetMovable();
        }
        double split = (height + meeting) / 2.0;
        if (movable != 0.0) {
            split = type == kTypeDoubleAwning ? height - movable : movable;
        }
        stacked(-1000.0, split, hung, sashBottom, sashMiddle);
        stacked(split - meeting, 1000.0, false, sashMiddle, sashTop);
        const bool lowerFirst = type != kTypeDoubleAwning;
        panes[0].litesBit = lowerFirst ? 1 : 2;
        panes[1].litesBit = lowerFirst ? 2 : 1;
        break;
    }
    case kTypeTripleAwning:
    case kTypeTripleHopper: {
        if (movable > height / 2.0 - 2.0 * s - nominal) {
            resetMovable();
        }
        const bool awning = type == kTypeTripleAwning;
        const double low = movable != 0.0 ? movable : height / 3.0;
        const double middle = movable != 0.0 ? (awning ? height - 2.0 * movable : (height - movable) / 2.0)
                                             : height / 3.0;
        const double high = movable != 0.0 ? (awning ? movable : (height - movable) / 2.0) : height / 3.0;
        stacked(-100.0, low, false, sashBottom, sashMiddle);
        stacked(low, low + middle, false, sashMiddle, sashMiddle);
        stacked(low + middle, low + middle + high, false, sashMiddle, sashTop);
        panes[0].litesBit = 1;
        panes[2].litesBit = awning ? 1 : 2;
        break;
    }
    default:
        // Vents and the other codes: the frame and the threshold only.
        break;
    }

    // Kinds: the lowest of stacked panes has a meeting rail above it, the
    // highest one below it, the middle of three both.
    const bool isStacked = panes.size() > 1 && panes.front().u0 == -h && panes.front().u1 == h;
    uint32_t sweep = facing < 2 ? opening3d::kFrameGlass | opening3d::kFrameInnerPart : opening3d::kFrameGlass;
    if (type == kTypeLouvered) {
        // Louvers fill the sash instead of glass.
        sweep &= ~opening3d::kFrameGlass;
    }
    // With a count of rays and an arch of some height, the pane under the
    // arch takes bars fanning out from the middle of its spring line: over
    // a half turn under a round arch (and, with the ray flag, rings round
    // it), over the arch's own span under an arch of a given height or
    // radius. Sliders, triple awnings and hoppers and double casements take
    // none.
    int16_t archMode = 0;
    if (getRayMullionCount() > 0 && getArchHeight() != 0) {
        const uint8_t arch = getArchType();
        archMode = arch == 1 ? 2 : arch == 2 || arch == 3 || arch == 7 ? 1 : 0;
    }
    if (type == kTypeLeftSliding || type == kTypeRightSliding || type == kTypeTripleSliding ||
        type == kTypeTripleAwning || type == kTypeTripleHopper || type == kTypeDoubleCasement) {
        archMode = 0;
    }
    int32_t built = 0;
    for (size_t i = 0; i < panes.size(); ++i) {
        const WindowPaneLayout& pane = panes[i];
        const opening3d::Rect clip{std::max(space.u0, pane.u0), std::min(space.u1, pane.u1),
                                   std::max(space.z0, space.z0 + pane.z0), std::min(space.z1, space.z0 + pane.z1)};
        if (clip.isEmpty()) {
            continue;
        }
        // A shaped pane: the part of the shaped space inside its rectangle.
        std::vector<Location2> paneShape;
        if (shaped) {
            const double x0 = std::min(place.along * clip.u0, place.along * clip.u1);
            const double x1 = std::max(place.along * clip.u0, place.along * clip.u1);
            paneShape = opening3d::clipToRectangle(shapedSpace, x0, x1, clip.z0 - place.base, clip.z1 - place.base);
            if (paneShape.size() < 3 || opening3d::clockwiseArea(paneShape) <= 0.0) {
                continue;
            }
        }
        int16_t kind = 0;
        if (clip.z1 >= space.z1 - 1e-9 && (!shaped || getArchType() == 0)) {
            kind |= kPaneReachesTop;
        }
        if (clip.z0 <= space.z0 + 1e-9 && (getStateFlags() & 0x200) == 0) {
            kind |= kPaneReachesBottom;
        }
        if (isStacked) {
            if (i == 0) {
                kind |= kPaneRailAbove;
            } else if (i + 1 == panes.size()) {
                kind |= kPaneRailBelow;
            } else {
                kind = kPaneRailAbove | kPaneRailBelow;
            }
        }
        if (model != nullptr) {
            const double d0 = depthAt + (pane.setBack ? sashDepth : 0.0);
            opening3d::Rect glass;
            std::vector<Location2> glassShape;
            if (shaped) {
                const std::vector<double> widths =
                    opening3d::shapedMemberWidths(paneShape, sashSide, pane.bottomWidth, pane.topWidth);
                opening3d::addShapedFrame(model, place, paneShape, widths, d0, sashDepth, sweep, opening3d::kCodeFrame,
                                          interiorCode, tags, &glassShape);
                // A shaped pane that is still a rectangle inside its sash
                // (the lower sash under an arch) takes lites as any other.
                const opening3d::Rect box = boundsOfShape(glassShape);
                const auto onCorner = [&](const Location2& p) {
                    const double u = place.along * p.x;
                    const double z = place.base + p.y;
                    return (std::fabs(u - box.u0) < 1e-9 || std::fabs(u - box.u1) < 1e-9) &&
                           (std::fabs(z - box.z0) < 1e-9 || std::fabs(z - box.z1) < 1e-9);
                };
                const bool square =
                    glassShape.size() == 4 && std::all_of(glassShape.begin(), glassShape.end(), onCorner);
                if (square) {
                    glass = box;
                }
            } else {
                opening3d::addRectangularFrame(model, frame, clip, d0, sashDepth, sashSide, pane.bottomWidth,
                                               pane.topWidth, sweep, opening3d::kCodeFrame, interiorCode, tags, &glass);
            }
            // A louvered sash: slats of the sash's depth over its opening.
            const double d = d0 + sashDepth / 2.0;
            if (type == kTypeLouvered && shaped && glassShape.size() >= 3) {
                std::vector<Location3> slats;
                for (const Location2& p : glassShape) {
                    slats.push_back(place.at(p, d));
                }
                opening3d::addLouvers(*model, slats.data(), int32_t(slats.size()), sashDepth, 0, opening3d::kCodeFrame,
                                      tags);
            } else if (type == kTypeLouvered && !glass.isEmpty()) {
                const Location3 slats[4] = {frame.at(glass.u0, d, glass.z0), frame.at(glass.u0, d, glass.z1),
                                            frame.at(glass.u1, d, glass.z1), frame.at(glass.u1, d, glass.z0)};
                opening3d::addLouvers(*model, slats, 4, sashDepth, 0, opening3d::kCodeFrame, tags);
            }
            // The muntins of the pane's pattern, or else bars dividing the
            // glass into lites, where the pane's flag lets it take them.
            const bool shapedGlass = glass.isEmpty() && glassShape.size() >= 3;
            if ((sweep & opening3d::kFrameGlass) != 0 && (!glass.isEmpty() || shapedGlass)) {
                opening3d::GlassPane lites;
                if (shapedGlass) {
                    // The bars of a shaped pane are cut to its glass.
                    lites.setShape(place, glassShape, d0 + sashDepth / 2.0);
                } else {
                    lites.setRectangle(frame, glass, d0 + sashDepth / 2.0);
                }
                lites.across = getLitesAcross();
                lites.down = getLitesVertical();
                lites.pattern = getLitePattern();
                lites.muntinWidth = getMuntinWidth();
                if (shapedGlass) {
                    // Only the pane that holds the arch; a rectangular
                    // pane below it has no arch to fan out to.
                    lites.archMode = archMode;
                    lites.rays = getRayMullionCount();
                    lites.rayFlag = archMode == 2 && getRayFlag() ? 1 : 0;
                }
                lites.interiorCode = facing < 2 ? opening3d::kCodeInteriorSash : 0;
                lites.tags = tags;
                if (opening3d::buildMuntins3D(*model, *this, frame.ax, frame.ay, int32_t(i), lites) == 0 &&
                    (getLiteSettings() & pane.litesBit) != 0) {
                    opening3d::addGeneratedLites(*model, lites);
                }
            }
        }
        if (paneOutlines != nullptr) {
            paneOutlines->push_back({clip.u0, clip.u1, clip.z0, clip.z1});
        }
        if (paneKinds != nullptr) {
            paneKinds->push_back(kind);
        }
        ++built;
    }
    if (model != nullptr) {
        opening3d::addShutters(*model, *this, wallIndex);
    }
    addThresholdFace(model, floorZ, wallIndex);
    return built;
}

void nwindow::buildKindFaces(plan3D& model)
{
    const int16_t index = getIndexInWall();
    build3DFaces(&model, index);
    addAccessorySymbols(model, index, 0);
}

// --- The threshold ------------------------------------------------------------------

void opening::addThresholdFace(plan3D* model, double floorHeight, int16_t wallIndex)
{
    Wall* wall = getWall();
    if (model == nullptr || wall == nullptr || getBottomHeight() != 0) {
        return;
    }
    if (getSymbolPtr() != nullptr || getOpeningSymbol() != nullptr || wall->isRailing() || wall->isFoundationWall()) {
        return;
    }
    const int16_t facing = getFacingSide();
    if (facing > 1) {
        return;
    }
    int16_t side = 0;
    if (const auto* shut = dynamic_cast<const door*>(this)) {
        const int16_t kind = shut->getDoorKind(true);
        if (kind == door::kKindPocket || kind == door::kKindBifold || kind == door::kKindGarage) {
            return;
        }
        side = facing;
    } else if ((getStateFlags() & 0x100) == 0 || facing != 0 || !hasCasing(0)) {
        return;
    }
    const double nominal = gRoundUnitsPerInch;
    const opening3d::LocalFrame frame = opening3d::openingSideFrame(*this, side);
    const opening3d::FaceTags tags{wall->getPlanIndex(), wallIndex, this};
    const double thickness = std::fabs(wall->getSurfaceOffset(1, wall->getCurrentPart()) -
                                       wall->getSurfaceOffset(0, wall->getCurrentPart()));
    const double half = getWidth() / 2.0;
    const double z = floorHeight + 0.12 * nominal;
    const double front = -nominal / 4.0;
    // Across the wall from its far face to a quarter inch beyond this one.
    opening3d::addQuadFacing(*model,
                             {frame.at(-half, thickness, z), frame.at(half, thickness, z), frame.at(half, front, z),
                              frame.at(-half, front, z)},
                             0.0, 0.0, 1.0, opening3d::kCodeInner, tags);
    opening3d::addQuadFacing(*model,
                             {frame.at(-half, front, z), frame.at(half, front, z), frame.at(half, front, z - nominal),
                              frame.at(-half, front, z - nominal)},
                             -frame.qx, -frame.qy, 0.0, opening3d::kCodeInner, tags);
}
