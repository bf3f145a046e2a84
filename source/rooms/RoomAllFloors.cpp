// The all-floor room rebuild: the rooms of every floor are rebuilt, then the
// connected rooms of one floor whose floor (or ceiling) heights are equal
// are grouped into super rooms, traced round the group like a room of their
// own and kept in the document's super-room list.
#include "rooms/RoomAllFloors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "rooms/RoomAllFloorsKeys.h"
#include "rooms/RoomTrace.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

constexpr long long kSeedFailedAgain = 314000565;
constexpr long long kTooManyOverlaps = 314000227;
constexpr long long kSeedAtWallStart = 314008857;
constexpr long long kSeedAtWallEnd = 314008858;
constexpr long long kNoSeed = 314003444;
// The floor takes no part in room detection.
constexpr int16_t kNoRoomDetection = 0x1;
// Capacities of the cover lists of the steps.
constexpr int16_t kBuildCoverCapacity = 40;
constexpr int16_t kCompleteCapacity = 32;
// Distinct rooms a super room looks at for its neighbours.
constexpr size_t kMostNeighbours = 24;

int16_t superTypeOf(int16_t mode)
{
    return mode == RoomType::kFloorGroup ? int16_t(RoomType::kFloorGroup) : int16_t(RoomType::kCeilingGroup);
}

// Whether the wall carries a link of a room of the type on either side.
bool wallHasLinkOfType(const Wall& wall, int16_t type)
{
    for (int16_t side = 0; side < 2; ++side) {
        for (const RoomWallSide* link = wall.getRoomSides(side); link != nullptr; link = link->next) {
            if (link->roomPtr != nullptr && link->roomPtr->getRoomType() == type) {
                return true;
            }
        }
    }
    return false;
}

// The ceiling elevation of a super room (integer units): its own ceiling
// height, else the floor's, above the floor's elevation.
int64_t superCeilingElevation(const room& r)
{
    const plan* floor = r.getFloorPlanPtr();
    const roomParam* defaults = floor != nullptr ? floor->getRoomParam() : nullptr;
    const int64_t base = defaults != nullptr ? defaults->getFloorElevation() : 0;
    return base + roomCeilingUnits(r);
}

// --- Floors passed again unchanged -----------------------------------------
//
// A pass of one mode traces a floor's super rooms from the floor's walls,
// its rooms and their height keys alone. When all of those are as they were
// at the last pass of the same mode, tracing again would make the same super
// rooms in the same order, so the pass puts copies of what it made then in
// the same list slots and links them to the same wall sides instead. This
// serves the platform and roof rebuilds, which run their passes over every
// floor while a user has changed one at most.
//
// What is compared: first, whether the floor's walls and the links of its
// rooms can have changed, by the evidence the room rebuild itself goes by to
// leave a settled floor untraced: a pass that finds the floor's dirty mark
// other than the -1 every pass leaves (an edit of a wall always leaves it),
// or whose rebuild of the floor does not find it settled, counts an edit of
// the floor. Then, word for word, what that leaves out: the floor's rooms
// with their areas and the height keys the pass asks of them, the super rooms
// already listed and the links of those on this floor, the floor's flags and
// defaults, and the units.

struct FloorPassRecord {
    const plan* floor = nullptr;
    int32_t mode = 0;
    uint64_t edits = 0;
    std::vector<uint64_t> inputs;
    // What the pass listed, in the order it made it: the slot and a copy of
    // the super room as the floor's work left it, linked to no wall.
    std::vector<std::pair<int32_t, std::unique_ptr<room>>> made;
};

// A copy kept here is in no wall's lists: its links go without unlinking
// (the walls may be gone by then).
void discardCopy(std::unique_ptr<room>& copy)
{
    if (copy != nullptr) {
        copy->setWallSides({});
        copy.reset();
    }
}

struct FloorPassRecords {
    std::vector<FloorPassRecord> records;
    // Each floor's count of passes that counted an edit of it: a record
    // taken before the last of them is of a floor since changed.
    std::unordered_map<const basePlan*, uint64_t> edits;
    // The words of the floor asked now, reused from pass to pass.
    std::vector<uint64_t> scratch;
    FloorPassRecord* find(const plan* floor, int32_t mode)
    {
        for (FloorPassRecord& record : records) {
            if (record.floor == floor && record.mode == mode) {
                return &record;
            }
        }
        return nullptr;
    }
    void drop(FloorPassRecord& record)
    {
        for (auto& entry : record.made) {
            discardCopy(entry.second);
        }
        records.erase(records.begin() + (&record - records.data()));
    }
    void forget(const basePlan* floor)
    {
        edits.erase(floor);
        for (size_t i = records.size(); i-- > 0;) {
            if (records[i].floor == floor) {
                for (auto& entry : records[i].made) {
                    discardCopy(entry.second);
                }
                records.erase(records.begin() + std::ptrdiff_t(i));
            }
        }
    }
};

// Made once and never destroyed: floors going at the program's end let go
// of their records through it.
FloorPassRecords& floorPassRecords()
{
    static FloorPassRecords* kept = new FloorPassRecords();
    return *kept;
}

// The super rooms the floor's work lists, in the order it makes them, while
// a record of that work is being taken.
std::vector<std::pair<int32_t, room*>>* gListedNow = nullptr;

class ListedNowScope {
public:
    explicit ListedNowScope(std::vector<std::pair<int32_t, room*>>& listed) : mBefore(gListedNow)
    {
        gListedNow = &listed;
    }
    ~ListedNowScope() { gListedNow = mBefore; }
    ListedNowScope(const ListedNowScope&) = delete;
    ListedNowScope& operator=(const ListedNowScope&) = delete;

private:
    std::vector<std::pair<int32_t, room*>>* mBefore;
};

uint64_t bitsOf(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void addKey(std::vector<uint64_t>& words, const RoomHeightKey& key, int16_t extra, int32_t flagBits)
{
    words.push_back(uint64_t(uint32_t(key.value)) << 32 | uint64_t(uint16_t(key.structureA)) << 16 |
                    uint64_t(uint16_t(key.structureB)));
    words.push_back(uint64_t(uint16_t(key.floorStructureType)) << 48 | uint64_t(uint16_t(key.materialNumber)) << 32 |
                    uint64_t(uint16_t(key.flags)) << 16 | uint64_t(uint16_t(extra)));
    words.push_back(uint64_t(uint32_t(flagBits)));
}

uint64_t addressOf(const void* object)
{
    return uint64_t(reinterpret_cast<uintptr_t>(object));
}

// A link's wall, side and points.
void addLink(std::vector<uint64_t>& words, const RoomWallSide& link)
{
    words.push_back(addressOf(link.wall) | uint64_t(link.side & 1));
    words.push_back(addressOf(link.startVertex));
    words.push_back(addressOf(link.endVertex));
}

// What the floor's super-room tracing of the mode reads beyond its walls and
// links, as words; false when a room of the floor is not on it (its key
// would be reported), and the floor is not described.
bool describeFloorInputs(plan& floor, int16_t mode, int32_t askedMode, const SparsePtrArray<room*>& superRooms,
                         std::vector<uint64_t>& words)
{
    words.clear();
    const int16_t flags = SuperRooms::groupingFlags(mode);
    words.push_back(uint64_t(uint32_t(askedMode)));
    words.push_back(uint64_t(uint16_t(gStepsPerInch)));
    words.push_back(bitsOf(gRoundUnitsPerInch));
    words.push_back(uint64_t(uint16_t(floor.getPlanFlags())) << 32 | uint64_t(uint16_t(floor.getFloorNumber())));
    words.push_back(uint64_t(uint32_t(floor.getRoomsDirty())));
    if (const roomParam* defaults = floor.getRoomParam()) {
        words.push_back(uint64_t(uint32_t(defaults->getCeilingHeight())) << 32 |
                        uint64_t(uint32_t(defaults->getFloorElevation())));
    }
    // The list as the floor's work finds it: which slots are taken, and the
    // super rooms of other kinds on this floor's walls.
    words.push_back(uint64_t(uint32_t(superRooms.size())) << 32 | uint64_t(uint32_t(superRooms.getFirstFree())));
    for (int32_t i = 0; i < superRooms.size(); ++i) {
        const room* r = superRooms.getAt(i);
        if (r == nullptr || r->getFloorPlanPtr() != &floor) {
            words.push_back(r == nullptr ? 0u : 1u);
            continue;
        }
        words.push_back(uint64_t(uint32_t(r->getRoomType())) << 32 | uint64_t(r->getWallSides().size()));
        for (const auto& link : r->getWallSides()) {
            addLink(words, *link);
        }
    }
    words.push_back(uint64_t(uint32_t(floor.getWalls().size())));
    SparsePtrArray<room*>& rooms = floor.getRooms();
    words.push_back(uint64_t(uint32_t(rooms.size())));
    // The rooms lie apart in memory: each is asked for a few rooms ahead of
    // its turn, and its parameters a little later.
    constexpr int32_t kRoomsAhead = 8;
    constexpr int32_t kParametersAhead = 4;
    for (int32_t i = 0; i < rooms.size(); ++i) {
        if (const room* ahead = rooms.getAt(i + kRoomsAhead)) {
            ahead->prefetchForPass();
        }
        if (const room* ahead = rooms.getAt(i + kParametersAhead)) {
            __builtin_prefetch(ahead->getRoomPar());
        }
        const room* r = rooms.getAt(i);
        words.push_back(addressOf(r));
        if (r == nullptr) {
            continue;
        }
        words.push_back(uint64_t(uint32_t(r->getRoomType())) << 32 | uint64_t(uint32_t(r->getSequence())));
        words.push_back(bitsOf(r->getSignedArea()));
        words.push_back(uint64_t(r->getWallSides().size()));
        if (r->getFloorPlanPtr() != &floor) {
            return false;
        }
        if (r->getRoomType() != RoomType::kExterior && !r->isSuperRoom()) {
            int16_t extra = 0;
            int32_t flagBits = 0;
            const RoomHeightKey key = r->getHeightKey(flags, extra, flagBits);
            addKey(words, key, extra, flagBits);
            // The key the seeds of super rooms ask, with the alternative
            // floor height, differs from this one in that height alone.
            const roomParam* par = r->getRoomPar();
            words.push_back(uint64_t(uint32_t(par != nullptr ? par->getAltFloorHeight() : roomParam::kUnset)));
        }
    }
    return true;
}

// Puts copies of what the record's pass made into the list and on the
// walls, as that pass did. False, with nothing of it left, when a slot or a
// wall side is not as it was then.
bool replayFloorPass(const FloorPassRecord& record, SparsePtrArray<room*>& list)
{
    std::vector<int32_t> placed;
    placed.reserve(record.made.size());
    bool whole = true;
    for (const auto& [slot, copy] : record.made) {
        if (list.getFirstFree() != slot) {
            whole = false;
            break;
        }
        auto made = std::make_unique<room>(*copy);
        if (!made->linkToWalls(true)) {
            whole = false;
            break;
        }
        list.setAt(slot, made.release());
        placed.push_back(slot);
    }
    if (!whole) {
        for (const int32_t slot : placed) {
            room* r = list.getAt(slot);
            list.setAt(slot, nullptr);
            delete r;
        }
    }
    return whole;
}

} // namespace

namespace SuperRooms {

int16_t groupingFlags(int16_t mode)
{
    switch (mode) {
    case 201:
        return RoomKeyFlags::kFloorMode;
    case 202:
        return RoomKeyFlags::kCeilingMode | RoomKeyFlags::kNoStructure;
    default:
        return RoomKeyFlags::kCeilingMode;
    }
}

int32_t atticCeilingMarker()
{
    return -13 * int32_t(gStepsPerInch);
}

void adjustAtticRooms(plan& floor, int16_t mode, int16_t restore)
{
    SparsePtrArray<room*>& rooms = floor.getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        room* r = rooms.getAt(i);
        if (r == nullptr || r->getRoomType() != RoomType::kAttic || r->getRoomPar() == nullptr) {
            continue;
        }
        roomParam& par = *r->getRoomPar();
        if (mode == 200 || mode == 201) {
            par.setFlags(restore != 0 ? par.getFlags() & ~roomParam::kSuppressRoof
                                      : par.getFlags() | roomParam::kSuppressRoof);
        } else if (mode == 202) {
            if (restore != 0) {
                par.setCeilingHeight(par.getAltFloorHeight());
            } else {
                par.setAltFloorHeight(par.getCeilingHeight());
                par.setCeilingHeight(atticCeilingMarker());
            }
        }
    }
}

std::vector<uint8_t> pairedWallSides(const room& r)
{
    // A link is paired when the room has links on two sides of its wall:
    // the links are grouped by wall (the grouping's order is never seen),
    // and a group holding both sides marks each of its links.
    const auto& sides = r.getWallSides();
    std::vector<std::pair<const Wall*, uint32_t>> byWall;
    byWall.reserve(sides.size());
    for (size_t i = 0; i < sides.size(); ++i) {
        byWall.emplace_back(sides[i]->wall, uint32_t(i));
    }
    std::sort(byWall.begin(), byWall.end(), [](const auto& a, const auto& b) {
        return std::less<const Wall*>()(a.first, b.first) || (a.first == b.first && a.second < b.second);
    });
    std::vector<uint8_t> paired(sides.size(), 0);
    for (size_t from = 0; from < byWall.size();) {
        size_t to = from + 1;
        bool both = false;
        const int16_t first = sides[byWall[from].second]->side;
        for (; to < byWall.size() && byWall[to].first == byWall[from].first; ++to) {
            both = both || sides[byWall[to].second]->side != first;
        }
        if (both) {
            for (size_t k = from; k < to; ++k) {
                paired[byWall[k].second] = 1;
            }
        }
        from = to;
    }
    return paired;
}

bool nextUnpairedWallSide(const room& r, const std::vector<uint8_t>& paired, size_t& index)
{
    const auto& sides = r.getWallSides();
    for (; index < sides.size(); ++index) {
        if (sides[index]->roomPtr == nullptr) {
            VIX_THROW(kVixNullPointer, "roomEnt->roomPtr");
        }
        if (index >= paired.size() || paired[index] == 0) {
            return false;
        }
    }
    return true;
}

bool nextUnpairedWallSide(const room& r, size_t& index)
{
    return nextUnpairedWallSide(r, pairedWallSides(r), index);
}

int16_t collectOverlappingSides(const RoomWallSide& link, RoomWallSide* entries[], int16_t capacity)
{
    if (link.wall == nullptr || link.roomPtr == nullptr) {
        return 0;
    }
    const Wall& wall = *link.wall;
    const int32_t a = wall.getPointIndex(link.startVertex);
    const int32_t b = wall.getPointIndex(link.endVertex);
    const int32_t lo = std::min(a, b);
    const int32_t hi = std::max(a, b);
    const bool fromSuper = link.roomPtr->isSuperRoom();
    int16_t count = 0;
    for (RoomWallSide* there = wall.getRoomSides(link.side); there != nullptr; there = there->next) {
        const room* other = there->roomPtr;
        if (other == nullptr) {
            continue;
        }
        if (fromSuper ? other->isSuperRoom() : other->getRoomType() != RoomType::kCeilingGroup) {
            continue;
        }
        const int32_t pa = wall.getPointIndex(there->startVertex);
        const int32_t pb = wall.getPointIndex(there->endVertex);
        const int32_t plo = std::min(pa, pb);
        const int32_t phi = std::max(pa, pb);
        if (!(lo < phi && plo < hi)) {
            continue;
        }
        if (count > 0 && entries[count - 1] == there) {
            continue;
        }
        if (count >= capacity) {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kTooManyOverlaps);
            continue;
        }
        entries[count++] = there;
    }
    return count;
}

void markSuperRoomCover(int32_t& position, int16_t covered[], int32_t rmSize, int16_t type, plan& floor,
                        RoomWallSide* entries[], int16_t capacity)
{
    Document* document = floor.getDocument();
    if (document == nullptr) {
        return;
    }
    SparsePtrArray<room*>& list = document->getSuperRoomList();
    for (int32_t i = position; i < list.size(); ++i) {
        room* super = list.getAt(i);
        if (super == nullptr || super->getFloorPlanPtr() != &floor || super->getRoomType() != type) {
            continue;
        }
        room* gathered[kMostNeighbours];
        size_t gatheredCount = 0;
        for (const auto& link : super->getWallSides()) {
            const int16_t n = collectOverlappingSides(*link, entries, capacity);
            for (int16_t k = 0; k < n; ++k) {
                room* rP = entries[k]->roomPtr;
                const int32_t sequence = rP->getSequence();
                // A room outside the table is reported and left unmarked:
                // its flag would lie outside the table.
                if (sequence < 0 || sequence >= rmSize) {
                    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "rP->sequence < rmSize");
                    continue;
                }
                covered[sequence] = 1;
                if (gatheredCount < kMostNeighbours &&
                    std::find(gathered, gathered + gatheredCount, rP) == gathered + gatheredCount) {
                    gathered[gatheredCount++] = rP;
                }
            }
        }
        int32_t largest = -1;
        double largestArea = 0.0;
        int32_t attic = -1;
        for (size_t g = 0; g < gatheredCount; ++g) {
            const room* r = gathered[g];
            if (r->getSignedArea() > largestArea) {
                largestArea = r->getSignedArea();
                largest = r->getSequence();
            }
            if (r->getRoomType() == RoomType::kAttic) {
                attic = r->getSequence();
            }
        }
        super->setRoundedDimension(0, largest);
        super->setRoundedDimension(1, attic);
    }
    position = list.size();
}

} // namespace SuperRooms

room* plan::buildSuperRoom(Wall* wall, WallVertex* start, int16_t side, int16_t mode)
{
    if (wall == nullptr || start == nullptr || (side != 0 && side != 1) || mDocument == nullptr) {
        return nullptr;
    }
    const int16_t flags = SuperRooms::groupingFlags(mode);
    // The seed room across the wall must hold the stretch leaving the point.
    const int32_t e = wall->getPointIndex(start);
    const int32_t last = int32_t(wall->getVertices().size()) - 1;
    if (e < 0 || e > last) {
        throw std::out_of_range("buildSuperRoom: point index");
    }
    const int32_t neighbour = side == 0 ? e + 1 : e - 1;
    if (neighbour < 0 || neighbour > last) {
        return nullptr;
    }
    bool seeded = false;
    for (const RoomWallSide* link = wall->getRoomSides(int16_t(1 - side)); link != nullptr && !seeded;
         link = link->next) {
        const int32_t a = wall->getPointIndex(link->startVertex);
        const int32_t b = wall->getPointIndex(link->endVertex);
        const int32_t lo = std::min(a, b);
        const int32_t hi = std::max(a, b);
        seeded = a >= 0 && b >= 0 && lo <= std::min(e, neighbour) && std::max(e, neighbour) <= hi;
    }
    if (!seeded) {
        return nullptr;
    }
    RoomTraceRequest request;
    request.startWall = wall;
    request.startPoint = start;
    request.side = side;
    request.flags = flags;
    // The loop is measured once it is turned round, below.
    request.leaveUnmeasured = true;
    room* made = traceRoom(request);
    if (made == nullptr) {
        return nullptr;
    }
    const int16_t type = superTypeOf(mode);
    made->setRoomType(type);
    made->reverseWallSides();
    made->computeGeometry();
    // Another super room of the class already on a span: this one goes, and
    // the rooms along that wall stay as they are.
    if (!made->linkToWalls(true)) {
        delete made;
        return nullptr;
    }
    int16_t extra = 0;
    int32_t outFlags = 0;
    const RoomHeightKey k = wall->getRoomKeyAt(side, e, 0, flags | RoomKeyFlags::kAltFloor, extra, outFlags);
    const int t = (k.flags & 0xE) != 0 ? 2 : (k.flags & 1) != 0 ? 1 : 0;
    roomParam& par = *made->getRoomPar();
    if (type == RoomType::kCeilingGroup) {
        par.setCeilingHeight(k.value);
        par.setCeilingPlatformThickness(k.structureA);
        uint32_t f = par.getFlags() & ~(roomParam::kCeilingPresent | roomParam::kSuppressRoof);
        f |= t == 2 ? roomParam::kSuppressRoof : t == 1 ? roomParam::kCeilingPresent : 0u;
        par.setFlags(f);
    } else {
        par.setFloorHeight(k.value);
        par.setFloorStructureThickness(int16_t(k.structureA - k.structureB));
        par.setSubfloorThickness(k.structureB);
        // Row 0 of the floor materials: the subfloor material and the floor
        // structure type of the rooms grouped.
        par.getFloorMaterials()[0][4] = k.materialNumber;
        par.getFloorMaterials()[0][5] = k.floorStructureType;
        uint32_t f = par.getFlags();
        if (t != 0) {
            f |= roomParam::kFloorFromBelow;
        } else if ((outFlags & 0x80) != 0) {
            f |= 0x80;
        }
        f |= uint32_t(outFlags & (0x100 | 0x200 | 0x20));
        par.setFlags(f);
    }
    SparsePtrArray<room*>& list = mDocument->getSuperRoomList();
    const int32_t slot = list.getFirstFree();
    list.setAt(slot, made);
    if (gListedNow != nullptr) {
        gListedNow->emplace_back(slot, made);
    }
    // Stretches no super room faces yet seed super rooms of their own.
    const size_t count = made->getWallSides().size();
    // Filled afresh for each link: only the entries answered are read.
    OppositeCoverEntry entries[kBuildCoverCapacity];
    for (size_t i = 0; i < count && i < made->getWallSides().size(); ++i) {
        const RoomWallSide& link = *made->getWallSides()[i];
        const int16_t n = link.getOppositeCover(entries, kBuildCoverCapacity);
        for (int16_t g = 0; g < n; ++g) {
            if (entries[g].link == nullptr) {
                buildSuperRoom(link.wall, link.startVertex, link.side, mode);
            }
        }
    }
    return made;
}

void plan::completeSuperRooms(int16_t mode)
{
    if (mDocument == nullptr) {
        return;
    }
    const int16_t flags = SuperRooms::groupingFlags(mode);
    const int16_t keyType = superTypeOf(mode);
    const int32_t rmSize = 3 * (mRooms.size() + 10);
    std::vector<int16_t> covered(size_t(rmSize), 0);
    auto isCovered = [&](const room* r) {
        const int32_t s = r->getSequence();
        return s >= 0 && s < rmSize && covered[size_t(s)] != 0;
    };
    auto keyOf = [flags](const room& r) {
        int16_t extra = 0;
        int32_t bits = 0;
        return heightKeyOf(r, flags, extra, bits);
    };
    RoomWallSide* overlaps[kCompleteCapacity];
    // Filled afresh for each link: only the entries answered are read (made
    // once, not cleared again for every link of every room).
    OppositeCoverEntry entries[kCompleteCapacity];
    int32_t position = 0;
    SuperRooms::markSuperRoomCover(position, covered.data(), rmSize, keyType, *this, overlaps, kCompleteCapacity);
    // Each pass that ends with a new super room covers more rooms; a pass
    // more than there are rooms cannot.
    const int32_t mostPasses = mRooms.size() + 1;
    bool again = true;
    for (int32_t pass = 0; again && pass < mostPasses; ++pass) {
        again = false;
        // Rooms lie apart in memory: the pass asks for each a few rooms
        // ahead of its turn.
        constexpr int32_t kFetchAhead = 4;
        for (int32_t i = 0; i < mRooms.size(); ++i) {
            if (const room* ahead = mRooms.getAt(i + kFetchAhead)) {
                ahead->prefetchForPass();
            }
            room* r = mRooms.getAt(i);
            if (r == nullptr || isCovered(r) || r->getRoomType() == RoomType::kExterior || r->isSuperRoom()) {
                continue;
            }
            const RoomHeightKey k = keyOf(*r);
            RoomWallSide* q = nullptr;
            RoomWallSide* f = nullptr;
            for (const auto& link : r->getWallSides()) {
                if (isCovered(r)) {
                    break;
                }
                const int16_t n = link->getOppositeCover(entries, kCompleteCapacity);
                for (int16_t g = int16_t(n - 1); g >= 0; --g) {
                    RoomWallSide* across = entries[g].link;
                    if (across == nullptr || across->roomPtr == nullptr) {
                        continue;
                    }
                    if (keyOf(*across->roomPtr).equals(k)) {
                        if (isCovered(across->roomPtr)) {
                            const int32_t s = r->getSequence();
                            if (s >= 0 && s < rmSize) {
                                covered[size_t(s)] = 1;
                            }
                            break;
                        }
                    } else {
                        q = link.get();
                        f = across;
                    }
                }
            }
            if (isCovered(r) || q == nullptr) {
                continue;
            }
            Wall* wall = q->wall;
            const int32_t u = int32_t(wall->getVertices().size()) - 1;
            int32_t g = wall->getPointIndex(q->endVertex);
            const int32_t m = wall->getPointIndex(f->startVertex);
            if (q->side == 1) {
                if (g == u || m == u) {
                    reportInternalErrorCode(__FILE_NAME__, __LINE__, kSeedAtWallEnd);
                }
                g = std::max(g, m);
            } else if (g == 0 || m == 0) {
                reportInternalErrorCode(__FILE_NAME__, __LINE__, kSeedAtWallStart);
            } else if ((g == u && m != u) || (m != u && m < g)) {
                g = m;
            }
            room* made = nullptr;
            if (g >= 0 && g <= u) {
                made = buildSuperRoom(wall, wall->getVertices()[size_t(g)].get(), int16_t(1 - q->side), mode);
            }
            if (made != nullptr) {
                SuperRooms::markSuperRoomCover(position, covered.data(), rmSize, keyType, *this, overlaps,
                                               kCompleteCapacity);
            } else {
                reportInternalErrorCode(__FILE_NAME__, __LINE__, kNoSeed);
            }
            again = made != nullptr;
        }
    }
}

void Document::clearSuperRooms()
{
    for (int32_t i = 0; i < mSuperRoomList.size(); ++i) {
        delete mSuperRoomList.getAt(i);
    }
    while (mSuperRoomList.size() > 0) {
        mSuperRoomList.setAt(mSuperRoomList.size() - 1, nullptr);
    }
}

void Document::endSuperRoomPass(int16_t mode)
{
    for (int32_t i = 0; i < getFloorCount(); ++i) {
        if (plan* floor = getFloorPlan(i)) {
            floor->setRoomsDirty(-1);
            if (i >= 1) {
                SuperRooms::adjustAtticRooms(*floor, mode, 1);
            }
        }
    }
    if (mode != 202) {
        return;
    }
    const int32_t marker = SuperRooms::atticCeilingMarker();
    for (int32_t i = 0; i < mSuperRoomList.size(); ++i) {
        room* r = mSuperRoomList.getAt(i);
        if (r != nullptr && r->getRoomPar() != nullptr && r->getRoomPar()->getCeilingHeight() == marker) {
            mSuperRoomList.setAt(i, nullptr);
            delete r;
        }
    }
    mSuperRoomList.compact();
}

void SuperRooms::forgetFloorPasses(const basePlan& floor)
{
    floorPassRecords().forget(&floor);
}

void Document::rebuildAllFloorRooms(int16_t mode)
{
    const int32_t askedMode = mode;
    FloorPassRecords& records = floorPassRecords();
    int32_t marker = 0;
    if (mode == 300) {
        mode = 200;
        marker = -11;
    } else if (mode == 301) {
        mode = 200;
        marker = -12;
    }
    const int16_t keyType = mode == 202 ? int16_t(200) : mode;
    // The floors this pass counts an edit of.
    std::vector<const plan*> editedNow;
    for (int32_t i = 0; i < getFloorCount(); ++i) {
        if (plan* floor = getFloorPlan(i)) {
            const bool markLeftByAPass = floor->getRoomsDirty() == -1;
            if (!rebuildRoomsForAllFloorPass(*floor, kCurrentFileVersion) || !markLeftByAPass) {
                ++records.edits[floor];
                editedNow.push_back(floor);
            }
            if (i >= 1) {
                SuperRooms::adjustAtticRooms(*floor, mode, 0);
            }
            if (marker != 0) {
                floor->setRoomsDirty(marker);
            }
        }
    }
    for (int32_t i = 0; i < mSuperRoomList.size(); ++i) {
        room* r = mSuperRoomList.getAt(i);
        if (r != nullptr && r->getRoomType() == keyType) {
            mSuperRoomList.setAt(i, nullptr);
            delete r;
        }
    }
    // The rooms' heights and the floors' marks stay as they are until the
    // pass ends: the keys of the rooms are found once.
    const RoomHeightKeyScope keptKeys;
    for (int32_t j = 0; j < getFloorCount(); ++j) {
        plan* floor = getFloorPlan(j);
        if (floor == nullptr) {
            continue;
        }
        if ((floor->getPlanFlags() & kNoRoomDetection) != 0) {
            break;
        }
        // A floor edited since the last pass is traced, and what the trace
        // makes is not kept: it is kept from the next pass that finds the
        // floor as this one leaves it, so that floors edited at every pass
        // do not pay for keeping what is never used again.
        const bool edited = std::find(editedNow.begin(), editedNow.end(), floor) != editedNow.end();
        std::vector<uint64_t>& inputs = records.scratch;
        FloorPassRecord* last = records.find(floor, askedMode);
        const bool described = !edited && describeFloorInputs(*floor, mode, askedMode, mSuperRoomList, inputs);
        if (described) {
            if (last != nullptr && last->edits == records.edits[floor] && last->inputs == inputs &&
                replayFloorPass(*last, mSuperRoomList)) {
                continue;
            }
        }
        if (last != nullptr) {
            records.drop(*last);
        }
        // The floor's work is recorded when it runs to its end and reports
        // nothing: a pass over it again would report what it reported.
        std::vector<std::pair<int32_t, room*>> listed;
        const ListedNowScope recording(listed);
        const uint64_t reportsBefore = getMessagingSystem().recordCount();
        SparsePtrArray<room*>& rooms = floor->getRooms();
        for (int32_t s = 0; s < rooms.size(); ++s) {
            room* outer = rooms.getAt(s);
            if (outer == nullptr || outer->getRoomType() != RoomType::kExterior) {
                continue;
            }
            // The outer loop's links stay as they are while super rooms are
            // traced from it: which of them are paired is found once.
            const std::vector<uint8_t> paired = SuperRooms::pairedWallSides(*outer);
            size_t k = 0;
            if (SuperRooms::nextUnpairedWallSide(*outer, paired, k)) {
                endSuperRoomPass(mode);
                return;
            }
            bool failedBefore = false;
            bool tryAtOnce = true;
            for (;;) {
                const auto& sides = outer->getWallSides();
                if (k >= sides.size()) {
                    break;
                }
                const RoomWallSide& link = *sides[k];
                if (tryAtOnce || link.wall == nullptr || !wallHasLinkOfType(*link.wall, keyType)) {
                    room* made = floor->buildSuperRoom(link.wall, link.startVertex, link.side, mode);
                    tryAtOnce = false;
                    if (made != nullptr) {
                        ++k;
                    } else if (!failedBefore) {
                        failedBefore = true;
                        k += 2;
                        if (k >= outer->getWallSides().size()) {
                            reportInternalErrorCode(__FILE_NAME__, __LINE__, kSeedFailedAgain);
                            break;
                        }
                        tryAtOnce = true;
                    } else {
                        reportInternalErrorCode(__FILE_NAME__, __LINE__, kSeedFailedAgain);
                        ++k;
                    }
                } else {
                    ++k;
                }
                if (SuperRooms::nextUnpairedWallSide(*outer, paired, k)) {
                    break;
                }
            }
        }
        floor->completeSuperRooms(mode);
        if (described && getMessagingSystem().recordCount() == reportsBefore) {
            FloorPassRecord record;
            record.floor = floor;
            record.mode = askedMode;
            record.edits = records.edits[floor];
            record.inputs.swap(inputs);
            record.made.reserve(listed.size());
            for (const auto& [slot, made] : listed) {
                auto copy = std::make_unique<room>(*made);
                record.made.emplace_back(slot, std::move(copy));
            }
            records.records.push_back(std::move(record));
        }
    }

    // Small super rooms go; the rest come back ordered by ceiling elevation,
    // equal elevations in the order they were listed.
    std::vector<std::pair<int64_t, room*>> kept;
    kept.reserve(size_t(mSuperRoomList.size()) + 2);
    const double smallest = 144.0 * gRoundUnitsPerInch * gRoundUnitsPerInch;
    for (int32_t i = 0; i < mSuperRoomList.size(); ++i) {
        room* r = mSuperRoomList.getAt(i);
        if (r == nullptr) {
            continue;
        }
        mSuperRoomList.setAt(i, nullptr);
        const size_t links = r->getWallSides().size();
        if (links < 2 || (links == 2 && !(std::fabs(r->getSignedArea()) > smallest))) {
            delete r;
            continue;
        }
        kept.emplace_back(superCeilingElevation(*r), r);
    }
    while (mSuperRoomList.size() > 0) {
        mSuperRoomList.setAt(mSuperRoomList.size() - 1, nullptr);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const std::pair<int64_t, room*>& a, const std::pair<int64_t, room*>& b) {
                         return a.first < b.first;
                     });
    for (const auto& entry : kept) {
        mSuperRoomList.setAt(mSuperRoomList.getFirstFree(), entry.second);
    }
    endSuperRoomPass(mode);
}
