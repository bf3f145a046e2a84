#pragma once
// Turning objects by an angular dimension: the user clicks the middle of an
// angular dimension that measures between a selected object and an
// unselected one, types the angle it is to show, and the selected objects
// turn about the dimension's centre by the difference. The edge variant
// offers turning only the selected edge.
#include <cstdint>
#include <vector>

#include "edit/EditBehavior.h"

class dimenArc;

class RotateWithDimensionArcBehavior : public EditBehavior {
public:
    explicit RotateWithDimensionArcBehavior(edit& owner);

    // Takes a press on the middle third of an angular dimension of the plan
    // that measures a selected object against an unselected one.
    bool tryHandles(int x, int y) override;
    void buildHandles() override {}
    bool mouseDown(lobject*) override { return true; }
    bool mouseDrag(lobject*) override { return true; }
    // The release asks for the angle and turns.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool actsOnClick() const override { return true; }
    bool hasCustomCursor() const override { return mArc != nullptr; }
    int32_t getCursorId() const override;

    // Whether the object the arc's leg refers to is among the selected ones.
    virtual bool isEdgeOfDimensionArc(const dimenArc& arc, int leg) const;
    // Shows the rotate dialog and turns; false when cancelled or without a
    // clicked dimension.
    virtual bool act(std::vector<lobject*>& changed);
    // Turns only the selected edge; nothing here.
    virtual void rotateEdge() {}

    // The dimension taken by the last press, the sense of the rotation and
    // the change of angle (degrees) the dialog gave.
    dimenArc* getArc() const { return mArc; }
    int16_t getRotationSign() const { return mSign; }
    double getAngleChange() const { return mChange; }

protected:
    // Every selected object turns about the arc's centre by the change.
    void rotateSelection();
    // Shows the dialog for the clicked dimension; true after OK.
    bool askForAngle(int16_t* choice, int labelPair);

private:
    dimenArc* mArc = nullptr;
    int16_t mSign = 1;
    double mChange = 0.0;
};

class RotateEdgeWithDimensionArcBehavior : public RotateWithDimensionArcBehavior {
public:
    explicit RotateEdgeWithDimensionArcBehavior(edit& owner);

    // The edited object is the one the leg refers to, and its selected edge
    // is the edge the leg follows.
    bool isEdgeOfDimensionArc(const dimenArc& arc, int leg) const override;
    // The dialog offers the edge or the whole object.
    bool act(std::vector<lobject*>& changed) override;
    // The selected edge turns about the arc's centre, its neighbours
    // following.
    void rotateEdge() override;
};
