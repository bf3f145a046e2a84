#pragma once
// One behaviour on the controller's stack that owns several member
// behaviours and hands every step of a gesture to one of them, the current
// member: the group shows the handles of one chosen member and keeps the
// members' shared state (points, button, keys, edited copy) in step.
#include <cstdint>
#include <memory>
#include <vector>

#include "edit/EditBehavior.h"
#include "edit/MoveEditBehavior.h"

class EditBehaviorGroup : public EditBehavior {
public:
    explicit EditBehaviorGroup(edit* controller);
    ~EditBehaviorGroup() override;

    // Passed to the current member.
    void updateCursor() override;
    void adjustSnapAlgorithms(SnapAlgorithmList& algorithms) override;
    void configureSnapQuery(SnapQuery& query) override;
    void collectSnapCandidates(SnapQuery& query) override;
    bool provideSnap(const SnapQuery& query, SnapSettings& result) override;
    Location2 getCurrentPoint() const override;
    std::shared_ptr<const Surface> getEditSurface() const override;
    bool rebuildsFeedbackEachUpdate() const override;
    bool hasCustomCursor() const override;
    int32_t getCursorId() const override;
    bool actsOnClick() const override;
    bool acceptsSnapTarget(const SnapCandidate& candidate) override;
    bool acceptsSnapTarget(const lobject* object) const override;
    void prepareSnapCandidate(SnapCandidate& candidate) override;
    const editHandle& getSelectedHandleRay() const override;
    void snapPoint(const Location2& in, Location2& out) const override;
    bool isNotCopyMode() const override;
    // The current member, holding the group's edited copy, draws or shows
    // its status.
    void drawFeedback(drawingContext& context) override;
    void updateStatusBar() override;

    // Applied to the group and then to every member.
    void setMouseButton(int index) override;
    void setStartPoint(const Location2& point) override;
    void setCurrentPoint(const Location2& point) override;
    void updateKeyState() override;

    void buildHandles() override;
    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;

    // Makes the member for the id and appends it; an id without a behaviour
    // leaves an empty slot, which the forwarding skips.
    void addBehavior(int32_t behaviorId);
    // The member that handles the gesture now.
    virtual size_t currentBehaviorIndex() const = 0;
    // The member whose handles the group shows.
    virtual size_t handleBehaviorIndex() const { return 0; }

    const std::vector<std::unique_ptr<EditBehavior>>& getMembers() const { return mBehaviors; }
    // The current member told the group's selected handle, or the fallback
    // move when the index names no member.
    EditBehavior& currentBehavior() const;

private:
    // The member takes the group's edited-object record.
    void adopt(EditBehavior& member) const;

    std::vector<std::unique_ptr<EditBehavior>> mBehaviors;
    mutable MoveEditBehavior mFallbackMove;
};

// A group of one member, which handles every gesture and shows its handles.
class OneMemberEditBehaviorGroup : public EditBehaviorGroup {
public:
    size_t currentBehaviorIndex() const override { return 0; }

protected:
    OneMemberEditBehaviorGroup(edit& controller, int32_t memberId) : EditBehaviorGroup(&controller)
    {
        addBehavior(memberId);
    }
};
