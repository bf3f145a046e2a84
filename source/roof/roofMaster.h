#pragma once
// The roof sections of one roof build, in height order, owned in a sparse
// array; the roof defaults keep the master of the last build.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "document/SparsePtrArray.h"
#include "model/lobject.h"

class Document;
class roofSec;

class roofMaster : public lobject {
public:
    static constexpr const char* kClassName = "roofMaster";
    static constexpr int16_t kWhich = 265;

    roofMaster() = default;
    roofMaster(const roofMaster&) = delete;
    roofMaster& operator=(const roofMaster&) = delete;
    // Deletes every section, the last slot first.
    ~roofMaster() override;

    VISITABLE_AS(roofMaster, lobject)
    int16_t which() const override { return kWhich; }
    int16_t getRecordType() const override { return kWhich; }

    // The sections; the kept copies of the build are never stored.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    SparsePtrArray<roofSec*>& getSections() { return mSections; }
    const SparsePtrArray<roofSec*>& getSections() const { return mSections; }
    SparsePtrArray<roofSec*>& getSavedSections() { return mSavedSections; }
    // The sections present, in slot order.
    std::vector<roofSec*> presentSections() const;
    // The slot of a section; -1 for none or null.
    int32_t indexOf(const roofSec* section) const;
    // Puts a section (owned from now on) in a slot, which must be empty.
    void setSectionAt(int32_t slot, roofSec* section);
    // Takes a section out of the master; the caller owns it.
    roofSec* takeSection(int32_t slot);
    // Clears the slot of a section that leaves the master (reported when
    // the slot holds nothing).
    void removeSection(roofSec* section);
    // The master's sections are deleted and the other's move over (the
    // other is left without any); none of them names a master then.
    void takeSectionsOf(roofMaster& other);

    // --- Building (RoofMasterSections.cpp) -------------------------------------------
    // Puts a section (in no list) before the first present section more
    // than 0.0001 higher, else after the present ones; the master owns it.
    void insertSorted(roofSec* section);
    // Takes a section into the master and answers the section that stands
    // for it there. With preference 178 on and merge set, sections at its
    // height (within 0.01) of its group and default-ceiling bit are united
    // with it, over and over; with the preference off a section without area
    // is deleted (null answered). Then it is inserted in height order.
    // Sections in settled (those already built) are never united.
    roofSec* addSection(roofSec* section, bool merge, const std::unordered_set<const roofSec*>* settled = nullptr);
    // The lowest height above the section's (by more than the 0.01 within
    // which sections unite) of a present section that addSection could
    // unite a piece of it with: of its group and default-ceiling bit, its
    // plan box within a unit of the section's, not settled, and starting a
    // roof (a section some of whose surfaces continue none below: not a
    // next level of a roof already rising). -1 for none.
    double uniteHeightAbove(roofSec& section, const std::unordered_set<const roofSec*>* settled = nullptr);
    // The sections of the floor (those at their floor's default ceiling
    // aside) lose what the sections of the floor above cover: they give way
    // to the pieces left, and pieces too small or thin to roof go.
    void cutByFloorAbove(int32_t floor);
    // Every section whose floor is not i gives its surfaces of floor i (the
    // first 32 of each loop) to a section of floor i made for it, for every
    // floor 1 and up that the document has; sections left without surfaces
    // go (an outer one only when it has no further loops); the array is
    // compacted at the end.
    void regroupSurfacesByFloor(const Document& document);

    // --- Repair passes (RoofRepairPasses.cpp) ---------------------------------------
    // Every surface that may take a neighbour's pitch marks its edges that
    // run against its first edge (kind -5).
    void markGableSideEdges();
    // A free edge lying on the top edge of a surface of another pitch
    // running the same way becomes kind -8 (it is not an eave).
    void markEavesOnTopEdges();

private:
    static void deleteAllOf(SparsePtrArray<roofSec*>& sections);

    SparsePtrArray<roofSec*> mSections;
    SparsePtrArray<roofSec*> mSavedSections;
};
