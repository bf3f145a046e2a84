#pragma once
// What the generated attic walls held, kept while the platform rebuild
// throws them away and makes them again: the doors and windows in them, the
// wall numbers in use and the CAD details linked to them.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/pvector.h"

class Document;
class Wall;
class cadDetail;
class opening;
class plan;

class AtticWallMemory {
public:
    explicit AtticWallMemory(Document& document);
    // Openings that were never put back are deleted with the memory.
    ~AtticWallMemory();
    AtticWallMemory(const AtticWallMemory&) = delete;
    AtticWallMemory& operator=(const AtticWallMemory&) = delete;

    // Notes the wall numbers in use on every floor and takes every generated
    // attic wall out of its floor: its openings, its line, its number and
    // type are kept, CAD details linked to it are marked.
    void collect();
    // The wall type of a kept wall that the line on the floor replaces:
    // parallel within 0.0001, its start less than 3 in from the line, and
    // overlapping more than 0.8 of the line's length; -1 for none.
    int16_t findSavedWallType(const pvector& line, const plan& floor) const;
    // Gives a newly made wall its number: the number of the kept wall it
    // replaces, else (when its own is taken) the lowest number not in use.
    void assignWallNumber(Wall& wall);
    // Each kept opening goes into the nearest wall of its floor where it
    // still fits; the others are deleted.
    void putBackOpenings();
    // Marked details follow the wall that holds the old number now; a detail
    // whose number has no wall any more is deleted.
    void relinkDetails();

    size_t getSavedOpeningCount() const { return mOpenings.size(); }
    size_t getSavedWallCount() const { return mWalls.size(); }
    bool isNumberUsed(int32_t floor, int32_t number) const;

private:
    struct SavedOpening {
        Location2 point;
        opening* object = nullptr;
        int16_t floor = 0;
    };
    struct SavedWall {
        pvector line;
        int32_t number = -1;
        int16_t floor = 0;
        int16_t wallType = 0;
    };
    struct MarkedDetail {
        cadDetail* detail = nullptr;
        int16_t floor = 0;
        int32_t number = -1;
    };

    void markUsed(int32_t floor, int32_t number);
    const SavedWall* findReplaced(const pvector& line, int16_t floor) const;

    Document& mDocument;
    std::vector<SavedOpening> mOpenings;
    std::vector<SavedWall> mWalls;
    std::vector<MarkedDetail> mDetails;
    // Per floor, which wall numbers are in use.
    std::vector<std::vector<bool>> mUsed;
};

// Document option that leaves attic walls as they stand: none is removed,
// made or restored.
constexpr int kOptionKeepAtticWalls = 84;
bool keepsAtticWalls(const Document& document);
