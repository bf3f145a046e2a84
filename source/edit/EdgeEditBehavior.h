#pragma once
// The edge drag: one side of an object is pushed parallel to itself, across
// its own direction; in the symmetric form the opposite side follows by the
// same distance.
#include <cstdint>
#include <vector>

#include "edit/AngleSnapper.h"
#include "edit/GenericEditBehavior.h"

class EdgeEditBehavior : public GenericEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 26;
    static constexpr int32_t kSymmetricBehaviorId = 27;
    // The size-all cursor, when no handle names one.
    static constexpr int32_t kSizeAllCursor = 7;

    EdgeEditBehavior(edit* controller, bool symmetric);

    bool isSymmetric() const { return mSymmetric; }

    // The object snap before the allowed-angle snap when an object other
    // than a door or window is edited; with "Cad Snap to Intersections", the offset snap of walls
    // before all.
    void adjustSnapAlgorithms(SnapAlgorithmList& algorithms) override;
    int32_t getHandleShape(bool selected) const override;
    bool rebuildsFeedbackEachUpdate() const override { return true; }
    void snapPoint(const Location2& in, Location2& out) const override;
    bool hasCustomCursor() const override { return true; }
    int32_t getCursorId() const override;
    // The edge's offset vector for the current point.
    Vector2 getDisplacement() const override;
    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool canEditObject(const lobject& object) const override;
    // An object of one edge (a line, a wall) is no target of its own drag:
    // its own points lie where the edge was, so a snap onto one would pull
    // the edge back toward its old place.
    bool acceptsSnapTarget(const lobject* object) const override;
    using GenericEditBehavior::acceptsSnapTarget;

    // The dragged edge: the handle's or the controller's edge; the only
    // edge of a one-edge object when none is named; -1 for none.
    int32_t getEdgeIndex() const;
    // The edge opposite the dragged one on an outline with an even number
    // of edges; -1 for none.
    int32_t getOppositeEdge() const;
    // How far the edge moves, along its left-hand normal (the side an
    // object's offsetEdge moves it to), for the edge to pass through the
    // point; 0 without an edited object.
    double offsetOf(const Location2& point) const;
    // That distance as a vector.
    Vector2 offsetVectorOf(const Location2& point) const;
    // The directions (degrees) the drag takes: across the edge both ways.
    const std::vector<double>& getAllowedAngles() const { return mAllowedAngles; }
    // Stops the edge at what it bumps into; cast at every press.
    AngleSnapper& getAngleSnapper() { return mAngleSnapper; }

    // Offsets the dragged edge of every object by the distance (and the
    // opposite one in the symmetric form); false for a distance of
    // essentially nothing.
    bool applyOffset(const std::vector<lobject*>& objects, double distance) const;

private:
    // Moves the object snap in front of the allowed-angle snap.
    static void raiseObjectSnap(SnapAlgorithmList& algorithms);
    double mEdgeOffset = 0.0;
    bool mSymmetric;
    std::vector<double> mAllowedAngles;
    AngleSnapper mAngleSnapper;
};
