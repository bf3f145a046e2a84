#pragma once
// Doors.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "materials/MaterialObject.h"
#include "model/TypedObject.h"
#include "openings/opening.h"

class baseSymbol;
class basePlan;
class libSymbolElement;
class pictIO;

class door : public TypedObject<door, "door", 9, 9, opening>, public MaterialObject {
public:
    explicit door(Document*);
    door(const door& other);
    door& operator=(const door&) = delete;
    ~door() override;

    lobject* clone() const override { return new door(*this); }
    // The door dialog over the edit's doors; 1 after OK.
    int32_t openDialog(edit& context) override;
    int32_t getTypeNameStringId() const override { return 6009; }
    // Doors take 3 nominal inches for unset casings and lintels.
    bool hasUnitTrimDefaults() const override { return true; }

    // --- The door's own settings -------------------------------------------------
    // The value of a 16-bit setting, and of an 8-bit one, that takes the
    // plan's default door's; and the material number that is unset.
    static constexpr int16_t kFromDefault = 32766;
    static constexpr uint8_t kByteFromDefault = 255;
    static constexpr int16_t kNoMaterial = -32768;
    // The hardware parts: 0 interior handle, 1 exterior handle (used with
    // flag 0x100), 2 interior lock, 3 exterior lock, 4 the hinges; and the
    // four hardware positions: 0 the handle in from the leaf's edge, 1 the
    // handle's height, 2 the lock's height, 3 the hinges' centre height.
    static constexpr int dHandleCount = 5;
    static constexpr int dHandPosCount = 4;
    static constexpr int dHinge = 4;
    // The style of a hardware part that takes its library symbol (5 for the
    // handles, 2 for the locks and hinges), and the part's table of style
    // names (0 handles, 1 locks, 2 hinges).
    static int16_t libraryStyleOfHardware(int hardware);
    static int hardwareNameTable(int hardware);
    // Option bits: 0x20 the leaf is shown closed in elevations and 3D, 0x40
    // a single leaf is required (three panels for a slider), 0x80 a double
    // one (four panels), 0x100 the exterior handle has its own style, 0x200
    // the leaf swings to both sides of its wall, 0x400 and 0x800 the fixed
    // leaf of a double door.
    static constexpr uint32_t kFlagDrawnClosed = 0x20;
    static constexpr uint32_t kFlagSingle = 0x40;
    static constexpr uint32_t kFlagDouble = 0x80;
    static constexpr uint32_t kFlagOwnExteriorHandle = 0x100;
    static constexpr uint32_t kFlagBothWays = 0x200;
    static constexpr uint32_t kFlagFixedLeaf0 = 0x400;
    static constexpr uint32_t kFlagFixedLeaf1 = 0x800;

    // The leaf's thickness in fine units; a new door's is thicker on an
    // exterior wall (wall class 0 or 1).
    static uint8_t newThickness(int16_t wallClass);
    uint8_t getThickness() const { return mThickness; }
    void setThickness(uint8_t thickness) { mThickness = thickness; }
    uint32_t getDoorFlags() const { return mFlags; }
    void setDoorFlags(uint32_t flags) { mFlags = flags; }
    // The lite pattern 0 to 6; anything else stores 0.
    uint8_t getLitePattern() const { return mLitePattern; }
    void setLitePattern(int32_t pattern) { mLitePattern = pattern >= 0 && pattern <= 6 ? uint8_t(pattern) : 0; }
    // The leaf's style: kFromDefault, 1, 2 (a library leaf), 10, 11, 12;
    // resolved, the default door's for kFromDefault.
    int16_t getDoorStyle(bool resolve = false) const;
    void setDoorStyle(int16_t style) { mDoorStyle = style; }
    int16_t getDoorMaterial() const { return mDoorMaterial; }
    void setDoorMaterial(int16_t material) { mDoorMaterial = material; }
    int16_t getHandleMaterial() const { return mHandleMaterial; }
    void setHandleMaterial(int16_t material) { mHandleMaterial = material; }
    // Top rail and stile width (255 as the default door's) and bottom rail
    // (kFromDefault as the default door's); 0 automatic; fine units.
    uint8_t getRailWidth() const { return mRailWidth; }
    void setRailWidth(uint8_t width) { mRailWidth = width; }
    int16_t getBottomRail() const { return mBottomRail; }
    void setBottomRail(int16_t rail) { mBottomRail = rail; }
    // Lites: bits 5-7 across, bits 2-4 vertical.
    uint32_t getLites() const { return mLites; }
    void setLites(uint32_t lites) { mLites = lites; }
    uint8_t getRayMullions() const { return mRayMullions; }
    void setRayMullions(uint8_t count) { mRayMullions = count; }
    int16_t getGarageSections() const { return mGarageSections; }
    void setGarageSections(int16_t sections) { mGarageSections = sections; }
    int16_t getHandlePos(int n) const { return mHandlePos.at(size_t(n)); }
    void setHandlePos(int n, int16_t position) { mHandlePos.at(size_t(n)) = position; }

    // --- Parts, styles, materials and properties (DoorParts.cpp) -----------------
    // The style of hardware part 0 to 4 (handles 0 to 6, locks and hinges 0
    // to 3; other values are reported and taken as the default door's);
    // resolved, the default door's for kFromDefault, 0 when that is unset.
    int32_t getHandleStyle(int part, bool resolve = false) const;
    void setHandleStyle(int part, int16_t style);
    // Hardware position 0 to 3 (fine units), the default door's for
    // kFromDefault; set, position 0 stays within the leaf's width, the
    // heights within the door's height.
    uint16_t getHandlePosition(int n) const;
    void setHandlePosition(int n, int16_t value);
    // The leaf's style (1 for 0), thickness, rail width (6 nominal inches,
    // a garage door's 4, when automatic) and bottom rail (12 and 4).
    struct LeafParameters {
        int16_t style = 1;
        uint8_t thickness = 0;
        int32_t railWidth = 0;
        int32_t bottomRail = 0;
    };
    LeafParameters getLeafParameters() const;
    // The symbol parts: 0 the opening's own library object, 1 the leaf, 2 to
    // 6 the hardware parts 0 to 4. Their style choices (the first always
    // the default door's), the choice of the current style, and the
    // validating setter.
    static constexpr int kSymbolPartCount = 7;
    int32_t getPartStyle(int part) const;
    static int32_t getPartChoiceValue(int part, int32_t choice);
    int32_t getPartChoice(int part) const;
    void setPartChoice(int part, int32_t choice);
    void setPartStyle(int part, int32_t value);
    // Whether the part is built by the program rather than taken from the
    // library.
    bool isPartBuiltIn(int part) const;
    baseSymbol* getSymbol(int part) const;
    // Stores the part's symbol; unless kept, a different one there is
    // deleted first.
    void setSymbol(int part, baseSymbol* symbol, bool keep);
    void setSymbol(int32_t part, baseSymbol* symbol) override { setSymbol(part, symbol, false); }
    // The leaf or a hardware part follows the default door again, taking its
    // library symbol when the default door uses one.
    void resetPartToDefault(int part);
    // What the library offers each part: its number of built-in choices
    // (the library choice comes after them), the library categories it is
    // taken from (leaves from "Doors", hardware from "Hardware") and the
    // symbol kind a taken symbol must have.
    int32_t getPartChoiceCount(int32_t part) const override;
    int32_t getPartLibraryCategories(int32_t part) const override;
    int32_t getPartSymbolKind(int32_t part) const override;
    void setPartToDefault(int32_t part) override { resetPartToDefault(part); }
    void dropDefaultedSymbols();
    void takeDefaultSymbols();
    // Library symbols of parts left to the default, from another door on a
    // wall of the same kind (exterior or interior).
    void copyLibrarySymbolsFrom(const door& other);
    // The five materials: 0 leaf, 1 glass, 2 hardware, 3 interior trim, 4
    // exterior trim; resolved, an unset one takes the default's.
    int16_t getMaterialNumber(const genPlanInfo* info, int32_t kind, bool resolve) const;
    int16_t getDefaultMaterialNumber(const genPlanInfo* info, int32_t kind) const;
    int16_t getMaterialNumber(int32_t part) const override { return getMaterialNumber(nullptr, part, false); }
    void setMaterialNumber(int32_t part, int16_t material) override;
    int16_t getDefaultMaterialNumber(int32_t part) const override;
    int32_t numMaterialParts() const override { return 5; }
    // The parts' names in the material dialogs: door, door glass, handle,
    // interior and exterior trim; the leaf's two are blank with a leaf
    // symbol, the trim's two with a library object, all with both.
    std::string getMaterialPartName(int32_t part) const override;
    void collectMaterialIds(std::set<int16_t>& ids) const override;
    // The material kind a part code character names; -32768 for none.
    static int32_t materialKindOfPartCode(char code);
    // The names of the door types, leaf styles, hardware styles and
    // hardware sides from the materials data file.
    static const std::vector<std::string>& getTypeNames();
    static const std::vector<std::string>& getStyleNames();
    static const std::vector<std::string>& getHandleStyleNames(int table);
    static const std::vector<std::string>& getSideNames();
    // The generic properties: the opening's 37, then the door's 37 to 62.
    void getGenericPropertyValue(int32_t index, GenProp& value) const override;
    void setGenericPropertyValue(int32_t index, const GenProp& value) override;

    // --- Texts of labels and schedules (DoorTexts.cpp) -----------------------------
    // "double", "triple", "quad", "2 dr." or "4 dr." by the kind and its
    // leaves; empty for a single hinged, sliding or pocket door and others.
    std::string getQualifierText() const;
    // The type's name from the materials data file; empty for an unknown type.
    std::string getTypeNameText() const;
    // "L" when a single door hinges on the side it swings to, "R" otherwise;
    // empty for a double door.
    std::string getHandText() const;
    // "EX" on an exterior wall, "IN" for a hinged or sliding door on an
    // interior wall; empty for a garage door and the others.
    std::string getInOutText() const;
    // Width and height by the size style (1 width x height, 2 height x
    // width, 3 width alone; other values as 1).
    std::string getSizeLabelText(int style) const;
    // "(N) " for more than one panel, then one panel's width, the height and
    // the leaf's thickness.
    std::string getScheduleSizeText() const;
    // The side's name, ": " and the style's (or the part's library symbol's)
    // name; the hinges add their count. Empty when the part's stored style
    // is none.
    std::string getHardwareText(int part) const;
    // The text of a label or schedule column kind: 3 the size label, 5 the
    // schedule size (both with the hand and the interior or exterior text
    // when the label settings ask for them), 7 the thickness, 8 nothing, 20
    // to 24 the hardware, 84 the qualified type, 85 "Yes" for a door copied
    // from its default; the opening's texts for other kinds.
    std::string getLabelLineText(int16_t kind) const override;
    // The door's materials-list description before its material's name:
    // "ext. " on an exterior wall (not for a garage door), the qualified
    // type, then the leaf symbol's name, or the round or arched top and
    // the leaf style's name.
    std::string getMaterialRowText() const;
    // The automatic label: the size label of the style with the additions.
    std::string getAutomaticLabelText(const objectLabel& settings) const override;

    // --- Its materials by name, for a trip between documents (DoorMaterialRecords.cpp) -----
    // The door keeps copies of the materials its numbers stand for while it
    // travels without a document: its library object, leaf symbol and
    // hardware symbols keep their own.
    lobject* getOwnerObject() override { return this; }
    MaterialObject* getMaterialObject() override { return this; }
    // Records the materials for the plan information (the door's plan's
    // without one; reported when neither is there): the library object's
    // own, else the two trims from the casing materials; the leaf symbol's
    // own, else the leaf and the glass; each hardware symbol's own; then the
    // hardware's. An unset number records nothing for its part.
    void recordMaterials(const genPlanInfo* info) override;
    // The door's records go, then those of its leaf and hardware symbols.
    void dropRecordedMaterials() override;
    // The door's records become numbers of the table, then its leaf's and
    // hardware's records do.
    void registerMaterials(genPlanInfo& defaults) override;
    // The symbol a material part code names: the leaf symbol for the leaf
    // ('*') and its glass ('o'); null for other codes or without one.
    baseSymbol* getPartObjectForCode(char partCode) const;
    // A locked door is locked for its leaf and its glass.
    bool isLockedForPart(char partCode) const;

    // --- Library symbols of the leaf and the hardware -----------------------------
    // Owned; a stored symbol names this door its owner. The setters let go of
    // the old symbol without deleting it; the deleting forms delete it.
    baseSymbol* getDoorSymbol() const { return mDoorSymbol; }
    void setDoorSymbol(baseSymbol* symbol);
    void deleteDoorSymbol();
    baseSymbol* getHandleSymbol(int part) const { return mHandleSymbol.at(size_t(part)); }
    void setHandleSymbol(int part, baseSymbol* symbol);
    void deleteHandleSymbol(int part);

    // --- Defaults ------------------------------------------------------------------
    // A door on an exterior wall (wall class 0 or 1).
    bool isOnInteriorWall() const { return getSide() > 1; }
    // The plan's default exterior or interior door, as the door's wall class
    // asks; the door itself without a plan or such a default.
    const door& getDefaultDoor() const;
    const opening* getDefaultOpening() const override;
    // The settings of a plan's default door and of a door made from the
    // defaults: materials from the plan's default materials (when given),
    // casings and lintels of the casing default (-1: from the default),
    // reveals of a quarter inch, the hardware at 3, 36, 42 and 7 nominal
    // inches, the program's muntin width and rough openings of half an inch
    // beside and below and an inch above.
    void applyPlanDefaults(const genPlanInfo* info, int16_t casingDefault);
    // Every setting left at its sentinel takes the default door's value; the
    // door is then marked as made from the default.
    void fillFromDefault();

    // --- Kind, leaves, hinge and swing ------------------------------------------------
    // The stored type; resolved, a hinged door is 2 when it is double by its
    // type or flags, else 1.
    int16_t getDoorKind(bool resolve = false) const;
    int16_t getDoorKindInEffect() const override { return getDoorKind(true); }
    bool isDouble() const;
    bool isHinged() const { return mDoorType == kKindHinged || mDoorType == kKindDoubleHinged; }
    bool swingsBothWays() const { return (mFlags & kFlagBothWays) != 0; }
    // 2 for a double door, 0 for a doorway, 1 otherwise.
    int16_t getLeafCount() const;
    // 1 with the fixed-leaf bit 0x400, 2 with 0x800, else 0.
    int16_t getLeafCode() const;
    // 1 when a single leaf is required, 0 when a double one is, else 2.
    int16_t getLeafCountOption() const;
    // Panels (bifold doors) or leaves, and the width of each.
    std::pair<int16_t, double> getPanelCountAndWidth() const;
    // The radius a leaf sweeps in plan: the extent along the wall for a
    // single hinged door, half of it for a double hinged or bifold door, the
    // height of a garage door; 0 for others.
    double getSwingRadius() const;
    // The stretch of wall the door takes: a pocket door 1.5 times its width
    // (the pocket beside it), others their width; and its centre.
    double getExtentAlongWall() const;
    double getExtentCentre() const;
    // How far a pocket door's leaf travels before and after the opening.
    void getTravelExtents(double& before, double& after) const;
    // The jamb (end of the opening along the wall) of a single leaf's hinges:
    // stored 0 or 1; a double hinged door answers 0.
    int16_t getHingeSide() const;
    int16_t getStoredHingeSide() const { return mHingeSide; }
    void setHingeSide(int16_t side) { mHingeSide = side != 0 ? 1 : 0; }
    // The side of the wall the leaf opens to (0 or 1). Setting it accepts
    // only 0 and 1 and only a change, and swaps the fixed-leaf bits so that
    // the same leaf stays fixed.
    int16_t getSwingSide() const { return mSwingSide; }
    void setSwingSide(int16_t side);
    void flipSwingSide() { setSwingSide(oppositeSideOf(mSwingSide)); }
    // How far the leaves stand open, in degrees (0 closed).
    double getSwingAngle() const { return mSwingAngle; }
    void setSwingAngle(double degrees) { mSwingAngle = degrees; }
    // A hinged door in a wall opens to 90 degrees again.
    void resetSwingAngle();
    // The angle of the open leaf (degrees) and its unit direction; the end
    // the swing is measured from.
    double getLeafAngle() const;
    Vector2 getSwingDirection() const;
    int16_t getSwingReferenceEnd() const;
    // Opens the leaf toward the direction (degrees in plan): the swing side
    // follows the side of the wall it points to, the angle its distance
    // from the wall.
    void setSwingFromDirection(double degrees);
    // Which jambs and sides may change: hinged, sliding, pocket and bifold
    // doors that are not double change their hinge jamb; every door but a
    // doorway and a pocket door its swing side.
    virtual bool canChangeHingeSide() const;
    virtual bool canChangeSwingSide() const;
    bool canSetSwingAngle() const { return isHinged(); }
    // The hinge-side command: side 0 or 1 asks for the other jamb, 2 toggles;
    // a doorway becomes a hinged door (double by its width), a hinged door
    // hinged again at its jamb with the swing reversed becomes a doorway; a
    // pocket door moves only when its pocket has room.
    void changeHingeSide(int16_t side, int16_t swingSide);
    // After the opening was resized: a hinged door is single or double again
    // by its width.
    void rederiveHingedType();
    // The two flip commands on the doors of a selection: the swing side, or
    // the hinge jamb (a door that cannot change its jamb reports 272028037).
    static void flipSides(bool swing, const std::vector<door*>& doors);
    // The stretch of its wall the opening may take: from half the wall's
    // thickness to its length less that, narrowed by the neighbours (their
    // edge and 2 more).
    void getFreeSpan(double& start, double& end) const;
    // The centre and width of the leaf's part of the opening.
    bool getLeafSpan(double& centre, double& width) const;

    // A copy of the door whose swing geometry a drag reads and changes
    // without touching the door.
    std::unique_ptr<door> makeSwingEditCopy() const { return std::make_unique<door>(*this); }
    // The points the leaves hang on, on the wall's reference line; none
    // without a wall.
    std::vector<Location2> getHingePoints() const;
    // One ray per leaf and swing side, from its hinge to the tip of the open
    // leaf (its length the leaf's width); a door that swings both ways lists
    // the rays on its second side after those on its first. None without a
    // wall.
    std::vector<pvector> getSwingRays() const;
    // Whether the point lies on an open leaf of a hinged door in a wall:
    // within half the tolerance of the leaf's line, between its hinge and
    // its tip (each leaf of a door with two).
    bool hitsSwing(const Location2& point, double tolerance) const;
    // The door types: 0 a doorway, 1 hinged, 2 hinged and double by its
    // width, 3 sliding, 4 pocket, 5 bifold, 6 garage; -1 when its placing
    // command named none.
    static constexpr int32_t kKindDoorway = 0;
    static constexpr int32_t kKindHinged = 1;
    static constexpr int32_t kKindDoubleHinged = 2;
    static constexpr int32_t kKindSliding = 3;
    static constexpr int32_t kKindPocket = 4;
    static constexpr int32_t kKindBifold = 5;
    static constexpr int32_t kKindGarage = 6;
    void setDoorKind(int32_t kind);
    // One leaf or two for a hinged door: its type becomes 1 or 2 and its
    // leaf-count bits are cleared; other types keep theirs.
    void setLeafCount(int32_t count);
    // The kind a door placed with the command takes (335-339, 525, 20051,
    // 526); -1, reported, for any other command.
    static int32_t kindForCommand(int32_t command, bool inRailing);
    // How far a door of two swings reaches beyond the wall on its second
    // side, and that side (as the opening's own side).
    double getSecondDepth() const { return mSecondDepth; }
    void setSecondDepth(double depth) { mSecondDepth = depth; }
    int16_t getSecondSide() const { return mSecondSide; }
    void setSecondSide(int16_t side) { mSecondSide = side; }
    static int16_t oppositeSideOf(int16_t side)
    {
        return side == 0 ? 1 : side == 1 ? 0 : side == 2 ? 3 : side == 3 ? 2 : side;
    }
    // The door's material part that colours 3D faces of a kind: its trim
    // faces (40 inside, 85 outside) take the interior and exterior trim, its
    // leaf faces (42) the door itself; -1 for other kinds.
    virtual int32_t getFacePartOfKind(int32_t faceKind) const
    {
        switch (faceKind) {
        case 40:
            return kPartInteriorTrim;
        case 42:
            return kPartLeaf;
        case 85:
            return kPartExteriorTrim;
        default:
            return -1;
        }
    }
    // The door's material parts.
    static constexpr int32_t kPartLeaf = 0;
    static constexpr int32_t kPartGlass = 1;
    static constexpr int32_t kPartHardware = 2;
    static constexpr int32_t kPartInteriorTrim = 3;
    static constexpr int32_t kPartExteriorTrim = 4;

    // --- A leaf taken from the library ----------------------------------------------
    // The door leaf the door carries from the library (null without one). A
    // door with one may be stored in the library as a door as well as a
    // doorway.
    const lobject* getLibraryDoor() const { return mLibraryDoor.get(); }
    void setLibraryDoor(std::shared_ptr<const lobject> leaf) { mLibraryDoor = std::move(leaf); }
    bool hasSecondLibraryKind() const { return mLibraryDoor != nullptr || mDoorSymbol != nullptr; }
    // A doorway is kept as the door; a door (kind 7) as its library door.
    std::unique_ptr<lobject> makeLibrarySymbol(int32_t kind) const override;

    // Brings its geometry up to date with its wall.
    void refreshGeometry() { ++mRefreshes; }
    int getRefreshes() const { return mRefreshes; }

    // --- Placed by a click in a wall (OpeningPlacing.cpp) ---------------------------
    // A door of the placing command (335-339, 20051, 525, 526) at the
    // position along the wall, on the side, as wide as the free width allows
    // up to the command's own width.
    door(Document* document, double position, double freeWidth, int16_t side, Wall* wall, int32_t command,
         const void* creationData, bool preview);
    // The command the door was placed with; 0 for one made otherwise.
    int32_t getPlacingCommand() const { return mPlacingCommand; }
    // The width a door of the command takes when the wall has room for it
    // (a hinged door or doorway in a wall takes its default door's width).
    static double ownWidthFor(int32_t command);
    double ownWidthFor(int32_t command, bool interior) const;
    // Whether the wall has room for the door's type: a railing takes only
    // doorways and hinged doors (272028007), garage, sliding and pocket doors
    // need 2 feet free (272028004, shown even when quiet; 272028013,
    // 272028014), others 12 inches (272028002).
    bool validatePlacement(double freeWidth, bool quiet) const;
    bool isInRailing() const;
    // The plan's default door of the kind (0 exterior, 1 interior): a hinged
    // door as its tool makes it, with the plan's default materials and
    // settings.
    static std::unique_ptr<door> createDefault(const genPlanInfo* info, int kind);
    // The leaf style of a leaf taken from the library.
    static constexpr int16_t kLibraryLeafStyleValue = 2;
    // Gives the door a copy of the library element's symbol as its leaf
    // (style 2), the old leaf deleted; a doorway becomes a hinged door, one
    // leaf or two by its width. The plan is told and its document marked
    // changed. False, with nothing changed, for an element without a symbol
    // and, reported, without a plan.
    bool setLibraryLeaf(basePlan* pln, const libSymbolElement& element);
    // A hinged door placed by a click at the point into the nearest wall of
    // the floor, given the element's symbol as its leaf; true when a door
    // was made (or, only checking, would be: then nothing stays placed).
    // False for an element without a symbol, off every wall, or where the
    // wall has no room; reported without a floor.
    static bool placeFromLibrary(plan* pln, const Location2& point, const libSymbolElement& entry, bool checkOnly);
    // A plan's default door names its leaf style: one left to the default
    // door is reported and becomes a slab (1).
    void checkAsDefault();
    // Stands on the other door's bottom with its own height; nothing for an
    // object that is no door.
    void matchBottomHeight(const lobject* other);

private:
    // A door placed in a wall takes its type (from the hinged tool), leaf
    // settings and leaf symbol from the plan's default door.
    void takeFromDefaultDoor();
    // A new door's label: on the wall line for an interior door that swings
    // or folds, else out from the wall by the plan's door label offset.
    void placeNewLabel();
    bool isUsableDefault(const door& fallback) const;

public:
    // The side of the wall (0 or 1) whose room has the lower floor, by more
    // than a nominal inch; 4 when that is not so, or when either room is
    // missing or of type 0. updateThresholdSide finds it from the rooms.
    int16_t getThresholdSide() const { return mThresholdSide.value; }
    void updateThresholdSide();

    // --- In plan (DoorPlanDrawing.cpp) --------------------------------------------------
    // The jamb lines across the wall (broken for a pocket), the leaf by the
    // door's type (a hinged leaf with its swing arc, sliding panels, a pocket
    // leaf, bifold panels, a garage door's travel), the threshold on the
    // lower floor's side and the casing lines of layer -26.
    void drawObject(drawingContext& context) override;
    // The symbol alone, without the label (drawObject draws both).
    void drawPlanSymbol(drawingContext& context);

    // --- The door in 3D (DoorFaces3D.cpp) ---------------------------------------------
    // Leaf flags: the leaf line runs from the other end (hardware and hinges
    // at its far end), no hardware on the leaf, a garage section between
    // two heights.
    static constexpr uint32_t kLeafReversed = 0x40;
    static constexpr uint32_t kLeafNoHardware = 0x80;
    static constexpr uint32_t kLeafSection = 0x200;
    // One leaf's place in plan: where its bottom edge starts, the unit
    // direction it runs and its length, and the unit direction its
    // thickness goes from that edge.
    struct LeafLine {
        Location2 start;
        double dx = 1.0;
        double dy = 0.0;
        double length = 0.0;
        double nx = 0.0;
        double ny = 1.0;
    };
    // The door's body: its threshold and its leaves by the door's kind (drawn
    // closed with flag 0x20, else open as the swing gives), each with its
    // hardware. Answers the number of leaves built.
    int16_t build3DFaces(plan3D* model);
    void buildKindFaces(plan3D& model) override { build3DFaces(&model); }
    // The leaves of one unit of the door's library symbol, at the door's
    // present position and width.
    void buildSymbolUnit3D(plan3D* model) override { buildLeaves3D(model); }
    bool showsNoLeaf() const override { return getDoorKind(true) == kKindDoorway; }
    // The body at the door's present position and width, whatever symbol
    // it has; answers the number of leaves built.
    int16_t buildLeaves3D(plan3D* model);
    // One leaf between the heights bottom and top: a slab, or a frame of
    // stiles and rails round glass or a panel, by the leaf style; answers 1
    // when a leaf was made.
    int16_t buildLeaf(plan3D* model, const LeafLine& leaf, uint32_t leafFlags, double bottom, double top,
                      int16_t wallIndex, int16_t leafStyle);
    // The handles, locks and hinges of one leaf whose bottom is at `bottom`.
    void addHardware(plan3D& model, const LeafLine& leaf, double bottom, double top, uint32_t leafFlags,
                     int32_t wallId, int16_t wallIndex);
    // The built-in handle shapes by style (1 knob, 2 lever, 3 pull plate with
    // a grip, 4 plate alone) and the lock (style 1), from a point on a leaf
    // face pointing out of it.
    void addGeneratedHandle(plan3D& model, const Location2& at, double outX, double outY, double height,
                            int32_t style, int32_t wallId, bool flip, int16_t wallIndex);
    void addGeneratedLock(plan3D& model, const Location2& at, double outX, double outY, double height, int32_t style,
                          int32_t wallId, int16_t wallIndex);
    // A hardware position in model units: the door's own, else the plan's
    // default door's, else the built-in one (2.75 nominal inches in from the
    // edge, handles at 36, locks at 42 and hinges 11 from the ends).
    double getHardwarePosition(int n) const;

    // The point where the jamb of the end (0 or 1) meets the face (0 or 1).
    Location2 getJambPoint(int16_t end, int16_t face) const;
    // The swing's geometry: the points the leaves turn about (on the swing
    // side's face, or mid-jamb for a door that swings both ways); one edge
    // per open leaf from its pivot (mirrored across the wall for a door that
    // swings both ways); the same edges reaching the swing radius beyond
    // the wall's middle; and the direction the swing reaches out to.
    std::vector<Location2> getPivotPoints() const;
    std::vector<pvector> getSwingEdges() const;
    std::vector<pvector> getSwingArcs() const;
    Vector2 getSwingOutDirection() const;
    // How far the trim reaches beyond the opening at its sides and above its
    // top (model lengths): per face the casing and reveal, or only the
    // lintel's part where the face's casing is suppressed, the larger face.
    double getSideTrimExtent() const;
    double getTopTrimExtent() const;
    // The door's trim reaches as far as these extents.
    double getSideTrim() const override;
    double getTopTrim() const override;
    // How far the casing reaches: the wider of the two faces' casings, a
    // suppressed one counting while its face's trim bit (1 inside, 0x20
    // outside) is clear.
    double getCasingTrimExtent() const;
    // A hinged, bifold or garage door adds to its opening's extent the
    // rectangle its leaves sweep across the wall beside the trim, and the
    // reach of its swing: a hinged door's arc ends (on both sides when it
    // swings both ways), a bifold or garage door's swing radius square out
    // of the wall from both ends.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // A door is locked when its own manufacturer, its library object's or
    // its leaf symbol's locks it; a locked door takes no property writes.
    // A door with a leaf symbol answers that symbol's manufacturer.
    bool isManufacturerLocked() const;
    const ManufacturerRef* getManufacturerRef() const override;
    // A pocket door's closed outline is its opening's united with the strip
    // its leaf travels along the middle of the wall into the pocket.
    polyLine* getOutlinePolyLine(polyLine*& holder, int32_t mode) override;
    // A drag from the pivot of swing edge `edge` as the first leaf on the
    // swing side would take it: the second leaf's drag mirrored back about
    // the wall's perpendicular, that of a copy on the other side back across
    // the wall line. An edge the door does not have leaves the drag as it is.
    Vector2 dragForFirstLeaf(int32_t edge, const Vector2& drag) const;
    // Opens the leaf toward the drag (a direction in plan lengths) of an edit
    // handle of the kind: kinds 1 to 3 add the wall's right normal or its
    // direction to it first; the angle of the sum sets the swing as
    // setSwingFromDirection does. Nothing without a wall.
    void setSwingFromHandle(const Vector2& drag, int32_t kind);

    // --- Its wall reversed or mirrored (DoorWallReversal.cpp) -----------------------
    // Its wall now runs the other way: the leaf keeps its jamb and the side
    // it opens to, so both are named from the other end.
    void followWallReversal();
    // Its wall was mirrored: the leaf opens to the mirrored side.
    void followWallMirror();
    // Mirrored in place for a wall that runs the other way: the jamb flags
    // change places and the leaf follows as for a reversed wall.
    void mirrorOpening() override;
    // A full-copy mate that is a door takes the type, the leaf's and the
    // hardware's styles, the swing side and the hinge jamb.
    void copyFullMateSettings(opening& mate) const override;

    // --- Stream record (DoorRecord.cpp) ----------------------------------------------
    // The opening part, then the door's own, read from every layout down to
    // the oldest files; written in today's. A record cut off or damaged
    // throws the stream error.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // Files before the symbols were stored in the door's record keep them
    // in the records after it: read here.
    void convertAfterRead(pictIO& file) override;
    // Which symbols an old record announced (leaf, then the hardware parts).
    bool announcedDoorSymbol() const { return mOldSymbolFlags[0] != 0; }
    bool announcedHandleSymbol(int part) const { return mOldSymbolFlags.at(size_t(part) + 1) != 0; }
    // The leaf's thickness and rails, and the default door's settings
    // compared.
    void convertUnits(bool toMetric) override;
    bool isSameAs(const lobject* other) const override;

private:
    std::shared_ptr<const lobject> mLibraryDoor;
    int32_t mPlacingCommand = 0;

    // The direction along the wall from hinge i toward the leaf's closed
    // tip, and the side the leaves open to as a unit vector.
    Vector2 closedDirection(size_t hinge) const;
    Vector2 openingNormal() const;
    void readDoorPart(baseIOStream& stream);
    // A clone of the symbol as a symbol; null for none.
    static baseSymbol* cloneOfSymbol(const baseSymbol* from);
    void readOldSymbolPart(baseIOStream& stream);

    uint8_t mThickness = 28;
    uint32_t mFlags = kFlagDrawnClosed;
    uint8_t mLitePattern = 0;
    int16_t mHingeSide = 0;
    int16_t mSwingSide = 0;
    int16_t mDoorType = 0;
    double mSwingAngle = 90.0;
    int16_t mDoorStyle = 1;
    // A copy finds its threshold again from its rooms.
    ResetOnCopy<int16_t> mThresholdSide{4};
    int16_t mDoorMaterial = kNoMaterial;
    uint8_t mRailWidth = 0;
    int16_t mBottomRail = 0;
    uint32_t mLites = 0;
    uint8_t mRayMullions = 0;
    int16_t mGarageSections = 0;
    baseSymbol* mDoorSymbol = nullptr;
    std::array<int16_t, dHandleCount> mHandleStyle{};
    std::array<baseSymbol*, dHandleCount> mHandleSymbol{};
    int16_t mHandleMaterial = kNoMaterial;
    std::array<int16_t, dHandPosCount> mHandlePos{kFromDefault, kFromDefault, kFromDefault, kFromDefault};
    // The symbol flags of a record before version 900, for convertAfterRead.
    std::array<int32_t, 1 + dHandleCount> mOldSymbolFlags{};

    double mSecondDepth = 0.0;
    int16_t mSecondSide = 0;
    int mRefreshes = 0;
};
