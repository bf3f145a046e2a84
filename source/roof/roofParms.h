#pragma once
// The roof and framing defaults of a document.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/StepTrace.h"
#include "model/lobject.h"

class Document;
class ExtrusionPolyLine3D;
class Gutter;
class Roof;
class genPlanInfo;
class pictIO;
class roofMaster;

// The floor-structure (joist) defaults of one floor: twelve values, lengths
// in integer length steps. 0 and 1 two lengths in whole units, 2 to 4 the
// ceiling joists' width, depth and spacing (3 also the structure under a
// floor whose plan asks for it), 5 to 7 the floor joists' width, depth and
// spacing, 8 the subfloor (added to 6 for the floor-to-floor structure), 9
// and 10 the framing kinds of two member roles, 11 the entry's flags.
class roofParmsA : public lobject {
public:
    static constexpr size_t kValueCount = 12;
    using Values = std::array<int16_t, kValueCount>;
    // Entry flag of old files: the floor's own bit of the floor mask.
    static constexpr int16_t kOldFloorBit = 0x8;

    // The defaults of the current unit system.
    roofParmsA();

    int16_t getRecordType() const override { return 211; }
    lobject* clone() const override { return new roofParmsA(*this); }
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    const Values& getValues() const { return mValues; }
    void setValues(const Values& values) { mValues = values; }
    int16_t getValue(size_t index) const { return index < kValueCount ? mValues[index] : int16_t(0); }
    void setValue(size_t index, int16_t value)
    {
        if (index < kValueCount) {
            mValues[index] = value;
        }
    }
    bool operator==(const roofParmsA& other) const { return mValues == other.mValues; }

private:
    Values mValues;
};

// The roof framing defaults: 29 values b0 to b28, all 16-bit but b11
// (32-bit), lengths in integer length steps.
class roofParmsB : public lobject {
public:
    static constexpr size_t kValueCount = 29;
    static constexpr size_t kWideValue = 11;

    // The defaults of the current unit system.
    roofParmsB();

    lobject* clone() const override { return new roofParmsB(*this); }
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    int32_t getValue(size_t index) const { return index < kValueCount ? mValues[index] : 0; }
    // b11 takes any 32-bit value, the others are kept to 16 bits.
    void setValue(size_t index, int32_t value)
    {
        if (index < kValueCount) {
            mValues[index] = index == kWideValue ? value : int32_t(int16_t(value));
        }
    }
    bool operator==(const roofParmsB& other) const { return mValues == other.mValues; }

private:
    std::array<int32_t, kValueCount> mValues;
};

class roofParms : public lobject {
public:
    static constexpr int16_t kRecordType = 211;
    // The roof model's type name ("Framing").
    static constexpr int32_t kTypeNameId = 2499;

    // --- Option bits of the flag word -------------------------------------------
    // Roofs are rebuilt automatically ("Auto Rebuild Roofs").
    static constexpr uint32_t kAutoRebuildRoofs = 0x20;
    // Three roof-plane bits that files before version 1432 kept here.
    static constexpr uint32_t kOldSquareSides = 0x8000;
    static constexpr uint32_t kOldStyleBit = 0x40000;
    static constexpr uint32_t kOldPlainStyle = 0x4000;
    static constexpr uint32_t kDefaultFlags = 0x82F00;
    // Roof edges of the materials list: bits that list the roof's edge
    // lengths, 0x400 the first, 0x800 the fourth and fifth, 0x1000 the
    // second, 0x2000 the second and third.
    static constexpr uint32_t kListFirstEdge = 0x400;
    static constexpr uint32_t kListFourthAndFifthEdges = 0x800;
    static constexpr uint32_t kListSecondEdge = 0x1000;
    static constexpr uint32_t kListSecondAndThirdEdges = 0x2000;

    static constexpr int32_t kLengthCount = 10;
    static constexpr int32_t kEdgeLengthCount = 8;
    static constexpr int32_t numberOfRoofMaterials = 8;
    static constexpr int32_t kFramingMaterialCount = 4;
    // Material numbers by index: 0 to 3 the framing kinds, 4 to 11 the roof
    // material kinds.
    static constexpr int32_t kMaterialCount = kFramingMaterialCount + numberOfRoofMaterials;
    // The roof material kind whose number old files gave the gutters.
    static constexpr int32_t kOldGutterMaterial = 5;
    static constexpr int32_t kSheathingMaterial = 7;

    // The defaults for the document (its unit system), with max(2, number of
    // floor slots) floor entries, a default gutter and a default roof plane.
    explicit roofParms(Document* document);
    // Copies every stored member and deep copies of the gutter and the
    // default roof plane; the copy has no roof master and no framing due.
    roofParms(const roofParms& other);
    // The same, keeping this record's own roof master.
    roofParms& operator=(const roofParms& other);
    ~roofParms() override;

    VISITABLE_AS(roofParms, lobject)
    int16_t which() const override { return kRecordType; }
    int16_t getRecordType() const override { return kRecordType; }
    int32_t getTypeNameStringId() const override { return kTypeNameId; }
    lobject* clone() const override { return new roofParms(*this); }

    // The newest layout on write; every stored layout on read (files of
    // version 188 and older through the old record).
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // Record files of versions 189 to 299 keep the floor entries in records
    // of their own after this one.
    void convertAfterRead(pictIO& file) override;
    // Every stored member alike.
    bool operator==(const roofParms& other) const;

    Document* getDocument() const { return mDocument; }

    // --- Header values -------------------------------------------------------------
    // Roof lengths in integer length steps: [1] the eave overhang, [2] the
    // least alcove size, [5] the gable overhang; an index of 10 or more is a
    // failed check.
    int16_t getLength(int32_t index) const;
    void setLength(int32_t index, int16_t value);
    // The default pitch as rise over run.
    double getPitch() const { return mPitch; }
    void setPitch(double pitch) { mPitch = pitch; }
    uint32_t getFlagWord() const { return mFlags; }
    void setFlagWord(uint32_t flags) { mFlags = flags; }
    int16_t getAuxShort() const { return mAuxShort; }
    void setAuxShort(int16_t value) { mAuxShort = value; }
    // An angle in minutes of arc; in degrees.
    int16_t getAngle() const { return mAngle; }
    void setAngle(int16_t minutes) { mAngle = minutes; }
    double getAngleDegrees() const { return mAngle / 60.0; }
    double getRatio() const { return mRatio; }
    void setRatio(double ratio) { mRatio = ratio; }
    // Roof edge lengths the edge analysis writes: [0] valley, [1] ridge, [2]
    // hip, [3] sloped and [4] level wall junctions; [5] to [7] unused by it.
    // The setter's index of 8 or more is a failed check.
    double getEdgeLength(int32_t index) const
    {
        return index >= 0 && index < kEdgeLengthCount ? mEdgeLengths[static_cast<size_t>(index)] : 0.0;
    }
    void setEdgeLength(int32_t index, double length);
    // Default material numbers of the roof material kinds ("Roof",
    // "Fascia", "Ceiling", "Skylight Frame", "Skylight Glass", the old
    // gutter kind, "Soffit/Eave", "Sheathing") and of the framing kinds
    // ("General", "Rafters", "Joists" and a fourth).
    int16_t getRoofMaterial(int32_t index) const;
    void setRoofMaterial(int32_t index, int16_t number);
    int16_t getFramingMaterial(int32_t index) const;
    void setFramingMaterial(int32_t index, int16_t number);
    // Per-floor bits of old files.
    uint8_t getFloorMask() const { return mFloorMask; }
    void setFloorMask(uint8_t mask) { mFloorMask = mask; }
    int16_t getFramingSpacing() const { return mFramingSpacing; }
    void setFramingSpacing(int16_t spacing) { mFramingSpacing = spacing; }
    int16_t getFramingKind() const { return mFramingKind; }
    // The framing kind roof framing gives its members of a role: the
    // setting itself, except that setting 1 gives role 1 kind 4, roles 2 to
    // 4 kind 0 and the others 1.
    int16_t getFramingKind(int32_t role) const;
    void setFramingKind(int16_t kind) { mFramingKind = kind; }
    // An option of roof framing; bearing and joist direction lines also
    // shape the rooms while it is set.
    uint8_t getAuxByte1() const { return mAuxByte1; }
    void setAuxByte1(uint8_t value) { mAuxByte1 = value; }
    const roofParmsB& getFramingDefaults() const { return mFramingDefaults; }
    roofParmsB& getFramingDefaults() { return mFramingDefaults; }
    // Set: the framing build also counts floor framing as due while some
    // floor plan reports framing work.
    uint8_t getAuxByte2() const { return mAuxByte2; }
    void setAuxByte2(uint8_t value) { mAuxByte2 = value; }
    // Roof framing requests: the due byte asks the next framing build to
    // frame the roofs (cleared once it ran, never stored); the other frames
    // roofs whenever a plane has a layer not yet framed.
    uint8_t getRoofFramingDue() const { return mRoofFramingDue; }
    void setRoofFramingDue(uint8_t value) { mRoofFramingDue = value; }
    uint8_t getFrameUnframedLayers() const { return mFrameUnframedLayers; }
    void setFrameUnframedLayers(uint8_t value) { mFrameUnframedLayers = value; }

    // --- Owned records ---------------------------------------------------------------
    roofMaster* getRoofMaster() const { return mRoofMaster.get(); }
    void setRoofMaster(std::unique_ptr<roofMaster> master);
    // The roof defaults let go of their master; the caller owns it.
    std::unique_ptr<roofMaster> releaseRoofMaster();
    Gutter& getDefaultGutter() { return *mDefaultGutter; }
    const Gutter& getDefaultGutter() const { return *mDefaultGutter; }
    Roof& getDefaultRoofPlane() { return *mDefaultRoofPlane; }
    const Roof& getDefaultRoofPlane() const { return *mDefaultRoofPlane; }
    // Deletes every gutter of every floor plan's picture.
    void removeAllGutters();
    // Every roof plane of every floor plan, in object order.
    void collectRoofPlanes(std::vector<Roof*>& planes) const;

    // --- Floor entries ---------------------------------------------------------------
    // One entry per floor, index = floor number minus 1; at least two. The
    // entry of an index beyond them is null.
    int32_t getFloorParmsCount() const { return static_cast<int32_t>(mFloorParms.size()); }
    roofParmsA* getFloorParms(int32_t index);
    const roofParmsA* getFloorParms(int32_t index) const;
    // The values of an entry; null beyond them.
    const roofParmsA::Values* getFloorValues(int32_t index) const
    {
        const roofParmsA* entry = getFloorParms(index);
        return entry != nullptr ? &entry->getValues() : nullptr;
    }
    // Sets the values of an entry, first growing the entries to hold it.
    void setFloorParms(int32_t index, const roofParmsA::Values& values);
    // Resizes to count entries, each new one a copy of the last one there
    // was; with growOnly, never shrinks.
    void resizeFloorParms(int32_t count, bool growOnly);
    // Removes the entry, moving the later ones down; index 0 and below do
    // nothing.
    void removeFloorParms(int32_t index);

    // --- Materials ------------------------------------------------------------------
    // Material numbers by index (the lobject material operations): 0 to 3
    // the framing kinds, 4 to 11 the roof material kinds; unset is 0x8000.
    // The stored number; with resolveDefault an unset one is the document
    // defaults' (getDefaultMaterialNumber). An index of 12 or more is an
    // internal error.
    int16_t getMaterialNumber(const genPlanInfo* defaults, int32_t index, bool resolveDefault) const;
    int16_t getMaterialNumber(int32_t index) const override { return getMaterialNumber(nullptr, index, false); }
    void setMaterialNumber(int32_t index, int16_t number) override;
    // The plan default material that stands for an unset number: that of
    // object kind 22 for indexes 3 and 8, 23 for 4 and 7, 24 for 5 and 9, 2
    // for 6 and 10, 8 for the others; unset without defaults.
    static int16_t getDefaultMaterialNumber(const genPlanInfo* defaults, int32_t index);
    // The same from the document's own defaults.
    int16_t getDefaultMaterialNumber(int32_t index) const override;
    // Every index is a material part of the object (the painter replaces
    // materials over them).
    int32_t numMaterialParts() const override { return kMaterialCount; }
    // Every index's number, unset ones resolved.
    void collectMaterialIds(const genPlanInfo* defaults, std::set<int16_t>& ids) const;
    using lobject::collectMaterialIds;
    // The names of the framing material kinds.
    static void getMaterialPartNames(std::vector<std::string>& names);

    // --- Values the materials list reads -------------------------------------------
    // What the roof model works out for the list; not stored.
    struct MaterialListValues {
        // The framing record of the two roof edge kinds: four sizes (base
        // units), those of the first kind at 0 and 1, of the second at 2 and 3.
        std::array<double, 4> edgeFraming{};
        // Per floor, two lengths (length steps) of the insulation rows; and
        // one for the whole building.
        std::vector<std::array<double, 2>> floorLengths;
        double totalLength = 0.0;
        // The two tables of areas (square base units) per floor and the
        // total of the first.
        std::vector<double> floorAreas;
        std::vector<double> secondFloorAreas;
        double totalArea = 0.0;
        // Footing slabs: the size their footing row shows (length steps) and
        // the count per length of outline.
        double footingSize = 0.0;
        double footingCount = 0.0;
    };
    const MaterialListValues& getMaterialListValues() const { return mListValues; }
    MaterialListValues& getMaterialListValues() { return mListValues; }
    // The sizes of the two roof edge rows from the default roof plane's trim
    // boards: the fascia row its eave fascia board (framing pair 6), the
    // frieze row its rake fascia board (pair 5), each width then depth.
    void updateEdgeRowFraming();

    // --- Deck footings and posts --------------------------------------------------
    // The framing settings of deck posts and their footings, in integer
    // units unless said otherwise. They are not stored.
    struct DeckPostSettings {
        int16_t footingTopOffset = 0;
        int16_t footingThickness = 0;
        int16_t footingWidth = 0;
        // Bit 0: footings are round.
        uint8_t footingFlags = 0;
        int16_t postSize = 0;
        // Copied into each post as they stand.
        int16_t postMaterial = 0;
        int16_t postStyle = 0;
        int16_t postLength = 0;
        int16_t postValueA = 0;
        int16_t postValueB = 0;
        int16_t postSecondLength = 0;
    };
    const DeckPostSettings& getDeckPostSettings() const { return mDeckPosts; }
    void setDeckPostSettings(const DeckPostSettings& settings) { mDeckPosts = settings; }

    // --- Roof generation ---------------------------------------------------------------
    // The data the roof generation derived from the defaults are made again
    // (the roof model's step, which reports that it ran).
    void rebuildGeneratedData() { noteStep("roofParms::rebuildGeneratedData"); }

    // --- Roof steps of reading and rebuilding -------------------------------------
    // The roof model's own; until its data is read they report that they ran
    // (document/StepTrace.h), and there is no roof set.
    bool hasRoofSet() const { return false; }
    void relinkRoofPlanes() { noteStep("roofParms::relinkRoofPlanes"); }
    void dropCachedRoofSurfaces() { noteStep("roofParms::dropCachedRoofSurfaces"); }
    // Files below 1507: the roof conversion of the document.
    void convertDocumentRoofs(int32_t) { noteStep("roofParms::convertDocumentRoofs"); }
    // The two low-level roof updates of the fascia build, and the gutters.
    void updateRoofs() { noteStep("roofParms::updateRoofs"); }
    // The roof edge analysis: every edge of every plane learns whether it
    // is shared (ridge, hip, valley), partly joined, against a wall, or a
    // free eave or rake, and the five edge totals are stored (valley,
    // ridge, hip, sloped and level wall junction). With runReturnPass the
    // roof-return planes go first. Answers 0.
    int32_t analyseRoofEdges(bool makeFraming, bool runReturnPass);
    // Its steps: edges of different planes lying on each other are linked
    // both ways; linked edges are split at their neighbours' ends; edges
    // are split where walls rise under them, the pieces over walls marked
    // as wall junctions; the ends of fascia edges that meet are linked and
    // given their cut values.
    void linkAdjacentEdges();
    void splitEdgesAtNeighbourEnds();
    void splitEdgesOverWalls();
    void linkFasciaCorners();
    // Deletes every gutter and builds new ones along the level fascia
    // edges of the outer planes, edges meeting end to end in one gutter.
    void buildGutters();

    // --- Friezes (RoofFriezes.cpp) ---
    // The friezes made before go, and every roof plane with a frieze
    // molding gets new ones along the walls under its soffits.
    void buildFriezes();
    // Destroys every generated 3D molding polyline of every floor.
    void removeFriezes();
    // The friezes of one plane, appended to the list and to the plane's
    // plan: nothing for a plane without a frieze molding or on no plan.
    void buildPlaneFriezes(Roof& plane, std::vector<ExtrusionPolyLine3D*>& made);
    // The friezes along the edges of one soffit outline that lie over
    // walls, each a copy of the template from one trimmed edge end to the
    // other under the soffit.
    void buildOutlineFriezes(Roof& plane, Roof& outline, const ExtrusionPolyLine3D& model,
                             std::vector<ExtrusionPolyLine3D*>& made);

    // --- Defaults the wall dialog's roof page reads ----------------------------------
    // The default pitch as rise over run (0: none set, the built-in default
    // serves), the value the roof length of walls defaults to (-1: none set),
    // and the vertical depth of the roof structure over a wall in model units
    // (rafter depth over the cosine of the pitch, plus the extra depth). They
    // are not stored.
    double getDefaultPitchRatio() const { return mDefaultPitchRatio; }
    void setDefaultPitchRatio(double ratio) { mDefaultPitchRatio = ratio > 0.0 ? ratio : 0.0; }
    int32_t getDefaultRoofLength() const { return mDefaultRoofLength; }
    void setDefaultRoofLength(int32_t length) { mDefaultRoofLength = length; }
    double getStructureDepth() const { return mStructureDepth; }
    void setStructureDepth(double depth) { mStructureDepth = depth > 0.0 ? depth : 0.0; }

private:
    void applyDefaults();
    void copyMembers(const roofParms& other);
    void readBody(baseIOStream& stream);
    void readOldRecord(baseIOStream& stream);
    void readTail(baseIOStream& stream, int32_t version);
    void readDefaultObjects(baseIOStream& stream, int32_t version);
    // Files before version 1432 kept three roof-plane bits in the flag word.
    void handOldPlaneBits(uint32_t flags);
    void withdrawPendingMaterials();

    Document* mDocument = nullptr;
    std::unique_ptr<roofMaster> mRoofMaster;
    std::array<int16_t, kLengthCount> mLengths{};
    double mPitch = 0.5;
    uint32_t mFlags = kDefaultFlags;
    int16_t mAuxShort = 0;
    int16_t mAngle = 900;
    double mRatio = 0.6;
    std::array<double, kEdgeLengthCount> mEdgeLengths{};
    std::array<int16_t, numberOfRoofMaterials> mRoofMaterials;
    std::array<int16_t, kFramingMaterialCount> mFramingMaterials;
    uint8_t mFloorMask = 0;
    int16_t mFramingSpacing = 0;
    int16_t mFramingKind = 0;
    uint8_t mAuxByte1 = 0;
    roofParmsB mFramingDefaults;
    uint8_t mAuxByte2 = 0;
    std::vector<roofParmsA> mFloorParms;
    std::unique_ptr<Gutter> mDefaultGutter;
    std::unique_ptr<Roof> mDefaultRoofPlane;
    uint8_t mRoofFramingDue = 0;
    uint8_t mFrameUnframedLayers = 0;

    // Not stored: what the roof model works out for others.
    double mDefaultPitchRatio = 0.0;
    int32_t mDefaultRoofLength = -1;
    double mStructureDepth = 0.0;
    MaterialListValues mListValues;
    DeckPostSettings mDeckPosts;
};
