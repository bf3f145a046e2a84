#pragma once
// Windows.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/TypedObject.h"
#include "openings/opening.h"

class nwindow : public TypedObject<nwindow, "nwindow", 10, 10, opening> {
public:
    // A window in no wall, 80 nominal inches high at its top and 44 at its
    // bottom.
    explicit nwindow(Document*);

    // A copy keeps the opening part and the window's own settings; the
    // library keeps such a copy of a window and places copies of it.
    lobject* clone() const override { return new nwindow(*this); }
    int32_t getTypeNameStringId() const override { return 6010; }
    int32_t getTypeNameStringId2() const override { return 6010; }

    // The window's style flags; either of the two lowest bits marks a unit
    // that spans twice its own width in previews.
    uint16_t getStyleFlags() const { return static_cast<uint16_t>(mWindowFlags); }
    void setStyleFlags(uint16_t flags) { mWindowFlags = (mWindowFlags & 0xFFFF0000u) | flags; }
    // Style bit 0x40: the window reaches the corner at its wall's start (0);
    // bit 0x80: at its end (1); else 4.
    int16_t getChainValue() const override;
    uint16_t getCornerStyle() const override { return getStyleFlags(); }
    // A window without a library symbol stands in its hole as a frame ring
    // of its frame widths and one pane of glass, with its window symbols
    // on both sides (OpeningFaces3D.cpp).
    void buildKindFaces(plan3D& model) override;
    // The window symbols in 3D (WindowAccessories3D.cpp), each stretched
    // into its treatment box: which 1 the curtains and blinds inside only,
    // 2 the surround, capital and sill outside only, 0 both. The curtains
    // stand on the inside face of the wall, the blinds within the frame,
    // behind the sashes; the outside ones on the outside face. Every face
    // carries the slot's part code, the wall and the wall index. Answers
    // the number of faces added.
    int32_t addAccessorySymbols(plan3D& model, int16_t wallIndex, int16_t which);
    // The window's body (OpeningFaces3D.cpp): its frame, its sashes laid out
    // by the window type with the glass of each pane, and its threshold,
    // every face stamped with the wall index. Without a model only the pane
    // outlines are worked out. Each pane's rectangle (u along the wall from
    // the middle, z up) and its kind go to the lists when given. Answers the
    // number of panes (0 when nothing can be built). A movable sash size
    // that does not fit the layout is reset to 0.
    int32_t build3DFaces(plan3D* model, int16_t wallIndex, std::vector<std::array<double, 4>>* paneOutlines = nullptr,
                         std::vector<int16_t>* paneKinds = nullptr);
    // Pane kinds: the pane reaches the top, a meeting rail above it, one
    // below it, and it reaches the bottom over a bottom frame member.
    static constexpr int16_t kPaneReachesTop = 1;
    static constexpr int16_t kPaneRailAbove = 2;
    static constexpr int16_t kPaneRailBelow = 4;
    static constexpr int16_t kPaneReachesBottom = 8;
    static constexpr int32_t kFrameFaceKind = 41;
    static constexpr int32_t kGlassFaceKind = 35;
    // In plan: the jambs across the wall and the sashes between them at
    // the sash inset from the outside, each with its side stiles and glass
    // (OpeningPlanDrawing.cpp); a window of option bit 3 closes the wall's
    // faces between its jambs instead.
    void drawObject(drawingContext& context) override;
    // The open shutters beside the jambs on the wall's exterior face.
    void drawShutters(drawingContext& context, const Wall& wall) const;
    // The symbol alone, without the label (drawObject draws both).
    void drawPlanSymbol(drawingContext& context);
    // Where the sashes part, as shares of the width, by the window's type.
    std::vector<double> getSashSplits() const;
    // The window dialog of the edit's windows (beside the
    // dialogs); 1 after OK.
    int32_t openDialog(edit& context) override;

    // --- Placed by a click in a wall (OpeningPlacing.cpp) ---------------------------
    // A window at the position along the wall, on the side, as wide as the
    // free width allows up to its own width, standing at its own heights.
    nwindow(Document* document, double position, double freeWidth, int16_t side, Wall* wall, int32_t command,
            const void* creationData, bool preview);
    static double ownWidth();
    // The plan's default window: a window in no wall, asked 100 nominal
    // inches wide, so as wide as a window stands without a wall, at its
    // own heights, with the plan defaults below of the plan info's casing
    // size and window type (none without a plan info).
    static std::unique_ptr<nwindow> createDefault(const genPlanInfo* info);
    // The settings the plan's default window starts from: sashes 1.5
    // nominal inches deep and wide, the type, the plan's materials (with a
    // plan info), casings of the casing size (255: the default's) and no
    // lintels or reveals, no frame reductions, widths, inset or depth, a
    // sash inset of an eighth of a nominal inch, the program's muntin width
    // and rough openings of half a nominal inch at the sides and bottom and
    // one at the top.
    void applyPlanDefaults(const genPlanInfo* info, uint8_t casingSize, uint8_t type);
    static constexpr uint8_t kCasingFromDefault = 255;
    using opening::applyPlanDefaults;
    // A new window in a wall joins its plan's current window layer; a layer
    // n above the first stands from (15 n + 68) to (15 n + 80) nominal
    // inches, a fixed light without sills. Either way it stays under the
    // lower ceiling of the rooms beside it, moved down whole (a bottom
    // below one step goes to 0).
    static constexpr uint8_t kFixedGlassType = 4;
    // A window narrower than 6 nominal inches, or in a railing whose wall
    // flags lack 0x4, is refused with its message and keeps no width.
    static constexpr int32_t kWindowTooNarrowMessage = 272028002;
    static constexpr int32_t kWindowInRailingMessage = 272028006;
    static constexpr uint32_t kRailingTakesWindowsFlag = 0x4;
    // A pick finds the window as any opening (nothing without a plan); one
    // of another window layer than the plan's current one is never an exact
    // hit: its distance is at least the smallest positive one.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // Whether the window belongs to a window layer other than the current
    // one of its wall's plan: it is drawn dimmed, never an exact pick and
    // takes no dimensions. False without a wall in a plan.
    bool isOnOtherWindowLayer() const;
    void joinWindowLayer();
    // A new window over a cabinet against its wall (on the side asked, any
    // side for -1): the first cabinet whose stretch along the wall overlaps
    // the window's raises the window's bottom onto its top (and its
    // automatic countertop) when that lies above the bottom and at least 6
    // nominal inches below the window's top. Nothing for a window without
    // width or wall.
    void fitOverCabinet(int16_t side);

    // --- Stream record (WindowRecord.cpp) --------------------------------------------
    // The opening part, then the window's own: type, sash sizes and
    // materials, lites, treatments and shutters, sills, window flags, lite
    // pattern, frame sizes, the five window symbols with their states, the
    // treatment positions and the exterior sash material. The reader takes
    // every layout down to the oldest files.
    baseIOStream& read(baseIOStream& stream) override;
    // Record files of 537 to 899 keep the window's symbols in the symbol
    // records after its own, one for each symbol its record refers to; a
    // record of another kind there is told and left for the next reader.
    void convertAfterRead(pictIO& file) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The plan's default window; windows take 3 nominal inches for unset
    // casings and lintels.
    const opening* getDefaultOpening() const override;
    bool hasUnitTrimDefaults() const override { return true; }
    void convertUnits(bool toMetric) override;
    // A full-copy mate that is a window takes the type, sash and lites
    // with the arch's ray count and ray flag.
    void copyFullMateSettings(opening& mate) const override;

    // --- The window's settings ------------------------------------------------------------
    static constexpr int kSymbolCount = 5;
    static constexpr int kPositionCount = 8;
    static constexpr int kFrameSizeCount = 10;
    // The window type code (0: the default window's).
    uint8_t getOwnWindowType() const { return mWindowType; }
    void setWindowType(uint8_t type) { mWindowType = type; }
    // Sash depth and the sash widths at the sides, bottom, top and middle,
    // in sub-units (kSizeFromDefault: the default window's).
    int16_t getSashDepth() const { return mSashDepth; }
    void setSashDepth(int16_t depth) { mSashDepth = depth; }
    int16_t getSashSideWidth() const { return mSashSideWidth; }
    void setSashSideWidth(int16_t width) { mSashSideWidth = width; }
    int16_t getSashBottomWidth() const { return mSashBottomWidth; }
    void setSashBottomWidth(int16_t width) { mSashBottomWidth = width; }
    int16_t getSashTopWidth() const { return mSashTopWidth; }
    void setSashTopWidth(int16_t width) { mSashTopWidth = width; }
    int16_t getSashMiddleWidth() const { return mSashMiddleWidth; }
    void setSashMiddleWidth(int16_t width) { mSashMiddleWidth = width; }
    // The lites: bit 0 in the movable sash, bit 1 in the fixed part, bits 2
    // to 4 the lites up less one, bits 5 to 7 the lites across less one.
    uint32_t getLiteSettings() const { return mLiteSettings; }
    void setLiteSettings(uint32_t settings) { mLiteSettings = settings; }
    // The stored count less one, 0 to 7; a value beyond is clamped.
    int16_t getLitesAcross() const { return static_cast<int16_t>((mLiteSettings >> 5) & 0x7); }
    int16_t getLitesVertical() const { return static_cast<int16_t>((mLiteSettings >> 2) & 0x7); }
    // The number of lites across or up: 9 keeps eight (7), anything below
    // one keeps one (0).
    void setLitesAcross(int16_t count);
    void setLitesVertical(int16_t count);
    // 0 normal, 1 diamond, 2 prairie, 3 craftsman; 0 to 6 are kept, any
    // other value stores 0.
    int16_t getLitePattern() const { return mLitePattern; }
    void setLitePattern(int16_t pattern) { mLitePattern = pattern >= 0 && pattern <= 6 ? pattern : 0; }
    int16_t getAuxSetting() const { return mAuxSetting; }
    void setAuxSetting(int16_t value) { mAuxSetting = value; }
    // The number of bars fanning out from the middle of an arched pane's
    // spring line to its arch: the setting kept beside the lites (0 or
    // less, none).
    int16_t getRayMullionCount() const { return mAuxSetting; }
    void setRayMullionCount(int16_t count) { mAuxSetting = count; }
    // Window flag bit 4, the lites' own: a round arch's pane takes rings
    // round the middle of its spring line that carry its vertical bars on.
    static constexpr uint32_t kRayFlag = 0x10;
    bool getRayFlag() const { return (mWindowFlags & kRayFlag) != 0; }
    void setRayFlag(bool on) { mWindowFlags = on ? mWindowFlags | kRayFlag : mWindowFlags & ~kRayFlag; }
    // Shutters, louvers and aprons (see the record).
    uint32_t getTreatmentFlags() const { return mTreatmentFlags; }
    void setTreatmentFlags(uint32_t flags) { mTreatmentFlags = flags; }
    int16_t getShutterWidth() const { return mShutterWidth; }
    void setShutterWidth(int16_t width) { mShutterWidth = width; }
    int16_t getMovableSashSize() const { return mMovableSashSize; }
    void setMovableSashSize(int16_t size) { mMovableSashSize = size; }
    // The interior (0) and exterior (1) sill projection, in sub-units.
    uint8_t getSillProjectionOf(int n) const { return mSillProjection.at(static_cast<size_t>(n)); }
    void setSillProjectionOf(int n, uint8_t value) { mSillProjection.at(static_cast<size_t>(n)) = value; }
    uint32_t getWindowFlags() const { return mWindowFlags; }
    void setWindowFlags(uint32_t flags) { mWindowFlags = flags; }
    // Materials of the interior and exterior sash and the shutters.
    int16_t getSashMaterial() const { return mSashMaterial; }
    void setSashMaterial(int16_t material) { mSashMaterial = material; }
    int16_t getExteriorSashMaterial() const { return mExteriorSashMaterial; }
    void setExteriorSashMaterial(int16_t material) { mExteriorSashMaterial = material; }
    int16_t getShutterMaterial() const { return mShutterMaterial; }
    int16_t getSymbolMaterial(int n) const { return mSymbolMaterials.at(static_cast<size_t>(n)); }
    void setShutterMaterial(int16_t material) { mShutterMaterial = material; }
    // The ten frame sizes (sub-units): 0 to 2 the reductions of a mulled
    // unit's members, 4 to 6 the frame's bottom, side and top widths, 7 its
    // inset, 8 its depth, 9 the sash inset.
    int16_t getFrameSize(int n) const { return mFrameSizes.at(static_cast<size_t>(n)); }
    void setFrameSize(int n, int16_t value);
    // Per window symbol: 0 none, 1 its own, kSizeFromDefault the default
    // window's.
    int16_t getSymbolStateOf(int n) const { return mSymbolState.at(static_cast<size_t>(n)); }
    void setSymbolStateOf(int n, int16_t state);
    baseSymbol* getWindowSymbol(int n) const;
    void setWindowSymbol(int n, std::unique_ptr<baseSymbol> symbol);
    // The shutter bits of the treatment flags: 0x01 the shutter beside the
    // jamb towards the wall's start, 0x02 beside the one towards its end.
    static constexpr uint32_t kShutterAtStart = 0x01;
    static constexpr uint32_t kShutterAtEnd = 0x02;
    // A side that meets another opening of the wall has no room for its
    // shutter: its bit is cleared (WindowTreatments.cpp).
    void updateNeighbourJoins();
    // --- The window symbols as parts chosen in dialogs (WindowSymbolParts.cpp) ---
    // Parts 1 to 5 are the window symbols 0 to 4 (curtains, blinds, exterior
    // surround, capital and sill). Each offers two choices, the default
    // window's (state 32766) and none (0); the choice count stands for a
    // symbol of the window's own (1), from the library: curtains and blinds
    // of symbol kind 0, the exterior ones of kind 15.
    int32_t getPartChoiceCount(int32_t part) const override;
    int32_t getPartLibraryCategories(int32_t part) const override;
    int32_t getPartSymbolKind(int32_t part) const override;
    int32_t getPartStyle(int32_t part) const override;
    void setPartStyle(int32_t part, int32_t style) override;
    int32_t getPartChoice(int32_t part) const override;
    void setPartChoice(int32_t part, int32_t choice) override;
    // The default window's state, and a copy of its symbol when it has one
    // of its own.
    void setPartToDefault(int32_t part) override;
    // After the default window changed: every window symbol that follows the
    // default window takes a fresh copy of the default's symbol, or drops
    // its copy when the default window has none of its own. Sizes marked as
    // the default's (32766) are read through the default window where used.
    void refreshFromDefaults();
    bool partUsesBuiltInChoice(int32_t part) const override;
    // The window symbol of a part; a replaced symbol is freed unless
    // keepOld (the caller holds it).
    baseSymbol* getSymbol(int32_t index) const override;
    void setSymbol(int32_t index, baseSymbol* symbol) override;
    void setSymbol(int32_t index, baseSymbol* symbol, bool keepOld) override;
    int16_t getTreatmentPosition(int n) const { return mTreatmentPositions.at(static_cast<size_t>(n)); }
    void setTreatmentPosition(int n, int16_t value) { mTreatmentPositions.at(static_cast<size_t>(n)) = value; }
    // The treatment position (sub-units) a window that leaves it to the
    // default window takes: the default window's; where that holds none
    // either, the positions a window in no wall stands with: one nominal
    // inch for 0 to 2, twelve for 3 and 4, this window's width and twelve
    // more for 5, 0 beyond.
    int16_t getDefaultTreatmentPosition(int n) const;
    // The window's own position, else the default's.
    int16_t getResolvedTreatmentPosition(int n) const;

    // --- The window symbols in elevation (WindowTreatments.cpp) ----------------------
    // The box a window symbol is fitted into: along the face from the
    // window's middle (left below right) and in height above its floor.
    struct TreatmentBox {
        int slot = 0;
        double left = 0.0;
        double right = 0.0;
        double bottom = 0.0;
        double top = 0.0;
    };
    // The boxes of the window symbols seen on one face: outside the
    // surround round the casing, the capital on its head and the sill under
    // it; inside the curtains from the treatment positions and the blinds
    // within the frame (stretched to the frame unless the blind is less
    // than a third of that high: then it keeps its own height and hangs
    // from the top). With presentOnly false every slot of the face gives its
    // box, a symbol in it or not: the room the treatments may take. Empty
    // boxes are left out.
    std::vector<TreatmentBox> getTreatmentBoxes(bool exterior, bool presentOnly) const;
    // The window symbol that shows in a slot: none when the slot's state is
    // none.
    const baseSymbol* getShownWindowSymbol(int slot) const;

    // --- Sizes taken from the default window and generic properties (WindowProperties.cpp) ---
    // The type, or the default window's when it is 0.
    uint8_t getWindowType() const;
    // The sash sizes in sub-units with the default window's in place of
    // unset ones; a bottom, top or middle width of 0 or less is the side
    // width. Index 0 depth, 1 side, 2 bottom, 3 top, 4 middle.
    int16_t getResolvedSashSize(int index) const;
    // A frame size with the default window's in place of an unset one.
    int16_t getResolvedFrameSize(int index) const;
    // The window's properties 37 to 75 (type, sash, sill, shutter, frame,
    // layer and treatment settings); setting a sash size equal to the
    // default window's stores kSizeFromDefault, a top or middle width equal
    // to the side width stores 0.
    void getGenericPropertyValue(int32_t index, GenProp& value) const override;
    void setGenericPropertyValue(int32_t index, const GenProp& value) override;

private:
    const nwindow* getDefaultWindow() const;
    int16_t& sashSizeSlot(int index);
    int16_t sashSizeOf(int index) const;

    uint8_t mWindowType = 0;
    int16_t mSashDepth = kSizeFromDefault;
    int16_t mSashSideWidth = kSizeFromDefault;
    int16_t mSashBottomWidth = kSizeFromDefault;
    int16_t mSashMaterial = kMaterialFromDefault;
    uint32_t mLiteSettings = 3;
    int16_t mAuxSetting = 0;
    uint32_t mTreatmentFlags = 0;
    int16_t mShutterWidth = 0;
    int16_t mShutterMaterial = kMaterialFromDefault;
    int16_t mMovableSashSize = 0;
    std::array<uint8_t, 2> mSillProjection{nominalInchByte(), nominalInchByte()};
    uint32_t mWindowFlags = 0x3000;
    int16_t mLitePattern = 0;
    int16_t mSashTopWidth = kSizeFromDefault;
    int16_t mSashMiddleWidth = kSizeFromDefault;
    std::array<int16_t, kFrameSizeCount> mFrameSizes{kSizeFromDefault, kSizeFromDefault, kSizeFromDefault,
                                                     kSizeFromDefault, kSizeFromDefault, kSizeFromDefault,
                                                     kSizeFromDefault, kSizeFromDefault, kSizeFromDefault,
                                                     kSizeFromDefault};
    std::array<int16_t, kSymbolCount> mSymbolState{};
    std::array<OwnedCopy<baseSymbol>, kSymbolCount> mWindowSymbols;
    // The symbols an old record refers to, read from the records after it;
    // all 0 once they are read.
    std::array<int32_t, kSymbolCount> mOldSymbolRefs{};
    std::array<int16_t, kPositionCount> mTreatmentPositions{kSizeFromDefault, kSizeFromDefault, kSizeFromDefault,
                                                            kSizeFromDefault, kSizeFromDefault, kSizeFromDefault,
                                                            kSizeFromDefault, kSizeFromDefault};
    int16_t mExteriorSashMaterial = kMaterialFromDefault;
    // One material per window symbol, set by the plan defaults and not
    // stored.
    std::array<int16_t, kSymbolCount> mSymbolMaterials{kMaterialFromDefault, kMaterialFromDefault,
                                                       kMaterialFromDefault, kMaterialFromDefault,
                                                       kMaterialFromDefault};
    // The window's rows of its record after the opening part.
    void readWindowPart(baseIOStream& stream);
};
