#pragma once
// The single place where behaviour ids and behaviour classes meet: turns an
// id into a new behaviour bound to an edit controller, and fills a
// controller's behaviour stack from its mode or its selection.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class EditBehavior;
class edit;
class lobject;

class EditBehaviorFactory {
public:
    // A new behaviour of the id for the controller. An id without a class
    // raises the null-pointer error for "editBehavior".
    static std::unique_ptr<EditBehavior> create(int32_t behaviorId, edit& controller);
    // Whether the id has a class.
    static bool isKnown(int32_t behaviorId);
    // The ids that have a class, ascending.
    static std::vector<int32_t> knownIds();
};

// The ids that every one of the sets holds; none for no sets.
std::set<int32_t> intersectAllowedSets(const std::vector<std::set<int32_t>>& sets);
// The behaviour ids that every selected object of the controller allows:
// the intersection of each object's set.
std::set<int32_t> collectAllowedBehaviors(edit& controller);

// Pushes the behaviour of the controller's mode (its registered behaviour
// code); a mode without a code pushes nothing. A code whose behaviour cannot
// be made is reported as an internal trace and nothing is pushed.
void pushCommandBehavior(edit& controller);

// Pushes, in ascending id order, one behaviour for every id the whole
// selection allows. An id whose behaviour cannot be made is reported as an
// internal trace and the next id follows.
void addSelectionBehaviors(edit& controller);
// Pushes one behaviour per id, in ascending order, skipping (with the same
// trace) the ids whose behaviour cannot be made.
void pushBehaviors(edit& controller, const std::set<int32_t>& ids);
