#pragma once
// The base of the visitors that decide which behaviour ids an edit may offer
// for an object: the set collected so far and the rules by which an id may
// join it. Restricted ids join only while the edit surface faces the viewer
// (or when forced).
#include <cstdint>
#include <initializer_list>
#include <set>

#include "model/Visitor.h"

class edit;

class AllowedBehaviorVisitor : public BaseVisitor {
public:
    explicit AllowedBehaviorVisitor(edit& controller);

    const std::set<int32_t>& getAllowed() const { return allowed; }

    // Permits the id whatever the surface test says.
    void force(int32_t id) { forced.insert(id); }
    bool isForced(int32_t id) const { return forced.count(id) != 0; }
    // Adds the id when the condition holds and the id is permitted.
    void allow(int32_t id, bool condition = true);
    // Removes the id when the condition holds.
    void disallow(int32_t id, bool condition = true);
    // Removes every id below 120.
    void dropEditBehaviors();
    // An id that is not restricted, or a restricted one that is forced or
    // whose surface is usable.
    bool isPermitted(int32_t id);
    // Whether the edit surface is not seen edge-on (computed once).
    bool surfaceUsable();

    // The ids that need a usable surface.
    static bool isRestricted(int32_t id);

    // Predicates of the rules.
    bool isIn3DView() const;
    bool isInSpecialView() const;
    bool hasMultipleSelection() const;
    // The controller edits on the plan's own surface (or a box's top or
    // bottom face).
    bool isDefaultOrFace45Surface() const;
    // The controller edits on the plan's own surface.
    bool isDefaultSurface() const;
    // The controller edits on one of the box faces (numbers 0..5).
    bool isBoxSurface(std::initializer_list<int> faces) const;

    edit& getEdit() const { return *mEdit; }

protected:
    // The edit surface seen within a degree of edge-on.
    bool isSurfaceEdgeOn() const;

    edit* mEdit;
    std::set<int32_t> allowed;
    // 2 not yet computed, 1 edge-on, 0 usable.
    int surfaceState = 2;
    std::set<int32_t> forced;
};
