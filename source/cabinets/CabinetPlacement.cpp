// The cabinet's room, the lines its dimensions measure, the face elevation
// views show, and where a fixture sits in a cabinet.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"

namespace {

// These two bits of the symbol flags decide where a fixture goes. This one sends it through
// placeCornerFixture, which serves straight cabinets as well as corner ones; the next one has the
// front rebuilt around the symbol.
constexpr uint32_t kCornerFixtureSymbolFlag = 0x400;
constexpr uint32_t kFrontApplianceSymbolFlag = 0x800;

// Refusals and questions of taking a new fixture.
constexpr long long kFixtureIntoSymbolBody = 314009852;
constexpr long long kNotAFixtureSymbol = 314009853;
constexpr int kAskReplaceFixture = 272016900;
constexpr int kAskSinkIntoBusyFront = 272016914;

// Every reply except kAnswerNo counts as consent.
bool answeredYes(int code)
{
    return getMessagingSystem().ask(__FILE_NAME__, __LINE__, kQuestion, code, kButtonsYesNo) != kAnswerNo;
}

// The point moves by exactly the given distance only when the components of unit have length 1,
// since they are multiplied as they are.
Location2 cabinetPointOffset(const Location2& p, const Vector2& unit, double distance)
{
    return Location2(p.x + unit.dx * distance, p.y + unit.dy * distance);
}

} // namespace

// The returned room and the stored index can disagree on purpose: a room of type 0 is still
// returned, but the index is then -1. Without a floor plan the result is null and the index is -1
// as well.
room* cabinet::updateRoomIndex()
{
    plan* floor = mPlan != nullptr ? mPlan->getPlanPtr() : nullptr;
    if (floor == nullptr) {
        mRoomIndex = -1;
        return nullptr;
    }
    // The cabinet belongs to the room under the middle of its depth line, half the depth forward
    // from the back. A point on the back itself would lie where the cabinet meets the wall.
    room* holder = room::findAt(*floor, cabinetPointOffset(mDepthLine.getStart(), getFrontDirection(), mDepthLine.getLength() / 2.0));
    mRoomIndex = holder != nullptr && holder->getRoomType() != 0 ? holder->getSequence() : -1;
    return holder;
}

// The last digit of the kind picks the side: 5, 6 and 7 give sides 1, 2 and 3, and so do 15 to 17
// and 105 to 107. Every other kind measures side 0.
pvector cabinet::getDimensionSideLine(int32_t attachKind) const
{
    int16_t side = 0;
    switch (attachKind) {
    case 5:
    case 15:
    case 105:
        side = 1;
        break;
    case 6:
    case 16:
    case 106:
        side = 2;
        break;
    case 7:
    case 17:
    case 107:
        side = 3;
        break;
    default:
        break;
    }
    // Only kinds 14 to 17 measure to the countertop's edge. For example, 16 gives side 2 with its
    // overhang, while 6 and 106 give the bare side 2. Kind 14 falls through the switch and gives
    // side 0 with the overhang.
    return attachKind >= 14 && attachKind <= 17 ? getSideWithOverhang(side) : getSide(side);
}

bool cabinet::hasAutomaticCountertop() const
{
    return mKind == kBase && getCountertopThickness(true) >= 1 && !hasOption(kCustomCounterTop);
}

// Returns the plain side unless the cabinet has an automatic countertop, the overhang is not zero
// and the side is exposed. Sides from SIDES up have no neighbour entry, so only an object standing
// against them counts.
pvector cabinet::getSideWithOverhang(int16_t side) const
{
    pvector line = getSide(side);
    const double overhang = getCountertopOverhang(true) * gFineIncrement;
    // The countertop runs past the sides that nothing stands against or
    // joins.
    const bool exposed = side >= 0 && side < ALLSIDES && mAgainstObject[size_t(side)] == nullptr &&
                         (side >= SIDES || mSideNeighbour[size_t(side)] == nullptr);
    if (hasAutomaticCountertop() && overhang != 0.0 && exposed && side < ALLSIDES) {
        const Vector2 n = getSideNormal(side);
        // The line is shifted along the side's normal and keeps its length; it is not stretched to
        // meet the overhang of the sides next to it.
        line = pvector(cabinetPointOffset(line.getStart(), n, overhang), line.getVector());
    }
    return line;
}

// Gives the line that elevation views look at, running from the front's left end to its right,
// with the height and mid-height of what is seen. The corner, soffit and shape class 4 cases
// return early, and the order of the tests settles which one wins.
cabinet::FrontFaceLine cabinet::getFrontFaceLine() const
{
    FrontFaceLine face;
    const double top = mTopHeight * gFineIncrement;
    const double bottom = mBottomHeight * gFineIncrement;
    face.midHeight = (top + bottom) / 2.0;
    face.height = top - bottom;
    const Vector2 d = getFrontDirection();
    const double half = mWidth * gFineIncrement / 2.0;
    const Vector2 n(-d.dy, d.dx, 1.0);
    const Location2 s = mDepthLine.getStart();
    if (isCorner()) {
        // Parallel to the diagonal from the back-left to the front-right
        // corner, moved to its right by the leg width over the root of two.
        Location2 backLeft, backRight, frontRight, frontLeft;
        getSideEndPoints(2, false, backLeft, backRight);
        getSideEndPoints(3, false, frontRight, frontLeft);
        const pvector diagonal(backLeft, frontRight);
        const Vector2& u = diagonal.getVector();
        // Turning the direction a quarter clockwise gives its right: (0.6, 0.8) becomes (0.8,
        // -0.6). With a corner size of 12 the line then moves about 8.49 that way.
        const Vector2 right(u.dy, -u.dx, 1.0);
        const double shift = mCornerSize * 0.707106781;
        face.line = pvector(cabinetPointOffset(backLeft, right, shift), u);
        return face;
    }
    if (mKind == kSoffit && mBacksplashThickness != kDefault32) {
        const double drop = mBacksplashThickness * gFineIncrement;
        const pvector left = getSide(1);
        face.line = pvector(left.getEndPoint(ENDV), left.getStart());
        // Half the drop on the middle and the whole drop on the height raise the top and leave the
        // bottom in place. A soffit from 84 to 96 with a drop of 6 gets middle 93 and height 18,
        // so it spans 84 to 102.
        face.midHeight += drop / 2.0;
        face.height += drop;
        return face;
    }
    if (mShapeClass == 4) {
        const double leftDepth = mShapeParams[1] * gFineIncrement;
        // With the depth line starting at (0, 0), front direction (1, 0), left depth 12 and width
        // 30, the line runs from (12, -15) to (12, 15).
        const Location2 start(s.x + d.dx * leftDepth - n.dx * half, s.y + d.dy * leftDepth - n.dy * half);
        face.line = pvector(start, Vector2(n.dx, n.dy, 2.0 * half));
        return face;
    }
    const pvector front = getSide(3);
    face.line = pvector(front.getEndPoint(ENDV), front.getStart());
    return face;
}

// Makes the symbol the cabinet's fixture and works out mFixtureOffset: forward distance, sideways
// distance and turn. In a corner cabinet a null symbol leaves the earlier offset as it was; in a
// straight one it gives zeros.
void cabinet::placeCornerFixture(baseSymbol* symbol)
{
    if (symbol != getFixtureSymbol()) {
        mFixtureSymbol.setTarget(symbol);
    }
    if (symbol != nullptr && symbol->getSubtype() >= 1 && symbol->getSubtype() <= 3) {
        applyApronRule(*symbol);
    }
    const double rounded = getRoundedDepth();
    if (!isCorner()) {
        mFixtureOffset = {getDefaultFixtureOffset(symbol), 0.0, 0.0};
        return;
    }
    if (symbol == nullptr) {
        return;
    }
    const Vector2 d = getFrontDirection();
    const double width = mWidth * gFineIncrement;
    const double h = symbol->getDimension(0) * symbol->getScale(0) / 2.0;
    const double depth = symbol->getDimension(1) * symbol->getScale(1);
    Location2 backRight, frontRight;
    getSideEndPoints(0, false, backRight, frontRight);
    // The bisector from the back-right corner towards the inner corner.
    const Vector2 n(-d.dy, d.dx, 1.0);
    const Vector2 u(d.dx - n.dx, d.dy - n.dy);
    const pvector front = getSide(3);
    const Location2 n1 = front.getEndPoint(ENDV);
    // g is the front line's left end measured along the bisector from the back-right corner, and e
    // is what remains of it after the fixture's depth.
    const double g = (n1.x - backRight.x) * u.dx + (n1.y - backRight.y) * u.dy;
    const double e = g - depth;
    double v = 0.0;
    if (!hasDiagonalCornerFace()) {
        v = h + 0.3 * gRoundUnitsPerInch;
    } else {
        v = (h + e) / 2.0;
        if (h < e) {
            // This lower bound takes over once e exceeds h by more than 3 inches. In inches, h =
            // 12 and e = 20 give 16 from the average, raised to 18.5; h = 18 and e = 20 keep 19.
            v = std::max(v, e - 1.5 * gRoundUnitsPerInch);
        }
    }
    if (2.0 * h > width || depth > rounded) {
        v = h + e - depth;
    }
    const Location2 p = cabinetPointOffset(backRight, u, v);
    const Location2& s = mDepthLine.getStart();
    // The point is turned from plan coordinates into the cabinet's own frame, so the offset stays
    // valid when the cabinet is moved or turned. The first value runs along the front direction,
    // the second to the left as seen from the front.
    mFixtureOffset[0] = (p.x - s.x) * d.dx + (p.y - s.y) * d.dy;
    mFixtureOffset[1] = (s.y - p.y) * d.dx - (s.x - p.x) * d.dy;
    // The bisector lies 45 degrees clockwise of the front direction: for (1, 0) it points along
    // (1, -1).
    mFixtureOffset[2] = -45.0;
}

double cabinet::getDefaultFixtureOffset(const baseSymbol* symbol) const
{
    if (symbol == nullptr || (symbol->getSymbolFlags() & kCornerFixtureSymbolFlag) == 0) {
        return 0.0;
    }
    const double free = getRoundedDepth() - symbol->getDimension(1) * symbol->getScale(1);
    // Up to 6 inches of free depth, 3 inches are kept clear and the rest is the offset; beyond
    // that the fixture is centred. Free depths of 2, 4 and 10 inches give 0, 1 and 5.
    return std::max(0.0, std::min(free - 3.0 * gRoundUnitsPerInch, free / 2.0));
}

bool cabinet::isApronSymbol(const baseSymbol& symbol)
{
    const int16_t kind = symbol.getSubtype();
    if (kind < 1 || kind > 3) {
        return false;
    }
    std::string name = symbol.getSymbolName();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The name is lowercased first, so the word is found in any case and anywhere in the name.
    // Subtypes outside 1 to 3 never get this far.
    return name.find("apron") != std::string::npos;
}

void cabinet::applyApronRule(const baseSymbol& symbol)
{
    cabFaceSpec* front = getCabFace(3);
    if (front == nullptr) {
        return;
    }
    const int32_t first = front->firstItemIndex();
    if (first < 0) {
        return;
    }
    const int16_t kind = front->getSectionKind(first);
    if (kind == cabFaceSpec::cfDRAWER || kind == cabFaceSpec::cfDOUBLEDRAWER) {
        // Only a drawer or double drawer in the first front section is replaced. Other kinds stay,
        // so applying the rule again changes nothing.
        front->setSectionKind(isApronSymbol(symbol) ? cabFaceSpec::cfBLANK : cabFaceSpec::cfFALSEDRAWER, first);
    }
}

// Decides, asking the user where needed, before anything in the cabinet changes. The front
// appliance bit is tested first, so a symbol with both bits is treated as an appliance, as in
// setFixtureFromLibrary.
bool cabinet::acceptsFixtureSymbol(const baseSymbol& symbol)
{
    if (getLibrarySymbol() != nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, kFixtureIntoSymbolBody);
        return false;
    }
    const uint32_t flags = symbol.getSymbolFlags();
    if ((flags & kFrontApplianceSymbolFlag) != 0) {
        return !hasFrontAppliance() || answeredYes(kAskReplaceFixture);
    }
    if ((flags & kCornerFixtureSymbolFlag) != 0) {
        const baseSymbol* current = getFixtureSymbol();
        if (current != nullptr && (current->getSymbolFlags() & kCornerFixtureSymbolFlag) != 0 &&
            !answeredYes(kAskReplaceFixture)) {
            return false;
        }
        const int16_t kind = symbol.getSubtype();
        // The front is tested before the question, so a simple front takes subtypes 1 to 3 without
        // asking.
        if (kind >= 1 && kind <= 3 && !isSimpleFront() &&
            getMessagingSystem().ask(__FILE_NAME__, __LINE__, kQuestion, kAskSinkIntoBusyFront, kButtonsOKCancel) ==
                kAnswerCancel) {
            return false;
        }
        return true;
    }
    reportInternalError(__FILE_NAME__, __LINE__, kNotAFixtureSymbol);
    return false;
}

bool cabinet::setFixtureFromLibrary(TovelView& view, const baseSymbol& librarySymbol)
{
    plan* floor = mPlan != nullptr ? mPlan->getPlanPtr() : nullptr;
    if (floor == nullptr || !acceptsFixtureSymbol(librarySymbol)) {
        return false;
    }
    // Invalidating before the change covers the old appearance; the second call, after update,
    // covers the new one.
    mPlan->invalidateObject(this, -1, false);
    Document* document = view.getDocument();
    // The cabinet gets its own copy, and the library symbol stays untouched. The copy's materials
    // are registered with the document before the symbol is placed.
    baseSymbol* copy = librarySymbol.clone(document != nullptr, document);
    if (genPlanInfo* defaults = document != nullptr ? document->getGenInfo() : nullptr) {
        copy->registerMaterials(*defaults);
    }
    const uint32_t flags = copy->getSymbolFlags();
    if ((flags & kFrontApplianceSymbolFlag) != 0) {
        // A front appliance stands in the front, which is laid out round it.
        buildApplianceFront(copy);
    } else if ((flags & kCornerFixtureSymbolFlag) != 0) {
        placeCornerFixture(copy);
    } else {
        // Accepted symbols carry one of the two flags.
        reportInternalError(__FILE_NAME__, __LINE__, kNotAFixtureSymbol);
        delete copy;
    }
    update();
    mPlan->invalidateObject(this, 2, true);
    return true;
}
