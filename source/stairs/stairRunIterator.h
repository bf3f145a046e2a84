#pragma once
// The walk over one staircase: the stair sections and landings joined
// through their junction links, depth first from any of them. Nothing stores
// a staircase as a list; every operation on a whole staircase walks it.
#include <array>
#include <cstdint>

class lobject;
class polyLineS;

class stairRunIterator {
public:
    // Mode bits.
    static constexpr int16_t kForward = 1;      // a section's start is not followed
    static constexpr int16_t kBackward = 2;     // a section's end is not followed
    static constexpr int16_t kAllLandings = 4;  // every landing is entered and left
    static constexpr int16_t kEnterLandings = 8; // every landing is entered, connecting ones left
    // The deepest walk path.
    static constexpr int kMaxDepth = 24;

    stairRunIterator() = default;
    stairRunIterator(polyLineS* start, int16_t mode) { this->start(start, mode); }

    void start(polyLineS* startObject, int16_t mode);
    // The next section or landing (the start first), null at the end.
    polyLineS* next();
    // Every landing on the walk path keeps the edge the walk left it by.
    void markLandingExits();

private:
    void push(polyLineS* object, int16_t kind, int32_t enteredBy);

    std::array<polyLineS*, kMaxDepth> mStack{};
    std::array<int16_t, kMaxDepth> mKinds{};
    std::array<int32_t, kMaxDepth> mProgress{};
    std::array<int32_t, kMaxDepth> mEnteredBy{};
    int16_t mDepth = -1;
    int16_t mMode = 0;
};

// The order numbers of a staircase (sections and landings are numbered
// together from the bottom): the smallest and the largest over the
// staircase of the member, and every member shifted by delta with the last
// order number set.
void getRunOrderRange(polyLineS* member, int16_t& first, int16_t& last);
void shiftRunOrder(polyLineS* member, int32_t delta, int32_t last);
// The member of the member's staircase with the lowest order number (the
// first met of equal ones): where a walk over the whole staircase starts.
// Null for a null member.
polyLineS* findStaircaseStart(polyLineS* member);
// Numbers the staircase of the member from 0 again.
void renumberRunFromZero(polyLineS* member);
// The order number of a section or a landing (0 for anything else).
int16_t runOrderOf(const lobject* member);
int16_t runLastOrderOf(const lobject* member);
