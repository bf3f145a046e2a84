#pragma once
// Stairs of the oldest plan files: an old staircase record carried the
// values shared by its runs, each run was an old stair section record and
// old landing records came with records of their own. The runs are parked
// while the floors are read and become stair sections joined by landings
// once the whole document is read.
#include <array>
#include <cstdint>

class Document;
class pictIO;
class plan;
class stairSection;

// The old record types.
constexpr int16_t kOldStaircaseRecord = 44;
constexpr int16_t kOldStairSectionRecord = 46;
constexpr int16_t kOldLandingRecord = 47;

// The values an old staircase record gives the runs that follow it.
struct OldStaircase {
    double riserHeight = 0.0;
    double bestTread = 0.0;
    double staircaseRise = 0.0;
    int16_t handrailWidth = 0;
    std::array<uint8_t, 10> styleBytes{};
    std::array<uint8_t, 8> colours{};
    std::array<uint8_t, 8> materials{};
};

// The old stair style bytes: 0 "Open Underneath", 1 "Open Risers", 2 "Large
// Stringer Base", 3 railings on both sides, 5 "Use Exterior Materials", 9
// the stair fitted to the floor above; each set when its byte is nonzero,
// cleared when it is zero.
void applyOldStyleBytes(const std::array<uint8_t, 10>& bytes, stairSection& section);

// The record of one of the three old types the reader has just met (it is
// read again from the file): a staircase is held by the floor's read, a
// section is parked with the floor's number, a landing and the records that
// belong to it are stepped over. A record too short for its fields makes
// nothing and is reported as an internal error.
void readLegacyStairRecord(pictIO& file, plan& floor, int16_t type);

// After the document is read, floor by floor: the floor's parked sections
// join its picture; sections of one staircase (ordinals rising) are joined
// by landings, and each staircase is fitted to its floors.
void convertOldStairs(plan& floor, Document& document);

// The parked sections and held staircases of the document's read go: when
// the read ends, or the document goes before its floors took them.
void dropParkedStairs(const Document& document);
// How many sections the document's read holds parked (for the tests).
int32_t countParkedStairs(const Document& document);
