#pragma once
// Library symbols: the size, stretch rules, materials, plan block and 3D
// mesh of a piece of furniture, a fixture, an appliance, a front or a panel.
// Placed objects and library elements hold one; the block and the mesh live
// in the document's tables (or the library element) and are shared by id,
// unless the symbol holds a private copy.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/Location3.h"
#include "foundation/Vector2.h"
#include "foundation/rgbColor.h"
#include "materials/materialListAPI.h"
#include "model/lobject.h"
#include "model/managedObject.h"
#include "model/privilegedObject.h"
#include "symbols/LoadedSymbols.h"

class Document;
class FaceObject;
class genPlanInfo;
class cadBlock;
class cadBlockInst;
class pictIO;
class libSymbolElement;
class ManufacturerRef;
class matRecord;
class matDesc;
class matList;
class PlotLineArray;
class plan3D;
class segment3;
class sym3DDxf;
class transform3;
struct SymbolFaceSettings;
struct SymbolMeshRequest;
struct SymbolMeshStretch;

class drawingContext;

class baseSymbol : public lobject, public privilegedObject, public ManagedObject {
public:
    static constexpr const char* kClassName = "baseSymbol";
    static constexpr int16_t kType = 114;
    static constexpr int kDimenCount = 3;
    static constexpr int kStretchSlots = 6;
    // The two-position stretch mode of an axis.
    static constexpr uint8_t kStretchBetweenTwo = 10;

    // A new symbol, unmanaged; with a document it is managed there. Either
    // way the application's list of symbols made since the last load holds it.
    explicit baseSymbol(Document* document);
    // The plain copy: every field but the old-file records, the surface
    // normal zero; the copy joins the source's document under an id of its own.
    baseSymbol(const baseSymbol& other);
    baseSymbol& operator=(const baseSymbol&) = delete;
    ~baseSymbol() override;

    VISITABLE_AS(baseSymbol, lobject)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    // A new symbol with the same settings, block and geometry (cloned).
    lobject* clone() const override;
    // The copy for another document: with detach set and a target, the block
    // and the mesh are registered in the target's tables and the ids follow
    // them there; the library element and block source are dropped.
    virtual baseSymbol* clone(bool detach, Document* target) const;
    // The one-shot height a cabinet that takes the symbol leaves for its
    // placing (fine units; 0 for none).
    int32_t getPlacementHeight() const { return mPlacementHeight; }
    void setPlacementHeight(int32_t height) { mPlacementHeight = height; }

    // --- Stored form -------------------------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The symbol's CAD block and 3D geometry held as private copies; null for none.
    lobject* getCadBlock() const { return mCadBlock.get(); }
    void setCadBlock(std::unique_ptr<lobject> block) { mCadBlock = std::move(block); }
    lobject* getGeometry3D() const { return mGeometry.get(); }
    void setGeometry3D(std::unique_ptr<lobject> geometry) { mGeometry = std::move(geometry); }

    // The ids of the block and the mesh in their tables; -1 for none.
    int32_t getBlockIndex() const { return mBlockId; }
    int32_t getGeometryIndex() const { return mMeshId; }
    void setStoreIndices(int32_t block, int32_t geometry)
    {
        mBlockId = block;
        mMeshId = geometry;
    }

    // The option flags (see the flag constants).
    uint32_t getSymbolFlags() const { return mFlags; }
    void setSymbolFlags(uint32_t flags) { mFlags = flags; }
    // Sets the bits; true when none of them was set before.
    bool setFlags(uint32_t bits);
    // Clears the bits; true when all of them were set before.
    bool clearFlags(uint32_t bits);
    // The kind: the index of the symbol's library category.
    int32_t getSymbolKind() const { return mKind; }
    void setSymbolKind(int32_t kind) { mKind = kind; }
    int16_t getSubtype() const { return mSubtype; }
    void setSubtype(int16_t subtype) { mSubtype = subtype; }

    // --- Sizes, in the units of the current setting -----------------------------
    // The size of the symbol's own geometry along an axis (0 width, 1 depth,
    // 2 height), in plan units.
    double getDimension(int axis) const;
    void setDimension(int axis, double size);
    double getHalfDimension(int axis) const { return getDimension(axis) / 2.0; }
    // The size in fine units, rounded.
    int32_t getDimensionSteps(int axis) const;
    // The scale of an axis; 1 for a new symbol, and for an axis out of range.
    double getScale(int axis) const;
    void setScale(int axis, double factor);
    // Scaling as an object: the x scale by sx, the y scale by sy (by sx
    // when sy is 0), each product checked into a float's range.
    void scale(const Location2& centre, double sx, double sy) override;
    // The stretch positions of an axis, in the caller's fine units, and in
    // plan units.
    int32_t getStretchNumber(int axis, int number) const;
    void setStretchNumber(int axis, int number, int32_t value);
    double getStretchPosition(int axis, int number) const;
    uint8_t getStretchCount(int axis) const;
    void setStretchCount(int axis, uint8_t count);
    // Whether the symbol stretches along its width to a length asked of it
    // (it has stretch positions there) rather than being repeated along it.
    bool isStretchable() const { return getStretchCount(0) > 0; }
    // How the extra length of a scaled axis spreads over the symbol: false
    // for an axis that is not stretched; true with factor 1 and zones
    // untouched for one scaled as a whole; else the zone offsets (plan units)
    // and, for the two-position mode, the factor between the two positions.
    bool getStretchZones(int axis, std::array<double, 4>& zones, double& factor) const;
    // Sorts the used stretch numbers of every axis ascending.
    void sortStretchNumbers();
    // The height of the symbol's bottom above the floor, in fine units.
    int32_t getElevationSteps() const;
    void setElevationSteps(int32_t steps);
    double getLightLength() const;
    double getPlanRotation() const { return mPlanRotation; }
    void setPlanRotation(double degrees) { mPlanRotation = degrees; }
    // The block's reference point from the symbol origin, in plan units.
    void setBlockOffset(const Vector2& offset);
    const Vector2& getStoredBlockOffset() const { return mBlockOffset; }
    const std::array<double, 3>& getSurfaceNormal() const { return mSurfaceNormal; }
    const byLayerColor& getSymbolColor() const { return mColor; }
    void setSymbolColor(const byLayerColor& color) { mColor = color; }
    // The symbol's manufacturer: null when it names none.
    const ManufacturerRef* getManufacturerRef() const override { return mManufacturer.get(); }
    void setManufacturerId(int32_t id);
    void setManufacturerRef(int32_t manufacturerId) override { setManufacturerId(manufacturerId); }

    // --- Kinds ---------------------------------------------------------------------
    // The materials-list category, default layer, label layer and default
    // material of a kind.
    static int32_t getKindListCategory(int32_t kind, int16_t subtype);
    static int32_t getKindDefaultLayer(int32_t kind);
    static int32_t getKindLabelLayer(int32_t kind);
    static int32_t getKindDefaultMaterial(int32_t kind);
    static bool isPlacedKind(int32_t kind);
    bool isKind5() const { return mKind == 5; }
    bool allowsKindChange() const { return mKind != 14 && mKind != 15; }
    // Subtypes 14 and 19 are never mirrored.
    virtual bool isMirrorable() const { return mSubtype != 14 && mSubtype != 19; }
    // Whether the symbol matches a placement class (3 kinds 0 and 16, 4
    // kinds 1 and 17) and one of the mask's bits.
    bool matchesPlacement(int32_t kindClass, uint32_t mask) const;
    // The codes with which the mesh's anchor point is taken from its bounds,
    // and that point (zero without a mesh).
    void getAnchorCodes(int& x, int& y, int& z) const;
    Location3 getAnchorPoint() const;
    // The offset at which the symbol is inserted, once it has one.
    bool hasInsertOffset() const { return mHasInsertOffset; }
    // The insertion offset along an axis (0 across, 1 in depth, 2 up), in
    // base units; 0 for an axis out of range.
    double getInsertOffset(int axis) const { return axis >= 0 && axis < 3 ? mInsertOffset[size_t(axis)] : 0.0; }
    void setInsertOffset(const Location3& offset)
    {
        mInsertOffset = {offset.x, offset.y, offset.z};
        mHasInsertOffset = true;
    }
    // Puts the insertion point half the depth in from the origin, moving the
    // mesh along y by that half depth, when the offset is not there already
    // and the symbol has a mesh. Other symbols may show the same mesh: the
    // moved mesh becomes this symbol's own (its library element's, a new
    // entry of its document's table, or a private copy) and theirs stays.
    void centerDepthOffset();

    // Bit 0 of the flags: the symbol is drawn mirrored. Symbols of kinds 14
    // and 19 are never mirrored by their cabinets.
    static constexpr uint32_t kMirrored = 0x1;
    bool canMirror() const { return mKind != 14 && mKind != 19; }
    void toggleMirrored() { mFlags ^= kMirrored; }
    // The same name, flags, kind and scales.
    bool isSameSymbol(const baseSymbol& other) const;
    // Attributes, scaled sizes, full names, placement height, flags, subtype,
    // kind, colour and manufacturer.
    bool operator==(const baseSymbol& other) const;
    bool operator!=(const baseSymbol& other) const { return !(*this == other); }
    // Flags, subtype, mesh and block ids, sizes, scales and materials.
    bool isSameAs(const lobject* other) const override;
    bool hasSameKindAndName(const lobject* other) const;

    // The symbol's data stored by its owner without a type tag.
    static bool canStoreUntagged(const baseIOStream& stream);
    // A new symbol for the stream's document, reading its own data.
    static baseSymbol* readUntagged(baseIOStream& stream);
    void writeUntagged(baseIOStream& stream) { write(stream); }
    // A presence byte and, when set, the symbol's own data.
    static baseSymbol* readOptionalUntagged(baseIOStream& stream);
    static void writeOptionalUntagged(baseIOStream& stream, baseSymbol* symbol);

    // Whether the symbol came from a library.
    bool hasLibrarySymbol() const override { return mLibrarySymbol || mBlockSource != nullptr; }
    void setLibrarySymbol(bool librarySymbol) override { mLibrarySymbol = librarySymbol; }
    libSymbolElement* getLibraryElement() const { return mLibraryElement; }
    void setLibraryElement(libSymbolElement* element) { mLibraryElement = element; }
    libSymbolElement* getBlockSource() const { return mBlockSource; }
    void setBlockSource(libSymbolElement* element) { mBlockSource = element; }
    lobject* getOwner() const override { return mOwner; }
    void setOwner(lobject* owner) { mOwner = owner; }
    // The owner answers for the symbol: whether it takes a material and the
    // room it stands in (true and -1 without an owner). Labels go on the
    // label layer of the symbol's kind.
    bool acceptsMaterial() const override;
    int32_t findRoom(basePlan* plan) const override;
    LayerID getLabelLayer() const override;
    // An owned symbol's label is its owner's: the owner's label record, and
    // whether it keeps one (a loose symbol keeps none).
    ScheduleRef& getLabelRecord() override;
    bool hasLabelRecord() const override;
    // The materials travel with the symbol into another plan's document.
    void moveToPlan(basePlan* plan, basePlan* sourcePlan) override;
    // The owner's label; without an owner the name of the symbol's
    // materials-list row.
    std::string getLabel() const override;
    // The symbol's keywords, styles and copyright.
    privilegedObject* getPrivilegedObject() override { return this; }
    // The placed object the symbol stands for: its owner, else itself.
    lobject* getSymbolMaster() override { return mOwner != nullptr ? mOwner : this; }

    // The plain name, without the size text of the full name.
    std::string getTypeName() const override { return getName(); }
    // The symbol's name, which starts the texts of rows made of it.
    const std::string& getSymbolName() const { return getName(); }
    void setSymbolName(const std::string& name) { setName(name); }
    // Fills the row as the symbol's primary row: entry, size and texts, and
    // the name of its first material (its own copy of part 0's material,
    // else the document's material that part 0's number stands for).
    void fillMaterialRow(matRecord& row);

    // --- The symbol's row in the materials list --------------------------------
    // The category of the symbol's kind (electrical items in 20).
    int32_t getMaterialCategory() const override;
    // Entry number, size text and manufacturer of the row; answers 0 and
    // gives the category.
    int32_t fillPrimaryRow(matRecord& row, int32_t& category) override;
    // The service text an electrical item's place gives its row and its
    // schedule cell: mounted on a wall, on the floor or a counter, or on the
    // ceiling, by the symbol's flags; empty with none of those flags or
    // while the materials data file holds no such texts.
    std::string getServiceText() const;
    // The three service texts of the materials data file, in that order.
    static constexpr int kWallService = 0;
    static constexpr int kFloorService = 1;
    static constexpr int kCeilingService = 2;
    static std::string serviceText(int index);
    // The row's name: the full name as makeRowName writes it.
    void fillRowTexts(matRecord& row, bool flag) override;
    // Adds one of the symbol's row to the list (merged with an equal row).
    using lobject::addMaterialListItems;
    void addMaterialListItems(matList& list) override;
    // The symbol's own copy of the material of a part; null when it holds none.
    const matDesc* getOwnMaterialDesc(int32_t part) const;
    // The part names, built first when the symbol has none yet.
    virtual void getMaterialPartNames(std::vector<std::string>& names);
    // The symbol as a component of its owner's rows: the symbol's kept rows
    // take the texts of their equal rows in the list, and the owner's kept
    // rows lose the symbol's rows as many times as the owner holds it. The
    // owner must keep rows of its own.
    void addComponentRows(const matList& list, materialListAPI* owner);
    // The rows the symbol keeps for the materials list.
    materialListComponentObj& getListComponent() { return mListComponent; }
    materialListComponentObj* heldListComponent() override { return &mListComponent; }
    // The materials the parts show: each part's number, resolved through the
    // document's defaults when negative; parts that show none add nothing.
    void collectMaterialIds(std::set<int16_t>& ids) const override;

    // --- Materials of the parts ---------------------------------------------------
    int32_t numMaterialParts() const override { return int32_t(bs_Material.size()); }
    int16_t getMaterialNumber(int32_t part) const override;
    void setMaterialNumber(int32_t part, int16_t material) override;
    std::string getMaterialPartName(int32_t part) const override;
    void setMaterialPartName(int32_t part, const std::string& name) override;
    const std::vector<int32_t>& getMaterials() const { return bs_Material; }
    void setMaterials(const std::vector<int32_t>& materials) { bs_Material = materials; }
    const std::vector<std::string>& getPartNames() const { return mPartNames; }
    void setPartNames(const std::vector<std::string>& names) { mPartNames = names; }
    // Names the material parts when the symbol has none yet (its mesh's
    // material names, else the parts of its kind); a plan, when given,
    // resolves the numbers the parts start with.
    virtual void ensureMaterialParts(basePlan* plan, const sym3DDxf* mesh);

    // --- Block and mesh lookup ---------------------------------------------------
    // The mesh: the private copy, else the library element's, else the block
    // source's of meshId, else the one of meshId in the document's table.
    // Null when there is none; an id the table lacks is an internal error.
    // A mesh handed out from a table or element is not the caller's to delete.
    const sym3DDxf* getMesh(bool load) const;
    // The plan block: the library element's, else the block source's, else
    // entry blockId of the document's block list; null for none. A block
    // handed out so stays its holder's.
    const cadBlock* getPlanBlock() const { return findPlanBlock(); }
    // Registers an equal mesh's id, else adds a copy to the table and takes
    // its id; true when the table grew. Nothing for a null mesh.
    bool registerMesh(const sym3DDxf* mesh, genPlanInfo& info);
    bool isMeshRegistered(const genPlanInfo& info) const;
    // Moves the symbol's block and mesh into the target document's tables
    // and its identity into the target; the ids then name the target's
    // entries, so a block source no longer answers for them.
    void transferToDocument(Document& target);
    // Joining a document the symbol is not managed in takes its block and
    // mesh along (transferToDocument); the symbol being read joins plainly,
    // its stream bringing the tables its ids name.
    void setDocument(managedDocument& document) override;
    // For a copy kept away from the symbol's document (copy and paste): a
    // copy of the block and of the mesh the ids name goes into the carrier's
    // tables under the same ids (an entry there already stays), so that the
    // symbol's record, read back, finds them in the carrier.
    void carryEntriesInto(Document& carrier) const;
    // A symbol read from a stream bound to no document whose ids name
    // entries of the carrier's tables joins the carrier as it stands,
    // nothing copied; one managed somewhere already, or whose ids name
    // entries the carrier lacks, stays as it is.
    void joinCarrier(Document& carrier);
    // Registers the symbol's mesh and a copy of its block with the plan's
    // defaults, moves the identity into the plan's document when it is
    // managed elsewhere (or nowhere), and drops the block source.
    void copyGeometryToPlan(basePlan& plan);
    // The document the symbol is managed in; null when unmanaged.
    Document* getDocument() const;

    // The symbol's mesh (its 3D geometry when that is a mesh); null for none.
    const sym3DDxf* getMesh3D() const;
    int32_t getMeshFaceCount() const;
    // Adds the mesh's faces, mapped by the transform and cut by the planes
    // (normal as the offset, a point as the start; the part on the normal's
    // side stays), to the model with the given face attributes. Answers the
    // number of faces added.
    int32_t addMeshFaces(plan3D& model, int32_t faceId, int32_t faceType, const transform3& placement,
                         int32_t faceSubtype, uint8_t faceAttribute, FaceObject* owner,
                         const std::vector<segment3>& clipPlanes) const;

    // The reference into an old symbol library kept while its mesh is not found.
    struct OldLibraryRef {
        std::string libraryFileName;
        std::string symbolName;
        int32_t kindIndex = 255;
        bool operator==(const OldLibraryRef&) const = default;
    };
    const OldLibraryRef* getOldLibraryRef() const { return mOldLibraryRef.get(); }
    void setOldLibraryRef(std::unique_ptr<OldLibraryRef> ref) { mOldLibraryRef = std::move(ref); }
    // The old fixture record's library file, symbol name and kind index,
    // kept while an old file is read.
    struct OldFixtureInfo {
        std::string libraryFileName;
        std::string symbolName;
        int32_t kindIndex = 255;
    };

    // The flag bits.
    static constexpr uint32_t kHangsUnderCabinet = 0x4;
    static constexpr uint32_t kStandsOnCabinet = 0x8;
    static constexpr uint32_t kWallMounted = 0x10;
    static constexpr uint32_t kPlacementClassA = 0x100000;
    static constexpr uint32_t kPlacementClassB = 0x200000;
    static constexpr uint32_t kPlacementClassC = 0x400000;
    static constexpr uint32_t kCornerSink = 0x800000;
    static constexpr uint32_t kAnchorAtTop = 0x2000000;

    // Places a coordinate (plan units along the axis of the symbol's own
    // geometry) on the stretched symbol, with the zones and factor that
    // getStretchZones gave for that axis.
    double stretchCoordinate(double value, int axis, const std::array<double, 4>& zones, double factor) const;

protected:
    // The settings, block and geometry of clone(detach, target) into a new
    // symbol of the target.
    void copyInto(baseSymbol& copy, bool detach, Document* target) const;
    // For the symbols an old library keeps as records: reads this symbol
    // from the reader's current record, remembering the library element.
    // A record of another type is left for the next reader and refused
    // with the stream's bad-data exception, whose text names what was
    // expected.
    void readLibraryRecord(pictIO& reader, libSymbolElement* element, int16_t type, const char* expected);
    // Stored integer lengths (sixteenths of a base unit) to and from the
    // caller's fine units.
    static int32_t fineToCaller(int32_t stored);
    static int32_t callerToFine(int32_t value);

private:
    // The fields of the stored form that the reader fills before they are
    // taken over, so that a refused stream leaves the symbol as it was.
    struct StoredFields {
        std::array<float, 3> dimensions{40.0f, 4.0f, 40.0f};
        std::array<std::array<int32_t, 6>, 3> stretchNumbers{};
        std::array<uint8_t, 3> stretchCount{0, 0, 0};
        std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
        uint32_t flags = 0;
        int16_t subtype = 0;
        int32_t kind = 0;
        int32_t blockId = -1;
        int32_t meshId = -1;
        int32_t elevation = 0;
        double lightLength = 0.0;
        byLayerColor color;
        std::vector<int32_t> materials;
        std::vector<std::string> partNames;
        double planRotation = 0.0;
        bool hasInsertOffset = false;
        std::array<double, 3> insertOffset{0.0, 0.0, 0.0};
        std::unique_ptr<OldLibraryRef> oldLibraryRef;
        Vector2 blockOffset;
        std::unique_ptr<int32_t> manufacturer;
        bool keepsLibraryElement = true;
    };
    void readOwnFields(baseIOStream& stream, StoredFields& fields, bool& rebuildParts);
    void takeFields(StoredFields& fields);
    // The old stored name: the metric or imperial half around "!", cut at
    // the first character of code 1.
    static std::string cleanOldName(const std::string& name);
    genPlanInfo* findPlanInfo() const;
    // The symbol's plan block: its library element's, else entry blockId of
    // its document's block list; null for none.
    cadBlock* findPlanBlock() const;

    std::array<float, 3> mDimensions{40.0f, 4.0f, 40.0f};
    std::array<std::array<int32_t, 6>, 3> mStretchNumbers{};
    std::array<uint8_t, 3> mStretchCount{0, 0, 0};
    std::array<float, 3> mScale{1.0f, 1.0f, 1.0f};
    int32_t mPlacementHeight = 0;
    uint32_t mFlags = 0;
    int16_t mSubtype = 0;
    int32_t mKind = 0;
    int32_t mBlockId = -1;
    int32_t mMeshId = -1;
    std::vector<int32_t> bs_Material;
    std::vector<std::string> mPartNames;
    std::unique_ptr<std::array<int16_t, 8>> mPendingMaterials;
    int32_t mElevation = 0;
    double mLightLength = 0.0;
    byLayerColor mColor;
    libSymbolElement* mLibraryElement = nullptr;
    bool mIsFixtureRecord = false;
    std::unique_ptr<OldFixtureInfo> mOldFixtureInfo;
    double mPlanRotation = 0.0;
    bool mHasInsertOffset = false;
    std::array<double, 3> mInsertOffset{0.0, 0.0, 0.0};
    std::unique_ptr<OldLibraryRef> mOldLibraryRef;
    Vector2 mBlockOffset;
    bool mFindsOldLibraryMesh = true;
    lobject* mOwner = nullptr;
    libSymbolElement* mBlockSource = nullptr;
    std::unique_ptr<ManufacturerRef> mManufacturer;
    std::array<double, 3> mSurfaceNormal{0.0, 0.0, 1.0};
    materialListComponentObj mListComponent;

    std::unique_ptr<lobject> mCadBlock;
    std::unique_ptr<lobject> mGeometry;
    bool mLibrarySymbol = false;
    // Set while the stored identity is read.
    bool mReadingIdentity = false;

public:
    // --- The owner's material the symbol takes ----------------------------------
    // The material part of its owner that the symbol shows; -1 for none.
    // Symbols of kinds 0, 1, 2, 5, 14 to 18, 21 and 22 take one.
    int32_t getMaterialPartIndex() const { return mMaterialPartIndex; }
    void setMaterialPartIndex(int32_t index) { mMaterialPartIndex = index; }
    static bool takesOwnerMaterial(int32_t symbolKind) { return isPlacedKind(symbolKind); }

private:
    int32_t mMaterialPartIndex = -1;

public:
    // --- Material parts -----------------------------------------------------------
    // The number of part i resolved: none (0x8000) for -32768, the plan
    // default of a default kind for -32766 and -1 to -42, else the number
    // (negated when negative).
    int16_t resolveMaterialNumber(const genPlanInfo* info, int32_t part) const;
    int16_t getDefaultMaterialNumber(int32_t part) const override;
    // -32768 takes the kind's default; replaces entry i, or appends when
    // the list is empty or i is past its end.
    void storeMaterialNumber(int32_t part, int32_t number);
    // Every negative entry becomes the number.
    void replaceNegativeMaterials(int16_t number);
    // Marks the table materials of the parts as used in the table (the
    // document's without one), each under its part; only a symbol that
    // belongs to a document marks anything.
    void markMaterialsUsed(genPlanInfo* table) const;
    // Entries at or above the table's material count (65 without one) become none.
    void clampMaterials(const genPlanInfo* info);
    // Names the parts of a symbol whose mesh still carries old slot names,
    // mapping its faces to the new parts (kinds 0, 1, 2 and 5).
    virtual void buildMaterialPartsFromMesh(genPlanInfo* info, const sym3DDxf& mesh);
    // The parts of a door panel (kind 7).
    void buildDoorPanelParts(genPlanInfo* info, const sym3DDxf& mesh);
    // Takes a mesh made for the symbol: its library element's mesh when it
    // has one, else registered in the table when one is given, else kept as
    // the symbol's private copy.
    void setMeshFromLibrary(genPlanInfo* info, std::unique_ptr<sym3DDxf> mesh);
    // The materials-list row name: the full name with each "@" a space, and
    // a "-" before "@" or a space dropped with it.
    static std::string makeRowName(const std::string& fullName);
    std::string getRowName() const;
    // The listed sizes: size times scale, times 10 in a metric setting.
    double getListSize(int axis) const;

public:
    // --- Mesh faces in 3D ------------------------------------------------------------
    // Builds the mesh's faces into the target, placed by the transform
    // lifted by `lift` (and tilted onto the surface normal when the symbol
    // asks for it). False without a target.
    bool buildMeshFaces(plan3D* target, int32_t ownerId, int32_t faceKind, const transform3& transform, double lift,
                        bool mirrored, SymbolFaceSettings* settings, const sym3DDxf* mesh, bool noStretch,
                        bool keepUnmarked, FaceObject* faceOwner);
    // Builds the faces of a request whose transform is ready; true unless
    // the request has no target.
    bool buildSymbolMeshFaces(SymbolMeshRequest& request);
    // The stretch of each axis for a build.
    SymbolMeshStretch getMeshStretch(bool noStretch, int32_t faceKind, const SymbolFaceSettings* settings) const;
    // A mesh vertex scaled to plan units, stretched, mirrored and placed.
    static Location3 placeMeshVertex(const SymbolMeshStretch& stretch, const Location3& vertex, bool mirrored,
                                     const transform3& transform);
    // Keeps the part of the polygon on the normal's side of every plane; an
    // edge along a cut is drawn. False when less than a triangle is left.
    static bool clipMeshPolygon(std::vector<Location3>& points, std::vector<uint8_t>& drawn,
                                const std::vector<segment3>& planes);

public:
    // --- Plan drawing ---------------------------------------------------------------------
    // The turn of the plan block: planRotation + 180 degrees; false when it
    // is a whole turn either way, which leaves the block as it is.
    bool getBlockTurn(double& degrees) const;
    // The block's reference point from the insertion point before the
    // turn: half its x offset and its whole y offset, each scaled (unscaled
    // for kind 2 drawn unscaled), turned with the facing direction.
    Vector2 getBlockInstanceOffset(const Location2& direction) const;
    // The plan symbol at a point facing a direction (a unit vector); a
    // symbol whose block cannot be placed draws its outline.
    virtual void drawAt(drawingContext& context, const Location2& position, const Location2& direction, int16_t layer);
    // The symbol in a window (the previews of dialogs): drawn by a
    // temporary symbol object made from a copy of it, as placed objects
    // draw theirs.
    void drawSymbol(coreWindow& window, drawingContext& context, bool flag) override;
    // The symbol's line drawing: its mesh alone in a preview scene of a plan
    // of its own (in the symbol's document, else the context view's), seen
    // from 30 degrees up and a little from the side (from below for a
    // symbol that hangs; level for kinds that are not placed), with the
    // hidden lines removed. Count, kind 1 and the scene's scale go out with
    // the new array; none without a context or a document.
    PlotLineArray* getPlotLines(drawingContext* context, int32_t& count, int32_t& kind, double& scale) override;
    // The outline of a symbol without a block: the width-by-depth rectangle
    // ahead of the point and the rhombus through the middles of its sides.
    static void drawFallbackOutline(drawingContext& context, const Location2& position, const Location2& direction,
                                    double width, double depth);
    // The symbol stretched into a box (origin, unit direction, length) from
    // bottom to top: its faces into the model when one is given, else its
    // plan symbol into the context. Option 1 turns the facing direction,
    // option 2 keeps the other horizontal axis at scale 1.
    void drawFitted(plan3D* scene, drawingContext* context, const Location2& origin, const Location2& direction,
                    double length, double top, double bottom, int32_t ownerId, int32_t faceKind, int32_t options);
    // The faces only, always fitted across the width; false for a symbol
    // without width or height.
    bool drawFitted3D(plan3D& scene, const Location2& origin, const Location2& direction, double length, double top,
                      double bottom, int32_t ownerId, int32_t faceKind, int32_t textureSide, int32_t options,
                      FaceObject* last);

public:
    // --- Old records and old symbol libraries ---------------------------------------------
    // The symbol as the oldest streams stored it (up to version 308).
    virtual void readOldFixtureRecord(baseIOStream& stream);
    bool isFixtureRecord() const { return mIsFixtureRecord; }
    void setFixtureRecord(bool fixture) { mIsFixtureRecord = fixture; }
    const OldFixtureInfo* getOldFixtureInfo() const { return mOldFixtureInfo.get(); }
    const std::array<int16_t, 8>* getPendingMaterials() const { return mPendingMaterials.get(); }
    // The file of an old symbol library inside the data folder: the stored
    // name must be a bare file name (no folder, drive or ".."), and the kind
    // index one of the eight library kinds; empty otherwise.
    static std::string findOldLibraryFile(const std::string& libraryFileName, int32_t kindIndex);
    // The mesh of a symbol of an old library, from the document's table when
    // it was read before, else read and added there; the id becomes the
    // symbol's and the reference goes. Null when the symbol has no document
    // or the file or symbol is not found.
    const sym3DDxf* getOldLibraryMesh(const std::string& libraryFileName, const std::string& symbolName,
                                      int32_t kindIndex);
    // Draws the drawing data of an old fixture (records of a 16-bit length
    // and opcode, a spare byte and floats; every coordinate negated): lines,
    // arcs and circles. The walk ends at a length of 0 or less, an unknown
    // opcode, 2,048 bytes or the end of the data. Answers how many records
    // were drawn. Ellipses (opcode 33) are passed over: the context has no
    // ellipse of its own.
    static int32_t drawFixtureData(drawingContext& context, const std::vector<uint8_t>& data);
    // After an old file's symbol is read: the drawing data and library file
    // name of an old fixture from the records attached to it, the block of
    // its drawing, and its mesh from the old symbol libraries.
    void convertAfterRead(pictIO& file) override;
    // The block of an old fixture's drawing, named after its library file
    // and symbol: a block of that name in the list is shared, else one is
    // made from the data. The block's reference point becomes the offset.
    void buildFixtureBlock(genPlanInfo* info, const std::vector<uint8_t>& data);
    // The symbol's own frame without an owner: it spans x from -W/2 to W/2,
    // y from -D to 0 and z from 0 to H at its placed sizes; the axes are
    // the frame's sides. An owned symbol stands in its owner's symbol box,
    // from the owner's bottom up; an owner that gives no box answers for it.
    void getAxes(OrientedBox3& frame) const override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // The text of a label item: 2 the owner's number, 5 the placed width,
    // depth and height ("x" between, inch marks in an imperial plan), 9 the
    // name with its bracketed size text; 3, 4, 6, 7 and 8 have no text here
    // (an internal error). None for the codes the symbol leaves to others.
    std::optional<std::string> getLabelText(int32_t code) const;
    // The height above the floor its owner sets the symbol at (0 but for a
    // placed box).
    double ownerBottom() const;
    // A symbol read from the current record of a record file into a new
    // symbol of the file's document, with the library element and flags
    // given; a record of type 207 is an old fixture record. A record of any
    // other type than a symbol's or an old fixture's is refused with a
    // stream error and left for the next reader; a read that throws deletes
    // the symbol and passes the error on.
    static std::unique_ptr<baseSymbol> readBaseSymbol(pictIO& reader, libSymbolElement* element, bool isFixture,
                                                      bool findsMesh);
    // The symbol of the old symbol record that follows an owner's record in
    // a record file (old owners announced their symbols and stored them
    // after themselves). Null, with the file marked failed and the record
    // left for the next reader, when the next record is missing, cut or of
    // another type.
    static baseSymbol* readFollowingRecord(pictIO& file);
    // Places an instance of the symbol's plan block at the point facing the
    // direction (a unit vector); false when the instance finds no block.
    bool placeBlockInstance(cadBlockInst& instance, const Location2& position, const Location2& direction,
                            bool setId) const;
};

// Links the faces built from mesh faces that named each other as
// neighbours: each entry is (mesh face index, model face index); the
// neighbour entries of the model faces change from mesh to model indices,
// and an entry whose face was not built becomes -1.
void linkMeshFaceNeighbours(plan3D& target, const std::vector<std::pair<int32_t, int32_t>>& links);

// The 3D geometry indices of the library symbols loaded now, in the order
// they were made (-1 for a symbol without geometry).
std::vector<int32_t> getLoadedSymbolGeometryIndices();
