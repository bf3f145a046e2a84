// What every wall framing step shares: the settings' defaults, the member
// maker, the framing detail and its clearing, whether framing is due, the
// mid-height blocking and the per-wall driver.
#include "wall/WallFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <typeinfo>

#include "shell/StatusText.h"
#include "cad/cadDetail.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "draw/drawingContext.h"
#include "platform/CrossBox.h"
#include "document/Document.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/FailedCastMemo.h"
#include "foundation/PrefetchBytes.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "model/LayerID.h"
#include "model/managedDocument.h"
#include "model/utility.h"
#include "platform/FramingRoutines.h"
#include "platform/frameBox.h"
#include "roof/RoofBuild.h"
#include "roof/RoofTrussQueries.h"
#include "wall/FramingWallSplitter.h"
#include "wall/Wall.h"
#include "wall/WallOverlapResolver.h"
#include "wall/WallPart.h"
#include "wall/wallFrameSpec.h"

double framingTolerance()
{
    return gRoundUnitsPerInch;
}

int framingDivisions()
{
    return gLengthSubdivisions;
}

double framingModule()
{
    return gUnitsPerFoot;
}

int framingDivisionsPerInch()
{
    return gStepsPerInch;
}

double framingFromDivisions(double divisions)
{
    return divisions / framingDivisions();
}

int32_t framingToDivisions(double length)
{
    return static_cast<int32_t>(std::lround(length * framingDivisions()));
}

std::vector<std::string>& framingReports()
{
    static std::vector<std::string> reports;
    return reports;
}

// The roles a member keeps are its wall framing kind flags: a member of a
// mirrored elevation is drawn from its other side, and one on a face of the
// wall is placed flush with that face.
static_assert(frameBox::kFirstWallRoleKind + static_cast<size_t>(FramingRole::mirrored) ==
              static_cast<size_t>(frameBox::Kind::wallDrawSide));
static_assert(frameBox::kFirstWallRoleKind + static_cast<size_t>(FramingRole::onFirstFace) ==
              static_cast<size_t>(frameBox::Kind::atWallSide0));
static_assert(frameBox::kFirstWallRoleKind + static_cast<size_t>(FramingRole::onSecondFace) ==
              static_cast<size_t>(frameBox::Kind::atWallSide1));

FramingRoleFlags framingRolesOf(const frameBox& member)
{
    FramingRoleFlags flags;
    flags.bytes = member.getWallRoles();
    return flags;
}

namespace {

int32_t layerOf(const lobject& object)
{
    LayerID id;
    object.getLayerId(id);
    return id.value();
}

} // namespace

namespace {

// The object as a framing member, or null. Nearly every object of a framing
// picture is a plain member: its exact type is asked first, which is far
// cheaper than a cast searching the class tree; the other objects (the
// panels' outlines) are of a few classes that are no members.
const frameBox* asFramingMember(const lobject* object)
{
    if (object != nullptr && typeid(*object) == typeid(frameBox)) {
        return static_cast<const frameBox*>(object);
    }
    return castUnlessKnownToFail<const frameBox>(object);
}

} // namespace

bool isWallFramingObject(const lobject& object)
{
    if (const frameBox* member = asFramingMember(&object)) {
        return member->isWallFraming() || layerOf(*member) == 5;
    }
    if (const auto* outline = dynamic_cast<const polyLineS2*>(&object)) {
        return outline->getPolyType() == 15 && outline->numEdges() > 0 &&
               outline->getLine(0).getUtilityType() == utility::kWallPolyEdge;
    }
    return false;
}

int16_t wallFramingMaterial(const Wall& wall, int16_t part)
{
    const WallPart& record = part == 2 && wall.isPonyWall() ? wall.getLowerPart() : wall.getMainPart();
    if (record.getWallTypeIndex() != 0) {
        const WallType& type = record.getWallType();
        const int16_t material = type.getLayerMaterial(type.getMain());
        if ((material & genPlanInfo::kNoMaterial) == 0) {
            return material;
        }
    }
    const plan* floor = wall.getFloor();
    const genPlanInfo* defaults = floor != nullptr ? floor->getGenInfo() : nullptr;
    if (defaults == nullptr) {
        return frameBox::kDefaultMaterial;
    }
    const int16_t fallback = defaults->getDefaultMaterialNumber(wall.isFoundationWall() ? 8 : 7);
    return (fallback & genPlanInfo::kNoMaterial) != 0 ? frameBox::kDefaultMaterial : fallback;
}

frameBox* makeWallFramingMember(const pvector& axis, double width, picture& where, const FramingRoleFlags& flags,
                                bool useWallTypeMaterial, WallFramingInfo& info)
{
    frameBox* member = createFramingMember(axis, width, where);
    member->setKind(frameBox::Kind::isWallFraming, true);
    member->setDepth(0.0);
    member->setWallRoles(flags.bytes);
    member->setMemberType(info.memberType);
    if (useWallTypeMaterial && info.fwall != nullptr) {
        member->setStoredMaterialNumber(wallFramingMaterial(*info.fwall, info.part));
    }
    info.indexVertical(member);
    info.noteHeaderOrSill(member, where);
    if (info.collector != nullptr) {
        member->setMemberNumber(info.collector->ownerId0);
        member->setMemberSubNumber(info.collector->ownerId1);
        info.collector->members0.push_back(member);
        info.collector->members1.push_back(member);
    }
    return member;
}

void WallFramingInfo::indexVertical(frameBox* member)
{
    if (std::fabs(member->getAxis().getDirection(STARTV).dx) < 0.0001) {
        verticalMembers.add(member->getAxis().getStart().x, member);
        widestVertical = std::max(widestVertical, member->getWidth());
    }
}

void WallFramingInfo::unindexVertical(frameBox* member)
{
    verticalMembers.remove(member->getAxis().getStart().x, member);
}

bool FramingStudIndex::bucketOf(double x, int64_t& bucket) const
{
    const double at = std::floor(x / kBucketWidth);
    if (!(std::fabs(at) <= kFarthestBucket)) {
        return false;
    }
    bucket = static_cast<int64_t>(at);
    return true;
}

void FramingStudIndex::add(double x, frameBox* member)
{
    const Entry entry{x, mNextOrder++, member};
    ++mCount;
    int64_t bucket = 0;
    if (!bucketOf(x, bucket)) {
        mFar.push_back(entry);
        return;
    }
    if (mUsedFrom == mUsedTo) {
        // Nothing indexed: the buckets (empty, their room kept) start here.
        mFirstBucket = bucket;
    }
    if (bucket < mFirstBucket) {
        // Room below, with some to spare so that a wall growing leftwards
        // does not move the buckets for every member.
        const int64_t grow = std::max<int64_t>(mFirstBucket - bucket, static_cast<int64_t>(mBuckets.size() / 2) + 1);
        mBuckets.insert(mBuckets.begin(), static_cast<size_t>(grow), std::vector<Entry>{});
        mFirstBucket -= grow;
    }
    const auto slot = static_cast<size_t>(bucket - mFirstBucket);
    if (slot >= mBuckets.size()) {
        mBuckets.resize(std::max(slot + 1, mBuckets.size() + mBuckets.size() / 2));
    }
    if (mUsedFrom == mUsedTo) {
        mUsedFrom = bucket;
        mUsedTo = bucket + 1;
    } else {
        mUsedFrom = std::min(mUsedFrom, bucket);
        mUsedTo = std::max(mUsedTo, bucket + 1);
    }
    mBuckets[slot].push_back(entry);
}

void FramingStudIndex::remove(double x, const frameBox* member)
{
    // The earliest entry of the member under exactly x, else its earliest
    // entry by x and order anywhere.
    auto earliestIn = [member](std::vector<Entry>& list, bool sameX, double at, Entry*& best) {
        for (Entry& entry : list) {
            if (entry.member != member || (sameX && !(entry.x == at))) {
                continue;
            }
            if (best == nullptr || entry.x < best->x || (!(best->x < entry.x) && entry.order < best->order)) {
                best = &entry;
            }
        }
    };
    std::vector<Entry>* holder = nullptr;
    Entry* found = nullptr;
    int64_t bucket = 0;
    if (bucketOf(x, bucket)) {
        if (bucket >= mUsedFrom && bucket < mUsedTo) {
            std::vector<Entry>& list = mBuckets[static_cast<size_t>(bucket - mFirstBucket)];
            earliestIn(list, true, x, found);
            holder = found != nullptr ? &list : nullptr;
        }
    } else {
        earliestIn(mFar, true, x, found);
        holder = found != nullptr ? &mFar : nullptr;
    }
    if (found == nullptr) {
        for (int64_t b = mUsedFrom; b < mUsedTo; ++b) {
            std::vector<Entry>& list = mBuckets[static_cast<size_t>(b - mFirstBucket)];
            Entry* before = found;
            earliestIn(list, false, x, found);
            if (found != before) {
                holder = &list;
            }
        }
        Entry* before = found;
        earliestIn(mFar, false, x, found);
        if (found != before) {
            holder = &mFar;
        }
    }
    if (found == nullptr) {
        return;
    }
    // Order inside a bucket does not matter: searches sort what they find.
    *found = holder->back();
    holder->pop_back();
    --mCount;
}

void FramingStudIndex::clear()
{
    for (int64_t b = mUsedFrom; b < mUsedTo; ++b) {
        mBuckets[static_cast<size_t>(b - mFirstBucket)].clear();
    }
    mUsedFrom = mUsedTo = mFirstBucket;
    mFar.clear();
    mNextOrder = 0;
    mCount = 0;
}

const std::vector<FramingStudIndex::Entry>& FramingStudIndex::entriesWithin(double lo, double hi) const
{
    mFound.clear();
    auto within = [lo, hi](const Entry& entry) { return !(entry.x < lo) && !(hi < entry.x); };
    int64_t from = mUsedFrom;
    int64_t to = mUsedTo;
    int64_t bucket = 0;
    if (bucketOf(lo, bucket)) {
        from = std::max(from, bucket);
    }
    if (bucketOf(hi, bucket)) {
        to = std::min(to, bucket + 1);
    }
    for (int64_t b = from; b < to; ++b) {
        for (const Entry& entry : mBuckets[static_cast<size_t>(b - mFirstBucket)]) {
            if (within(entry)) {
                mFound.push_back(entry);
            }
        }
    }
    for (const Entry& entry : mFar) {
        if (within(entry)) {
            mFound.push_back(entry);
        }
    }
    // An x that is not a number sorts last.
    std::sort(mFound.begin(), mFound.end(), [](const Entry& a, const Entry& b) {
        const bool aNaN = std::isnan(a.x);
        const bool bNaN = std::isnan(b.x);
        if (aNaN != bNaN) {
            return bNaN;
        }
        return (!aNaN && a.x < b.x) || ((aNaN || !(b.x < a.x)) && a.order < b.order);
    });
    return mFound;
}

namespace {

bool isHeaderOrRoughSill(const frameBox& member)
{
    return member.getKind(frameBox::Kind::isHeader) || member.hasWallRole(static_cast<size_t>(FramingRole::roughSill));
}

// A member whose span along x the index cannot keep: not level enough to be
// sure only a join moves it, or with a span or width that is not a number.
bool isAlwaysAsked(const frameBox& member, double lo, double hi, double run)
{
    return !(std::fabs(member.getAxis().getDirection(STARTV).dx) > 0.5) || !std::isfinite(lo) || !std::isfinite(hi) ||
           !std::isfinite(run) || !std::isfinite(member.getWidth());
}

// The least and greatest x of the member's axis and its run |dx| + |dy|,
// worked out as the join's own test does.
void spanAlongX(const frameBox& member, double& lo, double& hi, double& run)
{
    const pvector& axis = member.getAxis();
    const Location2 a = axis.getStart();
    const Location2 b = axis.getEndPoint(ENDV);
    lo = std::min(a.x, b.x);
    hi = std::max(a.x, b.x);
    run = std::fabs(b.x - a.x) + std::fabs(b.y - a.y);
}

} // namespace

void HeaderSillSpans::clear()
{
    // A stale index holds nothing that is read: it is emptied when built.
    if (!mStale) {
        empty();
    }
    mStale = true;
}

void HeaderSillSpans::empty()
{
    mLevel.clear();
    mAlwaysAsked.clear();
    mWidest = 0.0;
    mLongest = 0.0;
    mLongestRun = 0.0;
}

void HeaderSillSpans::add(frameBox* member)
{
    if (mStale) {
        return;
    }
    double lo = 0.0;
    double hi = 0.0;
    double run = 0.0;
    spanAlongX(*member, lo, hi, run);
    if (isAlwaysAsked(*member, lo, hi, run)) {
        mAlwaysAsked.push_back(member);
        return;
    }
    mLevel.add(lo, member);
    mWidest = std::max(mWidest, member->getWidth());
    mLongest = std::max(mLongest, hi - lo);
    mLongestRun = std::max(mLongestRun, run);
}

void HeaderSillSpans::drop(const frameBox* member)
{
    if (mStale) {
        return;
    }
    const auto asked = std::find(mAlwaysAsked.begin(), mAlwaysAsked.end(), member);
    if (asked != mAlwaysAsked.end()) {
        mAlwaysAsked.erase(asked);
        return;
    }
    double lo = 0.0;
    double hi = 0.0;
    double run = 0.0;
    spanAlongX(*member, lo, hi, run);
    // Kept in step, the entry lies under lo; else the index looks everywhere.
    mLevel.remove(lo, member);
}

const std::vector<frameBox*>& HeaderSillSpans::nearby(const frameBox& member, const std::vector<frameBox*>& noted,
                                                      std::vector<frameBox*>& out)
{
    // A few are asked faster than indexed; the index is built once there
    // are more, and kept from then on.
    constexpr size_t kFewest = 64;
    if (mStale && noted.size() < kFewest) {
        return noted;
    }
    out.clear();
    if (mStale) {
        empty();
        mStale = false;
        for (frameBox* each : noted) {
            add(each);
        }
    }
    double lo = 0.0;
    double hi = 0.0;
    double run = 0.0;
    spanAlongX(member, lo, hi, run);
    if (isAlwaysAsked(member, lo, hi, run)) {
        return noted;
    }
    // The farthest two members may lie apart along x and still be joined:
    // half of each width, two tolerances and the sill's share of its run,
    // here with the greatest of those over every level entry, and a little
    // to spare against rounding (the join tests each one found exactly).
    const double reach = (member.getWidth() + mWidest) / 2.0 + 2.0 * framingTolerance() +
                         0.0001 * std::max(run, mLongestRun) + 1e-6 + 1e-3;
    for (const FramingStudIndex::Entry& entry : mLevel.entriesWithin(lo - reach - mLongest, hi + reach)) {
        out.push_back(entry.member);
    }
    out.insert(out.end(), mAlwaysAsked.begin(), mAlwaysAsked.end());
    return out;
}

void WallFramingInfo::forgetHeadersAndSills()
{
    headersAndSills.clear();
    headersAndSillsOf = nullptr;
    headerSillSpans.clear();
}

void WallFramingInfo::noteHeaderOrSill(frameBox* member, const picture& where)
{
    if (headersAndSillsOf == &where && isHeaderOrRoughSill(*member)) {
        headersAndSills.push_back(member);
        headerSillSpans.add(member);
    }
}

void WallFramingInfo::moveHeaderOrSill(frameBox* member, const pvector& axis, double width)
{
    const auto notings = std::count(headersAndSills.begin(), headersAndSills.end(), member);
    for (auto n = notings; n > 0; --n) {
        headerSillSpans.drop(member);
    }
    member->setAxis(axis);
    member->setWidth(width);
    for (auto n = notings; n > 0; --n) {
        headerSillSpans.add(member);
    }
}

const std::vector<frameBox*>& WallFramingInfo::notedHeadersAndSills(picture& where)
{
    if (headersAndSillsOf != &where) {
        headersAndSills.clear();
        for (frameBox* member : framingMembersOf(where)) {
            if (isHeaderOrRoughSill(*member)) {
                headersAndSills.push_back(member);
            }
        }
        headersAndSillsOf = &where;
        headerSillSpans.clear();
    }
    return headersAndSills;
}

void keepHeadersAndSillsHeldBy(picture& where, std::vector<frameBox*>& members)
{
    // Only those in the picture (a copy whose slot was taken waits in its
    // queue), as a walk over the picture meets them.
    const auto& objects = where.getObjectList();
    std::erase_if(members, [&objects](frameBox* member) {
        return objects.getAt(member->getPictureIndex()) != member || !isHeaderOrRoughSill(*member);
    });
    // Made in picture order, they are mostly in order already.
    auto bySlot = [](const frameBox* a, const frameBox* b) { return a->getPictureIndex() < b->getPictureIndex(); };
    if (!std::is_sorted(members.begin(), members.end(), bySlot)) {
        std::sort(members.begin(), members.end(), bySlot);
    }
    // A member noted twice (a sill made a header) is met once.
    members.erase(std::unique(members.begin(), members.end()), members.end());
}

std::vector<frameBox*> WallFramingInfo::headersAndSillsIn(picture& where)
{
    std::vector<frameBox*> held = notedHeadersAndSills(where);
    keepHeadersAndSillsHeldBy(where, held);
    return held;
}

void deleteFramingMember(frameBox* member, picture& where, WallFramingInfo& info)
{
    info.unindexVertical(member);
    for (auto notings = std::erase(info.headersAndSills, member); notings > 0; --notings) {
        info.headerSillSpans.drop(member);
    }
    if (info.collector != nullptr) {
        auto drop = [member](std::vector<frameBox*>& list) { std::erase(list, member); };
        drop(info.collector->members0);
        drop(info.collector->members1);
    }
    // The records remember their headers by picture slot. Deleting a member
    // empties its slot and moves no other, so only a record naming this
    // member's slot changes: it no longer has a header.
    // Taken from its own slot when it sits there, without walking the
    // picture for it.
    int32_t slot = member->getPictureIndex();
    if (slot >= 0 && where.getObjectList().getAt(slot) == member) {
        where.takeObjectAt(slot);
    } else {
        slot = where.removeObject(member, 1);
    }
    if (slot >= 0) {
        for (OpeningFramingRecord& record : info.openings) {
            if (record.memberIndex == slot) {
                record.memberIndex = -1;
            }
        }
    }
    delete member;
}

frameBox* copyFramingMember(const frameBox& member, const pvector& axis, picture& where, WallFramingInfo& info)
{
    auto* copy = static_cast<frameBox*>(member.clone());
    copy->place(axis, member.getWidth(), where);
    info.indexVertical(copy);
    info.noteHeaderOrSill(copy, where);
    if (info.collector != nullptr) {
        info.collector->members0.push_back(copy);
        info.collector->members1.push_back(copy);
    }
    return copy;
}

std::vector<frameBox*> framingMembersOf(picture& where)
{
    std::vector<frameBox*> members;
    framingMembersOf(where, members);
    return members;
}

void framingMembersOf(picture& where, std::vector<frameBox*>& members)
{
    members.clear();
    auto& objects = where.getObjectList();
    // Nearly every object of a framing picture is a member.
    members.reserve(static_cast<size_t>(std::max(objects.size(), 0)));
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (const frameBox* member = asFramingMember(objects.getAt(i))) {
            members.push_back(const_cast<frameBox*>(member));
        }
    }
}

// --- The framing detail ------------------------------------------------------------------

cadDetail* createWallFramingDetail(Wall& wall)
{
    plan* pln = wall.getFloor();
    VIX_ASSERT(pln != NULL);
    if (pln == nullptr) {
        return nullptr;
    }
    if (cadDetail* old = pln->getLinkedCadDetail(wall)) {
        pln->removeCadDetail(old);
        delete old;
    }
    auto* detail = new cadDetail(wall.getDocument());
    detail->setKind(cadDetail::kWallFramingKind);
    // Linked before it has a plan: adding it then keeps the plan's index.
    detail->linkTo(wall);
    detail->makeDefaultName();
    detail->setSourceFloor(pln->getFloorNumber());
    detail->setOwnerPlan(pln);
    pln->addCadDetail(detail);
    return detail;
}

namespace {

// The bytes of an object asked for ahead of deleting it: a framing
// member's size, which the detail's other objects hardly pass.
constexpr size_t kPrefetchedObjectBytes = sizeof(frameBox);

void prefetchFramingObjects(const SparsePtrArray<lobject*>& objects)
{
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (const lobject* object = objects.getAt(i)) {
            prefetchBytes(object, kPrefetchedObjectBytes);
        }
    }
}

// Each object deleted gives up its entry in the document's id table, whose
// bookkeeping is as cold as the object: asked for once the object is at
// hand.
void prefetchRemovalOf(const ManagedObject& object)
{
    if (object.hasManager()) {
        object.getManager().getIDManager().prefetchRemoval(object.getID());
    }
}

// The members' plan symbols and the panel outlines' edges are found
// through their objects: asked for once those are at hand, with what
// removing those objects writes.
void prefetchFramingSymbols(const SparsePtrArray<lobject*>& objects)
{
    for (int32_t i = 0; i < objects.size(); ++i) {
        const lobject* object = objects.getAt(i);
        if (const frameBox* member = asFramingMember(object)) {
            prefetchRemovalOf(*member);
            if (const CrossBox* symbol = member->getCrossSection()) {
                prefetchBytes(symbol, sizeof(CrossBox));
            }
        } else if (const auto* outline = dynamic_cast<const polyLineS2*>(object)) {
            prefetchRemovalOf(*outline);
            for (int32_t e = 0; e < outline->numEdges(); ++e) {
                prefetchBytes(&outline->getLine(e), sizeof(Line));
            }
        }
    }
}

// What removing the members' plan symbols and the outlines' edges writes,
// asked for once those objects are at hand.
void prefetchFramingPartRemovals(const SparsePtrArray<lobject*>& objects)
{
    for (int32_t i = 0; i < objects.size(); ++i) {
        const lobject* object = objects.getAt(i);
        if (const frameBox* member = asFramingMember(object)) {
            if (const CrossBox* symbol = member->getCrossSection()) {
                prefetchRemovalOf(*symbol);
            }
        } else if (const auto* outline = dynamic_cast<const polyLineS2*>(object)) {
            for (int32_t e = 0; e < outline->numEdges(); ++e) {
                prefetchRemovalOf(outline->getLine(e));
            }
        }
    }
}

} // namespace

void prefetchOldWallFraming(const Wall& wall, bool symbols)
{
    plan* pln = wall.getFloor();
    const cadDetail* detail = pln != nullptr ? pln->getLinkedCadDetail(wall) : nullptr;
    if (detail == nullptr) {
        return;
    }
    const auto& objects = const_cast<cadDetail*>(detail)->getPicture().getObjectList();
    if (symbols) {
        prefetchFramingSymbols(objects);
    } else {
        prefetchFramingObjects(objects);
    }
}

cadDetail* clearWallFramingDetail(Wall& wall, bool& skip, bool& keep)
{
    skip = false;
    keep = false;
    plan* pln = wall.getFloor();
    cadDetail* detail = pln != nullptr ? pln->getLinkedCadDetail(wall) : nullptr;
    if (detail != nullptr) {
        picture& drawing = detail->getPicture();
        auto& objects = drawing.getObjectList();
        // Made a whole pass ago, the old framing has left the caches on a
        // large floor: its objects, the members' plan symbols and what
        // giving up their ids writes are asked for all at once, so that
        // deleting them one after another does not wait for each in turn.
        prefetchFramingObjects(objects);
        prefetchFramingSymbols(objects);
        prefetchFramingPartRemovals(objects);
        for (int32_t i = 0; i < objects.size(); ++i) {
            lobject* object = objects.getAt(i);
            if (object == nullptr) {
                continue;
            }
            if (isWallFramingObject(*object)) {
                drawing.deleteObjectAt(i);
            } else if (const int32_t layer = layerOf(*object); layer >= 10 && layer <= 12) {
                keep = true;
            }
        }
        detail->getOwnedObjects().clear();
    }
    if ((wall.isInvisible() || wall.isBeam() || wall.getWallOption7() != 0) && !wall.isRailing()) {
        skip = true;
    }
    if (roofTrussStandsInWall(wall)) {
        skip = true;
    }
    return detail;
}

// --- Whether framing is due -----------------------------------------------------------

namespace {

template <class Visit>
void forEachFramedWall(Document& document, const Visit& visit)
{
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        plan* floor = document.getFloorPlan(f);
        if (floor == nullptr) {
            continue;
        }
        auto walls = floor->getWalls().objects();
        while (Wall* wall = walls.next()) {
            visit(*wall);
        }
    }
}

wallFrameSpec* frameSpecOf(Document& document)
{
    const genPlanInfo* defaults = document.getGenInfo();
    return defaults != nullptr ? defaults->getWallFrameSpec() : nullptr;
}

} // namespace

bool isWallFramingDue(Document& document)
{
    const wallFrameSpec* spec = frameSpecOf(document);
    if (spec == nullptr) {
        return false;
    }
    if (spec->buildRequested) {
        return true;
    }
    if (!spec->buildForFramedTypes) {
        return false;
    }
    bool due = false;
    forEachFramedWall(document, [&due](Wall& wall) {
        if (wall.getMainPart().anySolidNotCurrent() || (wall.isPonyWall() && wall.getLowerPart().anySolidNotCurrent())) {
            due = true;
        }
    });
    return due;
}

namespace {

void appendDetailObjects(cadDetail& detail, std::vector<lobject*>& into)
{
    auto& held = detail.getPicture().getObjectList();
    for (int32_t i = 0; i < held.size(); ++i) {
        if (lobject* object = held.getAt(i)) {
            into.push_back(object);
        }
    }
}

} // namespace

bool updateWallFramingObjects(Wall& wall)
{
    plan* own = wall.getFloor();
    Document* owner = own != nullptr ? own->getDocument() : nullptr;
    if (owner == nullptr) {
        return false;
    }
    if (cadDetail* detail = own->getLinkedCadDetail(wall)) {
        thread_local std::vector<lobject*> objects;
        objects.clear();
        appendDetailObjects(*detail, objects);
        owner->updateObjects(objects);
    }
    return true;
}

void refreshWallFramingDetails(Document& document, const UpdatedWallFraming* updated)
{
    // The objects of each floor's details update together: the windows
    // showing the floor are told once for all of them.
    const auto invalidate = [](plan& floor, const std::vector<lobject*>& objects) {
        if (Document* owner = floor.getDocument(); owner != nullptr && !objects.empty()) {
            owner->invalidateUpdatedObjects(&floor, objects);
        }
    };
    const auto updatedBefore = [updated](int32_t f, int32_t slot, const Wall* wall) {
        if (updated == nullptr || static_cast<size_t>(f) >= updated->size()) {
            return false;
        }
        const std::vector<const Wall*>& walls = (*updated)[static_cast<size_t>(f)];
        return static_cast<size_t>(slot) < walls.size() && walls[static_cast<size_t>(slot)] == wall;
    };
    // The list of a large floor runs to hundreds of thousands of objects:
    // kept from one pass to the next, it is not grown again, copy by copy,
    // in memory fresh from the system each time.
    thread_local std::vector<lobject*> kept;
    std::vector<lobject*> objects = std::move(kept);
    kept = std::vector<lobject*>();
    std::vector<lobject*> elsewhere;
    // The objects updated before, which only the windows are told of.
    std::vector<lobject*> shownOnly;
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        plan* floor = document.getFloorPlan(f);
        if (floor == nullptr) {
            continue;
        }
        objects.clear();
        shownOnly.clear();
        Document* owner = floor->getDocument();
        // Walls updated before are looked at again only for windows that show
        // the floor; no window, and there is nothing left to do for them.
        const bool shown = owner != nullptr && owner->anyWindowShowsSheet(floor);
        // Drawn again in the order of the floor's walls, whichever way each
        // was updated.
        std::vector<lobject*> drawn;
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        for (int32_t slot = 0; slot < walls.size(); ++slot) {
            Wall* wall = walls.getAt(slot);
            if (wall == nullptr) {
                continue;
            }
            plan* own = wall->getFloor();
            const bool before = own == floor && updatedBefore(f, slot, wall);
            if (before && !shown) {
                continue;
            }
            cadDetail* detail = own != nullptr ? own->getLinkedCadDetail(*wall) : nullptr;
            if (detail == nullptr) {
                continue;
            }
            if (before) {
                appendDetailObjects(*detail, drawn);
                continue;
            }
            // A wall listed by another floor than its own is told to its own.
            if (own != floor) {
                appendDetailObjects(*detail, elsewhere);
                invalidate(*own, elsewhere);
                elsewhere.clear();
                continue;
            }
            const size_t first = objects.size();
            appendDetailObjects(*detail, objects);
            if (shown && updated != nullptr) {
                drawn.insert(drawn.end(), objects.begin() + static_cast<std::ptrdiff_t>(first), objects.end());
            }
        }
        if (owner == nullptr) {
            continue;
        }
        if (updated == nullptr) {
            invalidate(*floor, objects);
            continue;
        }
        if (!objects.empty()) {
            owner->updateObjects(objects);
        }
        if (shown && !drawn.empty()) {
            owner->redrawUpdatedObjects(floor, drawn);
        }
    }
    objects.clear();
    kept = std::move(objects);
}

void finishWallFramingPass(Document& document)
{
    if (wallFrameSpec* spec = frameSpecOf(document)) {
        spec->buildRequested = false;
    }
    forEachFramedWall(document, [](Wall& wall) {
        wall.getMainPart().markSolidsCurrent();
        if (wall.isPonyWall()) {
            wall.getLowerPart().markSolidsCurrent();
        }
    });
}

// --- The automatic framing rebuild ---------------------------------------------------------
// After loading, before saving and after a rebuild the framing that is due is
// generated again: roofs, then floors and ceilings, then walls, each under
// its status text.

namespace {

constexpr int kBuildRoofFramingText = 8109;
constexpr int kBuildWallFramingText = 8111;

} // namespace

void rebuildAutomaticFraming(Document& document)
{
    if (document.isLayout()) {
        return;
    }
    const bool roofsDue = roofFramingDue(document);
    const bool floorsDue = document.needsFloorCeilingFraming();
    const bool wallsDue = isWallFramingDue(document);
    if (!roofsDue && !floorsDue && !wallsDue) {
        return;
    }
    // The generators frame what the structure rebuild leaves, so it runs
    // once before them.
    document.BuildRoofFloorsCeilings(document.getRebuildFlags(), false);
    // Crossing walls that lining walls and their hosts end on are framed in
    // two pieces, and made whole again after the generators. They are split
    // after the rebuild: rooms and platforms rebuilt on the pieces would
    // keep links to pieces that go again.
    FramingWallSplitter splits(document);
    if (roofsDue) {
        StatusTextSaver kept;
        showStatusText(kBuildRoofFramingText);
        buildRoofFraming(document);
    }
    if (floorsDue) {
        // Shows "Build Floor/Ceiling Framing" itself.
        document.buildFloorCeilingFraming();
    }
    if (wallsDue) {
        StatusTextSaver kept;
        showStatusText(kBuildWallFramingText);
        document.buildWallFraming();
    }
    splits.restore();
    // The floor and ceiling requests stay as they are: each floor's framing
    // marks itself current as it is built.
    if (roofsDue) {
        finishRoofFraming(document);
    }
    if (wallsDue) {
        finishWallFramingPass(document);
    }
}

void markMembersFinished(cadDetail& detail)
{
    auto& objects = detail.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (const frameBox* member = asFramingMember(objects.getAt(i))) {
            const_cast<frameBox*>(member)->setFinished(true);
        }
    }
}

void clearOpeningRecords(WallFramingInfo& info)
{
    info.openings.clear();
}

// --- Mid-height blocking ------------------------------------------------------------------

namespace {

// The inside stretches of a horizontal line through a panel (its outline
// less its holes), at most 200 crossings.
std::vector<std::pair<double, double>> panelSpansAt(const FramingPanel& panel, double y, double x0, double x1)
{
    std::vector<double> xs;
    for (const FramingLoop& loop : panel.loops) {
        for (const FramingEdge& edge : loop) {
            const double ya = edge.a.y;
            const double yb = edge.b.y;
            if ((ya <= y && y < yb) || (yb <= y && y < ya)) {
                const double t = (y - ya) / (yb - ya);
                xs.push_back(edge.a.x + t * (edge.b.x - edge.a.x));
            }
        }
    }
    std::sort(xs.begin(), xs.end());
    if (xs.size() > 200) {
        xs.resize(200);
    }
    std::vector<std::pair<double, double>> spans;
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
        const double a = std::max(xs[i], x0);
        const double b = std::min(xs[i + 1], x1);
        if (b > a) {
            spans.emplace_back(a, b);
        }
    }
    return spans;
}

} // namespace

void addMidHeightBlocking(const wallFrameSpec& spec, WallFramingInfo& info, Wall& wall,
                          const std::vector<FramingPanel>& panels)
{
    plan* pln = wall.getFloor();
    cadDetail* detail = pln != nullptr ? pln->getLinkedCadDetail(wall) : nullptr;
    if (detail == nullptr) {
        return;
    }
    const bool interior = wall.noRoomOfGroupZero();
    if (interior ? !spec.hasOption(wallFrameSpec::kBlockInteriorWalls)
                 : !spec.hasOption(wallFrameSpec::kBlockOtherWalls)) {
        return;
    }
    const double width = gUseMetric != 0 ? 3.8 : 1.5;
    std::vector<pvector> segments;
    for (const FramingPanel& panel : panels) {
        if (panel.loops.empty() || panel.loops.front().empty()) {
            continue;
        }
        double xmin = std::numeric_limits<double>::max();
        double xmax = -xmin;
        double ymin = xmin;
        double ymax = -xmin;
        for (const FramingEdge& edge : panel.loops.front()) {
            xmin = std::min(xmin, edge.a.x);
            xmax = std::max(xmax, edge.a.x);
            ymin = std::min(ymin, edge.a.y);
            ymax = std::max(ymax, edge.a.y);
        }
        if ((ymax - ymin) / 2.0 <= 3.5 * framingModule()) {
            continue;
        }
        const double ym = (ymin + ymax) / 2.0;
        const double xc = (xmin + xmax) / 2.0;
        for (const auto& [a, b] : panelSpansAt(panel, ym, xc - (xmax - xmin), xc + (xmax - xmin))) {
            segments.emplace_back(Location2(a, ym), Location2(b, ym));
        }
    }
    // Each row finds the studs it crosses and ends at the members it runs
    // into; with several rows the members near each are taken from an index
    // of the detail's members instead of walking them all for every row.
    picture& drawing = detail->getPicture();
    std::optional<FramingMemberIndex> index;
    if (segments.size() > 1) {
        index.emplace(drawing);
    }
    for (const pvector& segment : segments) {
        auto* row = new frameBlocking(segment, width, drawing, index ? &*index : nullptr);
        row->setDepth(0.0);
        if (info.collector != nullptr) {
            row->setMemberNumber(info.collector->ownerId0);
            row->setMemberSubNumber(info.collector->ownerId1);
            info.collector->members0.push_back(row);
            info.collector->members1.push_back(row);
        }
    }
}

// --- The driver -------------------------------------------------------------------------

namespace {

// The working lists of the last part framed on its own, emptied, their room
// kept: each call frames with a context of its own, and would otherwise
// allocate them again, every bucket of the stud index among them (the
// framing pass keeps one context for all its walls).
struct KeptPartLists {
    FramingStudIndex verticalMembers;
    std::vector<FramingCrossing> studCrossings;
    std::vector<const FramingEdge*> edgesNearStud;
    std::vector<frameBox*> studsInTheWay;
    std::vector<frameBox*> headersAndSills;
    HeaderSillSpans headerSillSpans;
    std::vector<frameBox*> headerSillCandidates;
    std::vector<frameBox*> headerSillsNear;
    FramingPanel panelZone;
    std::vector<frameBox*> panelPlates;
    std::vector<frameBox*> panelMembers;
    std::vector<int32_t> borderedOpenings;
    std::vector<std::vector<uint32_t>> spareZoneBuckets;
};

KeptPartLists& keptPartLists()
{
    static thread_local KeptPartLists kept;
    return kept;
}

// Trades the context's lists with the kept ones. Taken, not shared: a part
// framed while this one is starts with lists of its own.
void tradeListsWithKept(WallFramingInfo& info)
{
    KeptPartLists& kept = keptPartLists();
    std::swap(info.verticalMembers, kept.verticalMembers);
    std::swap(info.studCrossings, kept.studCrossings);
    std::swap(info.edgesNearStud, kept.edgesNearStud);
    std::swap(info.studsInTheWay, kept.studsInTheWay);
    std::swap(info.headersAndSills, kept.headersAndSills);
    std::swap(info.headerSillSpans, kept.headerSillSpans);
    std::swap(info.headerSillCandidates, kept.headerSillCandidates);
    std::swap(info.headerSillsNear, kept.headerSillsNear);
    std::swap(info.panelZone, kept.panelZone);
    std::swap(info.panelPlates, kept.panelPlates);
    std::swap(info.panelMembers, kept.panelMembers);
    std::swap(info.borderedOpenings, kept.borderedOpenings);
    std::swap(info.zoneEdges.spareBuckets, kept.spareZoneBuckets);
}

} // namespace

cadDetail* frameWallPart(Wall& wall, const wallFrameSpec& spec, int16_t part)
{
    bool skip = false;
    bool keep = false;
    cadDetail* detail = clearWallFramingDetail(wall, skip, keep);
    if (skip) {
        return detail;
    }
    WallFramingInfo info;
    tradeListsWithKept(info);
    // The studs stand on the grid of the floor's framing reference marker,
    // collected for this wall alone and forgotten after it.
    const Location2 anywhere(0.0, 0.0);
    framingReference(wall.getFloor(), 1, &anywhere);
    frameWallPartInto(wall, part, spec, info, detail);
    framingReference(nullptr, -1, &anywhere);
    info.verticalMembers.clear();
    info.studCrossings.clear();
    info.edgesNearStud.clear();
    info.studsInTheWay.clear();
    info.headersAndSills.clear();
    info.headerSillSpans.clear();
    info.headerSillCandidates.clear();
    info.headerSillsNear.clear();
    info.panelPlates.clear();
    info.panelMembers.clear();
    info.borderedOpenings.clear();
    tradeListsWithKept(info);
    return detail;
}

Location2 framingPointAlong(const Wall& wall, double along)
{
    return wall.getPointAlong(along);
}

double framingDistanceAlong(const Wall& wall, const Location2& point)
{
    return wall.getDistanceAlong(point);
}

WallFramingAxis wallFramingAxisOf(const Wall& wall)
{
    WallFramingAxis axis;
    axis.line = wall.getReferenceLine();
    if (wall.isCurved() && wall.getArcRadius() > 0.0) {
        axis.arc = wall.getArc().getArcGeometry();
    }
    const plan* floor = wall.getFloor();
    const genPlanInfo* defaults = floor != nullptr ? floor->getGenInfo() : nullptr;
    const wallFrameSpec* spec = defaults != nullptr ? defaults->getWallFrameSpec() : nullptr;
    axis.sign = spec != nullptr && spec->hasOption(wallFrameSpec::kMirrorElevation) ? -1.0 : 1.0;
    axis.origin = axis.sign < 0.0 ? wall.getLength() : 0.0;
    return axis;
}

Location2 WallFramingAxis::pointAlong(double along) const
{
    return arc ? arc->pointAtDistance(along, STARTV) : line.getPointAlong(along, STARTV);
}

double WallFramingAxis::distanceAlong(const Location2& point) const
{
    return arc ? arc->angularDistanceFrom(STARTV, point) * arc->radius : line.distanceAlong(STARTV, point);
}

void moveFramingMembers(picture& from, const WallFramingAxis& oldAxis, picture& to, const WallFramingAxis& newAxis)
{
    std::vector<frameBox*> members = framingMembersOf(from);
    for (frameBox* member : members) {
        const double x = member->getAxis().getStart().x;
        const double along = (x - oldAxis.origin) * oldAxis.sign;
        const Location2 point = oldAxis.pointAlong(along);
        const double moved = newAxis.distanceAlong(point) * newAxis.sign + newAxis.origin;
        if (&from != &to) {
            from.removeObject(member, 1);
            to.addObject(member, -1, 1);
        }
        member->move(Location3(moved - x, 0.0, 0.0));
    }
}

void moveWallFraming(Wall& toWall, const WallFramingAxis& toBefore, Wall& fromWall, const WallFramingAxis& fromBefore)
{
    plan* toFloor = toWall.getFloor();
    plan* fromFloor = fromWall.getFloor();
    cadDetail* target = toFloor != nullptr ? toFloor->getLinkedCadDetail(toWall) : nullptr;
    cadDetail* source = fromFloor != nullptr ? fromFloor->getLinkedCadDetail(fromWall) : nullptr;
    if (target == nullptr) {
        return;
    }
    const WallFramingAxis joined = wallFramingAxisOf(toWall);
    moveFramingMembers(target->getPicture(), toBefore, target->getPicture(), joined);
    if (source != nullptr && source != target) {
        moveFramingMembers(source->getPicture(), fromBefore, target->getPicture(), joined);
    }
}

void refreshWallFramingSymbols(Wall& wall, bool markFinished)
{
    plan* floor = wall.getFloor();
    cadDetail* detail = floor != nullptr ? floor->getLinkedCadDetail(wall) : nullptr;
    if (detail == nullptr) {
        return;
    }
    const std::vector<frameBox*> members = framingMembersOf(detail->getPicture());
    if (members.empty()) {
        return;
    }
    // The members of one picture stand in one owner wall, whose faces are
    // found once for all of them.
    const picture* drawing = members.front()->getPicture();
    Wall* owner = members.front()->getOwnerWall();
    std::optional<frameBox::WallFaceLines> faces;
    if (owner != nullptr) {
        faces.emplace(*owner);
    }
    if (markFinished) {
        for (frameBox* member : members) {
            member->setFinished(true);
        }
    }
    for (frameBox* member : members) {
        if (member->getPicture() == drawing) {
            member->updatePlanSymbol(faces ? &*faces : nullptr);
        } else {
            member->updatePlanSymbol();
        }
    }
}

void drawWallFramingProfiles(const Wall& wall, drawingContext& context)
{
    const plan* floor = wall.getFloor();
    cadDetail* detail = floor != nullptr ? floor->getLinkedCadDetail(wall) : nullptr;
    if (detail == nullptr) {
        return;
    }
    for (frameBox* member : framingMembersOf(detail->getPicture())) {
        CrossBox* symbol = member->getCrossSection();
        if (symbol != nullptr && context.isLayerDisplayed(symbol->getEffectiveLayerId())) {
            drawingContext::layerSelector layer(context, symbol->getEffectiveLayerId());
            symbol->drawObject(context);
        }
    }
}
