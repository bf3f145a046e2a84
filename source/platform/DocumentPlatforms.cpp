// The platform steps of the document-wide rebuild: floor and ceiling
// platforms of rooms and decks, the platforms under roofs and the framing of
// decks.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Timers.h"
#include "foundation/Units.h"
#include "model/idManager.h"
#include "model/SmartID.h"
#include "model/managedObject.h"
#include "model/simpleID.h"
#include "platform/AtticWallMemory.h"
#include "platform/AutomaticPlatforms.h"
#include "platform/CeilingSplit.h"
#include "platform/DocumentPlatforms.h"
#include "platform/DrawnPlatformHoles.h"
#include "platform/FoundationWallHeights.h"
#include "platform/PlatformFromRoom.h"
#include "platform/PlatformJogs.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "roof/RoofWalls.h"
#include "roof/roofParms.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallHeightPass.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallOverlapResolver.h"
#include "wall/WallPlatformOpenings.h"

namespace {

// Whether the rebuild makes the generated attic walls again (see the start
// of makeAllPlats).
constexpr bool kAtticWallsAreMadeAgain = true;
constexpr const char* kDocumentPlatformsSource = "DocumentPlatforms";
constexpr int32_t kFloorMissingBetweenFloors = 272009020;
constexpr int32_t kPlatformProblemPoints = 272011619;
constexpr long long kHoleAlsoListed = 314004987;
constexpr int32_t kRoomFileVersion = 1537;
// Room types of the garage separation.
constexpr int16_t kGarageType = 26;
constexpr int16_t kCourtType = 2;
constexpr int16_t kPorchType = 3;
constexpr int16_t kSlabType = 27;
// The wall flag that the clearing pass lowers.
constexpr uint32_t kWallRebuildFlag = 0x8000;

// The rebuild makes a wall's heights again from the platforms, roofs and
// rooms, but for those the user fixed: tops and bases whose automatic switch
// is off, a footing bottom set by hand and pony splits. Every other height
// goes, whatever made it, and the wall's flag 0x8000 is lowered. Its
// platform openings stay: nothing in the rebuild lays them out again, so
// those a file holds would be lost.
bool keptThroughRebuild(const Wall& wall, const WallHeightSegment& segment)
{
    switch (segment.getKind()) {
    case WallHeightSegment::kTop:
        return !wall.isTopHeightAuto();
    case WallHeightSegment::kBase:
        return !wall.isBottomHeightAuto();
    case WallHeightSegment::kFootingBottom:
        return !wall.isAutoFootingBottom();
    case WallHeightSegment::kPonySplit:
        return true;
    default:
        return false;
    }
}

void clearRebuiltWallParts(Wall& wall)
{
    std::erase_if(wall.getHeightSegments(),
                  [&wall](const WallHeightSegment& segment) { return !keptThroughRebuild(wall, segment); });
    wall.setWallFlags(wall.getWallFlags() & ~kWallRebuildFlag);
    // The automatic platform openings are laid out again by the rebuild, and
    // the platforms' edges leave theirs on the walls again.
    wall.removeAutomaticPlatformOpenings();
    removePlatformEdgeOpenings(wall);
}

// First validations of the application's run; only the first rebuild
// collects the problem points.
int32_t gFirstValidations = 0;

// The floor defaults' floor height and ceiling height (sixteenths).
int32_t defaultFloorHeight(const plan& floor)
{
    const roomParam* par = floor.getRoomParam();
    return par != nullptr ? par->getFloorHeight() : 0;
}

int32_t defaultCeilingHeight(const plan& floor)
{
    const roomParam* par = floor.getRoomParam();
    return par != nullptr ? par->getCeilingHeight() : 0;
}

void setDefaultFloorHeight(plan& floor, int32_t height)
{
    if (roomParam* par = floor.getRoomParam()) {
        par->setFloorElevation(height);
    }
}

// The class of a floor-1 room in the garage separation; -1 for none.
int32_t garageClassOf(const room& r)
{
    const uint32_t flags = r.getRoomFlags();
    if ((flags & 0x200) != 0) {
        return 4;
    }
    switch (r.getRoomType()) {
    case kGarageType:
        return 0;
    case RoomType::kDeck:
        return 1;
    case kCourtType:
    case kPorchType:
        return 2;
    case kSlabType:
        return 3;
    default:
        return (flags & 0x08) != 0 ? 3 : -1;
    }
}

} // namespace

std::vector<room*> roomOversOf(Document& document, const plan& floor, int16_t type)
{
    std::vector<room*> overs;
    SparsePtrArray<room*>& list = document.getSuperRoomList();
    for (int32_t i = 0; i < list.size(); ++i) {
        room* over = list.getAt(i);
        if (over != nullptr && over->getRoomType() == type && over->getFloorPlanPtr() == &floor) {
            overs.push_back(over);
        }
    }
    return overs;
}

std::vector<room*> roomsWithOutlinesOf(plan& floor)
{
    std::vector<room*> overs;
    SparsePtrArray<room*>& rooms = floor.getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        room* r = rooms.getAt(i);
        if (r == nullptr || !r->isValid() || r->isSuperRoom() || r->getRoomType() == RoomType::kExterior ||
            !(r->getSignedArea() > 0.0) || r->getWallSides().size() < 2) {
            continue;
        }
        overs.push_back(r);
    }
    return overs;
}

// --- Floor elevations ----------------------------------------------------------------------

bool Document::updateFloorElevations()
{
    bool gap = false;
    plan* first = getFloorPlan(1);
    int32_t top = 0;
    if (first != nullptr) {
        setDefaultFloorHeight(*first, 0);
        top = defaultFloorHeight(*first) + defaultCeilingHeight(*first);
    }
    bool missing = false;
    for (int32_t i = 2; i < getFloorCount(); ++i) {
        plan* floor = getFloorPlan(i);
        if (floor == nullptr) {
            missing = true;
            continue;
        }
        // From the framing entry of the floor below: value 3 under the attic,
        // else values 6 and 8; without one 6 in under the attic, else 12 in.
        int32_t depth = floor->isAtticFloor() ? 96 : 192;
        if (const roofParmsA::Values* words = getRoofParms().getFloorValues(i - 1)) {
            depth = floor->isAtticFloor() ? (*words)[3] : (*words)[6] + (*words)[8];
        }
        setDefaultFloorHeight(*floor, top + depth);
        top = defaultFloorHeight(*floor) + defaultCeilingHeight(*floor);
        if (missing) {
            gap = true;
        }
    }
    if (plan* foundation = getFloorPlan(0)) {
        const roomParam* firstDefaults = first != nullptr ? first->getRoomParam() : nullptr;
        // Floor 1's structure from its framing entry, or 12 in without one;
        // none where floor 1's rooms take their floor from the room below.
        int32_t d = 192;
        if (const roofParmsA::Values* words = getRoofParms().getFloorValues(0)) {
            d = (*words)[6] + (*words)[8];
        }
        if (firstDefaults != nullptr && (firstDefaults->getFlags() & 0x20) != 0) {
            d = 0;
        }
        setDefaultFloorHeight(*foundation, -defaultCeilingHeight(*foundation) - d);
    }
    return gap;
}

// --- Clearing ------------------------------------------------------------------------------------

void Document::clearPlatforms()
{
    forEachFloor([](plan& floor) {
        SparsePtrArray<platForm*>& platforms = floor.getPlatforms();
        // A hole that also stands in the list leaves its chain.
        for (int32_t i = 0; i < platforms.size(); ++i) {
            platForm* outline = platforms.getAt(i);
            if (outline == nullptr || outline->isContained()) {
                continue;
            }
            polyLineS* loop = outline->getNextLoop();
            while (loop != nullptr) {
                polyLineS* after = loop->getNextLoop();
                auto* hole = dynamic_cast<platForm*>(loop);
                if (hole != nullptr && platforms.contains(hole)) {
                    reportInternalError(kDocumentPlatformsSource, __LINE__, kHoleAlsoListed);
                    hole->removeFromContainer();
                }
                loop = after;
            }
        }
        for (int32_t i = platforms.size() - 1; i >= 0; --i) {
            platForm* platform = platforms.getAt(i);
            if (platform == nullptr) {
                continue;
            }
            platform->setPictureIndex(-1);
            platforms.setAt(i, nullptr);
            delete platform;
        }
        SparsePtrArray<Wall*>& walls = floor.getWalls();
        for (int32_t i = 0; i < walls.size(); ++i) {
            if (Wall* wall = walls.getAt(i)) {
                clearRebuiltWallParts(*wall);
            }
        }
    });
}

// --- Holes and validation --------------------------------------------------------------------------

void validatePlatforms(Document& document, bool first)
{
    if (first) {
        ++gFirstValidations;
    }
    int32_t problems = 0;
    document.forEachFloor([&problems](plan& floor) {
        SparsePtrArray<platForm*>& platforms = floor.getPlatforms();
        for (int32_t i = 0; i < platforms.size(); ++i) {
            platForm* outline = platforms.getAt(i);
            if (outline == nullptr) {
                continue;
            }
            polyLineS* loop = outline;
            while (loop != nullptr) {
                polyLineS* after = loop->getNextLoop();
                // A loop of fewer than three edges or without area is unusable.
                const bool unusable = loop->numEdges() < 3 || std::fabs(loop->getArea()) < 1e-6;
                if (unusable && loop == outline) {
                    if (Document* owner = floor.getDocument()) {
                        detachPlatformWallHeights(*owner, *outline);
                    }
                    floor.removePlatform(outline);
                    delete outline;
                    ++problems;
                    break;
                }
                if (unusable) {
                    outline->deleteLoop(loop);
                    ++problems;
                }
                loop = after;
            }
        }
    });
    (void)problems;
}

void detachPlatformWallHeights(Document& document, const platForm& platform)
{
    document.forEachFloor([&platform](plan& floor) {
        SparsePtrArray<Wall*>& walls = floor.getWalls();
        for (int32_t i = 0; i < walls.size(); ++i) {
            if (Wall* wall = walls.getAt(i)) {
                std::erase_if(wall->getHeightSegments(), [&platform](const WallHeightSegment& segment) {
                    return segment.getSource().getCachedObject() == &platform;
                });
            }
        }
    });
}

// --- Garage separation ---------------------------------------------------------------------------

namespace {

// A room's floor height (sixteenths, relative to its floor) where it is set,
// else the floor's default.
int32_t effectiveFloorHeight(int32_t raw, int32_t floorDefault)
{
    return raw == roomParam::kUnset ? floorDefault : raw;
}

// Every room of every floor keeps its floor height in its saved copy, or
// takes it back from there.
void keepRoomFloorHeights(Document& document, bool restore)
{
    document.forEachFloor([restore](plan& floor) {
        SparsePtrArray<room*>& rooms = floor.getRooms();
        for (int32_t i = 0; i < rooms.size(); ++i) {
            room* r = rooms.getAt(i);
            roomParam* par = r != nullptr ? r->getRoomPar() : nullptr;
            if (par == nullptr) {
                continue;
            }
            if (restore) {
                par->setFloorHeight(par->getAltFloorHeight());
            } else {
                par->setAltFloorHeight(par->getFloorHeight());
            }
        }
    });
}

} // namespace

void separateGarages(plan& floor)
{
    struct Entry {
        roomParam* par;
        int32_t cls;
    };
    struct Other {
        const roomParam* par;
        int32_t cls;
    };
    std::vector<Entry> entries;
    std::vector<Other> everyRoom;
    const int32_t floorDefault = defaultFloorHeight(floor);
    SparsePtrArray<room*>& rooms = floor.getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        room* r = rooms.getAt(i);
        if (r == nullptr || r->getRoomPar() == nullptr) {
            continue;
        }
        const int32_t cls = garageClassOf(*r);
        everyRoom.push_back({r->getRoomPar(), cls});
        if (cls >= 0) {
            entries.push_back({r->getRoomPar(), cls});
        }
    }
    const auto current = [floorDefault](const roomParam& par) {
        return effectiveFloorHeight(par.getFloorHeight(), floorDefault);
    };
    const auto moved = [](const roomParam& par) { return par.getFloorHeight() != par.getAltFloorHeight(); };
    int32_t offsets[5] = {-1, -2, -3, -4, 700};
    bool marked[5] = {true, true, true, true, true};
    for (int round = 0;; ++round) {
        for (const Entry& e : entries) {
            if (marked[e.cls]) {
                e.par->setFloorHeight(effectiveFloorHeight(e.par->getAltFloorHeight(), floorDefault) + offsets[e.cls]);
            }
        }
        std::fill(std::begin(marked), std::end(marked), false);
        // A moved room that still meets a room at its height, one that
        // stayed or one of another class, marks its class.
        for (const Entry& s : entries) {
            if (marked[s.cls] || !moved(*s.par)) {
                continue;
            }
            const int32_t here = current(*s.par);
            for (const Other& p : everyRoom) {
                if (p.par == s.par || (current(*p.par) != here && here != floorDefault)) {
                    continue;
                }
                if (!moved(*p.par) || p.cls != s.cls) {
                    marked[s.cls] = true;
                    break;
                }
            }
        }
        const auto first = std::find(std::begin(marked), std::end(marked), true);
        if (first == std::end(marked) || round == 4) {
            break;
        }
        offsets[first - std::begin(marked)] -= 5;
    }
}

// --- The rebuild ---------------------------------------------------------------------------------

namespace {

// Visits each outline of a floor's platforms that no other holds, in slot
// order: the outline, then its holes, each loop with its edges.
template <class Visit>
void forEachPlatformLoopOfFloor(plan& floor, Visit visit)
{
    auto all = floor.getPlatforms().objects();
    while (platForm* outline = all.next()) {
        if (outline->isContained()) {
            continue;
        }
        for (polyLineS* loop = outline; loop != nullptr; loop = loop->getNextLoop()) {
            visit(*loop, loop->getEdges());
        }
    }
}

// The identities of a floor's platforms, their holes and their edges, in
// slot order, each outline before its edges and its holes after them.
std::vector<ManagedObject*> platformIdentitiesOfFloor(plan& floor)
{
    std::vector<ManagedObject*> pieces;
    forEachPlatformLoopOfFloor(floor, [&pieces](polyLineS& loop, const std::vector<Line*>& edges) {
        pieces.push_back(&loop);
        for (Line* edge : edges) {
            if (edge != nullptr) {
                pieces.push_back(edge);
            }
        }
    });
    return pieces;
}

// The references by which a floor's wall heights name what made them, wall
// by wall in slot order and each wall's heights in order. A reference is
// numbered in the document like any object, and the heights the rebuild
// makes again take new numbers.
std::vector<ManagedObject*> wallHeightSourcesOfFloor(plan& floor)
{
    std::vector<ManagedObject*> pieces;
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        if (Wall* wall = walls.getAt(i)) {
            for (WallHeightSegment& segment : wall->getHeightSegments()) {
                pieces.push_back(&segment.getSourceReference());
            }
        }
    }
    return pieces;
}

// The attic walls of a floor that the rebuild throws away and makes again,
// in slot order.
std::vector<ManagedObject*> atticWallsOfFloor(plan& floor)
{
    std::vector<ManagedObject*> walls;
    SparsePtrArray<Wall*>& all = floor.getWalls();
    for (int32_t i = 0; i < all.size(); ++i) {
        Wall* wall = all.getAt(i);
        if (wall != nullptr && wall->isAtticWall() && wall->isAutoGenerated()) {
            walls.push_back(wall);
        }
    }
    return walls;
}

// The references by which the heights along a floor's platform edges (those
// the roof planes give) name their roof planes, outline by outline as
// platformIdentitiesOfFloor walks them, each edge's heights in order.
std::vector<ManagedObject*> platformEdgeHeightSourcesOfFloor(plan& floor)
{
    std::vector<ManagedObject*> pieces;
    forEachPlatformLoopOfFloor(floor, [&pieces](polyLineS&, const std::vector<Line*>& edges) {
        for (Line* edge : edges) {
            platEd* record = edge != nullptr ? platEd::of(*edge) : nullptr;
            if (record == nullptr) {
                continue;
            }
            for (WallHeightSegment& segment : record->heightSegments) {
                pieces.push_back(&segment.getSourceReference());
            }
        }
    });
    return pieces;
}

using FloorIdentities = std::vector<ManagedObject*> (*)(plan&);

std::vector<std::vector<simpleID>> rememberIdentities(Document& document, FloorIdentities piecesOf)
{
    std::vector<std::vector<simpleID>> kept(size_t(std::max(0, document.getFloorCount())));
    for (int32_t l = 0; l < document.getFloorCount(); ++l) {
        if (plan* floor = document.getFloorPlan(l)) {
            for (ManagedObject* piece : piecesOf(*floor)) {
                kept[size_t(l)].push_back(piece->hasManager() ? piece->getID().withoutFlag() : simpleID::none());
            }
        }
    }
    return kept;
}

// What the rebuild makes again takes the numbers of what it replaces, piece
// by piece in the same order, where those numbers are still free: a plan
// opened and saved again writes the numbers it was read with, and the
// framing made from a platform keeps naming it by the same number. Pieces
// beyond the old ones, or whose old number another object took meanwhile,
// keep a new one.
void restoreIdentities(Document& document, const std::vector<std::vector<simpleID>>& kept, FloorIdentities piecesOf,
                       std::map<simpleID, simpleID>* renumbered = nullptr)
{
    idManager& manager = document.getIDManager();
    for (int32_t l = 0; l < document.getFloorCount() && size_t(l) < kept.size(); ++l) {
        plan* floor = document.getFloorPlan(l);
        if (floor == nullptr) {
            continue;
        }
        const std::vector<simpleID>& old = kept[size_t(l)];
        const std::vector<ManagedObject*> pieces = piecesOf(*floor);
        std::vector<std::pair<ManagedObject*, simpleID>> moving;
        for (size_t i = 0; i < pieces.size() && i < old.size(); ++i) {
            ManagedObject* piece = pieces[i];
            if (old[i].isNone() || !piece->hasManager() || &piece->getManager() != &document ||
                piece->getID().withoutFlag() == old[i]) {
                continue;
            }
            moving.emplace_back(piece, old[i]);
        }
        // All give their numbers up first, so that one may take a number
        // another held.
        std::vector<simpleID> given(moving.size());
        for (size_t i = 0; i < moving.size(); ++i) {
            given[i] = moving[i].first->getID().withoutFlag();
            moving[i].first->ManagedObject::releaseIdentity();
        }
        for (size_t i = 0; i < moving.size(); ++i) {
            auto& [piece, id] = moving[i];
            std::shared_ptr<ManagedObject> holder = manager.findObject(id, idManager::untranslated);
            // A reference the rebuild made meanwhile may have taken a
            // number its piece gave up for a while; it takes the number the
            // piece gives up now (nothing names a reference by its number).
            auto* reference = dynamic_cast<SmartID*>(holder.get());
            if (reference != nullptr && renumbered != nullptr && !manager.findObject(given[i], idManager::untranslated)) {
                reference->ManagedObject::releaseIdentity();
                manager.takeEntry(given[i], *reference);
                reference->setIdentity(given[i], document);
                holder.reset();
            }
            if (!holder) {
                manager.takeEntry(id, *piece);
                piece->setIdentity(id, document);
            } else {
                piece->ManagedObject::setDocument(document);
            }
            if (renumbered != nullptr) {
                (*renumbered)[given[i]] = piece->getID().withoutFlag();
            }
        }
    }
}

// References that named pieces by the numbers those pieces gave up name
// them by their new numbers. Every reference is an object of the document's
// id table, so the table is walked once; all are translated together, so
// that two pieces that swapped numbers keep their references apart.
void retargetReferences(Document& document, const std::map<simpleID, simpleID>& renumbered)
{
    if (renumbered.empty()) {
        return;
    }
    idManager& manager = document.getIDManager();
    std::vector<int> ids;
    manager.collectIDs(ids);
    for (int id : ids) {
        const std::shared_ptr<ManagedObject> object = manager.findObject(simpleID(uint32_t(id)), idManager::untranslated);
        auto* reference = dynamic_cast<SmartID*>(object.get());
        if (reference == nullptr) {
            continue;
        }
        const auto found = renumbered.find(reference->getTargetID().withoutFlag());
        if (found != renumbered.end()) {
            reference->setTargetID(found->second, document);
        }
    }
}

// A room's extent and the cabinets standing in it, taken again from the
// walls as they stand now: a wall or cabinet moved since the room's last
// update leaves both behind, and the platforms and the cabinet attachment
// read them.
void refreshRoomForPlatforms(room& r)
{
    double box[4];
    r.getWallSideBounds(box);
    r.collectCabinets(box, 0, 1);
}

void refreshFloorRoomsForPlatforms(plan& floor)
{
    SparsePtrArray<room*>& rooms = floor.getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        if (room* r = rooms.getAt(i)) {
            refreshRoomForPlatforms(*r);
        }
    }
}

// A stairwell (an open-below room) has no floor: the floor platform of the
// room around it is opened over it. Its own platform, which builds nothing,
// is added reversed, as a loop that the hole attachment gives to the floor
// platform holding it.
void openFloorsOverStairwells(plan& floor)
{
    SparsePtrArray<platForm*>& platforms = floor.getPlatforms();
    SparsePtrArray<room*>& rooms = floor.getRooms();
    std::vector<platForm*> holes;
    for (int32_t i = 0; i < platforms.size(); ++i) {
        platForm* p = platforms.getAt(i);
        if (p == nullptr || p->getPlatKind() != platForm::kFloor || !p->hasPlatFlag(platForm::kNoFaces) ||
            !(p->getSignedArea() > 0.0)) {
            continue;
        }
        const int32_t roomNo = p->getRoomNo();
        const room* source = roomNo >= 0 && roomNo < rooms.size() ? rooms.getAt(roomNo) : nullptr;
        if (source == nullptr || source->getRoomType() != RoomType::kOpenBelow) {
            continue;
        }
        auto* hole = new platForm(*p, false);
        hole->reverse();
        // A copy starts without the point the holder is found by.
        hole->setInteriorPoint(p->getInteriorPoint());
        holes.push_back(hole);
    }
    for (platForm* hole : holes) {
        floor.addPlatform(hole, -1);
    }
}

} // namespace

void Document::makeAllPlats()
{
    if (updateFloorElevations()) {
        if (!isChangingFloors()) {
            getMessagingSystem().report(kDocumentPlatformsSource, __LINE__, kWarning, kFloorMissingBetweenFloors);
        }
        return;
    }
    SelfLoggingDebugTimer timer("Document::makeAllPlats");

    // The numbers of what the rebuild makes again, so that what it makes
    // takes them back: the attic walls and the heights of every wall are
    // noted before the attic walls are taken out.
    const std::vector<std::vector<simpleID>> formerAtticWalls = rememberIdentities(*this, atticWallsOfFloor);
    const std::vector<std::vector<simpleID>> formerHeightSources = rememberIdentities(*this, wallHeightSourcesOfFloor);
    // The generated attic walls go, remembered, before anything is rebuilt
    // (they are made again from the roof heights the roof cut gives the
    // platform edges, and take back their numbers, doors and windows); then
    // the super rooms by floor height and by ceiling height, which the
    // platform passes read.
    if (kAtticWallsAreMadeAgain) {
        rememberAtticWalls();
    }
    clearSuperRooms();
    // Floor-1 rooms of the garage, deck, porch and slab kinds stand apart
    // from the others at their floor height while the room overs by floor
    // height are traced (the room overs keep the saved, real heights).
    keepRoomFloorHeights(*this, false);
    if (plan* first = getFloorPlan(1)) {
        separateGarages(*first);
    }
    rebuildAllFloorRooms(201);
    rebuildAllFloorRooms(200);
    const std::vector<std::vector<simpleID>> formerIdentities = rememberIdentities(*this, platformIdentitiesOfFloor);
    const std::vector<std::vector<simpleID>> formerEdgeHeightSources =
        rememberIdentities(*this, platformEdgeHeightSourcesOfFloor);
    clearPlatforms();
    timer.mark("allRoomOvers");

    int32_t lastHandled = -1;
    for (int32_t l = 0; l < getFloorCount(); ++l) {
        plan* floor = getFloorPlan(l);
        if (floor == nullptr) {
            continue;
        }
        if (floor->isAtticFloor()) {
            break;
        }
        lastHandled = l;
        refreshFloorRoomsForPlatforms(*floor);
        for (room* over : roomOversOf(*this, *floor, RoomType::kFloorGroup)) {
            if (platForm* platform = makePlatformFromRoom(*over, platForm::kFloor)) {
                floor->addPlatform(platform, -1);
            }
        }
        openFloorsOverStairwells(*floor);
        plan* below = getFloorPlan(l - 1);
        if (l > 1 && below != nullptr) {
            for (room* over : roomOversOf(*this, *below, RoomType::kCeilingGroup)) {
                if (platForm* platform = makePlatformFromRoom(*over, platForm::kCeilingBelow)) {
                    floor->addPlatform(platform, -1);
                }
            }
            forEachFloor([](plan& each) { attachPlatformHoles(each); });
            splitFloorCeilings(*floor);
        }
    }
    keepRoomFloorHeights(*this, true);
    timer.mark("separateGarage");

    forEachFloor([](plan& floor) {
        SparsePtrArray<room*>& rooms = floor.getRooms();
        for (int32_t i = 0; i < rooms.size(); ++i) {
            if (room* r = rooms.getAt(i)) {
                refreshRoomForPlatforms(*r);
                r->attachCabinetsToWalls();
            }
        }
    });
    timer.mark("attachCabs");

    if (lastHandled < 0) {
        restoreAtticWallMemory();
        return;
    }
    if (plan* top = getFloorPlan(lastHandled)) {
        for (room* over : roomOversOf(*this, *top, RoomType::kCeilingGroup)) {
            if (over->getWallSides().empty()) {
                continue;
            }
            if (platForm* platform = makePlatformFromRoom(*over, platForm::kTopCeiling)) {
                top->addPlatform(platform, -1);
            }
        }
    }
    forEachFloor([](plan& each) { attachPlatformHoles(each); });
    timer.mark("connectContained");

    validatePlatforms(*this, true);
    splitPlatformsByJoistLines(nullptr, nullptr);
    // Platforms the split left side by side overlap across small jogs.
    forEachFloor([](plan& floor) { closeFloorPlatformJogs(floor); });
    timer.mark("splitPlats");
    // Before anything refers to the platforms by number.
    restoreIdentities(*this, formerIdentities, platformIdentitiesOfFloor);

    // The walls take their tops and bottoms from the platforms over and
    // under them; then the platforms are cut where roof planes come down
    // into them, and their edges learn the roof heights along them.
    setWallHeightsFromPlatforms();
    timer.mark("doAllTruncate");
    cutAllPlatformsByRoofs();
    timer.mark("doAllRimToRoof");

    // Platform edges on wall faces learn the rooms beyond those walls.
    for (int32_t f = 1; f < getFloorCount(); ++f) {
        plan* floor = getFloorPlan(f);
        if (floor == nullptr || floor->isAtticFloor()) {
            continue;
        }
        SparsePtrArray<platForm*>& platforms = floor->getPlatforms();
        for (int32_t i = 0; i < platforms.size(); ++i) {
            platForm* platform = platforms.getAt(i);
            if (platform == nullptr) {
                continue;
            }
            if (platform->getPlatKind() == platForm::kFloor) {
                platform->linkEdgeRooms(*this, 2);
            }
            if (f > 1 || platform->getPlatKind() == platForm::kTopCeiling) {
                platform->linkEdgeRooms(*this, 1);
            }
        }
    }
    timer.mark("doAllLineElim");
    // The stair pass: walls under stair flights follow the treads.
    cutWallsUnderStairs();
    timer.mark("stairWallTruncate");

    // The attic floor and its walls, which end the attic-wall memory.
    {
        SelfLoggingDebugTimer step("Document::makeAttic");
        makeAttic();
    }
    restoreAtticWallMemory();
    timer.mark("makeAttic");

    // Attic walls that meet others overlap no more; the rooms of their
    // floors follow; then the roof edges resting on them move onto them.
    forEachFloor([](plan& floor) {
        std::vector<std::pair<Wall*, simpleID>> attic;
        SparsePtrArray<Wall*>& walls = floor.getWalls();
        for (int32_t i = 0; i < walls.size(); ++i) {
            Wall* wall = walls.getAt(i);
            if (wall != nullptr && wall->isAtticWall() && wall->isAutoGenerated()) {
                attic.emplace_back(wall, wall->getID());
            }
        }
        if (attic.empty()) {
            return;
        }
        // The attic walls the user changed, which the rebuild keeps as they are.
        std::set<const Wall*> usersOwn;
        for (int32_t i = 0; i < walls.size(); ++i) {
            const Wall* wall = walls.getAt(i);
            if (wall != nullptr && wall->isAtticWall() && !wall->isAutoGenerated()) {
                usersOwn.insert(wall);
            }
        }
        // A resolution may delete other walls of the list: they are known by id.
        std::set<simpleID> gone;
        for (const auto& [wall, id] : attic) {
            if (!walls.contains(wall) || (!id.isNone() && gone.count(id) != 0)) {
                continue;
            }
            const WallOverlapResolver resolve(*wall);
            gone.insert(resolve.getDeletedWalls().begin(), resolve.getDeletedWalls().end());
        }
        // The updates of the resolutions, of each wall and of the generated
        // walls it trimmed or split, are no edits of the user's: those walls
        // stay generated, so that the next rebuild makes them again as the
        // opening of the saved plan would, instead of keeping them as drawn.
        for (int32_t i = 0; i < walls.size(); ++i) {
            Wall* wall = walls.getAt(i);
            if (wall != nullptr && wall->isAtticWall() && usersOwn.count(wall) == 0) {
                wall->setAutoGenerated(true);
            }
        }
        floor.rebuildRooms(1, kRoomFileVersion);
    });
    moveRoofEdgesToWalls(1);
    timer.mark("roofEdgeMove");
    linkAllPlatformEdgesToWalls(*this);
    timer.mark("overlapPlatforms");
    timer.mark("doAllMergeWallHi");
    // Foundation walls go under the floor structure of the rooms beside
    // them, on the foundation and under the first floor.
    lowerFoundationWalls(*this, 0);
    lowerFoundationWalls(*this, 1);
    timer.mark("lowerFoundWalls");
    forEachFloor([](plan& floor) { fixFoundationCornerSteps(floor); });
    fixWallCornerHeights();
    timer.mark("fixWallCornerHeights");

    cutDrawnPlatformHoles(*this);
    applyPlatformEdgeOffsets();
    timer.mark("clipForTiltAndMoveIn");

    // The wall heights settle on every floor, their tops then rising to the
    // roof planes running along them and stepping up under higher floor
    // platforms of the floor above; the roof planes learn the walls whose
    // heights they now set, and the loops the wall passes left unusable go.
    {
        SelfLoggingDebugTimer step("computeWallHeights");
        computeWallHeights(*this, 0, nullptr);
    }
    {
        SelfLoggingDebugTimer step("raiseTopsToParallelRoofs");
        raiseTopsToParallelRoofs(*this, nullptr);
    }
    {
        SelfLoggingDebugTimer step("addStepUpSegments");
        addStepUpSegments(*this);
    }
    forEachFloor([](plan& floor) {
        SparsePtrArray<Wall*>& walls = floor.getWalls();
        for (int32_t i = 0; i < walls.size(); ++i) {
            if (Wall* wall = walls.getAt(i)) {
                wall->updateBumpOutWindows();
            }
        }
    });
    relinkRoofWalls(*this);
    validatePlatforms(*this, false);
    // The roof cuts and the wall passes split and dropped pieces after the
    // numbers were given back, and the attic walls are new: the pieces as
    // they end and the attic walls take the numbers of those they replace,
    // and what already names them follows, so that a plan opened and saved
    // unchanged keeps its numbers.
    {
        std::map<simpleID, simpleID> renumbered;
        restoreIdentities(*this, formerIdentities, platformIdentitiesOfFloor, &renumbered);
        restoreIdentities(*this, formerAtticWalls, atticWallsOfFloor, &renumbered);
        retargetReferences(*this, renumbered);
    }
    restoreIdentities(*this, formerHeightSources, wallHeightSourcesOfFloor);
    restoreIdentities(*this, formerEdgeHeightSources, platformEdgeHeightSourcesOfFloor);
    timer.mark("elimThinPlat");
    timer.mark("marriageRejoin");

    forEachFloor([](plan& floor) { floor.rebuildRooms(0, kRoomFileVersion); });
    timer.mark("updateRooms");
}

void Document::prepareRoofPlatforms()
{
    clearPlatforms();
}

int32_t makeAutomaticPlatforms(plan&)
{
    return 0;
}
