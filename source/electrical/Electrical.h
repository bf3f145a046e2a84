#pragma once
// Electrical items: outlets, switches, light fixtures and any other library
// symbol placed as an electrical service item. An item either hangs on a
// wall (a distance along it, a side and an offset from it) or stands free in
// a plan; it shows a library symbol, may own light sources and carries the
// data of the wiring between items.
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/StepTrace.h"
#include "electrical/LightSourceOwner.h"
#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "materials/materialListAPI.h"
#include "model/LayerID.h"
#include "model/SmartID.h"
#include "model/Visitor.h"
#include "model/lobject.h"
#include "symbols/SymbolLink.h"
#include "text/ScheduleRef.h"
#include "text/labelInfo.h"

class ElectricalConnection;
class BoundingBox;
class FindInfo;
class TovelView;
class FindInfoResult;
class Wall;
class baseSymbol;
class cabinet;
class drawingContext;
class edit;
class plan3D;
class room;
class matList;
class schedule;

class plan;

// The first wall of the floor whose line the point projects onto between its
// ends within the distance; side 1 when the point lies right of it, and the
// point's distance along it. Without one, the wall whose bay or bow window
// has a wall that close to the point, with the side the point lies on as
// seen from inside the unit. Null (side 0) when no wall is that close.
Wall* findClosestWall(plan& floor, const Location2& point, double maxDistance, int16_t& side, double& distanceAlong);

class Electrical : public lobject, public genericLabelInfo, public ManagedObject, public LightSourceOwner {
public:
    static constexpr const char* kClassName = "Electrical";
    static constexpr int16_t kType = 21;
    // The legacy type code of items whose type is their kind.
    static constexpr int32_t kNoLegacyType = 100;
    // No kind: the item's symbol was taken from the defaults or a library.
    static constexpr int32_t skNONE = 0;
    // The 16-bit height of old files that stood for "no height".
    static constexpr int16_t kLegacyNoHeight = 32766;
    static constexpr int32_t kNoHeight = 2147483647;
    // mFlags bit 0: the item was placed on a wall.
    static constexpr size_t kPlacedOnWallBit = 0;

    // The factory's item: the defaults, in no document until it is read.
    explicit Electrical(Document* document);
    // A copy owns copies of the symbol and the lights, has no number, no
    // legacy link, no plan and all flag bits clear.
    Electrical(const Electrical& other);
    // A new item on a wall at the distance along it, on the side, showing a
    // copy of the symbol (none for null); a nonzero kind is applied first.
    Electrical(const baseSymbol* symbol, Wall* wall, double distance, int16_t side, plan* floor, int32_t kind);
    // A new free item at the point of the floor, in the floor's list.
    Electrical(const baseSymbol* symbol, const Location2& point, plan* floor, int32_t kind);
    Electrical& operator=(const Electrical&) = delete;
    ~Electrical() override;

    VISITABLE_AS(Electrical, lobject)
    int16_t which() const override { return kType; }
    bool canReplaceFromLibrary() const override { return true; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new Electrical(*this); }

    // The newest stored form; reading follows the stream's version. A light
    // count or a wall number the rest of the input cannot hold is refused.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The symbol's name; empty without a symbol.
    std::string getTypeName() const override;
    int32_t getTypeNameStringId() const override { return 6021; }
    int32_t getTypeNameStringId2() const override { return 6021; }
    materialListComponentObj* heldListComponent() override { return &mListComponent; }
    basePlan* getBasePlanPtr() const override { return mPlan; }
    bool needsJoinPlan() const override { return true; }
    void joinPlan(basePlan* plan) override { mPlan = plan; }

    // --- Stored values ---------------------------------------------------------------
    int32_t getNumber() const { return mNumber; }
    void setNumber(int32_t number) { mNumber = number; }
    int32_t getLegacyType() const { return mLegacyType; }
    void setLegacyType(int32_t type) { mLegacyType = type; }
    int32_t getKind() const { return mKind; }
    void setKindValue(int32_t kind) { mKind = kind; }
    int16_t getWallSide() const { return mWallSide; }
    void setWallSide(int16_t side) { mWallSide = side; }
    // On a wall: x is the distance along it from its start, y the offset
    // from it towards the item's side. Elsewhere: the point itself.
    const Location2& getStoredPosition() const { return mPosition; }
    void setStoredPosition(const Location2& position) { mPosition = position; }
    double getAngle() const { return mAngle; }
    void setAngle(double radians) { mAngle = radians; }
    // The raw height in fine length units, and the same in length units.
    int32_t getHeight() const { return mHeight; }
    void setHeight(int32_t height) { mHeight = height; }
    double getHeightToCenter() const;
    void setHeightToCenter(double height);
    bool getAutoSwitchType() const { return mAutoSwitchType; }
    void setAutoSwitchType(bool on) { mAutoSwitchType = on; }
    LayerID getLayer() const { return mLayer; }
    void setLayer(LayerID layer) { mLayer = layer; }
    int32_t getScheduleId() const { return mScheduleRef.getID(); }
    bool isScheduleResolved() const { return mScheduleRef.hasNumber(); }
    void setScheduleId(int32_t id) { mScheduleRef.setID(id); }
    ScheduleRef& getLabelRecord() override { return mScheduleRef; }
    bool hasLabelRecord() const override { return true; }
    const Location2& getLabelOffset() const { return mLabelOffset; }
    void setLabelOffset(const Location2& offset) { mLabelOffset = offset; }
    int16_t getLinkValue() const { return mLinkValue; }
    void setLinkValue(int16_t value) { mLinkValue = value; }
    const SmartID& getLinkNext() const { return mLinkNext; }
    // The next item of a legacy chain; null clears the link.
    void setLinkNext(const Electrical* next);
    bool isLinkConverted() const { return mLinkConverted; }
    void setLinkConverted(bool converted) { mLinkConverted = converted; }
    bool isChainStart() const { return mChainStart; }
    void setChainStart(bool start) { mChainStart = start; }
    // The arc of a legacy link: where along the chord the bulge is measured,
    // the bulge and the added sagitta of its first arc.
    float getArcPosition() const { return mArcPosition; }
    float getArcBulge() const { return mArcBulge; }
    float getArcShift() const { return mArcShift; }
    void setArc(float position, float bulge, float shift)
    {
        mArcPosition = position;
        mArcBulge = bulge;
        mArcShift = shift;
    }
    const std::bitset<32>& getFlags() const { return mFlags; }
    void setFlags(const std::bitset<32>& flags) { mFlags = flags; }
    bool isWallMounted() const { return mFlags.test(kPlacedOnWallBit); }
    uint32_t getOptionBits() const { return static_cast<uint32_t>(mFlags.to_ulong()); }
    void setOptionBit(uint32_t bit, bool on);

    // The library symbol shown; null without one. The item owns it.
    baseSymbol* getSymbol() const;
    bool hasSymbol() const { return getSymbol() != nullptr; }
    // Takes the symbol (null removes it); the old one is deleted.
    void setSymbol(baseSymbol* symbol);
    // The symbol's flag word; 0 without a symbol.
    uint32_t getSymbolFlags() const;

    // A height of the files that stored whole length units, in fine units;
    // the marker of "no height" is no length and stays as it is.
    static int32_t heightFromWholeUnits(int32_t height);

    // --- Kinds and switch types ------------------------------------------------
    // Symbol flags of the kinds: a switch, a light fixture, a three-way and a
    // four-way switch.
    static constexpr uint32_t kSwitchSymbol = 0x20;
    static constexpr uint32_t kFixtureSymbol = 0x80;
    static constexpr uint32_t kThreeWaySymbol = 0x400;
    static constexpr uint32_t kFourWaySymbol = 0x800;
    // The kinds switches take by themselves.
    static constexpr int32_t kSinglePoleKind = 5;
    static constexpr int32_t kThreeWayKind = 6;
    static constexpr int32_t kFourWayKind = 7;

    // The item becomes one of its plan's default kind: it takes a copy of the
    // default item's symbol (and of its lights, for a fixture), or keeps the
    // kind alone while the defaults have no item for it. Only in a floor plan.
    void setKind(int32_t kind, bool notify);
    // The legacy type code of old files in today's numbering; codes of items
    // on walls have their own table first.
    static int32_t convertLegacyTypeCode(int32_t code, bool onWall);
    // The default height, in fine units, of an item of the symbol: switches
    // and outlets take the plan's default heights (when the plan uses them),
    // other symbols their own height; no symbol two feet.
    // Over a base cabinet, switches and outlets stand the plan's height above
    // its top when the plan uses default heights.
    static int32_t getDefaultHeight(const baseSymbol* symbol, const basePlan* plan,
                                    const cabinet* under = nullptr);
    // A wall item's default height at its place along the wall: over the
    // base cabinet standing there on its side, else the plain default; 0 for
    // a free item.
    int32_t getDefaultHeightOnWall() const;
    // A wall item without a height takes its default height on the wall.
    void ensureHeight();
    // A wall item inside a bay or bow window of its wall stands on the
    // unit's walls: its offset from the wall line is the unit's there.
    void applyBayOffset();
    using lobject::update;
    int32_t update(int32_t flags) override;
    // The items wired to an item.
    using WiredItems = std::function<void(Electrical&, std::vector<Electrical*>&)>;
    // The item and every item reachable from it through wires, each once, in
    // the order a depth-first walk meets them.
    std::vector<Electrical*> collectCircuit(const WiredItems& wiredItems);
    // The switches of the circuit that follow their wiring take the type its
    // switch count asks for: one alone is single-pole, two are three-way,
    // more are four-way.
    static void updateSwitchTypes(const std::vector<Electrical*>& circuit);
    // The wires of the item's floor with an end at the item, in the order of
    // the floor's picture.
    std::vector<ElectricalConnection*> collectWires() const;
    // The items at the other ends of the item's wires.
    void collectWiredItems(std::vector<Electrical*>& items) const;
    // The switch types of the item's circuit, through the wires of its floor.
    void updateSwitchTypes();
    // Deletes the item's wires and brings the switch types of the circuit it
    // was in up to date (but its own, with excludeSelf).
    void removeWires(bool excludeSelf);
    // The item's wires go first, then the item leaves its list and is
    // deleted.
    void deleteFromPlan() override;

    // --- Size ------------------------------------------------------------------
    // The item's width, depth and height from its symbol (its dimension
    // times its scale along the axis); six inches without a symbol.
    double getWidth() const { return getSize(0); }
    double getDepth() const { return getSize(1); }
    double getHeightSize() const { return getSize(2); }
    // A size changes the symbol's scale along the axis, never its
    // dimension; a size of 0 or less, or a symbol without that dimension,
    // changes nothing.
    void setWidth(double width) { setSize(0, width); }
    void setDepth(double depth) { setSize(1, depth); }
    void setHeightSize(double height) { setSize(2, height); }
    // The symbol's scales go back to 1.
    void resetSize();

    // --- Placement -------------------------------------------------------------------
    // The wall the item is mounted on; null for none. Not owned.
    Wall* getAttachedWall() const { return mWallPointer; }
    // Points the item at the wall (null for none) without moving it into the
    // wall's list.
    void setAttachedWall(Wall* wall);
    const SmartID& getWallReference() const { return mWall; }
    // Where the item stands in the plan: on a wall, the wall's point at the
    // stored distance, moved by the stored offset along the wall's normal on
    // the item's side; otherwise the stored point.
    Location2 getLocation() const;
    // A free item's place; a wall item's anchor, on the face of its wall.
    Location2 getPosition() const override;
    // The centre of the item's symbol.
    Location2 getInsertPoint() const override { return getPlacementFrame().centre; }
    // The direction the item faces: a wall item the wall's normal on its
    // side, a free item its angle.
    Vector2 getFacing() const;
    // The angle of the wall's normal on the item's side.
    void orientToWall(const Wall& wall);
    // 1 when the point lies right of the wall's centre line, 0 when left;
    // within a tolerance of the line the default side.
    static int16_t sideOfWall(const Wall& wall, const Location2& point, int16_t defaultSide);
    // Puts the item into the wall's list (with a wall) or the plan's list
    // (without one). With neither nothing moves and the wall link is cleared.
    void setContainer(Wall* wall, basePlan* plan);
    // Takes the item out of the list that holds it (the caller owns it).
    void removeFromContainer();
    // Attaches the item to the wall picked at the point, on the point's
    // side; a wall item already there stays. Whether the item has a wall.
    bool reattachAt(basePlan* plan, const Location2& point);
    // An item placed on a wall and copied without it is kept as a free
    // object of its floor until a paste puts it onto the wall at its place.
    bool canBeFree() const override { return isWallMounted(); }
    bool isInOwner() const override { return getAttachedWall() != nullptr; }
    bool attachAt(basePlan& floor, const Location2& point) override { return reattachAt(&floor, point); }
    // Moves the item: a wall item slides along its wall (or onto the wall
    // picked at the new place), a free item and its lights move.
    void move(const Location3& offset) override;
    void transform(const ::transform& matrix) override;
    // Mirrors the item across the line through the point along the unit
    // direction; the legacy link arc mirrors with it.
    void reflectAcross(const Location2& point, const Vector2& direction);

    // --- Lights ----------------------------------------------------------------------
    // Whether the item gives light (its fixture's lights).
    // The fixture's lights are placed where it holds them, in a floor plan.
    void placeLights() override;
    bool isLight() const { return hasLights(); }
    // The light at the index; null outside the list (reported).
    plight* getLightAt(int32_t index) const;
    // Appends a light the item takes over.
    void addLight(const plight& light);

    // --- Layers ----------------------------------------------------------------------
    // Items follow the "Electrical" layer unless given one; their labels lie
    // on "Electrical, Labels".
    static constexpr int32_t kElectricalLayer = -10;
    static constexpr int32_t kElectricalLabelLayer = -48;
    void getTypeLayerId(LayerID& id) const override { id = LayerID(kElectricalLayer); }
    void getLayerId(LayerID& id) const override { id = mLayer; }
    void setLayerId(LayerID id) override { mLayer = id; }
    LayerID getLabelLayer() const override { return LayerID(kElectricalLabelLayer); }

    // --- Placement frame ------------------------------------------------------------
    // The centre of the item's symbol and its anchor (where it meets its
    // wall, or the back of a free item's symbol), the facing direction and
    // the direction across it, each of length 1.
    struct PlacementFrame {
        Location2 centre;
        Location2 anchor;
        Vector2 facing;
        Vector2 across;
    };
    // At an elevation above the floor (fine units, 0 for none) a wall item's
    // anchor stands in front of the cabinets that stand out from its side of
    // the wall there.
    PlacementFrame getPlacementFrame(int32_t elevationFine = 0) const;
    // The line from the anchor along the facing, as long as the symbol's
    // plan block (12 units without one).
    const pvector& getBox() const override;
    // The line along the facing as long as the symbol's depth: from the
    // anchor on a wall, centred on the centre elsewhere.
    pvector getSymbolBox() const override;
    // Moves the item into another plan: out of its wall or list there, onto
    // the wall at its place in the destination (or into its list), its
    // symbol handed to the destination's document.
    void moveToPlan(basePlan* destination, basePlan* source) override;
    // A new item's height and label place; then the floor numbers it.
    void afterPlacement();
    // The label's offset from the anchor for a new item: 16 units in front.
    void resetLabelOffset();

    // --- Plan drawing, labels, picking and the materials list -----------------------
    // The symbol (or, without one, a six-unit square) at the anchor facing
    // the item's way, then the label.
    void drawObject(drawingContext& context) override;
    bool isLabelDisplayed(const drawingContext& context) const override;
    // The round the symbol (or its fallback square) fits in about its
    // centre, and the label's place when the item shows one.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // Empty unless shown: the symbol's name, the materials-list row's name
    // or the custom text.
    std::string getLabel() const override;
    Location2 getLabelPosition() const override;
    void setLabelPosition(const Location2& position) override;
    // The distance from the symbol's round (4.5 units about the centre), or
    // from the label when it is nearer than 5 units on an editable layer:
    // a label that close is hit within the search's tolerance.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // --- Schedules ------------------------------------------------------------------
    // The item's category in electrical schedules, as its include-mask bit:
    // 0 outlets, 1 switches, 2 lights, 3 everything else (also an item
    // without a symbol).
    int scheduleCategoryBit() const;
    // Whether a schedule with the include mask lists the item.
    bool isScheduledBy(uint32_t includeMask) const;
    // The floor number, the size (width, depth and height) and the service
    // text of the place; the general cells otherwise.
    std::string getScheduleColumnText(const schedule& table, int32_t column) const override;
    // The sizes of the symbol shown (0 without one).
    double materialWidth() const override;
    double materialDepth() const override;
    double materialHeight() const override;

    // The item's row of category 20 "Electrical".
    static constexpr int32_t kMaterialCategory = 20;
    int32_t getMaterialCategory() const override { return kMaterialCategory; }
    void addMaterialListItems(matList& list) override;
    void addMaterialListItems(std::vector<std::string>& items) const override { lobject::addMaterialListItems(items); }
    // The row name of a symbol name: "@" reads as a space, but one that
    // starts the name goes, and "-@" goes whole; at most 255 bytes, cut
    // between characters.
    static std::string makeRowName(const std::string& symbolName);

    // The room a wall item faces at its place along the wall; none for a
    // free item or where no room lies.
    room* getFacedRoom() const;

    // The electrical dialog over the selected items; whether
    // it was closed with OK.
    int32_t openDialog(edit& controller) override;

    // --- 3D ----------------------------------------------------------------------------
    // The elevation the item is measured from, and how: 0 up from the floor
    // (its centre), 1 down from the ceiling, 2 up from the floor offset.
    double getCenterElevation(int16_t& mountCode) const;
    // The elevation of the last 3D build.
    double getBuiltElevation() const { return mElevation; }
    // Switches and outlets on a wall are built in gangs with their
    // neighbours; other items alone.
    void build3DFaces(plan3D& model) override;
    // The symbol's mesh placed at the item, facing its way; nothing without
    // a symbol.
    void buildFaces(plan3D& model);
    // One switch or outlet of a wall as the gangs see it.
    struct GangMember {
        Electrical* item = nullptr;
        double along = 0.0;
        int32_t height = 0;
        int32_t width = 0;
        int32_t tall = 0;
    };
    // Where each member stands while its gang is built: runs of members at
    // most 9 units apart with the first's height and size (and a first not
    // wider than high) share the gang's middle, 2 units apart. The members
    // are in their order along the wall.
    static std::vector<double> gangSlots(const std::vector<GangMember>& members);
    // Builds the gangs of the wall's switches and outlets; only that item
    // when one is given (the slots are the same).
    static void buildWallGangs(plan3D& model, Wall& wall, Electrical* only);

    // --- After a file was read -------------------------------------------------------
    // The electrical model's steps after a file was read; until their data
    // is read they report that they ran (document/StepTrace.h).
    // The default electrical settings of the per-plan defaults.
    // --- Links of old files ------------------------------------------------
    // The item the link leads to: the end of the first wire that starts at
    // the item, else the item the link names; null for none.
    Electrical* getLinkedItem() const;
    // The curve of the link to the linked item: from the item's centre A
    // through M (the chord's point at the arc position, moved right by the
    // bulge) to the linked item's centre B, as an arc over each half.
    struct LegacyCurve {
        Location2 start;
        Location2 middle;
        Location2 end;
        Location2 centre[2];
        double radius[2] = {0.0, 0.0};
        double sagitta[2] = {0.0, 0.0};
        bool straight[2] = {true, true};
    };
    LegacyCurve getLegacyCurve() const;
    // A wire along the link's curve into the floor's picture, its ends on
    // the item and the linked item; none for a link to the item itself.
    ElectricalConnection* convertLegacyLink(plan& floor, Electrical& linked);
    // Files before 1320: every link still to be converted becomes a wire
    // unless wires already join the two items; then the links go.
    static void convertLegacyElectricalLinks(Document& document, int32_t version);

    static void applyDefaultSettings(Document&) { noteStep("Electrical::applyDefaultSettings"); }
    // Files below 1320: the first and the second conversion over every object.
    static void convertObjectsBefore1320(Document&, int pass)
    {
        noteStep("Electrical::convertObjectsBefore1320 " + std::to_string(pass));
    }
    // Files below 1368: each electrical object.
    void convertBefore1368() { noteStep("Electrical::convertBefore1368"); }

private:
    void joinDocumentOf(const plan* floor);
    // How the label offset of an old file is settled once the item's frame
    // is known.
    enum class LabelFix : uint8_t { kNone, kInitial, kFromCentre };
    void applyPendingLabelFix();
    // The item shows a copy of the symbol, tied to no library element.
    void takeSymbolCopy(const baseSymbol& symbol);
    double getSize(int axis) const;
    void setSize(int axis, double size);
    void setDefaults();
    void copyFrom(const Electrical& other);
    void readWall(baseIOStream& stream, int32_t v);
    // The light of the document's list an old record names, taken once the
    // item is read whole; null for none.
    plight* readLights(baseIOStream& stream, int32_t v);
    void readSymbolOrType(baseIOStream& stream, int32_t v);
    // An item of a floor read without a symbol takes one: with an old type
    // code, a copy of the symbol of the library item the code names (the
    // code then goes; the user is told of an item the libraries do not
    // hold); with a kind, the kind's default item when the defaults hold it.
    void takeLegacyTypeSymbol();
    // Old files: the light of the document's light list a stored number
    // (from 1) names, null for none; and the height their lights hang from
    // the fixture, taken from the symbol.
    plight* findLegacyListLight(int32_t number) const;
    void takeSymbolLightHeight();
    void readSchedule(baseIOStream& stream, int32_t v);

    int32_t mLegacyType = kNoLegacyType;
    int32_t mKind = skNONE;
    int16_t mWallSide = 4;
    Location2 mPosition;
    SmartID mWall;
    Wall* mWallPointer = nullptr;
    int16_t mLinkValue = 1;
    double mAngle = 0.0;
    int32_t mNumber = -1;
    SymbolLink mSymbol;
    // The last circuit walk that met the item; not stored or copied. Beside
    // the symbol, which the walk reads too.
    uint32_t mCircuitWalk = 0;
    int32_t mHeight = 0;
    double mElevation = 0.0;
    basePlan* mPlan = nullptr;
    bool mAutoSwitchType = false;
    LayerID mLayer{kTypeDefaultLayer};
    ScheduleRef mScheduleRef;
    Location2 mLabelOffset;
    SmartID mLinkNext;
    bool mLinkConverted = true;
    float mArcPosition = 0.5f;
    float mArcBulge = 0.0f;
    float mArcShift = 0.0f;
    bool mChainStart = true;
    std::bitset<32> mFlags;
    // What getBox answered last.
    mutable pvector mBox;
    materialListComponentObj mListComponent;
    // Not stored or copied.
    LabelFix mPendingLabelFix = LabelFix::kNone;
};

// The arc over a chord (start, unit direction, length) whose middle lies the
// sagitta to the chord's right; straight below a tenth of a unit.
struct ArcOverChord {
    bool straight = false;
    double radius = 0.0;
    Location2 centre;
};
ArcOverChord arcThroughChord(double sagitta, const Location2& start, const Vector2& unit, double length);
