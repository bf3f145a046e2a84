// Bay windows: their three walls and windows, placing a new bay in a wall,
// the geometry of the walls from width, depth and side angle, the fit of the
// windows, the edits of width and depth, the heights and the plan drawing.
#include "openings/bayWindow.h"

#include <algorithm>
#include <cmath>

#include "document/basePlan.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "openings/nwindow.h"
#include "roof/Roof.h"
#include "roof/RoofPlanes.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

constexpr const char* kBaySource = "baywind";
constexpr int32_t kBayTooNarrow = 272028002;
constexpr int32_t kBayOnSideFour = 272028001;
constexpr int32_t kBayInRailing = 272028006;
constexpr int32_t kBayInCurvedWall = 272028000;
constexpr int32_t kBaySideAngleSine = 314013761;
constexpr int32_t kBaySideAngleMitre = 314013762;
// A new bay turns its side walls 45 degrees off the host wall.
constexpr double kNewBaySideCos = 0.707106781;
// Layer options of the host wall's layer lines: the main layer's face and
// the wall's surface.
constexpr int32_t kMainLayerFace = 0;
constexpr int32_t kWallSurface = 100;
constexpr int kBayMainPart = 1;

double bayNominalInches(double inches)
{
    return inches * gRoundUnitsPerInch;
}

// The deepest a bay of this width may stand out at the side angle (cosine
// c, sine's magnitude s) and keep a front wall: two side walls' spans along
// the host wall and a nominal foot between them; at most four widths.
double bayDepthLimitAt(double width, double c, double s)
{
    double limit = 32766.0;
    if (c > 0.1) {
        limit = (width - gUnitsPerFoot) * s / c / 2.0;
    }
    return std::min(limit, 4.0 * width);
}

// The least span a new side angle leaves each side wall's unit: a quarter
// of a nominal foot.
constexpr double kNewAngleSideSpanInches = 3.0;
// The least span any wall of a bay keeps for its unit, whatever sets the
// bay's size: half an inch (a new bay's side units at 45 degrees are under
// two inches wide).
constexpr double kLeastUnitSpanInches = 0.5;
// The side angles a bay may be turned to.
constexpr double kLeastSideDegrees = 15.0;
constexpr double kMostSideDegrees = 90.0;

} // namespace

// --- Construction -------------------------------------------------------------------

bayWindow::bayWindow(Document* document) : BumpOutWindow(document)
{
    for (std::unique_ptr<Wall>& wall : mWalls) {
        wall = std::make_unique<Wall>();
    }
    adoptWalls();
    makeVertexChain();
}

bayWindow::bayWindow(Document* document, double position, double requestedWidth, int16_t side, Wall* host)
    : BumpOutWindow(document, position, side, host)
{
    for (std::unique_ptr<Wall>& wall : mWalls) {
        wall = std::make_unique<Wall>();
    }
    setSideCos(kNewBaySideCos);
    adoptWalls();
    for (int i = 0; i < kElementCount; ++i) {
        auto window = std::make_unique<nwindow>(document);
        window->setSide(side);
        setWindow(i, std::move(window));
    }
    makeVertexChain();
    placeNew(requestedWidth);
    mReserved = 0.0;
    setRoughOpeningGaps(0, 0, 0);
}

bayWindow::bayWindow(const bayWindow& other)
    : BumpOutWindow(other), mMitreFactor(other.mMitreFactor), mReserved(other.mReserved)
{
    // A wall's copy clones its window: the copied bay owns walls and windows
    // of its own.
    for (int i = 0; i < kElementCount; ++i) {
        mWalls[size_t(i)] = std::make_unique<Wall>(*other.mWalls[size_t(i)]);
    }
    adoptWalls();
    makeVertexChain();
}

bayWindow::~bayWindow()
{
    for (std::unique_ptr<Wall>& wall : mWalls) {
        if (wall) {
            wall->releaseVertices();
        }
    }
}

void bayWindow::adoptWalls()
{
    basePlan* plan = getWall() != nullptr ? getWall()->getPlan() : nullptr;
    for (std::unique_ptr<Wall>& wall : mWalls) {
        wall->setOwnerObject(this);
        if (plan != nullptr) {
            wall->setPlan(plan);
        }
        for (lobject* placed : wall->getOpeningList()) {
            if (auto* window = dynamic_cast<opening*>(placed)) {
                window->setWall(wall.get());
            }
        }
    }
}

void bayWindow::makeVertexChain()
{
    const auto vertexAt = [](const Wall& wall, int16_t end) {
        return std::make_shared<WallVertex>(wall.getEndPoint(end));
    };
    const WallVertexPtr a = vertexAt(*mWalls[STARTV], 0);
    const WallVertexPtr b = vertexAt(*mWalls[STARTV], 1);
    const WallVertexPtr c = vertexAt(*mWalls[ENDV], 0);
    const WallVertexPtr d = vertexAt(*mWalls[ENDV], 1);
    mWalls[STARTV]->releaseVertices();
    mWalls[STARTV]->addEndVertices(a, b, false);
    mWalls[CENTRAL]->releaseVertices();
    mWalls[CENTRAL]->addEndVertices(b, c, false);
    mWalls[ENDV]->releaseVertices();
    mWalls[ENDV]->addEndVertices(c, d, false);
}

void bayWindow::setWindow(int element, std::unique_ptr<nwindow> window)
{
    Wall& wall = *mWalls[size_t(element)];
    wall.deleteAllOpenings();
    if (window) {
        window->setPositionAlong(wall.getLength() / 2.0);
        wall.addOpening(window.release(), Wall::kAddQuiet, false);
    }
}

Wall* bayWindow::getSideWall(int element) const
{
    if (element < 0 || element >= kElementCount) {
        getMessagingSystem().assertionFailed(kBaySource, __LINE__, -1, "element < 3");
        return nullptr;
    }
    return mWalls[size_t(element)].get();
}

nwindow* bayWindow::getElement(int element) const
{
    if (element < 0 || element >= kElementCount) {
        getMessagingSystem().assertionFailed(kBaySource, __LINE__, -1, "element < 3");
        return nullptr;
    }
    const std::vector<lobject*>& placed = mWalls[size_t(element)]->getOpeningList();
    return placed.empty() ? nullptr : dynamic_cast<nwindow*>(placed.front());
}

std::vector<Wall*> bayWindow::getWalls() const
{
    return {mWalls[STARTV].get(), mWalls[ENDV].get(), mWalls[CENTRAL].get()};
}

std::vector<Wall*> bayWindow::getWallChain() const
{
    return {mWalls[STARTV].get(), mWalls[CENTRAL].get(), mWalls[ENDV].get()};
}

std::vector<opening*> bayWindow::getWindows() const
{
    std::vector<opening*> windows;
    for (int i = 0; i < kElementCount; ++i) {
        if (nwindow* window = getElement(i)) {
            windows.push_back(window);
        }
    }
    return windows;
}

void bayWindow::placeNew(double requestedWidth)
{
    Wall* host = getWall();
    const auto refuse = [this](int line, int32_t code) {
        getMessagingSystem().report(kBaySource, line, kInformation, code);
        setWidth(0.0);
    };
    if (requestedWidth < bayNominalInches(28.0)) {
        refuse(__LINE__, kBayTooNarrow);
        return;
    }
    if (getSide() == 4) {
        refuse(__LINE__, kBayOnSideFour);
        return;
    }
    if (host != nullptr && host->isRailing()) {
        refuse(__LINE__, kBayInRailing);
        return;
    }
    if (host != nullptr && host->isCurved()) {
        refuse(__LINE__, kBayInCurvedWall);
        return;
    }
    const double foot = gUnitsPerFoot;
    setDepth(requestedWidth >= 3.333 * foot ? foot : 2.0 * foot / 3.0);
    // The top meets the ceiling of the room at the wall.
    setTopHeight(96 * gStepsPerInch);
    double floor = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    if (host != nullptr) {
        getRoomHeightLimits(floor, ceiling, bottom, top);
        setTopHeight(getTopHeight() + static_cast<int32_t>(std::lround((ceiling - top) * gLengthSubdivisions)));
    }
    setWidth(std::min(bayNominalInches(50.0), requestedWidth));
    // The walls, and the windows fitted into them; the narrowest bays widen
    // a little for their front's unit.
    keepRoomForUnits(bayNominalInches(kLeastUnitSpanInches));
}

// --- Geometry -----------------------------------------------------------------------

void bayWindow::buildWalls()
{
    const Wall* host = getWall();
    if (host == nullptr) {
        return;
    }
    const double c = getSideCos();
    // The side walls run depth / sine: a side angle of 0 or 180 degrees has
    // no usable walls. The bay keeps the walls it has; one never built keeps
    // width 0 and is neither built nor drawn.
    const double sineSquared = 1.0 - c * c;
    const double mitreSquared = (1.0 - c) / (1.0 + c);
    if (!(sineSquared > 0.0) || !(mitreSquared > 0.0) || !std::isfinite(mitreSquared)) {
        if (!(sineSquared > 0.0)) {
            reportInternalError(kBaySource, __LINE__, kBaySideAngleSine);
        }
        if (!(mitreSquared > 0.0) || !std::isfinite(mitreSquared)) {
            reportInternalError(kBaySource, __LINE__, kBaySideAngleMitre);
        }
        if (!(mWalls[STARTV]->getLength() > 0.0)) {
            setWidth(0.0);
        }
        return;
    }
    const int16_t side = getOutSide();
    const double s = side == 1 ? -std::sqrt(sineSquared) : std::sqrt(sineSquared);
    setSideSin(s);
    const double t = std::sqrt(mitreSquared);
    mMitreFactor = t;
    const double m = host->getThickness() / 2.0 * t;
    const double p = getPositionAlong();
    const double w = getWidth();
    const double d = getDepth();
    const Vector2 along = host->getUnitDirection();
    for (const int i : {int(STARTV), int(ENDV)}) {
        const double sigma = i == STARTV ? 1.0 : -1.0;
        const double a = p - (w / 2.0 - m) * sigma;
        const Location2 start = host->getPointAlong(a);
        // Turned toward the face the bay stands out of: a positive sine
        // (side 0) toward the wall's right.
        double ux = along.dx * sigma * c + along.dy * s;
        double uy = along.dy * sigma * c - along.dx * s;
        double length = d / std::fabs(s);
        if (length < 0.0) {
            length = -length;
            ux = -ux;
            uy = -uy;
        }
        if (i == STARTV) {
            mWalls[STARTV]->setReferenceLine(pvector(start, Vector2(ux, uy, length)));
        } else {
            const Location2 front(start.x + ux * length, start.y + uy * length);
            mWalls[ENDV]->setReferenceLine(pvector(front, Vector2(-ux, -uy, length)));
        }
    }
    const Location2 from = mWalls[STARTV]->getEndPoint(1);
    const Location2 to = mWalls[ENDV]->getEndPoint(0);
    const double gap = std::hypot(to.x - from.x, to.y - from.y);
    mWalls[CENTRAL]->setReferenceLine(gap > 0.0 ? pvector(from, Vector2(to.x - from.x, to.y - from.y))
                                                : pvector(from, Vector2(0.0, 1.0, 0.0)));
    synchronise();
}

void bayWindow::synchronise()
{
    Wall* host = getWall();
    if (host == nullptr || host->getPlan() == nullptr) {
        return;
    }
    for (const int i : {int(STARTV), int(ENDV)}) {
        Wall& wall = *mWalls[size_t(i)];
        if (WallVertex* first = wall.getEndVertex(0)) {
            first->setLocation(wall.getEndPoint(0));
        }
        if (WallVertex* last = wall.getEndVertex(1)) {
            last->setLocation(wall.getEndPoint(1));
        }
    }
    for (std::unique_ptr<Wall>& wall : mWalls) {
        takeHostSettings(*wall);
    }
    updateWallHeights();
    for (std::unique_ptr<Wall>& wall : mWalls) {
        wall->update(0);
    }
    refreshFootprint();
}

void bayWindow::updateWallHeights()
{
    fillWallHeights();
}

double bayWindow::getTrimAllowance(int element, int16_t trimKind) const
{
    double a = std::round(1.5 * gStepsPerInch);
    double b = 0.5 * gStepsPerInch;
    if (const nwindow* window = getElement(element)) {
        int16_t gap = window->getSideGap();
        if (gap == kNoAllowance) {
            const opening* fallback = window->getDefaultOpening();
            gap = fallback != nullptr && fallback->getSideGap() != kNoAllowance ? fallback->getSideGap() : 0;
        }
        b = gap;
    }
    if (trimKind == 2) {
        a = 4.0;
        b = 0.0;
    } else if (trimKind == 1) {
        a = a + 1.0;
    } else {
        a = 2.0 * a + 1.0;
    }
    return (a + b) * gFineIncrement;
}

bool bayWindow::getWallSpan(int element, int16_t trimKind, double& centre, double& available) const
{
    centre = 0.0;
    available = 0.0;
    const Wall* host = getWall();
    if (element < STARTV || element > CENTRAL) {
        getMessagingSystem().assertionFailed(kBaySource, __LINE__, -1, "cend >= STARTV && cend <= CENTRAL");
        return false;
    }
    if (host == nullptr) {
        return false;
    }
    const int16_t own = getOutFace();
    const int16_t other = int16_t(1 - own);
    const double flip = own == 1 ? -1.0 : 1.0;
    const double a = -host->getLayerLineOffset(other, kMainLayerFace, kBayMainPart) * flip;
    const double b = -host->getLayerLineOffset(own, kMainLayerFace, kBayMainPart) * flip;
    const double cSurface = -host->getLayerLineOffset(own, kWallSurface, kBayMainPart) * flip;
    const double t = mMitreFactor;
    const double len = mWalls[size_t(element)]->getLength();
    double start = 0.0;
    double end = 0.0;
    double clear = 0.0;
    switch (element) {
    case STARTV:
        start = b * t;
        end = len + a * t;
        clear = cSurface * t;
        break;
    case ENDV:
        start = -a * t;
        end = len - b * t;
        clear = cSurface * t;
        break;
    default:
        start = -a * t;
        end = len + a * t;
        clear = -a * t;
        break;
    }
    const uint32_t flags = getBumpOutFlags();
    const int16_t kind = (flags & kTrimAllowanceTwo) != 0 ? 2 : (flags & kTrimAllowanceOne) != 0 ? 1 : trimKind;
    const double r = getTrimAllowance(element, kind);
    start += r;
    end -= r;
    if (element != CENTRAL) {
        if (const nwindow* first = getElement(STARTV)) {
            const int16_t casing = first->getSize(own == 1 ? 1 : 0);
            clear += casing * gFineIncrement;
        }
        if (element == ENDV) {
            clear = mWalls[ENDV]->getLength() - clear;
            end = std::min(end, clear);
        } else {
            start = std::max(start, clear);
        }
    }
    centre = (start + end) / 2.0;
    available = end - start;
    return true;
}

void bayWindow::fitWindows(int16_t trimKind)
{
    double floor = 0.0;
    double ceiling = 0.0;
    const bool lowRoom = isSimplified() && getRoomHeightLimits(floor, ceiling) && ceiling - floor < 5.0 * gUnitsPerFoot;
    for (int i = 0; i < kElementCount; ++i) {
        Wall& wall = *mWalls[size_t(i)];
        nwindow* window = getElement(i);
        if (window == nullptr) {
            continue;
        }
        double centre = 0.0;
        double available = 0.0;
        getWallSpan(i, trimKind, centre, available);
        window->setWall(&wall);
        window->setSide(getSide());
        window->moveAlongWall(centre);
        available = std::max(available, 0.0);
        if (window->getWidth() > available) {
            wall.setWallFlags(wall.getWallFlags() | kAutoFitMark);
        }
        const bool marked = (wall.getWallFlags() & kAutoFitMark) != 0;
        double width = window->getWidth();
        if (lowRoom) {
            if (marked) {
                width = 0.0;
            } else if (width > available) {
                width = available;
            }
        } else if (marked || width > available) {
            width = available;
        }
        if (width != window->getWidth()) {
            window->setWidth(width);
            window->update();
        }
    }
}

void bayWindow::rebuild()
{
    buildWalls();
    fitWindows(0);
    updateHostPiers();
}

void bayWindow::changeWidth(double width)
{
    const double foot = gUnitsPerFoot;
    double x = width;
    if (x < foot / 2.0) {
        x = 0.0;
    } else if (std::fabs(getSideSin()) > 0.0) {
        x = std::max(x, 2.0 * getDepth() * getSideCos() / std::fabs(getSideSin()) + foot);
    }
    setWidth(x == 0.0 ? 0.0 : std::max(x, 2.0 * gFineIncrement));
    if (canBuild()) {
        keepRoomForUnits(bayNominalInches(kLeastUnitSpanInches));
    }
}

double bayWindow::getDepthForSideSpans(double least) const
{
    // A side wall's span grows with its length, the depth over the sine's
    // magnitude; its ends stay where the host and the front wall leave them.
    double shortfall = 0.0;
    for (const int i : {int(STARTV), int(ENDV)}) {
        double centre = 0.0;
        double available = 0.0;
        if (getWallSpan(i, 0, centre, available)) {
            shortfall = std::max(shortfall, least - available);
        }
    }
    return getDepth() + shortfall * std::fabs(getSideSin());
}

bool bayWindow::getFrontShortfall(double& shortfall) const
{
    double centre = 0.0;
    double available = 0.0;
    if (!getWallSpan(CENTRAL, 0, centre, available)) {
        return false;
    }
    shortfall = bayNominalInches(kLeastUnitSpanInches) - available;
    return shortfall > 0.0;
}

void bayWindow::keepRoomForUnits(double sideLeast)
{
    rebuild();
    if (getWall() == nullptr || !canBuild()) {
        return;
    }
    // The steeper the side walls, the shorter they are and the more of them
    // the mitres take: the bay comes out far enough for each side wall to
    // keep its unit.
    setDepth(std::max(getDepth(), getDepthForSideSpans(sideLeast)));
    // At least as wide as a width edit keeps it at that depth.
    const double c = getSideCos();
    const double s = std::fabs(getSideSin());
    if (s > 0.0) {
        const double needed = 2.0 * getDepth() * c / s + gUnitsPerFoot;
        if (getWidth() < needed) {
            setWidth(needed);
        }
    }
    rebuild();
    // The foot between the side walls along the host is not always room
    // for the front's unit once the trim beside it is taken: the bay widens
    // until it is (the front wall grows with the width, one for one).
    double shortfall = 0.0;
    if (getFrontShortfall(shortfall)) {
        setWidth(getWidth() + shortfall);
        rebuild();
    }
}

void bayWindow::changeDepth(double depth)
{
    const double limit = bayDepthLimitAt(getWidth(), getSideCos(), std::fabs(getSideSin()));
    setDepth(std::max(2.0 * gUnitsPerFoot / 3.0, std::min(depth, limit)));
    // At the deepest the width allows the front wall is a foot less the
    // host's mitres, which its trim takes all of: the bay widens for its unit.
    if (canBuild()) {
        keepRoomForUnits(bayNominalInches(kLeastUnitSpanInches));
    } else {
        rebuild();
    }
}

void bayWindow::setSideAngle(double degrees)
{
    // Side walls along the host wall have no length. Flatter than the least
    // angle the front's foot needs a bay over six feet wide; past square the
    // side walls lean out, their mitres at the host take more and more of
    // the opening and their framing no longer closes the sharp corners at
    // the front.
    const double clamped = std::clamp(degrees, kLeastSideDegrees, kMostSideDegrees);
    const double c = std::cos(clamped * Vector2::kPi / 180.0);
    setSideCos(c);
    const double s = std::sqrt(std::max(0.0, 1.0 - c * c));
    setSideSin(getOutSide() == 1 ? -s : s);
    if (!canBuild()) {
        return;
    }
    // At the new angle the depth stays within what the width allows, as a
    // depth edit keeps it, so the side walls do not run past each other and
    // the front keeps room for its unit; where even the shallowest depth is
    // too deep, the bay widens as a width edit would.
    const double foot = gUnitsPerFoot;
    setDepth(std::max(2.0 * foot / 3.0, std::min(getDepth(), bayDepthLimitAt(getWidth(), c, s))));
    keepRoomForUnits(bayNominalInches(kNewAngleSideSpanInches));
}

void bayWindow::setBoxStyle()
{
    if (!(getWidth() > 0.0)) {
        return;
    }
    setSideCos(0.0);
    setDepth(1.5 * gUnitsPerFoot);
    rebuild();
}

Vector2 bayWindow::getJointMitreVector(int16_t end) const
{
    const Wall* host = getWall();
    if (host == nullptr) {
        return Vector2(0.0, 0.0);
    }
    double sigma = end == 0 ? 1.0 : -1.0;
    if (getSide() != 0) {
        sigma = -sigma;
    }
    const Vector2 right = host->getRightNormal();
    const Vector2 along = host->getUnitDirection();
    return Vector2(right.dx + along.dx * mMitreFactor * sigma, right.dy + along.dy * mMitreFactor * sigma);
}

void bayWindow::getDepthRange(const TovelView* view, double& halfExtent, double& centreOffset) const
{
    const Wall* host = getWall();
    const double b = (host != nullptr ? host->getThickness() / 2.0 : 0.0) + 1.0;
    double e = getDepth() + b + bayNominalInches(3.0);
    if (view != nullptr && view->isLayerDisplayed(LayerID(-1)) &&
        (getBumpOutFlags() & kNoDepthDimension) == 0) {
        e += 1.166666 * gUnitsPerFoot;
        if (getDepth() <= 2.0 * gUnitsPerFoot - 1.0) {
            e += gUnitsPerFoot;
        }
    }
    halfExtent = (e + 3.0 * b) / 2.0;
    centreOffset = (e - 3.0 * b) / 2.0;
}

int32_t bayWindow::update(int32_t flags)
{
    const int32_t result = BumpOutWindow::update(flags);
    if (canBuild()) {
        rebuild();
    }
    synchronise();
    return result;
}

void bayWindow::setWall(Wall* wall)
{
    const bool changed = wall != getWall();
    BumpOutWindow::setWall(wall);
    if (changed && wall != nullptr) {
        adoptWalls();
        synchronise();
    }
}

void bayWindow::moveAlongWall(double distance)
{
    BumpOutWindow::moveAlongWall(distance);
    if (canBuild() && getWall() != nullptr) {
        rebuild();
    }
}

void bayWindow::collectMembers(std::vector<lobject*>& members)
{
    for (std::unique_ptr<Wall>& wall : mWalls) {
        members.push_back(wall.get());
    }
    BumpOutWindow::collectMembers(members);
}

void bayWindow::drawObject(drawingContext& context)
{
    Wall* host = getWall();
    if (host == nullptr || getWidth() < gUnitsPerFoot) {
        return;
    }
    for (std::unique_ptr<Wall>& wall : mWalls) {
        if (wall->getLength() > 0.0) {
            wall->drawObject(context);
        }
    }
    if (getBottomHeight() > 0) {
        // The sill of a raised bay across the host wall's other face.
        const int16_t other = getOutFace() == 0 ? int16_t(1) : int16_t(0);
        const double offset = host->getSurfaceOffset(other, kBayMainPart);
        const Vector2 right = host->getRightNormal();
        const double p = getPositionAlong();
        const double w = getWidth();
        const Location2 a = host->getPointAlong(p - w / 2.0);
        const Location2 b = host->getPointAlong(p + w / 2.0);
        context.drawLine(Location2(a.x + right.dx * offset, a.y + right.dy * offset),
                         Location2(b.x + right.dx * offset, b.y + right.dy * offset));
    }
}

void bayWindow::mirrorWithHost(const Location2& point, const Vector2& direction)
{
    setSideSin(-getSideSin());
    const Vector2 u(direction.dx, direction.dy, 1.0);
    const auto reflect = [&](const Location2& p) {
        const double along = (p.x - point.x) * u.dx + (p.y - point.y) * u.dy;
        const Location2 foot(point.x + u.dx * along, point.y + u.dy * along);
        return Location2(2.0 * foot.x - p.x, 2.0 * foot.y - p.y);
    };
    for (std::unique_ptr<Wall>& wall : mWalls) {
        const Location2 start = reflect(wall->getEndPoint(0));
        const Location2 end = reflect(wall->getEndPoint(1));
        wall->setReferenceLine(pvector(start, end));
    }
    synchronise();
    for (opening* window : getWindows()) {
        if (window->getSide() == 0 || window->getSide() == 1) {
            window->setSide(int16_t(1 - window->getSide()));
        }
    }
}

std::vector<bayWindow::HoleFace> bayWindow::getHoleFaces(int16_t side) const
{
    std::vector<HoleFace> faces;
    const Wall* host = getWall();
    double floor = 0.0;
    double ceiling = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    if (host == nullptr || !getHoleLimits(floor, ceiling, top, bottom, side)) {
        return faces;
    }
    // The side walls' ends on the host wall, carried along the mitre lines
    // to the wall's surface on the side.
    const double surface = host->getLayerLineOffset(side, kWallSurface, kBayMainPart);
    std::vector<Location2> outline;
    const Location2 ends[2] = {mWalls[STARTV]->getEndPoint(0), mWalls[ENDV]->getEndPoint(1)};
    for (const int16_t end : {int16_t(0), int16_t(1)}) {
        const Vector2 mitre = getJointMitreVector(end);
        const Location2& at = ends[end];
        outline.push_back(at);
        outline.push_back(Location2(at.x + mitre.dx * surface, at.y + mitre.dy * surface));
    }
    std::swap(outline[2], outline[3]);
    if (getBottomHeight() > 0) {
        faces.push_back({HoleFace::kBottom, bottom, outline});
    }
    if (top < ceiling && clipHoleToRoof(outline, top, side)) {
        faces.push_back({HoleFace::kTop, top, outline});
    }
    return faces;
}

bool bayWindow::clipHoleToRoof(std::vector<Location2>& outline, double top, int16_t side) const
{
    const Wall* host = getWall();
    const basePlan* floor = host != nullptr ? host->getPlan() : nullptr;
    Document* document = floor != nullptr ? floor->getDocument() : nullptr;
    if (document == nullptr || outline.size() != 4) {
        return true;
    }
    // The roof over the hole's corner on the wall's surface, looked for
    // from a little under the top.
    double surfaceRoof = 0.0;
    const Roof* roof = findRoofPlaneAbove(*document, outline[1], surfaceRoof, top - 4.0 * gUnitsPerFoot, true);
    if (roof == nullptr) {
        return true;
    }
    // Only a roof sloping straight across the wall cuts the face short.
    const Vector2 level =
        roof->getBaseline().getLength() > 0.0 ? roof->getBaseline().getDirection(STARTV) : roof->getLevelDirection();
    const double ex = outline[2].x - outline[1].x;
    const double ey = outline[2].y - outline[1].y;
    const double length = std::hypot(ex, ey);
    if (length <= 0.0 || std::fabs(level.dx * ey - level.dy * ex) / length > 1e-6) {
        return true;
    }
    // The roof over the wall line: its reference surface less two inches
    // on the bay's side, the bottom of its rafters on the other.
    const double lineRoof = side == getOutFace()
                                ? roof->getHeightAt(outline[0].x, outline[0].y, Roof::kReferenceSurface) -
                                      2.0 * gRoundUnitsPerInch
                                : roof->getHeightAt(outline[0].x, outline[0].y, Roof::kBottomOfRafters);
    if (lineRoof <= surfaceRoof) {
        return true;
    }
    if (lineRoof <= top) {
        return false;
    }
    // The face keeps the part under the roof where the roof stands above
    // the top; a roof above the top at the surface too keeps it whole.
    if (surfaceRoof >= top) {
        return true;
    }
    const double fraction = (top - surfaceRoof) / (lineRoof - surfaceRoof);
    for (const auto& [moved, toward] : {std::pair{size_t(1), size_t(0)}, std::pair{size_t(2), size_t(3)}}) {
        outline[moved] = Location2(outline[moved].x + (outline[toward].x - outline[moved].x) * fraction,
                                   outline[moved].y + (outline[toward].y - outline[moved].y) * fraction);
    }
    return true;
}
