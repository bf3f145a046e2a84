// The deck step of the document rebuild, the test of which decks are framed
// and the removal and marking of a deck's automatic framing.
#include "platform/DeckFraming.h"

#include <cmath>
#include <vector>

#include "shell/StatusText.h"
#include "cad/Line.h"
#include "cad/Slab.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/DeckLayout.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"

namespace {

constexpr int32_t kBuildDecksText = 8114;
constexpr uint8_t kDeckSlabKind = 3;

// The point a distance along the edge's normal from its middle; positive
// distances go to the edge's right.
Location2 probeFromMiddle(const Line& edge, double distance)
{
    const Location2 middle = edge.pointAtDistance2(edge.getLength() * 0.5, STARTV);
    const Vector2 normal = edge.getRightNormal(middle);
    return Location2(middle.x + normal.dx * distance, middle.y + normal.dy * distance);
}

// The decision of a probe that found a typed room: 1 a deck, 4 another type;
// 0 when the probe decides nothing.
int16_t classifyRoomAtProbe(room* found, const Location2& probe)
{
    if (found == nullptr || found->getRoomType() == 0) {
        return 0;
    }
    if (!found->getPlainOutline().empty() && !found->contains(probe)) {
        return 0;
    }
    return found->getRoomType() == RoomType::kDeck ? 1 : 4;
}

plan* floorBelow(const plan& floor)
{
    const Document* document = floor.getDocument();
    const int16_t f = floor.getFloorNumber();
    return document != nullptr && f > 0 ? document->getFloorPlan(f - 1) : nullptr;
}

// A member's height, position and the offset below the deck floor its kind
// sits at; false for objects that are no candidates.
bool deckCandidate(lobject& object, bool planksOnly, double& h, double& d, Location2& position)
{
    using Kind = frameBox::Kind;
    const double inch = gRoundUnitsPerInch;
    if (auto* member = dynamic_cast<frameBox*>(&object)) {
        h = member->getEndHeight(0);
        position = member->getInsertPoint();
        if (planksOnly) {
            d = 1.5 * inch;
            return member->isDeckPlank();
        }
        if (member->getKind(Kind::isFloor)) {
            if (member->getKind(Kind::isRafter) || member->getKind(Kind::keepOnRebuild) ||
                member->getKind(Kind::isPlank) || !member->getKind(Kind::isDeck)) {
                return false;
            }
            d = (member->isBeam() ? 9.0 : 1.5) * inch;
            return true;
        }
        if (member->isPost() && member->getKind(Kind::isDeck)) {
            d = 19.0 * inch;
            return true;
        }
        return false;
    }
    if (planksOnly) {
        return false;
    }
    auto* slab = dynamic_cast<Slab*>(&object);
    if (slab == nullptr || slab->getPolyType() != kDeckSlabKind) {
        return false;
    }
    h = slab->getElevation();
    d = -1.0;
    position = slab->getPosition();
    return true;
}

// The plan a deck's members go to: the floor below, or on the first floor
// without a foundation plan the deck's own; null on the foundation or with
// the floor below missing higher up.
plan* deckTargetPlan(plan* floor)
{
    if (floor == nullptr || floor->getFloorNumber() < 1) {
        return nullptr;
    }
    if (plan* below = floorBelow(*floor)) {
        return below;
    }
    return floor->getFloorNumber() == 1 ? floor : nullptr;
}

bool atDeckHeight(double expected, double h, double d)
{
    return (d < 0.0 && h < expected) || std::fabs(expected - d - h) < kDeckElevationTolerance;
}

} // namespace

// --- The rebuild step ----------------------------------------------------------------

void Document::autoFrameDecks()
{
    StatusTextSaver kept;
    showStatusText(kBuildDecksText);
    // The floor count is read again after every floor: framing may add one.
    for (int32_t i = 0; i < getFloorCount(); ++i) {
        plan* floor = getFloorPlan(i);
        if (floor == nullptr) {
            continue;
        }
        SparsePtrArray<room*>& rooms = floor->getRooms();
        for (int32_t k = 0; k < rooms.size(); ++k) {
            if (room* each = rooms.getAt(k)) {
                each->autoFrameDeck();
            }
        }
    }
    setDecksBuilt();
}

// --- Which decks are framed ----------------------------------------------------------

bool room::isFramedDeck() const
{
    return mRoomType == RoomType::kDeck && mPlan != nullptr && mPlan->getFloorNumber() != 0 &&
           classifyFloorBelow() <= 1;
}

int16_t room::classifyFloorBelow() const
{
    if (mPlan == nullptr || mWallSides.empty()) {
        return 4;
    }
    plan* below = floorBelow(*mPlan);
    if (below == nullptr) {
        return 0;
    }
    const double foot = double(gUnitsPerFoot);
    for (const std::unique_ptr<RoomWallSide>& side : mWallSides) {
        // The side's edge runs with the room on its left.
        std::unique_ptr<Line> edge(side->makeEdge());
        if (16.0 * gRoundUnitsPerInch >= edge->getLength()) {
            continue;
        }
        const Location2 probe = probeFromMiddle(*edge, -foot);
        if (const int16_t found = classifyRoomAtProbe(below->findRoomAt(probe, 1, nullptr), probe)) {
            return found;
        }
    }
    return 0;
}

int16_t platForm::classifyFloorBelow(const plan& floor) const
{
    plan* below = floorBelow(floor);
    if (below == nullptr) {
        return 0;
    }
    const double foot = double(gUnitsPerFoot);
    for (const Line* edge : getEdges()) {
        if (edge == nullptr || 16.0 * gRoundUnitsPerInch >= edge->getLength()) {
            continue;
        }
        // Outlines run with their inside on the right.
        const Location2 probe = probeFromMiddle(*edge, foot);
        if (!isInside(probe)) {
            continue;
        }
        if (const int16_t found = classifyRoomAtProbe(below->findRoomAt(probe, 1, nullptr), probe)) {
            return found;
        }
    }
    return 0;
}

void room::autoFrameDeck()
{
    if (!isFramedDeck()) {
        return;
    }
    if (const Location2* inside = getLabelAnchor()) {
        frameDeckAt(*inside);
    }
}

void room::frameDeckAt(const Location2& point)
{
    if (mRoomType != RoomType::kDeck) {
        return;
    }
    plan* target = deckTargetPlan(mPlan);
    platForm* platform = target != nullptr ? findPlatformAt(mPlan, point, 2, false, false) : nullptr;
    if (platform == nullptr) {
        return;
    }
    removeDeckMembers(*this, *target, *platform, false);
    // A first-floor deck framed before its floor had a foundation below kept
    // its joists, beams and posts in its own plan: they go too, or the deck
    // would stand on two sets of framing once the foundation is there.
    if (target != mPlan && mPlan->getFloorNumber() == 1) {
        removeDeckMembers(*this, *mPlan, *platform, false);
    }
    if (plan* holder = platform->getPlatformPlan()) {
        removeDeckMembers(*this, *holder, *platform, true);
    }
    frameDeckPlatform(*platform, *target);
    validatePlanBlocking(target->getPicture());
    target->invalidateDeckMembers(*mPlan);
}

// --- Removing a deck's framing --------------------------------------------------------

void room::removeDeckFraming(const Location2& point)
{
    plan* below = deckTargetPlan(mPlan);
    platForm* platform = below != nullptr ? findPlatformAt(mPlan, point, 2, false, false) : nullptr;
    if (platform == nullptr) {
        return;
    }
    const int16_t f = mPlan->getFloorNumber();
    removeDeckMembers(*this, *below, *platform, false);
    if (f == 1 && below != mPlan) {
        removeDeckMembers(*this, *mPlan, *platform, false);
    }
    if (plan* holder = platform->getPlatformPlan()) {
        removeDeckMembers(*this, *holder, *platform, true);
    }
    markDecksOnPlatform(*mPlan, *platform, false);
}

void removeDeckMembers(room& deck, plan& target, const platForm& platform, bool planksOnly)
{
    const double expected = deck.getFloorElevation();
    picture& objects = target.getPicture();
    SparsePtrArray<lobject*>& list = objects.getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        lobject* object = list.getAt(i);
        double h = 0.0;
        double d = 0.0;
        Location2 o;
        if (object == nullptr || !deckCandidate(*object, planksOnly, h, d, o) || !atDeckHeight(expected, h, d)) {
            continue;
        }
        bool inside = platform.isInside(o);
        if (!inside) {
            if (const auto* member = dynamic_cast<const frameBox*>(object)) {
                // A member whose middle lies outside may still lie along
                // the outline with one of its long sides inside.
                const Vector2 direction = member->getAxis().getDirection(STARTV);
                const double half = member->getWidth() / 2.0;
                const Location2 right(o.x + direction.dy * half, o.y - direction.dx * half);
                const Location2 left(o.x - direction.dy * half, o.y + direction.dx * half);
                inside = platform.isInside(right) || platform.isInside(left);
            }
        }
        if (inside && !isCoveredByOtherDeck(deck, o, h, d)) {
            objects.deleteObjectAt(i);
        }
    }
}

bool isCoveredByOtherDeck(const room& deck, const Location2& point, double h, double d)
{
    plan* floor = deck.getFloorPlanPtr();
    if (floor == nullptr) {
        return false;
    }
    SparsePtrArray<room*>& rooms = floor->getRooms();
    for (int32_t k = 0; k < rooms.size(); ++k) {
        const room* other = rooms.getAt(k);
        if (other == nullptr || other == &deck || other->getRoomType() != RoomType::kDeck) {
            continue;
        }
        const double c = other->getFloorElevation();
        if (((d < 0.0 && c > h) || std::fabs(c - d - h) < kDeckElevationTolerance) &&
            other->containsPoint(point, nullptr, 1, 1)) {
            return true;
        }
    }
    return false;
}

void markDecksOnPlatform(plan& floor, platForm& platform, bool framed)
{
    const double inch = gRoundUnitsPerInch;
    for (const Line* edge : platform.getEdges()) {
        if (edge == nullptr || edge->getLength() < 12.0 * inch) {
            continue;
        }
        room* found = floor.findRoomAt(probeFromMiddle(*edge, 6.0 * inch), -1, nullptr);
        if (found != nullptr && found->getRoomType() == RoomType::kDeck) {
            found->setDeckFramed(framed);
        }
    }
    platform.setFacesValid(false);
}

void plan::invalidateDeckMembers(basePlan& other)
{
    SparsePtrArray<lobject*>& list = getPicture().getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        auto* member = dynamic_cast<frameBox*>(list.getAt(i));
        if (member != nullptr && member->getKind(frameBox::Kind::isDeck)) {
            other.invalidateObject(member, -1, true);
        }
    }
}
