#include "foundation/Group.h"

#include <set>
#include <utility>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Location2.h"
#include "model/TaggedObjectStream.h"

namespace {

// The fewest bytes a tagged object takes on any stream: its type.
constexpr size_t kSmallestTaggedObject = 2;

} // namespace

Group::Group(const Group& other) : lobject(other), managedObject<managedDocument, simpleID>(other)
{
    mMembers.reserve(other.mMembers.size());
    try {
        for (const lobject* member : other.mMembers) {
            mMembers.push_back(member != nullptr ? member->clone() : nullptr);
        }
    } catch (...) {
        deleteMembers();
        throw;
    }
}

Group::~Group()
{
    deleteMembers();
}

void Group::deleteMembers()
{
    for (lobject* member : mMembers) {
        delete member;
    }
    mMembers.clear();
}

void Group::addMember(std::unique_ptr<lobject> member)
{
    mMembers.push_back(nullptr);
    mMembers.back() = member.release();
}

std::vector<std::unique_ptr<lobject>> Group::releaseMembers()
{
    std::vector<std::unique_ptr<lobject>> members;
    for (lobject* member : mMembers) {
        if (member != nullptr) {
            members.emplace_back(member);
        }
    }
    mMembers.clear();
    return members;
}

baseIOStream& Group::read(baseIOStream& stream)
{
    lobject::read(stream);
    if (stream.getVersion() >= kVersionGroupIdentity) {
        readIdentity(stream);
    } else if (stream.getDocument() != nullptr) {
        setDocument(*stream.getDocument());
    }
    const int32_t count = stream.readInt32();
    stream.checkCount(count, kSmallestTaggedObject);

    // The members read replace those the group had.
    deleteMembers();
    mMembers.assign(static_cast<size_t>(count), nullptr);
    for (lobject*& slot : mMembers) {
        lobject* member = readObject(stream);
        // The shared null object stands for an empty slot; it is never owned.
        slot = isNullObject(member) ? nullptr : member;
    }
    return stream;
}

baseIOStream& Group::write(baseIOStream& stream)
{
    lobject::write(stream);
    writeIdentity(stream);
    stream.writeInt32(static_cast<int32_t>(mMembers.size()));
    for (lobject* member : mMembers) {
        lobject& written = member != nullptr ? *member : getNullObject();
        written.writeObject(stream);
    }
    return stream;
}

lobject* Group::clone() const
{
    return new Group(*this);
}

lobject* Group::cloneForPlan(const lobject* other) const
{
    auto copy = std::make_unique<Group>();
    for (const lobject* member : mMembers) {
        if (member == nullptr) {
            continue;
        }
        std::unique_ptr<lobject> memberCopy(member->cloneForPlan(other));
        if (memberCopy != nullptr) {
            copy->addMember(std::move(memberCopy));
        }
    }
    return copy.release();
}

int32_t Group::getTypeNameStringId() const
{
    return kTypeNameId;
}

int16_t Group::which() const
{
    return kType;
}

Location2 Group::getPosition() const
{
    double x = 0.0;
    double y = 0.0;
    int32_t count = 0;
    forEachMember([&](const lobject& member) {
        const Location2 position = member.getPosition();
        x += position.x;
        y += position.y;
        ++count;
    });
    if (count == 0) {
        return Location2(0.0, 0.0);
    }
    return Location2(x / count, y / count);
}

void Group::addToBounds(TovelView* view, BoundingBox& box) const
{
    forEachMember([&](const lobject& member) { member.addToBounds(view, box); });
}

void Group::drawObject(drawingContext& context)
{
    forEachMember([&](lobject& member) { member.drawObject(context); });
}

void Group::move(const Location3& offset)
{
    forEachMember([&](lobject& member) { member.move(offset); });
}

int32_t Group::update(int32_t flags)
{
    forEachMember([&](lobject& member) { member.update(flags); });
    return 0;
}

void Group::updateMaterialFromOwner()
{
    forEachMember([&](lobject& member) { member.updateMaterialFromOwner(); });
}

void Group::detach()
{
    forEachMember([&](lobject& member) { member.detach(); });
}

void Group::afterCopyInto(basePlan& plan)
{
    forEachMember([&](lobject& member) { member.afterCopyInto(plan); });
}

void Group::setLayerNumber(int16_t layoutLayer)
{
    forEachMember([&](lobject& member) { member.setLayerNumber(layoutLayer); });
}

void Group::moveToPlan(basePlan* plan, basePlan* sourcePlan)
{
    // The group owns its members: one that takes a place in a list of the
    // plan's as it moves (a cabinet in the floor's cabinet list, which
    // deletes what it holds) leaves it again, so that it is owned once.
    forEachMember([&](lobject& member) {
        member.moveToPlan(plan, sourcePlan);
        member.detach();
    });
}

void Group::addToLayerList(std::set<LayerID>& layers) const
{
    forEachMember([&](const lobject& member) { member.addToLayerList(layers); });
}

bool Group::canCopyInto(const TovelView& view) const
{
    for (const lobject* member : mMembers) {
        if (member != nullptr && !member->canCopyInto(view)) {
            return false;
        }
    }
    return true;
}
