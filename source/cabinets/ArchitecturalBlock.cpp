/*
 * Implements a cabinet built from other objects: it owns member cabinets, components of other
 * kinds and a list of further contents, and hands moves, transforms, drawing, face building and
 * saving on to its members. The block's own box follows from them: update measures the members,
 * sets the box and then stores their mutual links as positions in mMembers. linkAgainstObjects
 * turns those positions back into pointers before faces are built, so the stored numbers have to
 * be current by then. With mActsAsSingleObject set, schedules, material lists and drawing treat
 * the block as one thing and do not go into the members. Destroying the block deletes what it
 * holds, while explode gives the members to the plan first.
 */
#include "cabinets/ArchitecturalBlock.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

#include "document/FileVersions.h"
#include "document/ValueGuard.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "document/cadPlan.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "materials/matList.h"
#include "shell/TovelView.h"
#include "cad/BoxInterface.h"
#include "cad/Line.h"
#include "cad/PolyLine3DObject.h"
#include "model/CADObject.h"
#include "model/TaggedObjectStream.h"
#include "symbols/LoadedSymbols.h"
#include "symbols/SymbolObject.h"
#include "terrain/TerrainObject.h"
#include "view3d/plan3D.h"

namespace {

// The block link of an object that can be a member (the mixin it carries),
// null for any other object.
ArchitecturalBlockComponent* blockLinkOf(lobject* object)
{
    // A cast of null yields null, so a null object falls through to the last line and gives null
    // there too.
    if (auto* link = dynamic_cast<ArchitecturalBlockComponent*>(object)) {
        return link;
    }
    return object != nullptr ? object->getOwnerLink2() : nullptr;
}

// Runs the operation on every member cabinet, then on every other member,
// in order (the members of a nested block are the nested block's to reach).
template <class Operation>
void forEachBlockMemberOnce(const std::vector<cabinet*>& members, const std::vector<lobject*>& components,
                            Operation&& operation)
{
    for (cabinet* member : members) {
        if (member != nullptr) {
            operation(*static_cast<lobject*>(member));
        }
    }
    for (lobject* component : components) {
        if (component != nullptr) {
            operation(*component);
        }
    }
}

} // namespace

ArchitecturalBlock::ArchitecturalBlock()
{
    setKind(kBlockKind);
}

// Makes a deep copy: members, components and contents are duplicated, and null slots are dropped.
// The copies of the members belong to the new block, so the two blocks can be changed or destroyed
// independently.
ArchitecturalBlock::ArchitecturalBlock(const ArchitecturalBlock& other)
    : cabinet(other), mUseBlockLayer(other.mUseBlockLayer), mActsAsSingleObject(other.mActsAsSingleObject),
      mShowsOwnOutline(other.mShowsOwnOutline), mScheduleAs(other.mScheduleAs)
{
    for (const cabinet* member : other.mMembers) {
        if (member == nullptr) {
            continue;
        }
        // A member of a class that cannot copy itself is not taken along.
        if (cabinet* copy = member->getPolyLine()) {
            // Going through addMember makes the new block the owner of the copy and gives it the
            // new block's sequence number.
            addMember(copy);
        }
    }
    for (const lobject* component : other.mComponents) {
        if (component == nullptr) {
            continue;
        }
        if (lobject* copy = component->clone()) {
            addComponent(copy);
        }
    }
    for (const lobject* content : other.mContents) {
        if (content == nullptr) {
            continue;
        }
        // Contents are held without an owner link, so the copy goes straight into the list.
        if (lobject* copy = content->clone()) {
            mContents.push_back(copy);
        }
    }
}

// Reads a block from a record and, if asked, enters it in the floor's cabinet list. A record that
// cannot be read whole leaves a block marked kUnplacedRecord that is not entered in the list.
ArchitecturalBlock::ArchitecturalBlock(pictIO& file, plan* floor, bool addToPlan) : ArchitecturalBlock()
{
    // The plan has to be set before reading, because readOwnPart takes it from the block to join
    // the members to it.
    joinPlan(floor);
    const bool whole = file.readObject(*this);
    setInBlock(false);
    if (!whole) {
        // The qualified call marks the block alone; the override here would also renumber the
        // members read so far.
        cabinet::setSequenceNumber(kUnplacedRecord);
        return;
    }
    if (!addToPlan || getSequenceNumber() < 0) {
        return;
    }
    if (floor == nullptr) {
        getMessagingSystem().assertionFailed("source/ArchitecturalBlock", 77, -1, "getBasePlanPtrAs<plan>() != NULL");
        return;
    }
    // A slot another cabinet holds, or one past any list a record file
    // could fill, comes from a damaged file: the block and its members take
    // the first free one (the other cabinet keeps its slot).
    constexpr int32_t kMostRecordSlots = 0x8000;
    SparsePtrArray<cabinet*>& list = floor->getCabinets();
    // The range is tested first, so getAt is not asked for a slot past the limit. A block numbered
    // 12 keeps slot 12 if it is empty; one numbered 40000 is over the limit of 32768 and goes
    // through addCabinet.
    if (getSequenceNumber() < kMostRecordSlots && list.getAt(getSequenceNumber()) == nullptr) {
        list.setAt(getSequenceNumber(), this);
    } else {
        // The override passes the new number on to the members, which took the old one when they
        // were read.
        setSequenceNumber(floor->addCabinet(this));
    }
}

// The block owns the objects in all three lists. Whoever takes a member away must also remove it
// from its list, as explode does, or it is deleted here. Null slots need no check, since deleting
// null does nothing.
ArchitecturalBlock::~ArchitecturalBlock()
{
    for (cabinet* member : mMembers) {
        delete member;
    }
    for (lobject* component : mComponents) {
        delete component;
    }
    for (lobject* content : mContents) {
        delete content;
    }
}

// Takes ownership of the member and ties it to the block. Null is ignored, so the list gains no
// empty slot this way.
void ArchitecturalBlock::addMember(cabinet* member)
{
    if (member == nullptr) {
        return;
    }
    member->getBlockComponent()->setOwner(this);
    member->setInBlock(true);
    // Members carry the block's number instead of one of their own; setSequenceNumber keeps them
    // in step when it changes later.
    member->setSequenceNumber(getSequenceNumber());
    mMembers.push_back(member);
}

// Takes ownership of the component. An object without a block link is kept as well, just without
// an owner set; readOwnPart screens such objects out before it calls this.
void ArchitecturalBlock::addComponent(lobject* component)
{
    if (component == nullptr) {
        return;
    }
    if (ArchitecturalBlockComponent* link = blockLinkOf(component)) {
        link->setOwner(this);
    }
    mComponents.push_back(component);
}

// Visits depth first, a nested block before its own members. With members A and a block N holding
// B, the order is A, N, B, then the components and contents of N, then those of this block.
void ArchitecturalBlock::forEachMember(const std::function<void(lobject&)>& fn) const
{
    for (cabinet* member : mMembers) {
        if (member == nullptr) {
            continue;
        }
        fn(*member);
        if (const auto* nested = dynamic_cast<const ArchitecturalBlock*>(member)) {
            nested->forEachMember(fn);
        }
    }
    for (lobject* component : mComponents) {
        if (component != nullptr) {
            fn(*component);
        }
    }
    for (lobject* content : mContents) {
        if (content != nullptr) {
            fn(*content);
        }
    }
}

bool ArchitecturalBlock::containsTerrain() const
{
    bool found = false;
    forEachMember([&found](lobject& member) {
        // The walk cannot be stopped early, so once something is found the test of found merely
        // skips the cast for the remaining objects.
        found = found || dynamic_cast<const TerrainSpace::TerrainObject*>(&member) != nullptr;
    });
    return found;
}

// Appends the components of nested blocks first, then the block's own. What is already in the list
// stays there.
void ArchitecturalBlock::collectComponentsDeep(std::vector<lobject*>& out) const
{
    for (cabinet* member : mMembers) {
        if (const auto* nested = dynamic_cast<const ArchitecturalBlock*>(member)) {
            nested->collectComponentsDeep(out);
        }
    }
    for (lobject* component : mComponents) {
        if (component != nullptr) {
            out.push_back(component);
        }
    }
}

// Two passes put the insides of nested blocks ahead of this block's own members. With members A
// and a block N holding B and C, the list receives B, C, A, N: the nested block itself is
// included, after its contents.
void ArchitecturalBlock::collectMemberCabinets(std::vector<cabinet*>& out) const
{
    for (cabinet* member : mMembers) {
        if (const auto* nested = dynamic_cast<const ArchitecturalBlock*>(member)) {
            nested->collectMemberCabinets(out);
        }
    }
    for (cabinet* member : mMembers) {
        if (member != nullptr) {
            out.push_back(member);
        }
    }
}

// True for a block that has no owner and whose members and components are all managed objects. A
// block without any members passes as well, if nothing owns it.
bool ArchitecturalBlock::isLooseBlock() const
{
    const ArchitecturalBlockComponent* link = getBlockComponent();
    if (link->getOwner() != nullptr) {
        return false;
    }
    for (const cabinet* member : mMembers) {
        if (member != nullptr && !member->isManagedObject()) {
            return false;
        }
    }
    for (const lobject* component : mComponents) {
        if (component != nullptr && !component->isManagedObject()) {
            return false;
        }
    }
    return true;
}

bool ArchitecturalBlock::hasMembers() const
{
    // Other members answer no for themselves: only member cabinets count.
    return std::any_of(mMembers.begin(), mMembers.end(), [](const cabinet* m) { return m != nullptr; });
}

bool ArchitecturalBlock::isSameAs(const lobject* other) const
{
    if (other == this) {
        return true;
    }
    const auto* block = dynamic_cast<const ArchitecturalBlock*>(other);
    // The cheap comparisons come first. Sizes must agree exactly, and the height is compared as
    // top minus bottom, so two blocks at different levels can still be the same. A null other
    // fails the cast and is rejected here.
    if (block == nullptr || !lobject::isSameAs(other) || block->mMembers.size() != mMembers.size() ||
        block->mComponents.size() != mComponents.size() || block->getWidth() != getWidth() ||
        block->getDepthLine().getLength() != getDepthLine().getLength() ||
        block->getTopHeight() - block->getBottomHeight() != getTopHeight() - getBottomHeight()) {
        return false;
    }
    // Members are matched by where they stand in their block, not by their
    // order in it.
    constexpr double kSameOffsetTolerance = 1000.0;
    const Location2 origin = getInsertPoint();
    const Location2 otherOrigin = block->getInsertPoint();
    const auto offsetFrom = [](const Location2& origin, const lobject* member) {
        const Location2 at = member->getInsertPoint();
        return Location2(at.x - origin.x, at.y - origin.y);
    };
    // Finds the other block's member at the wanted offset from that block's insert point. If this
    // block stands at x 5000 with a member at 8000, the offset is 3000, and a block standing at
    // 100000 is searched around 103000. The first object within the tolerance is taken, cabinets
    // before components.
    const auto memberAt = [&](const Location2& wanted) -> const lobject* {
        const auto offsetOf = [&](const lobject* member) { return offsetFrom(otherOrigin, member); };
        for (const cabinet* member : block->mMembers) {
            if (member != nullptr && offsetOf(member).isClose(wanted, kSameOffsetTolerance)) {
                return member;
            }
        }
        for (const lobject* component : block->mComponents) {
            if (component != nullptr && offsetOf(component).isClose(wanted, kSameOffsetTolerance)) {
                return component;
            }
        }
        return nullptr;
    };
    const auto matches = [&](const lobject* member) {
        if (member == nullptr) {
            // An empty slot has nothing to compare and counts as matched.
            return true;
        }
        const lobject* counterpart = memberAt(offsetFrom(origin, member));
        return counterpart != nullptr && member->isSameAs(counterpart);
    };
    return std::all_of(mMembers.begin(), mMembers.end(), matches) &&
           std::all_of(mComponents.begin(), mComponents.end(), matches);
}

// Adds the cabinets that the mask selects. A block acting as a single object offers itself or
// nothing; otherwise its members are asked one by one.
void ArchitecturalBlock::collectByKindMask(int32_t mask, std::vector<cabinet*>& list)
{
    if (actsAsSingleObject()) {
        if (mScheduleAs == kScheduleAsCabinet && (mask & 0x40) != 0) {
            list.push_back(this);
        } else {
            // A single block that is not listed has its schedule id reset, so no number from an
            // earlier listing stays on it.
            setScheduleId(-1);
        }
        return;
    }
    for (cabinet* member : mMembers) {
        if (member == nullptr) {
            continue;
        }
        if (auto* nested = dynamic_cast<ArchitecturalBlock*>(member)) {
            // A nested block decides for itself whether it is listed whole or by its members, so
            // it is not put to the mask test here.
            nested->collectByKindMask(mask, list);
        } else if (member->isSelectedByKindMask(mask)) {
            list.push_back(member);
        }
    }
}

// Works like collectByKindMask for symbols. A block scheduled as a fixture is listed for class 3
// when bit 0x20 is in the mask; asked for class 4 it adds nothing, and its members are not tried
// instead.
void ArchitecturalBlock::collectMatchingSymbols(int32_t kindClass, uint32_t mask, std::vector<lobject*>& list)
{
    if (actsAsSingleObject()) {
        const bool asFixture = mScheduleAs == kScheduleAsFixture && kindClass == 3 && (mask & 0x20) != 0;
        const bool asFurniture = mScheduleAs == kScheduleAsFurniture && kindClass == 4 && (mask & 0x4) != 0;
        if (asFixture || asFurniture) {
            list.push_back(this);
        }
        return;
    }
    for (cabinet* member : mMembers) {
        if (member != nullptr) {
            member->collectMatchingSymbols(kindClass, mask, list);
        }
    }
}

// Without all, the block answers as one cabinet. With all, every member is asked and the last one
// that reports a hit is returned; pickDistance and contained go by reference from member to
// member, so each call sees what the earlier ones left in them.
cabinet* ArchitecturalBlock::pickByKind(const Location2& point, int32_t kindCode, double& pickDistance,
                                        bool& contained, bool all)
{
    if (!all) {
        return cabinet::pickByKind(point, kindCode, pickDistance, contained, false);
    }
    cabinet* last = nullptr;
    for (cabinet* member : mMembers) {
        if (member == nullptr) {
            continue;
        }
        if (cabinet* hit = member->pickByKind(point, kindCode, pickDistance, contained, true)) {
            last = hit;
        }
    }
    return last;
}

void ArchitecturalBlock::addMaterialListItems(matList& list)
{
    if (actsAsSingleObject()) {
        cabinet::addMaterialListItems(list);
        return;
    }
    // The members are counted as lying in the block's plan, whichever plan
    // the list was collecting.
    const basePlan* collecting = list.getCollectedPlan();
    list.setCollectedPlan(getBasePlanPtr());
    // Puts the list's former plan back on every way out of the function. That plan has to be read
    // before the line above replaces it.
    const ValueGuard restore([&list, collecting] { list.setCollectedPlan(collecting); });
    for (cabinet* member : mMembers) {
        if (member != nullptr) {
            member->addMaterialListItems(list);
        }
    }
    for (lobject* component : mComponents) {
        if (component != nullptr) {
            static_cast<materialListAPI&>(*component).addMaterialListItems(list);
        }
    }
}

void ArchitecturalBlock::build3DFaces(plan3D& model)
{
    setAppliedFloorElevation(getFloorElevation());
    // Declared outside the condition so that a list attached below stays attached until the
    // function ends, over the building and the clean-up.
    ScopedPlan3DFaceList scope;
    const bool collects = contributesFaces();
    if (collects) {
        scope.attach(model);
    }
    // The members stand against each other as stored before they fit their
    // faces to their neighbours.
    linkAgainstObjects();
    for (cabinet* member : mMembers) {
        if (member != nullptr) {
            member->build3DFaces(model);
            member->setFacesValid(true);
        }
    }
    for (lobject* component : mComponents) {
        if (component != nullptr) {
            component->build3DFaces(model);
            component->setFacesValid(true);
        }
    }
    // The clean-up is tied to the same flag as the attachment, so a block that contributes no
    // faces leaves the model's faces as its members built them.
    if (collects) {
        model.cleanUpFaces(false, -1.0, nullptr, nullptr);
    }
}

// Lists the direct members only: components, then cabinets, then whatever the base class adds. A
// nested block appears as one entry and is not opened.
void ArchitecturalBlock::collectMembers(std::vector<lobject*>& members)
{
    for (lobject* component : mComponents) {
        if (component != nullptr) {
            members.push_back(component);
        }
    }
    for (cabinet* member : mMembers) {
        if (member != nullptr) {
            members.push_back(member);
        }
    }
    cabinet::collectMembers(members);
}

void ArchitecturalBlock::move(const Location3& offset)
{
    cabinet::move(offset);
    forEachBlockMemberOnce(mMembers, mComponents, [&offset](lobject& member) { member.move(offset); });
}

void ArchitecturalBlock::collectMaterialIdsDeep(std::set<int16_t>& ids) const
{
    forEachBlockMemberOnce(mMembers, mComponents, [&ids](const lobject& member) { member.collectMaterialIdsDeep(ids); });
}

void ArchitecturalBlock::transform(const ::transform& matrix)
{
    cabinet::transform(matrix);
    forEachBlockMemberOnce(mMembers, mComponents, [&matrix](lobject& member) { member.transform(matrix); });
}

void ArchitecturalBlock::mirror(const pvector& line)
{
    cabinet::mirror(line);
    for (cabinet* member : mMembers) {
        if (member != nullptr) {
            member->mirror(line);
        }
    }
    // The line members reflect themselves, each family by its own operation.
    for (lobject* component : mComponents) {
        // A null component fails all three casts, so it needs no check of its own.
        if (auto* box = dynamic_cast<BoxInterface*>(component)) {
            box->mirror(line);
        } else if (auto* segment = dynamic_cast<Line*>(component)) {
            segment->mirror(line);
        } else if (auto* solid = dynamic_cast<PolyLine3DObject*>(component)) {
            // This family takes the mirror line as a point and a direction, not as a line.
            solid->mirror(line.getStart(), line.getDirection(STARTV));
        }
    }
    // Comes last, when all the members stand in their mirrored places, and also rewrites the
    // stored link numbers.
    reconnect();
}

void ArchitecturalBlock::reconnect()
{
    cabinet::reconnect();
    for (cabinet* member : mMembers) {
        if (member != nullptr) {
            member->reconnect();
        }
    }
    // The numbers are stored after the members have reconnected, because reconnecting can change
    // the pointers they are derived from. Links that leave the block are cut in this step.
    storeMemberLinks();
}

// Measures the angle between the direction and six normals and takes the smallest. For (1, 0, 0)
// and a side 1 whose normal is (1, 0), down and up are both at 90 degrees and side 1 at 0, so
// entry 3 wins and gives side 1. A direction straight up or down gives None.
HandleSide ArchitecturalBlock::getSideFacing(const Location3& direction) const
{
    const Location3 v = direction.normalized();
    // Rounding can carry the product of two unit vectors slightly past 1, where acos returns NaN
    // and the comparison of angles would fail; the clamp prevents that.
    const auto angleTo = [](double cosine) { return std::acos(std::clamp(cosine, -1.0, 1.0)); };
    // Down, up, then sides 0..3: the first smallest angle wins.
    double angles[6] = {angleTo(-v.z), angleTo(v.z), 0.0, 0.0, 0.0, 0.0};
    for (int16_t side = 0; side < 4; ++side) {
        const Vector2 normal = getSideNormal(side);
        angles[2 + side] = angleTo(v.x * normal.dx + v.y * normal.dy);
    }
    const size_t best = size_t(std::min_element(std::begin(angles), std::end(angles)) - std::begin(angles));
    return best < 2 ? HandleSide::None : getSideHandleIdentity(int32_t(best - 2));
}

// The edge asked for plays no part: the answer depends on the view direction alone. In a camera
// view the direction is reversed, so looking along (0, 1, 0) finds the side whose normal points to
// (0, -1, 0), the one turned to the viewer.
HandleSide ArchitecturalBlock::getSideHandleIdentity(int32_t /*handleEdge*/, const TovelView& view) const
{
    constexpr int32_t kCameraViewKind = 90;
    Vector3 along = view.getViewDirection();
    along.ensureNormalized();
    const double sense = cadPlan::getViewKindOf(view) == kCameraViewKind ? -1.0 : 1.0;
    // The vector keeps its direction and its length apart, so each component is the product of the
    // two.
    return getSideFacing(Location3(along.dx * along.length * sense, along.dy * along.length * sense,
                                   along.dz * along.length * sense));
}

void ArchitecturalBlock::collectSiblings(std::vector<cabinet*>& list, const cabinet& member) const
{
    // A filled list means the member's group has been found, which ends the search through the
    // remaining nested blocks. Callers therefore have to pass an empty list, or nothing is
    // collected.
    if (!list.empty()) {
        return;
    }
    if (std::find(mMembers.begin(), mMembers.end(), &member) != mMembers.end()) {
        // The group includes the member itself, not just the others beside it.
        for (cabinet* sibling : mMembers) {
            if (sibling != nullptr) {
                list.push_back(sibling);
            }
        }
        return;
    }
    for (const cabinet* nested : mMembers) {
        if (nested != nullptr && dynamic_cast<const ArchitecturalBlock*>(nested) != nullptr) {
            nested->collectSiblings(list, member);
        }
    }
}

void ArchitecturalBlock::joinPlan(basePlan* plan)
{
    cabinet::joinPlan(plan);
    for (cabinet* member : mMembers) {
        if (member != nullptr) {
            member->joinPlan(plan);
        }
    }
}

void ArchitecturalBlock::moveToPlan(basePlan* target, basePlan* source)
{
    for (cabinet* member : mMembers) {
        if (member == nullptr) {
            continue;
        }
        member->initForPlan(target, source);
        member->detach();
        // Set last, so the member ends up marked as lying in the block whatever the two calls
        // before it did to the mark.
        member->setInBlock(true);
    }
    for (lobject* component : mComponents) {
        if (component != nullptr) {
            component->initForPlan(target, source);
        }
    }
    cabinet::moveToPlan(target, source);
}

void ArchitecturalBlock::setSequenceNumber(int32_t number)
{
    cabinet::setSequenceNumber(number);
    for (cabinet* member : mMembers) {
        if (member != nullptr) {
            member->setSequenceNumber(number);
        }
    }
}

void ArchitecturalBlock::releaseIdentity()
{
    cabinet::releaseIdentity();
    const auto release = [](lobject* object) {
        // The cast also turns null slots into null, and objects without a manager are passed over.
        if (auto* managed = dynamic_cast<ManagedObject*>(object); managed != nullptr && managed->hasManager()) {
            managed->releaseIdentity();
        }
    };
    for (cabinet* member : mMembers) {
        release(member);
    }
    for (lobject* component : mComponents) {
        release(component);
    }
    for (lobject* content : mContents) {
        release(content);
    }
}

void ArchitecturalBlock::addToBounds(TovelView* view, BoundingBox& box) const
{
    addFullExtent(view, box);
    // forEachMember covers nested blocks and the contents too, so the box takes in more than the
    // direct members.
    forEachMember([&](const lobject& member) { member.addToBounds(view, box); });
}

// The two flags work independently. With both set only the outline is drawn, with neither only the
// members, and with the outline alone both, the outline first and the members over it.
void ArchitecturalBlock::drawObject(drawingContext& context)
{
    if (mShowsOwnOutline != 0) {
        cabinet::drawObject(context);
    }
    if (mActsAsSingleObject != 0) {
        return;
    }
    for (cabinet* member : mMembers) {
        if (member != nullptr) {
            member->drawObject(context);
        }
    }
    for (lobject* component : mComponents) {
        if (component == nullptr) {
            continue;
        }
        if (auto* line = dynamic_cast<CADObject*>(component)) {
            line->draw(context);
        } else {
            component->drawObject(context);
        }
    }
}

void ArchitecturalBlock::adaptToUnits(bool objectIsMetric, bool both)
{
    lobject::adaptToUnits(objectIsMetric, both);
    forEachBlockMemberOnce(mMembers, mComponents,
                           [=](lobject& member) { member.adaptToUnits(objectIsMetric, both); });
}

// Brings the members up to date, measures them and fits the block's box around them. Each member
// is updated before it is measured, so the box rests on current sizes.
void ArchitecturalBlock::update()
{
    cabinet::update();
    BoundingBox box(BoundingBox::kAllAxes);
    bool any = false;
    const auto takeCabinet = [&](const cabinet& member) {
        const double floor = member.getFloorElevation();
        // Heights are counted in fine steps above the floor, while the box is in plan units. With
        // an increment of 0.1, a top height of 900 over a floor at 0 lies at 90; setBoxFromBounds
        // turns it back into 900.
        const double top = floor + member.getTopHeight() * gFineIncrement;
        const double bottom = floor + member.getBottomHeight() * gFineIncrement;
        for (int16_t side = 0; side < ALLSIDES; ++side) {
            const pvector line = member.getSide(side);
            // Both ends of every side are taken, so a rotated member is enclosed by its true
            // corners.
            for (const Location2& at : {line.getStart(), line.getEndPoint(ENDV)}) {
                box.extendPoint(Location3(at.x, at.y, top));
                box.extendPoint(Location3(at.x, at.y, bottom));
            }
        }
        any = true;
    };
    for (cabinet* member : mMembers) {
        if (member != nullptr) {
            member->update();
            takeCabinet(*member);
        }
    }
    for (lobject* component : mComponents) {
        if (component == nullptr) {
            continue;
        }
        component->update();
        BoundingBox flat(BoundingBox::kAllAxes);
        component->growBounds(nullptr, flat);
        if (flat.isValid()) {
            // A component widens the box in plan but leaves its height alone: its points are put
            // at the lowest level found so far, or at the floor if nothing was measured before it.
            // A line reaching x 200 beside cabinets from 0 to 90 high leaves the height at 0 to
            // 90.
            const double z = any ? box.minZ : getFloorElevation();
            box.extendPoint(Location3(flat.minX, flat.minY, z));
            box.extendPoint(Location3(flat.maxX, flat.maxY, z));
            any = true;
        }
    }
    // With nothing measured the bounds mean nothing, so the block keeps its former box.
    if (any && getBasePlanPtr() != nullptr) {
        basePlan* sheet = getBasePlanPtr();
        // Invalidated once with the old box and once with the new one, so that both the area left
        // and the area now covered are redrawn.
        sheet->invalidateObject(this, 0, false);
        setBoxFromBounds(box.minX, box.maxX, box.minY, box.maxY, box.minZ, box.maxZ);
        sheet->invalidateObject(this, 0, false);
    }
    storeMemberLinks();
}

// Gives the block an upright box along the plan's axes. For x 0 to 60 and y 0 to 24 the depth line
// starts at (30, 24) and runs 24 down to (30, 0), and the width is 60 converted to fine steps.
void ArchitecturalBlock::setBoxFromBounds(double minX, double maxX, double minY, double maxY, double minZ,
                                          double maxZ)
{
    const double iuPerMu = 1.0 / gFineIncrement;
    const double depth = maxY - minY;
    if (depth >= 0.0) {
        setDepthLine(pvector(Location2((minX + maxX) / 2.0, maxY), Vector2(0.0, -1.0, depth)));
    } else {
        // If maxY lies below minY the line is turned round, which keeps its length positive.
        setDepthLine(pvector(Location2((minX + maxX) / 2.0, maxY), Vector2(0.0, 1.0, -depth)));
    }
    setWidth(toInt((maxX - minX) * iuPerMu));
    updateRoomIndex();
    const double floor = getFloorElevation();
    // Heights are stored relative to the floor, so the floor's elevation is taken off before the
    // conversion.
    setTopHeight(toInt((maxZ - floor) * iuPerMu));
    setBottomHeight(toInt((minZ - floor) * iuPerMu));
}

// Writes the member's links as numbers that linkAgainstObjects can resolve, and drops those that
// do not lead to a fellow member. A member standing against mMembers[2] stores kMemberLinkBase + 2
// for that side. A nested block counts as outside, even though it is in the list.
void ArchitecturalBlock::storeLinksOf(cabinet& member)
{
    const auto indexOf = [this](const lobject* object) -> int32_t {
        const auto at = std::find(mMembers.begin(), mMembers.end(), object);
        return at != mMembers.end() ? int32_t(at - mMembers.begin()) : -1;
    };
    for (int16_t side = 0; side < ALLSIDES; ++side) {
        lobject* against = member.getNearWall(side);
        const auto* other = dynamic_cast<const cabinet*>(against);
        const int32_t index = other != nullptr && dynamic_cast<const ArchitecturalBlock*>(other) == nullptr
                                  ? indexOf(other)
                                  : -1;
        if (index >= 0) {
            member.setAgainstSeq(side, kMemberLinkBase + index);
        } else {
            // The pointer is cleared along with the number, so a wall or an outside cabinet does
            // not linger as a neighbour.
            if (against != nullptr) {
                member.setNearWall(side, nullptr);
            }
            member.setAgainstSeq(side, -1);
        }
    }
    for (int16_t side = 0; side < SIDES; ++side) {
        cabinet* neighbour = member.getSideNeighbour(side);
        const int32_t index = neighbour != nullptr && dynamic_cast<const ArchitecturalBlock*>(neighbour) == nullptr
                                  ? indexOf(neighbour)
                                  : -1;
        if (index < 0 && neighbour != nullptr) {
            // A join to anything outside the block is cut on both sides.
            for (int16_t back = 0; back < SIDES; ++back) {
                if (neighbour->getSideNeighbour(back) == &member) {
                    neighbour->setSideNeighbour(back, nullptr);
                }
            }
            member.setSideNeighbour(side, nullptr);
        }
        // Neighbour numbers are plain positions without kMemberLinkBase, and -1 stands for none.
        member.setSideNeighbourSeq(side, index);
    }
}

// The numbers are positions in mMembers, so they go stale when that list or the links change;
// update, reconnect and write each refresh them here. A nested block gets its against numbers
// cleared, as links to it are not kept.
void ArchitecturalBlock::storeMemberLinks()
{
    for (cabinet* member : mMembers) {
        if (member == nullptr) {
            continue;
        }
        if (dynamic_cast<ArchitecturalBlock*>(member) != nullptr) {
            member->clearAgainstSeq();
            continue;
        }
        storeLinksOf(*member);
    }
}

// Rebuilds the pointers from the numbers storeLinksOf wrote. Numbers may come from a record, so
// each position is checked against the size of the list before it is used.
void ArchitecturalBlock::linkAgainstObjects()
{
    cabinet::linkAgainstObjects();
    const int32_t count = int32_t(mMembers.size());
    for (int32_t i = 0; i < count; ++i) {
        cabinet* member = mMembers[size_t(i)];
        if (member == nullptr) {
            continue;
        }
        if (auto* nested = dynamic_cast<ArchitecturalBlock*>(member)) {
            // Positions are counted within one block, so a nested block resolves its own members
            // against its own list.
            nested->linkAgainstObjects();
            continue;
        }
        for (int16_t side = 0; side < ALLSIDES; ++side) {
            const int32_t seq = member->getAgainstSeq(side);
            if (seq < kMemberLinkBase) {
                // No fellow member named: the side stands against nothing
                // (links outside the block are cut).
                if (member->getNearWall(side) != nullptr) {
                    member->setNearWall(side, nullptr);
                }
                continue;
            }
            const int32_t index = seq - kMemberLinkBase;
            cabinet* other = index < count ? mMembers[size_t(index)] : nullptr;
            const int16_t facing = member->getFacingSide(side);
            // A link is restored only if both ends agree. If member 0 names member 3 on a side,
            // member 3 must name kMemberLinkBase + 0 on the side facing it; otherwise the side
            // stands against nothing.
            const bool pointsBack = other != nullptr && facing >= 0 && facing < ALLSIDES &&
                                    other->getAgainstSeq(facing) == kMemberLinkBase + i;
            member->setNearWall(side, pointsBack ? other : nullptr);
        }
        for (int16_t side = 0; side < SIDES; ++side) {
            const int32_t index = member->getSideNeighbourSeq(side);
            if (index < 0 || index >= count || mMembers[size_t(index)] == nullptr) {
                continue;
            }
            cabinet* neighbour = mMembers[size_t(index)];
            member->setSideNeighbour(side, neighbour);
            // Sides 0 and 1 are opposite, so 1 - side is the neighbour's side towards this member.
            // Both ends are set at once.
            neighbour->setSideNeighbour(int16_t(1 - side), member);
        }
    }
}

// Replaces member cabinets by symbol objects where one can be made. Members that are symbols
// already stay, and nested blocks convert their own.
void ArchitecturalBlock::convertSymbolCabinets(bool registerSymbols)
{
    basePlan* sheet = getBasePlanPtr();
    // The loop takes the slot by reference, so a replacement keeps its predecessor's position and
    // the stored link numbers still point to the right place.
    for (cabinet*& member : mMembers) {
        if (member == nullptr || dynamic_cast<SymbolObject*>(member) != nullptr) {
            continue;
        }
        if (auto* nested = dynamic_cast<ArchitecturalBlock*>(member)) {
            nested->convertSymbolCabinets(registerSymbols);
            continue;
        }
        SymbolObject* made = SymbolObject::fromCabinetFixture(*member);
        if (made == nullptr) {
            continue;
        }
        if (baseSymbol* symbol = made->getLinkedSymbol(); registerSymbols && symbol != nullptr) {
            const std::vector<baseSymbol*>& loaded = getLoadedSymbols();
            // A symbol already in the loaded list is not registered a second time, as when two
            // members share one.
            if (std::find(loaded.begin(), loaded.end(), symbol) == loaded.end()) {
                registerLoadedSymbol(symbol);
            }
        }
        // These steps repeat what addMember does, which cannot be used here: it would append to
        // the list while the loop runs over it.
        made->getBlockComponent()->setOwner(this);
        made->setInBlock(true);
        made->setSequenceNumber(getSequenceNumber());
        made->joinPlan(sheet);
        // The old member can go only now, as the symbol object was made from it.
        delete member;
        member = made;
    }
}

// Dissolves the block and returns its former members, which then belong to the plan. The block
// object itself is not deleted and is left without members. If it lies in no floor plan, nothing
// is changed and the list comes back empty.
std::vector<lobject*> ArchitecturalBlock::explode()
{
    std::vector<lobject*> former;
    basePlan* sheet = getBasePlanPtr();
    auto* floor = sheet != nullptr ? sheet->getPlanPtr() : nullptr;
    if (floor == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "cPlan != NULL");
        return former;
    }
    detach();
    sheet->invalidateObject(this, 0, true);
    for (cabinet* member : mMembers) {
        if (member == nullptr) {
            continue;
        }
        member->getBlockComponent()->setOwner(nullptr);
        member->setInBlock(false);
        // Out of the block, the plan takes it into its cabinet list.
        member->setSequenceNumber(-1);
        member->initForPlan(sheet, sheet);
        // The stored numbers are positions in this block's list and mean nothing outside it.
        member->clearAgainstSeq();
        former.push_back(member);
    }
    for (lobject* component : mComponents) {
        if (component == nullptr) {
            continue;
        }
        if (ArchitecturalBlockComponent* link = blockLinkOf(component)) {
            link->setOwner(nullptr);
        }
        component->initForPlan(sheet, sheet);
        // A component the sheet already holds is not added twice.
        if (!sheet->holdsObject(component)) {
            sheet->addObject(component);
        }
        former.push_back(component);
    }
    // Reconnecting waits until all the members are out, so that they can join each other and the
    // cabinets around them. The whole floor is covered, since cabinets that were outside the block
    // can gain neighbours as well.
    SparsePtrArray<cabinet*>& cabinets = floor->getCabinets();
    for (int32_t i = 0; i < cabinets.size(); ++i) {
        if (cabinet* item = cabinets.getAt(i)) {
            item->reconnect();
        }
    }
    // Emptied so that the destructor does not delete objects the plan now holds. The contents stay
    // with the block and are deleted with it.
    mMembers.clear();
    mComponents.clear();
    return former;
}

// The order of the fields here is the order in which readOwnPart expects them, so the two have to
// be changed together.
baseIOStream& ArchitecturalBlock::write(baseIOStream& stream)
{
    cabinet::write(stream);
    // Has to precede the members' own records, because the numbers are kept in the members.
    storeMemberLinks();
    int32_t members = 0;
    for (cabinet* member : mMembers) {
        // Empty slots are left out of the count, as they are skipped in the loop below; otherwise
        // a reader would look for more objects than were written.
        members += member != nullptr ? 1 : 0;
    }
    stream.writeInt32(members);
    for (cabinet* member : mMembers) {
        if (member != nullptr) {
            member->writeObject(stream);
        }
    }
    writeObjectList(stream, mComponents);
    stream.writeUInt8(mUseBlockLayer);
    stream.writeUInt8(mActsAsSingleObject);
    stream.writeUInt8(mShowsOwnOutline);
    stream.writeInt32(mScheduleAs);
    return stream;
}

baseIOStream& ArchitecturalBlock::read(baseIOStream& stream)
{
    cabinet::read(stream);
    readOwnPart(stream, stream.getVersion());
    return stream;
}

// Reads what the block stores after its cabinet part. Parts missing from an older version are not
// looked for and get defaults instead, since reading them would shift everything that follows.
void ArchitecturalBlock::readOwnPart(baseIOStream& stream, int32_t version)
{
    basePlan* sheet = getBasePlanPtr();
    plan* floor = dynamic_cast<plan*>(sheet);
    // Whatever the block held before is deleted, so reading into a block in use replaces its
    // members and does not add to them.
    for (cabinet* member : mMembers) {
        delete member;
    }
    mMembers.clear();
    for (lobject* component : mComponents) {
        delete component;
    }
    mComponents.clear();

    const int32_t members = stream.readInt32();
    // The count comes from the stream, so it is checked before the loop relies on it.
    if (members > kMostStoredMembers) {
        throw baseIOStream::exception(baseIOStream::kBadData, "an architectural block with too many members");
    }
    stream.checkCount(members, sizeof(int16_t));
    for (int32_t i = 0; i < members; ++i) {
        // A damaged entry (no object, or no cabinet) is not kept.
        cabinet* member = readTypedObject<cabinet>(stream);
        if (member == nullptr) {
            continue;
        }
        addMember(member);
        member->joinPlan(sheet);
    }
    if (version >= kVersionBlockComponents) {
        const int32_t components = stream.readInt32();
        if (components > kMostStoredMembers) {
            throw baseIOStream::exception(baseIOStream::kBadData, "an architectural block with too many members");
        }
        stream.checkCount(components, 1);
        for (int32_t i = 0; i < components; ++i) {
            // A byte of 1 announces an object; after any other value the next entry follows
            // directly.
            if (stream.readUInt8() != 1) {
                continue;
            }
            lobject* object = readObject(stream);
            if (object == nullptr || isNullObject(object)) {
                continue;
            }
            if (blockLinkOf(object) == nullptr) {
                // Only objects that can be members are kept.
                delete object;
                continue;
            }
            addComponent(object);
            // A line member lies in the picture of the block's floor, which
            // its drawing asks for the plan's settings.
            if (auto* line = dynamic_cast<CADObject*>(object); line != nullptr && floor != nullptr) {
                line->setOwner(&floor->getPicture(), false);
            }
        }
    }
    // These defaults hold for records too old to carry the flags: the outline is shown and the
    // members are treated as separate objects.
    mUseBlockLayer = 0;
    mActsAsSingleObject = 0;
    mShowsOwnOutline = 1;
    mScheduleAs = 0;
    if (version >= kVersionBlockLayerFlag) {
        mUseBlockLayer = stream.readUInt8();
        // The single-object flag lies between the other two. A record with the layer flag but
        // older than this one has two bytes here, layer and outline; a newer one has three.
        if (version >= kVersionBlockSingleObject) {
            mActsAsSingleObject = stream.readUInt8();
        }
        mShowsOwnOutline = stream.readUInt8();
    }
    if (version >= kVersionBlockScheduleAs) {
        mScheduleAs = stream.readInt32();
    }
}
