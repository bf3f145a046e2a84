#pragma once
// The problems the plan check finds, one finding each, in the order found.
#include <cstdint>
#include <memory>
#include <vector>

class Line;
class lobject;
class plan;

struct planCheckFinding {
    planCheckFinding();
    planCheckFinding(const planCheckFinding& other);
    planCheckFinding& operator=(const planCheckFinding& other);
    ~planCheckFinding();

    // The problem's message code.
    int32_t code = 0;
    // The object the problem is about; null for a problem of a place.
    lobject* object = nullptr;
    int32_t value = 0;
    // Where the object stands in its floor's list (see add); -1 for none.
    int32_t listIndex = -1;
    // Where the problem lies.
    std::unique_ptr<Line> location;
};

class planCheckFindings {
public:
    // The floor whose lists give the objects' indexes.
    explicit planCheckFindings(plan& floor) : mFloor(floor) {}

    // Adds a finding unless one with the same code already names the object
    // or, for a finding without object, lies where this one does (either
    // location at most one length unit long, or the new start within a foot
    // of the stored location's line). The location may be null.
    void add(int32_t code, lobject* object, int32_t value, const Line* location);

    const std::vector<planCheckFinding>& getFindings() const { return mFindings; }

private:
    // The object's index in the floor's list of its kind: walls by their
    // slot, openings and wall objects by their wall's, cabinets by their
    // slot, rooms none.
    int32_t listIndexOf(lobject& object) const;

    plan& mFloor;
    std::vector<planCheckFinding> mFindings;
};
