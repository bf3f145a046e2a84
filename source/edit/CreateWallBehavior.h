#pragma once
// Draws walls, railings, fences, deck railings, deck edges and retaining
// walls with one press-drag-release each: the new wall is made with the
// behaviour, shaped while the pointer moves, lined up with the walls it
// starts from or runs into, and put into the plan's wall list on release.
#include <cstdint>
#include <memory>
#include <vector>

#include "edit/CreateCurveStrategy.h"
#include "edit/CreationBehavior.h"

class Wall;
class WallVertex;
class genPlanInfo;
class plan;

// The behaviour code of the wall drawing commands and their cursor.
constexpr int32_t kCreateWallBehaviorCode = 68;
constexpr int32_t kCreateSameWallBehaviorCode = 40;

// Whether the command draws a straight wall (every other wall command draws
// an arc).
bool isStraightWallCommand(int32_t command);

class CreateWallBehavior : public CreationBehavior {
public:
    // With a command wall the command's new wall is made and becomes the
    // edit's object, and the strategy follows the command; without one no
    // wall is made and the straight strategy is used.
    CreateWallBehavior(edit& owner, bool withCommandWall);
    ~CreateWallBehavior() override;

    // The wall a command draws, attached to the plan but in no list; throws
    // the plan-default error when the plan lacks the default it copies.
    static std::unique_ptr<Wall> createWallForCommand(edit& owner, int32_t command);

    // Deletes the wall being drawn while the behaviour owns it.
    void discardObject() override;

    bool hasSelectedHandle() const override { return true; }
    // The whole-window handle shows the command's prompt on the status bar.
    void buildHandles() override;
    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool isFinished() const override;
    bool rebuildsFeedbackEachUpdate() const override;
    bool actsOnClick() const override;
    void drawFeedback(drawingContext& context) override;
    void adjustSnapAlgorithms(SnapAlgorithmList& algorithms) override;
    // Once the wall has a length, the cursor is the moving end of its edit
    // line: the cursor's candidate names the wall and its reference kind.
    void collectSnapCandidates(SnapQuery& query) override;
    // A candidate naming the wall being drawn is that wall's own point, not
    // a target; other candidates as for every creation.
    bool acceptsSnapTarget(const SnapCandidate& candidate) override;
    using CreationBehavior::acceptsSnapTarget;

    // Whether the wall's start, middle and end lie inside one existing wall
    // that does not run along it: a wall across another's thickness.
    bool isStubInsideWall(const Wall& wall) const;
    // The first wall of the view's floor whose outline holds the point; null
    // for none.
    Wall* findWallContaining(const Location2& point) const;

    CreateCurveStrategy& getStrategy() const { return *mStrategy; }

    // The walls of the floor that may lie within the margin of the box of
    // the two points, in list order: from the floor's kept wall index, or
    // (without the index) every wall of the floor.
    std::vector<Wall*> wallsNear(const Location2& a, const Location2& b, double margin) const;
    void setUsesWallIndex(bool on) { mUsesWallIndex = on; }
    bool usesWallIndex() const { return mUsesWallIndex; }
    // The floor the behaviour draws into: the view's plan when it is a floor.
    plan* getFloor() const;

private:
    void takeStrategyArc(Wall& wall) const;

    std::unique_ptr<CreateCurveStrategy> mStrategy;
    bool mUsesWallIndex = true;
};

// Deletes the unlisted wall a creation behaviour still owns (the wall being
// drawn, a placeholder); false when the edit's object is no such wall.
bool discardUnlistedWall(CreationBehavior& behavior);

// Two arrow handles beyond the ends of the selected wall; dragging one draws
// a new wall on from that end, a copy of the selected wall without its
// openings and electrical objects.
class CreateSameWallBehavior : public CreateWallBehavior {
public:
    explicit CreateSameWallBehavior(edit& owner);

    bool hasSelectedHandle() const override { return getSelectedHandle() != -1; }
    void buildHandles() override;
    bool mouseDown(lobject* copy) override;

    static constexpr int16_t kHandlePrompt = 186;
    static constexpr int32_t kArrowHandleShape = 3;
};

// The straight strategy of the wall tool: the line strategy, plus starting
// on a wall end or corner, lining the new wall up with an aligned wall at a
// corner, bumping the ends onto walls just overshot and snapping them to the
// ends of walls they reach.
class CreateStraightWallStrategy : public CreateLineStrategy {
public:
    explicit CreateStraightWallStrategy(CreateWallBehavior& owner);
    ~CreateStraightWallStrategy() override;

    bool begin() override;
    bool update(lobject& object) override;
    // The last update's steps again, then the ends snapped in commit mode
    // (the walls met are trimmed or extended to them).
    bool commit(lobject& object) override;

    void alignAtStartVertex(Wall& wall);
    void bumpEnds(Wall& wall);
    void snapEndsToWalls(Wall& wall, bool commitMode);
    // End 1 the end point, 0 the start point. True when it moved.
    bool snapEndToWall(Wall& wall, bool commitMode, int16_t whichEnd);

    WallVertex* getStartVertex() const { return mStartVertex.get(); }

    // Writes the plan's wall reference kind for the rest of the gesture,
    // keeping the plan's own value (the first one, when overridden twice);
    // nothing without plan defaults.
    void overrideReferenceKind(int32_t kind);
    // Gives the plan its own reference kind back.
    void restoreReferenceKind();
    bool isReferenceKindOverridden() const { return mReferenceKindSaved; }

private:
    // The update steps: the points from the anchor and the pointer, the line
    // strategy's rule, then aligning, bumping and snapping. False when the
    // line is too short to count.
    bool shape(Wall& wall, bool commitMode);
    void setLine(Wall& wall) const;
    Location2 endPoint(int16_t which) const { return which == 0 ? getStart() : getEnd(); }
    void setEndPoint(int16_t which, const Location2& point);

    genPlanInfo* planDefaults() const;

    CreateWallBehavior& mOwner;
    std::shared_ptr<WallVertex> mStartVertex;
    int32_t mSavedReferenceKind = 0;
    bool mReferenceKindSaved = false;
};
