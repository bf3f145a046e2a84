#pragma once
// The face specification of one side of a cabinet: its items from the top
// of the face to the bottom (doors, drawers, openings, appliances and the
// rails between them), the margins at its two ends, the door overlays and
// what the side shows.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cabinets/cabSectionSpec.h"
#include "model/Visitor.h"
#include "model/lobject.h"

class cabinet;
class genPlanInfo;
class pictIO;
class plan3D;
class polyLineS;

class Document;

class cabFaceSpec : public lobject {
public:
    static constexpr const char* kClassName = "cabFaceSpec";
    static constexpr int16_t kType = 62;

    // Item kinds.
    static constexpr int16_t cfOPENING = 1;
    static constexpr int16_t cfBLANK = 2;
    static constexpr int16_t cfCUTTINGBOARD = 3;
    static constexpr int16_t cfFALSEDRAWER = 4;
    static constexpr int16_t cfDRAWER = 5;
    static constexpr int16_t cfDOUBLEDRAWER = 6;
    static constexpr int16_t cfAUTOLEFTDOOR = 8;
    static constexpr int16_t cfAUTORIGHTDOOR = 9;
    static constexpr int16_t cfAUTOLEFTWIDE = 10;
    static constexpr int16_t cfAUTORIGHTWIDE = 11;
    static constexpr int16_t cfSEPARATION = 12;
    static constexpr int16_t cfDOORPANEL = 14;
    static constexpr int16_t cfAPPLIANCE = 15;
    static constexpr int16_t cfLEFTDOOR = 16;
    static constexpr int16_t cfRIGHTDOOR = 17;
    static constexpr int16_t cfDOUBLEDOOR = 18;
    // Door items: the automatic and fixed doors of one or two leaves.
    static constexpr bool isDoorKind(int16_t kind) { return (kind >= 8 && kind <= 11) || (kind >= 16 && kind <= 18); }
    static constexpr bool isSingleDoorKind(int16_t kind)
    {
        return kind == cfAUTOLEFTDOOR || kind == cfAUTORIGHTDOOR || kind == cfLEFTDOOR || kind == cfRIGHTDOOR;
    }

    // What a side shows: 0 the default cabinet's choice, 1 unfinished, 2
    // finished, 3 auto finished, 4 paneled, 5 auto paneled, 6 like the
    // front, 7 its own items.
    static constexpr int16_t kUseDefault = 0;
    static constexpr int16_t kMatchFront = 6;
    static constexpr int16_t kCustomFace = 7;

    static constexpr int cfcArraySize = 3;
    // The int16 and int32 lengths that are not set.
    static constexpr int16_t kUnset16 = 32766;
    static constexpr int32_t kUnset32 = 2147483647;

    // A face of the cabinet (none given: a face that belongs to none yet).
    explicit cabFaceSpec(cabinet* owner);
    // Copies every value and item; the copy still names the source's cabinet
    // until a cabinet installs it.
    cabFaceSpec(const cabFaceSpec& other);
    cabFaceSpec& assign(const cabFaceSpec& other);
    cabFaceSpec& operator=(const cabFaceSpec& other) { return assign(other); }
    ~cabFaceSpec() override = default;

    VISITABLE_AS(cabFaceSpec, lobject)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new cabFaceSpec(*this); }
    cabFaceSpec* getPolyLine() const { return new cabFaceSpec(*this); }
    lobject* getOwner() const override;

    // The face's data in every version; files of version 570 and older keep
    // a legacy item list in the next record, which convertAfterRead reads.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    void convertAfterRead(pictIO& file) override;

    cabinet* getOwnerCabinet() const { return mOwnerCabinet; }
    void setOwnerCabinet(cabinet* owner) { mOwnerCabinet = owner; }
    // The room of the owner cabinet, -1 without one.
    int32_t getRoomIndex() const;

    int16_t getFaceType() const { return mFaceType; }
    void setFaceType(int16_t type) { mFaceType = type; }
    int16_t getExtraCode() const { return mExtraCode; }
    void setExtraCode(int16_t code) { mExtraCode = code; }
    int16_t getExtraLength1() const { return mExtraLength1; }
    void setExtraLength1(int16_t value) { mExtraLength1 = value; }
    int16_t getExtraLength2() const { return mExtraLength2; }
    void setExtraLength2(int16_t value) { mExtraLength2 = value; }
    int32_t getExtraLength3() const { return mExtraLength3; }
    void setExtraLength3(int32_t value) { mExtraLength3 = value; }
    bool hasLegacySections() const { return mHasLegacySections; }

    // --- Items (index 0 at the top) -------------------------------------------------
    int32_t numSections() const { return static_cast<int32_t>(mSections.size()); }
    const std::vector<cabSectionSpec>& getSections() const { return mSections; }
    // Index checks report their condition and answer a blank item.
    cabSectionSpec& getSection(int32_t index);
    int16_t getSectionKind(int32_t index) const;
    // The effective size: a separation of size INT_MAX counts as the owner
    // cabinet's panel separation.
    int32_t getSectionSize(int32_t index) const;
    baseSymbol* getSectionSymbol(int32_t index) const;
    void setSectionKind(int16_t kind, int32_t index);
    void setSectionSize(int32_t size, int32_t index);
    void setSectionSymbol(baseSymbol* symbol, int32_t index);
    // False, and nothing appended, for a size below 1.
    bool appendSection(int16_t kind, int32_t size);
    void removeSection(int32_t index);
    void clearSections();
    // The first item that is not a separation (-1 for none), and the next
    // one after an index.
    int32_t firstItemIndex() const;
    int32_t nextItemIndex(int32_t index) const;

    // --- Face values ----------------------------------------------------------------
    // 0 left, 1 right; anything else answers 32766 and sets nothing.
    int16_t getSideSeparation(int which) const;
    void setSideSeparation(int16_t value, int which);
    int16_t getDoorOverlay(int index) const;
    void setDoorOverlay(int16_t value, int index);

    // --- Whole-face operations ---------------------------------------------------------
    // Makes the effective sizes add up to the height, taking the difference
    // up at the bottom; a height of 0 or less erases every item.
    void fitToHeight(int32_t height);
    // Swaps the end margins, the automatic left and right doors, and the
    // mirrored state of every symbol that may be mirrored.
    void mirror();
    // Every length of the face and of its items between the unit systems.
    void convertUnits(bool toMetric);
    // Equal values and equal items; the owners are not compared.
    bool equals(const lobject& other) const;
    // Makes this face the owner of every item and registers their symbols.
    void adoptSections();
    // Appends every item.
    int32_t collectMembers(std::vector<cabSectionSpec*>& members);
    // Every item builds its faces (its shelves) inside the box outline.
    void buildSectionFaces(plan3D& model, const polyLineS& outline) const;

    // --- Materials (CabinetMaterials.cpp) --------------------------------------------------------
    // On the symbol of every item, every material number not below the
    // count (65 for a negative count: no table) becomes unset.
    void clearUndefinedMaterials(int32_t materialCount);
    // The symbol of every item writes down the names its material numbers
    // stand for in a document's material list (null: its own document's),
    // turns what it wrote down into numbers of another document's list, or
    // forgets it; the cabinet does the same to its faces when it does it to
    // itself.
    void recordSectionMaterials(const genPlanInfo* info);
    void resolveSectionMaterials(genPlanInfo& info);
    void dropSectionMaterials();

private:
    bool checkIndex(int32_t index, const char* condition) const;

    int16_t mFaceType = kUseDefault;
    int16_t mExtraCode = 0;
    int16_t mLeftSeparation = kUnset16;
    int16_t mRightSeparation = kUnset16;
    int16_t mDoorOverlays[cfcArraySize] = {kUnset16, kUnset16, kUnset16};
    int16_t mExtraLength1 = kUnset16;
    int16_t mExtraLength2 = kUnset16;
    int32_t mExtraLength3 = kUnset32;
    cabinet* mOwnerCabinet = nullptr;
    std::vector<cabSectionSpec> mSections;
    bool mHasLegacySections = false;
};

// The group of the part code of a 3D surface (1..117), 15 for any other.
int32_t surfacePartGroup(int32_t partCode);
