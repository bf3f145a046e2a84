#pragma once
// Groups of plan objects that behave as one object: a group owns its members,
// is stored and copied like any object, and passes most operations on to
// each member.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "model/lobject.h"
#include "model/managedDocument.h"
#include "model/managedObject.h"
#include "model/simpleID.h"

class Group : public lobject, public managedObject<managedDocument, simpleID> {
public:
    static constexpr int16_t kType = 258;
    // "Object Group".
    static constexpr int32_t kTypeNameId = 6130;

    Group() = default;
    // Clones of the other's members, in order; the identity joins the other's
    // document under an id of its own.
    Group(const Group& other);
    Group& operator=(const Group&) = delete;
    // Deletes the members.
    ~Group() override;

    // Takes the object as the last member.
    void addMember(std::unique_ptr<lobject> member);
    // The members in insertion order; a slot is null where a stored member
    // could not be read.
    const std::vector<lobject*>& getMembers() const { return mMembers; }
    // Hands the members over, in order (empty slots left out); the group is
    // left without members.
    std::vector<std::unique_ptr<lobject>> releaseMembers();

    // The identity (streams after version 1331; older ones let the group join
    // the stream's document), the member count and each member as a tagged
    // object.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    lobject* clone() const override;
    // A new group of the members' plan copies.
    lobject* cloneForPlan(const lobject* other) const override;

    int32_t getTypeNameStringId() const override;
    int16_t which() const override;

    // The average of the members' positions; (0, 0) without members.
    Location2 getPosition() const override;

    // Passed on to every member, in order.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    void drawObject(drawingContext& context) override;
    void move(const Location3& offset) override;
    using lobject::update;
    // Answers 0.
    int32_t update(int32_t flags) override;
    void updateMaterialFromOwner() override;
    void detach() override;
    void afterCopyInto(basePlan& plan) override;
    void setLayerNumber(int16_t layoutLayer) override;
    // Each member moves, then leaves any list of the plan's it joined on the
    // way: the group alone owns its members.
    void moveToPlan(basePlan* plan, basePlan* sourcePlan) override;
    void addToLayerList(std::set<LayerID>& layers) const override;

    // True when every member can be copied into the view.
    bool canCopyInto(const TovelView& view) const override;

private:
    void deleteMembers();
    // Calls the operation with every member present, in order.
    template <class Operation>
    void forEachMember(Operation&& operation)
    {
        for (lobject* member : mMembers) {
            if (member != nullptr) {
                operation(*member);
            }
        }
    }
    template <class Operation>
    void forEachMember(Operation&& operation) const
    {
        for (const lobject* member : mMembers) {
            if (member != nullptr) {
                operation(*member);
            }
        }
    }

    // Owned.
    std::vector<lobject*> mMembers;
};
