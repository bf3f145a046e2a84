// Bow windows: their section walls along the arc that width and depth
// define, the master window fitted to a section and copied into the others,
// placing a new bow in a wall, the edits of width and depth and the plan
// drawing.
#include "openings/bowWindow.h"

#include <algorithm>
#include <cmath>

#include "document/basePlan.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "openings/nwindow.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

constexpr const char* kBowSource = "bowwind";
constexpr int32_t kBowTooNarrow = 272028002;
constexpr int32_t kBowOnSideFour = 272028001;
constexpr int32_t kBowInRailing = 272028006;
constexpr int32_t kBowInCurvedWall = 272028000;
constexpr int32_t kBowFirstSectionAngle = 314013763;
// Bit of the third options that switches off the step back to the previous width in changeWidth.
constexpr uint8_t kBowSimplified = 0x08;
constexpr int32_t kBowMainLayerFace = 0;
constexpr int kBowMainPart = 1;

// The widths and clearances given in inches pass through here; a bare number, such as the 10.0 per
// section in changeWidth, is already in model units.
double bowInches(double inches)
{
    return inches * gRoundUnitsPerInch;
}

// The direction turned by the angle: toward the wall's left for a positive
// left-ness, toward its right for a negative one.
Vector2 turnedToward(const Vector2& direction, double angle, double leftness)
{
    // A plane rotation whose sine terms carry the left-ness, so one angle serves both faces of the
    // wall: (1, 0) turned by 90 degrees gives (0, 1) with left-ness 1 and (0, -1) with -1. The
    // third argument is the vector's length.
    return Vector2(direction.dx * std::cos(angle) - direction.dy * leftness * std::sin(angle),
                   direction.dy * std::cos(angle) + direction.dx * leftness * std::sin(angle), 1.0);
}

// A positive angle turns from the x axis toward the y axis: (2, 1) about (1, 1) by 90 degrees
// lands on (1, 2).
Location2 rotatedAbout(const Location2& point, const Location2& centre, double angle)
{
    const double x = point.x - centre.x;
    const double y = point.y - centre.y;
    return Location2(centre.x + x * std::cos(angle) - y * std::sin(angle),
                     centre.y + x * std::sin(angle) + y * std::cos(angle));
}

} // namespace

// --- Construction -------------------------------------------------------------------

bowWindow::bowWindow(Document* document) : BumpOutWindow(document) {}

// Without a host wall the bow stays empty, with no sections and no master window. Otherwise the
// sections must exist before the master window, which is put into section 0, and both before
// placeNew, whose rebuild gives up when there is no master.
bowWindow::bowWindow(Document* document, double position, double requestedWidth, int16_t side, Wall* host,
                     int sections)
    : BumpOutWindow(document, position, side, host)
{
    if (host == nullptr) {
        return;
    }
    setSectionCount(sections);
    if (sections > 0) {
        auto master = std::make_unique<nwindow>(document);
        master->setSide(side);
        setMasterWindow(std::move(master));
    }
    placeNew(requestedWidth, sections);
    mReserved = 0.0;
    setRoughOpeningGaps(0, 0, 0);
}

bowWindow::bowWindow(const bowWindow& other)
    : BumpOutWindow(other), mArcCenter(other.mArcCenter), mBowRadius(other.mBowRadius), mBowDepth(other.mBowDepth),
      mSectionAngle(other.mSectionAngle), mMitreFactor(other.mMitreFactor), mReserved(other.mReserved)
{
    // A wall's copy clones its window: the sections come with theirs.
    for (const std::unique_ptr<Wall>& section : other.mSections) {
        mSections.push_back(std::make_unique<Wall>(*section));
    }
    // The copied sections must name this bow as owner and get joint vertices of their own;
    // otherwise moving a joint of the copy could reach back into the bow it was copied from.
    adoptSections();
    makeVertexChain();
}

// Neighbouring sections share a vertex, so each lets go of its vertices while all the sections
// still exist; the vector destroys them only after this body has run.
bowWindow::~bowWindow()
{
    for (std::unique_ptr<Wall>& section : mSections) {
        section->releaseVertices();
    }
}

// Points ownership downward again after the sections were created, copied or given another host:
// section to bow, section to the host's plan, window to section. Without a host wall or plan, the
// sections keep the plan they had.
void bowWindow::adoptSections()
{
    basePlan* plan = getWall() != nullptr ? getWall()->getPlan() : nullptr;
    for (std::unique_ptr<Wall>& section : mSections) {
        section->setOwnerObject(this);
        if (plan != nullptr) {
            section->setPlan(plan);
        }
        for (lobject* placed : section->getOpeningList()) {
            if (auto* window = dynamic_cast<opening*>(placed)) {
                window->setWall(section.get());
            }
        }
    }
}

// Gives n sections n + 1 vertices, the end of one section being the very object that starts the
// next. Only the first section's start and each section's end are read, so the sections must
// already follow one another for the joints to fit; rebuild moves the vertices later.
void bowWindow::makeVertexChain()
{
    if (mSections.empty()) {
        return;
    }
    WallVertexPtr previous = std::make_shared<WallVertex>(mSections.front()->getEndPoint(0));
    for (std::unique_ptr<Wall>& section : mSections) {
        section->releaseVertices();
        section->setOwnerObject(this);
        WallVertexPtr next = std::make_shared<WallVertex>(section->getEndPoint(1));
        section->addEndVertices(previous, next, false);
        previous = next;
    }
}

// Sections are removed and added at the back, so section 0 and the master window in it survive any
// change to a count of at least 1. Added sections have no window and no real position until
// rebuild runs. A negative count is taken as 0.
void bowWindow::setSectionCount(int count)
{
    const size_t n = static_cast<size_t>(std::max(count, 0));
    while (mSections.size() > n) {
        mSections.back()->releaseVertices();
        mSections.pop_back();
    }
    while (mSections.size() < n) {
        mSections.push_back(std::make_unique<Wall>());
    }
    adoptSections();
    makeVertexChain();
}

// Ownership passes to section 0, whose earlier openings are deleted first. With no sections the
// window is destroyed on return. The position set here is provisional, since rebuild places the
// window again.
void bowWindow::setMasterWindow(std::unique_ptr<nwindow> window)
{
    if (mSections.empty() || !window) {
        return;
    }
    Wall& first = *mSections.front();
    first.deleteAllOpenings();
    window->setPositionAlong(first.getLength() / 2.0);
    first.addOpening(window.release(), Wall::kAddQuiet, false);
}

Wall* bowWindow::getSection(int index) const
{
    return index >= 0 && index < getSectionCount() ? mSections[size_t(index)].get() : nullptr;
}

// Null for an index out of range, for a section without openings, and when the first opening is of
// another kind. Element 0 is the master that rebuild works from.
nwindow* bowWindow::getElement(int index) const
{
    const Wall* section = getSection(index);
    if (section == nullptr || section->getOpeningList().empty()) {
        return nullptr;
    }
    return dynamic_cast<nwindow*>(section->getOpeningList().front());
}

std::vector<Wall*> bowWindow::getWalls() const
{
    std::vector<Wall*> walls;
    for (const std::unique_ptr<Wall>& section : mSections) {
        walls.push_back(section.get());
    }
    return walls;
}

// Sections without a window are skipped, so a position in this list need not equal the section's
// index.
std::vector<opening*> bowWindow::getWindows() const
{
    std::vector<opening*> windows;
    for (const std::unique_ptr<Wall>& section : mSections) {
        if (!section->getOpeningList().empty()) {
            if (auto* window = dynamic_cast<opening*>(section->getOpeningList().front())) {
                windows.push_back(window);
            }
        }
    }
    return windows;
}

void bowWindow::forEachWindow(const std::function<void(opening&)>& function) const
{
    // An empty function throws even when there are no sections to visit.
    if (!function) {
        throw std::bad_function_call();
    }
    for (const std::unique_ptr<Wall>& section : mSections) {
        for (lobject* placed : section->getOpeningList()) {
            if (auto* window = dynamic_cast<opening*>(placed)) {
                function(*window);
            }
        }
    }
}

// Checks run in order and the first failure is the only one reported; it leaves width 0 and skips
// the build. The host is used without a null test, so the caller must have checked it. Three
// sections need at least 24 inches and are capped at 42.
void bowWindow::placeNew(double requestedWidth, int sections)
{
    Wall* host = getWall();
    const auto refuse = [this](int line, int32_t code) {
        getMessagingSystem().report(kBowSource, line, kInformation, code);
        setWidth(0.0);
    };
    if (requestedWidth < bowInches(8.0) * sections) {
        refuse(__LINE__, kBowTooNarrow);
        return;
    }
    if (getSide() == 4) {
        refuse(__LINE__, kBowOnSideFour);
        return;
    }
    if (host->isRailing()) {
        refuse(__LINE__, kBowInRailing);
        return;
    }
    if (host->isCurved()) {
        refuse(__LINE__, kBowInCurvedWall);
        return;
    }
    mBowDepth = gUnitsPerFoot;
    // The top meets the ceiling of the room at the wall.
    setTopHeight(96 * gStepsPerInch);
    double floor = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    getRoomHeightLimits(floor, ceiling, bottom, top);
    // Shifts the provisional 96 inch top by the gap between it and the ceiling, turned into whole
    // height steps. A ceiling 12 units above the top raises it by 12 * gLengthSubdivisions steps;
    // a lower ceiling gives a negative shift.
    setTopHeight(getTopHeight() + static_cast<int32_t>(std::lround((ceiling - top) * gLengthSubdivisions)));
    setWidth(std::min(bowInches(14.0) * sections, requestedWidth));
    rebuild();
}

// --- Arc geometry -------------------------------------------------------------------

void bowWindow::rebuild()
{
    // Derives everything from the width, mBowDepth, the position and the master window in section
    // 0. Without a host or a master it returns at once and the sections keep their old shape.
    Wall* host = getWall();
    nwindow* master = getElement(0);
    if (host == nullptr || master == nullptr) {
        return;
    }
    if (getSectionCount() < kFewestSections) {
        setSectionCount(kFewestSections);
    } else if (getSectionCount() > kMostSections) {
        setSectionCount(kMostSections);
    }
    // Fetched again because the section count may just have changed.
    master = getElement(0);
    const int n = getSectionCount();
    // The sign of the side angle's sine follows the side code; the sections
    // turn toward the face the bow stands out of (side 1 out of the wall's
    // left, side 0 out of its right).
    const double sigma = getSide() == 1 ? -1.0 : 1.0;
    const double leftness = getOutFace() == 0 ? 1.0 : -1.0;
    const double least = gUnitsPerFoot - (isSimplified() ? 1.0 : 0.0);
    // The raised depth is written back, so a depth that is too small is replaced for later
    // rebuilds as well.
    mBowDepth = std::max(mBowDepth, least);
    const double D = mBowDepth;
    const double w = getWidth();
    const double p = getPositionAlong();
    const double h = host->getThickness() / 2.0;
    // Radius of the circle with chord w and rise D. With w = 96 and D = 12 it is (9216 + 576) / 96
    // = 102.
    double R = (w * w + 4.0 * D * D) / (8.0 * D);
    mBowRadius = R;
    const Vector2 along = host->getUnitDirection();
    const Vector2 left = host->getLeftNormal();
    const Location2 middle = host->getPointAlong(p);
    // The centre lies across the host wall from the bow.
    const double toCentre = -(R - D - h) * leftness;
    mArcCenter = Location2(middle.x + left.dx * toCentre, middle.y + left.dy * toCentre);
    if (R == 0.0) {
        getMessagingSystem().assertionFailed(kBowSource, __LINE__, -1, "mBowRadius != 0.0");
        return;
    }
    // Half the angle the whole arc spans; each section then turns by a = 2 * beta / n. With R =
    // 102 and D = 12, beta is about 28.07 degrees, and four sections turn about 14.04 degrees
    // each. The clamp keeps rounding from pushing acos out of its domain.
    const double beta = std::acos(std::clamp((R - D) / R, -1.0, 1.0));
    const double a = 2.0 * beta / n;
    mSectionAngle = a;
    // For a bow the side angle is the turn from one section to the next, not the angle between the
    // first section and the host wall.
    setSideCos(std::cos(a));
    setSideSin(-std::sin(a) * sigma);
    // Heading of the first section against the host wall, equal to beta - a / 2. In the
    // four-section example the headings run 21.05, 7.02, -7.02 and -21.05 degrees.
    const double firstAngle = (n / 2.0 - 0.5) * a;
    const Vector2 radial = turnedToward(along, beta + Vector2::kPi / 2.0, leftness);
    // The arc so far runs along the outer face, while sections are defined on their middle line.
    // At a joint the distance between the two is half the thickness divided by cos(a / 2), because
    // it is measured along the mitre.
    double k = h / std::cos(a / 2.0);
    Vector2 r = radial;
    if (k < 0.0) {
        // Flipping both the length and the direction leaves the product r * k, and so the joint
        // j0, unchanged.
        k = -k;
        r = Vector2(-r.dx, -r.dy, 1.0);
    }
    const Location2 startOnLine = host->getPointAlong(p - w / 2.0);
    const Location2 onFace(startOnLine.x + left.dx * h * leftness, startOnLine.y + left.dy * h * leftness);
    const Location2 j0(onFace.x - r.dx * k, onFace.y - r.dy * k);
    // From here the stored radius is that of the circle through the middle-line joints, smaller
    // than the face radius used above.
    mBowRadius = R - k;
    const double chordRadius = R - k;
    // An even count has a joint at the arc's crown and reaches the full depth. An odd count has a
    // flat section there and falls short by that section's rise: with w = 96, D = 12, five
    // sections and h = 3, about 0.47, leaving a depth near 11.53.
    setDepth(n % 2 == 0 ? D : D - chordRadius * (1.0 - std::cos(a / 2.0)));
    const Vector2 first = turnedToward(along, firstAngle, leftness);
    double chord = 2.0 * chordRadius * std::sin(a / 2.0);
    Vector2 firstDirection = first;
    if (chord < 0.0) {
        chord = -chord;
        firstDirection = Vector2(-first.dx, -first.dy, 1.0);
    }
    const double cosP = std::cos(firstAngle);
    // Squared tangent of half the first heading, which is the mitre between the host wall and the
    // first section. A single section has heading 0, so t stays 0; that is reported and the
    // earlier mitre factor is kept.
    double t = (1.0 - cosP) / (1.0 + cosP);
    if (!(t > 0.0)) {
        reportInternalError(kBowSource, __LINE__, kBowFirstSectionAngle);
    } else {
        t = std::sqrt(t);
        mMitreFactor = t;
    }
    // The master window in section 0, as wide as a section leaves it: a
    // full section is the chord now being built, not the section as it
    // stood before.
    master->setSide(getSide());
    Wall& firstSection = *mSections.front();
    // This overload reads mSectionAngle, so it must come after the new angle is stored.
    const double limit = std::max(0.0, getWindowWidthLimit(chord));
    if (master->getWidth() > limit) {
        // The mark outlasts this rebuild: once the master has been too wide, it takes the full
        // limit each time, growing again when the sections do.
        firstSection.setWallFlags(firstSection.getWallFlags() | kAutoFitMark);
    }
    if ((firstSection.getWallFlags() & kAutoFitMark) != 0) {
        master->setWidth(limit);
        master->update();
    }
    // Read before the loop, because the host's settings are applied to the sections there and the
    // mark has to be put back on each one afterwards.
    const uint32_t mark = firstSection.getWallFlags() & kAutoFitMark;
    const double turn = -leftness * a;
    for (int i = 0; i < n; ++i) {
        Wall& section = *mSections[size_t(i)];
        takeHostSettings(section);
        section.setWallFlags((section.getWallFlags() & ~kAutoFitMark) | mark);
        if (i > 0) {
            // Windows outside section 0 are thrown away and cloned afresh on each rebuild.
            // Pointers to them do not outlive it, and changes made to them alone are lost; edit
            // the master instead.
            section.deleteAllOpenings();
            auto* copy = static_cast<nwindow*>(master->clone());
            section.addOpening(copy, Wall::kAddQuiet, false);
        }
        Location2 start = i == 0 ? j0 : rotatedAbout(j0, mArcCenter, turn * i);
        const Vector2 u = i == 0 ? firstDirection
                                 : Vector2(std::cos(turn * i) * firstDirection.dx - std::sin(turn * i) * firstDirection.dy,
                                           std::sin(turn * i) * firstDirection.dx + std::cos(turn * i) * firstDirection.dy,
                                           1.0);
        double length = chord;
        double windowAt = chord / 2.0;
        if (i == 0) {
            // The first section starts where the host wall's face is mitred.
            const Location2 target = host->getPointAlong(p - w / 2.0 + h * t);
            // Signed distance from the arc joint to the mitre point, measured along the section.
            // With a chord of 25 and moved = 1.5, the length becomes 23.5 and the window goes to
            // 11, which is still the middle of the untrimmed chord.
            const double moved = (target.x - start.x) * u.dx + (target.y - start.y) * u.dy;
            start = Location2(start.x + u.dx * moved, start.y + u.dy * moved);
            length -= moved;
            windowAt = chord / 2.0 - moved;
        }
        if (i == n - 1) {
            const Location2 target = host->getPointAlong(p + w / 2.0 - h * t);
            // The last section ends at the mirrored mitre point on the host wall instead of at the
            // arc joint. With a single section this replaces the length trimmed above.
            length = (target.x - start.x) * u.dx + (target.y - start.y) * u.dy;
        }
        section.setReferenceLine(pvector(start, Vector2(u.dx, u.dy, length)));
        // The vertices are shared objects, so they are moved in place to the new line rather than
        // replaced, which keeps the chain intact.
        if (WallVertex* v0 = section.getEndVertex(0)) {
            v0->setLocation(section.getEndPoint(0));
        }
        if (WallVertex* v1 = section.getEndVertex(1)) {
            v1->setLocation(section.getEndPoint(1));
        }
        if (nwindow* window = getElement(i)) {
            window->setWall(&section);
            window->moveAlongWall(windowAt);
        }
    }
    updateWallHeights();
    for (std::unique_ptr<Wall>& section : mSections) {
        section->update(0);
    }
    updateHostPiers();
    refreshFootprint();
}

double bowWindow::getWindowWidthLimit() const
{
    if (mSections.empty()) {
        return 0.0;
    }
    double length = mSections.front()->getLength();
    // Section 0 is trimmed at the host wall, so the second section is the better measure of a full
    // chord, unless it has practically no length yet.
    if (mSections.size() > 1 && !(mSections[1]->getLength() < 0.001)) {
        length = mSections[1]->getLength();
    }
    return getWindowWidthLimit(length);
}

double bowWindow::getWindowWidthLimit(double sectionLength) const
{
    const nwindow* master = getElement(0);
    const Wall* host = getWall();
    if (master == nullptr || host == nullptr) {
        return 0.0;
    }
    const int16_t own = getOutFace();
    const int16_t other = int16_t(1 - own);
    const double q = std::tan(mSectionAngle / 2.0);
    const double e = std::fabs(q * host->getLayerLineOffset(other, kBowMainLayerFace, kBowMainPart));
    // Room kept at each end: what the mitre takes on the far face, plus a fixed margin. A section
    // of 24 inches with a mitre loss of 0.3 and a margin of 2 leaves 24 - 2 * 2.3 = 19.4.
    double clearance = e + ((getBumpOutFlags() & kTrimAllowanceTwo) != 0 ? bowInches(0.5) : bowInches(2.0));
    if ((getBumpOutFlags() & kIgnoreFirstCasing) == 0 && master->hasCasing(own)) {
        // Casing on the outer face may need more, less what the mitre takes or gives there. A
        // casing size of 3.5 with 0.3 of mitre asks for 3.2, so the same section leaves 17.6. The
        // result can be negative; rebuild cuts it off at 0.
        clearance = std::max(clearance, master->getSizeLength(0) -
                                            std::fabs(q * host->getLayerLineOffset(own, kBowMainLayerFace, kBowMainPart)));
    }
    return sectionLength - 2.0 * clearance;
}

void bowWindow::changeWidth(double width)
{
    if (width < gUnitsPerFoot) {
        // The sections are not rebuilt and keep their last shape; the zero width is what stops
        // drawObject from drawing them.
        setWidth(0.0);
        return;
    }
    const double previous = getWidth();
    setWidth(std::max(width, 10.0 * getSectionCount()));
    rebuild();
    if ((getThirdOptions() & kBowSimplified) == 0) {
        const nwindow* master = getElement(0);
        // Narrowing is undone when it squeezes the master under 6 inches. The test needs the
        // result of the first rebuild, hence a second one to restore the shape. Widening is not
        // undone.
        if (master != nullptr && master->getWidth() < bowInches(6.0) && width < previous) {
            setWidth(previous);
            rebuild();
        }
    }
}

void bowWindow::changeDepth(double depth)
{
    // No limit is applied here: rebuild raises a depth that is too small. mBowDepth is the arc's
    // depth, while getDepth() gives what the sections reach.
    mBowDepth = depth;
    rebuild();
}

Vector2 bowWindow::getJointMitreVector(int16_t end) const
{
    const Wall* host = getWall();
    if (host == nullptr) {
        return Vector2(0.0, 0.0);
    }
    double tau = end == 0 ? 1.0 : -1.0;
    // Side 1 stands out of the opposite face, yet the vector is still built on the right normal,
    // so the part along the wall changes sign to keep the same mitre line. The result is not of
    // unit length.
    if (getSide() == 1) {
        tau = -tau;
    }
    const Vector2 right = host->getRightNormal();
    const Vector2 along = host->getUnitDirection();
    return Vector2(right.dx + along.dx * mMitreFactor * tau, right.dy + along.dy * mMitreFactor * tau);
}

void bowWindow::getDepthRange(const TovelView* view, double& halfExtent, double& centreOffset) const
{
    const Wall* host = getWall();
    const double b = (host != nullptr ? host->getThickness() / 2.0 : 0.0) + 1.0;
    const double back = std::max(b, mBowRadius + bowInches(10.0) - getDepth());
    double front = b + mBowDepth + bowInches(2.0);
    if (view != nullptr && view->isLayerDisplayed(LayerID(-19))) {
        front += 1.166666 * gUnitsPerFoot;
    }
    // Turns the reach on both sides of the host's middle line into a centred range: front 30 and
    // back 10 give a half extent of 20 about an offset of 10.
    halfExtent = (front + back) / 2.0;
    centreOffset = (front - back) / 2.0;
}

void bowWindow::updateWallHeights()
{
    fillWallHeights();
}

int32_t bowWindow::update(int32_t flags)
{
    const int32_t result = BumpOutWindow::update(flags);
    rebuild();
    return result;
}

void bowWindow::setWall(Wall* wall)
{
    // The base takes the new host first, since adopting the sections and rebuilding both read it
    // through getWall(). With a null wall the sections keep their last geometry.
    BumpOutWindow::setWall(wall);
    if (wall != nullptr) {
        adoptSections();
        rebuild();
    }
}

void bowWindow::moveAlongWall(double distance)
{
    BumpOutWindow::moveAlongWall(distance);
    if (canBuild()) {
        rebuild();
    }
}

void bowWindow::collectMembers(std::vector<lobject*>& members)
{
    for (std::unique_ptr<Wall>& section : mSections) {
        members.push_back(section.get());
    }
    BumpOutWindow::collectMembers(members);
}

void bowWindow::drawObject(drawingContext& context)
{
    if (getWall() == nullptr || getWidth() < 1.6666666 * gUnitsPerFoot) {
        return;
    }
    for (std::unique_ptr<Wall>& section : mSections) {
        if (section->getLength() > 0.0) {
            section->drawObject(context);
        }
    }
}

std::vector<BumpOutWindow::HoleFace> bowWindow::getHoleFaces(int16_t side) const
{
    std::vector<HoleFace> faces;
    double floor = 0.0;
    double ceiling = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    // The limits come back as top, then bottom, the reverse of getRoomHeightLimits in placeNew;
    // both are plain doubles, so a swap would compile.
    if (isSimplified() || mSections.empty() || !getHoleLimits(floor, ceiling, top, bottom, side)) {
        return faces;
    }
    // Each section's surface line on the side; consecutive lines meet at
    // the joints' mitres.
    std::vector<pvector> lines;
    for (const std::unique_ptr<Wall>& section : mSections) {
        const double offset = section->getSurfaceOffset(side, kBowMainPart);
        const Vector2 right = section->getRightNormal();
        const Location2 a = section->getEndPoint(0);
        const Location2 b = section->getEndPoint(1);
        lines.emplace_back(Location2(a.x + right.dx * offset, a.y + right.dy * offset),
                           Location2(b.x + right.dx * offset, b.y + right.dy * offset));
    }
    // An open line from the first section's start to the last one's end, with one joint between
    // neighbours: four sections give five points.
    std::vector<Location2> outline{lines.front().getEndPoint(0)};
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        bool parallel = false;
        const Location2 joint = lines[i].intersect(lines[i + 1], parallel, 1e-12);
        // Parallel lines have no usable crossing, so the end of the earlier line stands in for the
        // joint.
        outline.push_back(parallel ? lines[i].getEndPoint(1) : joint);
    }
    outline.push_back(lines.back().getEndPoint(1));
    if (getBottomHeight() > 0) {
        faces.push_back({HoleFace::kBottom, bottom, outline});
    }
    if (top < ceiling) {
        faces.push_back({HoleFace::kTop, top, outline});
    }
    return faces;
}
