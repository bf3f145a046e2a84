#pragma once
// Small objects that turn one drag of a creation behaviour into the two ends
// of a straight edge, a spline-backed edge or an arc.
#include <cstdint>
#include <optional>

#include "cad/ArcGeometry.h"
#include "foundation/Location2.h"

class EditBehavior;
class drawingContext;
class edit;
class lobject;

// The plan distance below which a drag counts as none: the click tolerance
// (pixels) measured in the plan at the point.
double getDragTolerance(const edit& controller, const Location2& point);

class CreateCurveStrategy {
public:
    explicit CreateCurveStrategy(EditBehavior& behavior) : mBehavior(&behavior) {}
    virtual ~CreateCurveStrategy() = default;
    CreateCurveStrategy(const CreateCurveStrategy&) = delete;
    CreateCurveStrategy& operator=(const CreateCurveStrategy&) = delete;

    virtual bool begin() = 0;
    virtual bool update(lobject& object) = 0;
    // Whether the object is complete at the release.
    virtual bool commit(lobject& object) = 0;
    virtual bool isFinished() const = 0;
    virtual void draw(drawingContext& context) = 0;
    virtual bool rebuildsFeedbackEachUpdate() const = 0;
    // Makes the object degenerate at the start point.
    virtual void collapse(lobject& object) = 0;
    virtual bool isCentreArcMode() const = 0;

protected:
    EditBehavior& behavior() const { return *mBehavior; }

private:
    EditBehavior* mBehavior;
};

class CreateLineStrategy : public CreateCurveStrategy {
public:
    using CreateCurveStrategy::CreateCurveStrategy;

    bool begin() override;
    bool update(lobject& object) override;
    bool commit(lobject& object) override;
    bool isFinished() const override { return true; }
    void draw(drawingContext&) override {}
    bool rebuildsFeedbackEachUpdate() const override { return false; }
    void collapse(lobject& object) override;
    bool isCentreArcMode() const override { return false; }

    const Location2& getStart() const { return mStart; }
    const Location2& getEnd() const { return mEnd; }
    bool isReversed() const { return mReverse; }
    void setReversed(bool reverse) { mReverse = reverse; }

protected:
    // Whether the drag is still too short to count.
    bool isTooShort() const;
    void applyEnds(lobject& object) const;
    // For strategies that place the ends themselves (snapping, aligning).
    void setStart(const Location2& point) { mStart = point; }
    void setEnd(const Location2& point) { mEnd = point; }

private:
    Location2 mStart;
    Location2 mEnd;
    bool mReverse = false;
};

// The line strategy for objects drawn as splines: the spline follows the
// edge after each step.
class CreateSplineStrategy : public CreateLineStrategy {
public:
    using CreateLineStrategy::CreateLineStrategy;
    bool update(lobject& object) override;
    bool commit(lobject& object) override;
};

// The arc creation modes (preference 203): free arcs through three points,
// or arcs drawn around a centre mark.
constexpr int32_t kFreeArcMode = 23431;
constexpr int32_t kCentreArcMode = 204;
constexpr int kPrefArcCreationMode = 203;

class CreateArcStrategy : public CreateCurveStrategy {
public:
    using CreateCurveStrategy::CreateCurveStrategy;

    bool begin() override;
    bool update(lobject& object) override;
    bool commit(lobject& object) override;
    bool isFinished() const override;
    void draw(drawingContext&) override {}
    bool rebuildsFeedbackEachUpdate() const override { return true; }
    void collapse(lobject& object) override;
    bool isCentreArcMode() const override;

    // The reference mark that the next centre arc turns about, or none.
    void setReferenceMark(const std::optional<Location2>& mark) { mReferenceMark = mark; }
    const std::optional<Location2>& getReferenceMark() const { return mReferenceMark; }
    const ArcGeometry& getArc() const { return mArc; }
    bool isDirectionUndecided() const { return mDirectionUndecided; }
    // True: counter-clockwise.
    bool getDirection() const { return mDirection; }
    // The swept angle (degrees) shown for the last centre-arc step.
    double getShownAngle() const { return mShownAngle; }

private:
    void updateFreeArc(const Location2& current);
    void updateCentreArc(const Location2& current);
    void applyArc(lobject& object) const;

    ArcGeometry mArc;
    Location2 mStart;
    Location2 mCurrent;
    Location2 mThird;
    Location2 mCentre;
    bool mCentreMode = false;
    bool mDirectionUndecided = true;
    double mSumX = 0.0;
    double mSumY = 0.0;
    int32_t mCount = 0;
    bool mDirection = false;
    double mShownAngle = 0.0;
    std::optional<Location2> mReferenceMark;
    bool mCommittedArc = false;
};
