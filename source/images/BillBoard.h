#pragma once
// Billboards: raster pictures stood upright in the model (a person, a car, a
// tree). In 3D views a billboard is one vertical rectangle carrying its
// picture, turning toward the camera unless it is fixed; in plan views it is
// one of thirteen built-in symbols of its width, or a CAD block.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "foundation/rgbColor.h"
#include "materials/materialListAPI.h"
#include "model/DimensionableInterface.h"
#include "model/LayerID.h"
#include "model/SegmentSet3.h"
#include "model/fillStyle.h"
#include "model/lobject.h"
#include "model/privilegedObject.h"
#include "shell/fileString.h"

class baseIOStream;
class pictIO;
class cadBlock;
class plan;
class matList;

class BillBoard : public lobject, public privilegedObject, public FillInterface, public DimensionableInterface {
public:
    static constexpr const char* kClassName = "BillBoard";
    static constexpr int16_t kType = 66;
    // The type's default layer.
    static constexpr int32_t kDefaultLayer = -27;
    // The file-list kind of billboard pictures.
    static constexpr int32_t kImageFileKind = 5;
    // Plan symbol styles.
    static constexpr int16_t kStyleTree1 = 0;
    static constexpr int16_t kStyleLine = 9;
    static constexpr int16_t kStyleOther = 7;
    static constexpr int16_t kStyleCount = 13;
    // The materials-list category of plants.
    static constexpr int32_t kPlantListCategory = 26;

    // A new billboard of the current unit system: 10 feet (3 metres) high
    // and as wide, facing 90 degrees, style "Other".
    explicit BillBoard(Document* document);
    BillBoard(const BillBoard& other);
    BillBoard& operator=(const BillBoard&) = delete;
    ~BillBoard() override;

    VISITABLE_AS(BillBoard, lobject)
    int16_t which() const override { return kType; }
    // Images and plants of the library may take a billboard's place.
    bool canReplaceFromLibrary() const override { return true; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new BillBoard(*this); }
    int32_t getTypeNameStringId() const override { return 6066; }
    int32_t getTypeNameStringId2() const override { return 6066; }
    privilegedObject* getPrivilegedObject() override { return this; }
    // Its dialog, over every selected billboard.
    int32_t openDialog(edit& controller) override;

    // --- Stored form -------------------------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // Whether a record of a file of version 302 or older is followed by a
    // record with the picture's path.
    bool hasLegacyPicture() const { return mHasLegacyPicture; }
    // A billboard of an old record file, from its current record (and the
    // picture path's record that follows it in files of version 302 and
    // older), put on the floor; files before version 168 take its width
    // from the picture's proportions unless keepWidth. Null, with the
    // damage reported, when the record cannot be read.
    static BillBoard* readRecord(pictIO& file, plan& floor, bool keepWidth = false);

    // --- The plan it stands on ------------------------------------------------------
    bool needsJoinPlan() const override { return true; }
    // Keeps floor plans only; other plans leave it without one.
    void joinPlan(basePlan* plan) override;
    basePlan* getBasePlanPtr() const override;

    // --- Picture --------------------------------------------------------------------
    std::string getImagePath() const { return mImageFile.getPath(); }
    // Registers the path and looks it up (a stale path may be found again).
    void setImagePath(const std::string& path);
    void reloadImage() override;
    // The picture's file, for the files that go with the object (a library
    // export); nothing without a picture.
    void collectMaterialImages(MaterialImageCollector& collector, int32_t extra) const override;
    // The path from its "\images\" folder on, or else from "\textures\" on
    // (either in any letter case, the case of the path kept); the whole path
    // when it names neither.
    virtual std::string getRelativeImagePath() const;

    bool usesCustomTransparency() const { return mTransparent; }
    void setUsesCustomTransparency(bool on) { mTransparent = on; }
    const rgbColor& getTransparencyColor() const { return mTransparentColor; }
    void setTransparencyColor(const rgbColor& colour) { mTransparentColor = colour; }
    int32_t getTransparencyTolerance() const { return mTolerance; }
    void setTransparencyTolerance(int32_t tolerance) { mTolerance = tolerance; }
    bool isReverseImage() const { return mReverseImage; }
    void setReverseImage(bool on) { mReverseImage = on; }

    // "Do Not Rotate in Camera Views".
    bool isFixedOrientation() const { return mFixedOrientation; }
    void setFixedOrientation(bool on) { mFixedOrientation = on; }

    // --- Size and place -------------------------------------------------------------
    // The half width in plan units, the height and elevation in fine units.
    double getHalfWidth() const { return mAxis.getLength(); }
    // A half width that would be negative is kept positive with the
    // direction reversed.
    void setHalfWidth(double halfWidth);
    int32_t getHeight() const { return mHeight; }
    int32_t getElevation() const { return mElevation; }
    void setElevation(int32_t fineUnits) { mElevation = fineUnits; }
    using lobject::setElevation;
    double getWidthToHeightRatio() const { return mAspectRatio; }
    void setWidthToHeightRatio(double ratio) { mAspectRatio = ratio; }
    // A height in fine units; the width follows by the ratio.
    void setHeight(int32_t fineUnits);
    // A width in fine units.
    void setWidth(int32_t fineUnits);
    // The centre and the way the picture faces (unit direction, the half
    // width as its length).
    const pvector& getAxis() const { return mAxis; }
    void setAxis(const pvector& axis);
    const pvector& getBox() const override { return mAxis; }
    Location2 getPosition() const override { return mAxis.getStart(); }
    virtual Location2 getPosition2D() const { return mAxis.getStart(); }
    void setPosition(const Location2& position) { mAxis = pvector(position, mAxis.getVector()); }
    // The facing direction in degrees.
    void setDirectionDegrees(double degrees);
    // The absolute height of the picture's bottom edge, in plan units: the
    // elevation above the floor of the room it stands in, else above the
    // terrain.
    double getBaseElevation() const;

    // Sizes and centre into the other unit system: index 1 turns inches
    // and sixteenths into centimetres and millimetres, 0 turns them back.
    void setSizeIndex(int16_t index) override;
    void convertToMetric(bool toMetric);
    // A length in plan units in the other unit system.
    static double convertPlanLength(bool toMetric, double length)
    {
        return toMetric ? length * 2.5 : length / 2.5;
    }

    void move(const Location3& offset) override;
    // Applies the transform to the centre, direction and half width; a
    // fixed picture is left as it is, except while the rotate tool turns it
    // (it unlocks the orientation for its turn).
    void transform(const ::transform& matrix) override;
    bool isOrientationLocked() const override { return !mTurnUnlocked; }
    void setOrientationLocked(bool locked) override { mTurnUnlocked = !locked; }
    // Scales the centre and half width about the point by the factor and
    // turns them about it by the angle (radians); the height is scaled too.
    // Fixed pictures turn as well.
    void scaleAndRotate(const Location2& centre, double factor, double radians);
    // The resize tool's uniform scale (the x factor).
    void scale(const Location2& centre, double sx, double sy) override;
    // Reflects the centre about the line and the facing direction about the
    // line's direction.
    void mirror(const pvector& line);

    // --- Plan symbol ----------------------------------------------------------------
    int16_t getSymbolStyle() const { return mSymbolStyle; }
    void setSymbolStyle(int16_t style) { mSymbolStyle = style; }
    int32_t getSymbolIndex() const { return mSymbolIndex; }
    void setSymbolIndex(int32_t index) { mSymbolIndex = index; }
    bool usesBlockSettings() const { return mUseBlockSettings; }
    void setUseBlockSettings(bool on) { mUseBlockSettings = on; }
    // The private symbol block, else the document's block of the symbol
    // index; null for none or an index past the document's list.
    cadBlock* getSymbolBlock() const;
    // Takes ownership of a private symbol block (a library billboard's).
    void setPrivateSymbolBlock(std::unique_ptr<cadBlock> block);
    cadBlock* getPrivateSymbolBlock() const { return mSymbolBlock.get(); }
    // Drops the block and the symbol index.
    void releaseSymbolBlock();
    // A private symbol block becomes the target document's: an equal block
    // of that document, else a copy added to its list, is named by the
    // symbol index, and the private block goes.
    void takeOverSymbolBlock(basePlan& target);
    // Marks the document's block it names as used.
    void markUsedBlocks(std::vector<int16_t>& usage, int16_t mark) const override;
    const fillStyle& getFillStyle() const { return mFillStyle; }
    void setFillStyle(const fillStyle& style) { mFillStyle = style; }
    // The fill of the closed plan symbols, as the fill page edits it.
    const fillStyle& getFill() const override { return mFillStyle; }
    void setFill(const fillStyle& fill) override { mFillStyle = fill; }

    // The plan symbol, then the orientation line.
    void drawObject(drawingContext& context) override;
    // Selected: a block symbol is drawn with its orientation line on the
    // plan's own surface; in the box-side surfaces of 3D editing, and
    // without a block, as any object is.
    void drawSelected(drawingContext& context, edit& controller) override;
    using lobject::drawSelected;
    // Drops the cached outline of the plan symbol.
    void update() override;
    using lobject::update;
    // Whether a plan symbol outline is cached (built by the first drawing).
    bool hasCachedOutline() const { return !mOutline.empty(); }

    // --- Bounds and picking -----------------------------------------------------------
    // The square of side = width round the centre.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // The box of width, width and height standing on the base elevation,
    // its x and y edges along the plan's axes.
    void getAxes(OrientedBox3& frame) const override;
    // The picture turned toward the view: its four corners across the
    // view's horizontal side direction (the picture's own plane in views
    // looking straight down), and its middle point.
    void get3DBoundsIn(TovelView& view, Object3DBounds& result, bool withCentre) const override;
    // The centre is the one snap point.
    void addSnapPoints(std::vector<Location2>& points) const override;
    // The distance to the centre, except that a pick inside the half width
    // at least the tolerance away counts as a hit: tolerance - tolerance / d.
    double getPickDistance(const Location2& point, double tolerance) const;
    void findHit(FindInfo& info, FindInfoResult& result) override;

    // --- Equality ---------------------------------------------------------------------
    // The same picture, width, height, symbol, manufacturer and extra record.
    bool isSameAs(const lobject* other) const override;
    // Stricter: every stored value but the materials-list part the same
    // (an absent manufacturer counts as the default reference).
    bool isSameDefinition(const BillBoard& other) const;
    // Every billboard of its plan that is the same as this one (this one
    // too); with inSameRoom, only those standing in the same room.
    void collectSameObjects(std::vector<BillBoard*>& same, bool inSameRoom) const;

    // --- Layer, manufacturer, extra record --------------------------------------------
    void getTypeLayerId(LayerID& id) const override { id = kDefaultLayer; }
    void getLayerId(LayerID& id) const override { id = mLayer; }
    void setLayerId(LayerID id) override { mLayer = id; }
    const ManufacturerRef* getManufacturerRef() const override { return mManufacturer.get(); }
    void setManufacturerRef(int32_t manufacturerId) override;
    const SegmentSet3* getExtraRecord() const { return mExtraRecord.get(); }
    void setExtraRecord(const SegmentSet3* record);

    // --- 3D -------------------------------------------------------------------------
    // One face of four corners standing on the base elevation; kind 113 for
    // a fixed picture, 90 for one turning toward the camera.
    void build3DFaces(plan3D& model) override;
    void setFacesValid(bool valid) override;
    // When the floor or ground under a built picture has moved since its
    // face was built, the picture is drawn again in every view.
    void checkGroundChange();
    // That check for every billboard of the floor (after its terrain or
    // rooms were rebuilt).
    static void checkAllGroundChanges(plan& floor);

    // --- Moving between plans and documents ------------------------------------------
    // Into the target floor: its symbol block becomes the target document's,
    // it joins the floor's billboard list and the floor, and its materials
    // follow it from the source plan's document.
    void moveToPlan(basePlan* target, basePlan* source) override;
    // Out of its document (into the library or the clipboard): it takes a
    // private copy of the document's symbol block it names, drops the
    // index and leaves its floor.
    void releaseFromDocument() override;

    // --- Dimensions -------------------------------------------------------------------
    // The centre is the one dimension point, offered in floor plan views
    // whose display options ask for picture centres.
    static constexpr int16_t kCentrePoint = 0;
    void addDimensionPoints(dimenLine& line, TovelView& view) override;
    void getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks) override;
    Location2 getDimensionPoint(int16_t kind) const override;
    // The dimension line's side distance of the centre, less the half width
    // toward 0 (0 inside it).
    double distanceToDimensionPoint(const dimenLine& line, int16_t kind) const override;

    // --- Previews and the materials list -------------------------------------------
    // The picture in a window (the previews of dialogs): the client area on
    // the button face colour, keeping the picture's shape, its transparent
    // pixels left out.
    void drawSymbol(coreWindow& window, drawingContext& context, bool flag) override;
    // The library's preview: framed, the picture inside a margin of 5
    // pixels; unframed, the ".thm" thumbnail beside the picture when there
    // is one. The transparent colour is left out when it is used, else the
    // picture is drawn whole.
    void drawPreview(drawingContext& context, const IntRect& rectangle) override;
    // Framed, a description text beside the picture is shown instead of it.
    void drawPreview(drawingContext& context, const IntRect& rectangle, bool framed);
    // The description text beside the picture (its folder and title with
    // ".TXT"; at most its first 1,024 bytes) written on white into the
    // rectangle, line by line; false when there is no such file.
    bool drawDescriptionText(drawingContext& context, const IntRect& rectangle) const;
    // The description text's file: beside the picture, ".TXT" (or ".txt"),
    // a regular file; empty when there is none.
    static std::string findDescriptionText(const std::string& picturePath);
    // The lines of a text as they are written into a width: lines end at
    // "\n", "\r" or "\r\n"; a line wider than the width (as measure tells)
    // is cut a character at a time until it fits, its rest going on in the
    // next line (a line always keeps one character).
    static std::vector<std::string> wrapDescriptionText(const std::string& text, int32_t width,
                                                        const std::function<int32_t(const std::string&)>& measure);
    // The plant-like styles add one row: the picture's title and its height.
    using lobject::addMaterialListItems;
    void addMaterialListItems(matList& list) override;
    // The size text of that row: the height rounded down to whole length
    // units (to whole feet above 8 feet), with the style name.
    std::string getListSizeText() const;
    // The height that row lists, in fine units: rounded down to whole
    // length units, and in imperial units above 8 feet to whole feet.
    static int32_t getListedHeight(int32_t height, bool metric);
    // Whether the style is plant-like (trees, shrubs, flowers, plants).
    static bool isPlantStyle(int16_t style);
    // The style's name from the 13 names of the program's table.
    static std::string getStyleName(int16_t style);
    // Width / height of a picture file; 1 when unknown (with a warning when
    // the file cannot be loaded).
    static double getImageAspectRatio(const std::string& path);

    // One arc of a plan symbol outline.
    struct OutlineArc {
        Location2 centre;
        double radius = 0.0;
        Location2 start;
        Location2 end;
        bool reversed = false;
    };
    // The outline of a table style (1-8, 10-12) as arcs, for the half
    // width and the facing angle (radians).
    static std::vector<OutlineArc> makeOutline(int16_t style, const Location2& centre, double halfWidth,
                                               double angle);

private:
    void drawOutline(drawingContext& context);
    void drawBranchStar(drawingContext& context) const;
    void drawPlaneLine(drawingContext& context) const;
    void drawIMark(drawingContext& context) const;
    void drawOrientationLine(drawingContext& context) const;
    void drawBlockSymbol(drawingContext& context);
    void clampAfterRead();

    fileObjectRef mImageFile;
    bool mHasLegacyPicture = false;
    plan* mPlan = nullptr;
    pvector mAxis;
    double mAspectRatio = 1.0;
    LayerID mLayer = LayerID(-55);
    std::unique_ptr<cadBlock> mSymbolBlock;
    int32_t mSymbolIndex = -1;
    int32_t mHeight = 1920;
    int32_t mElevation = 0;
    double mBaseElevation = 0.0;
    bool mFixedOrientation = false;
    bool mReverseImage = false;
    bool mTransparent = false;
    bool mUseBlockSettings = false;
    // Set only while the rotate tool turns the picture.
    bool mTurnUnlocked = false;
    rgbColor mTransparentColor;
    int32_t mTolerance = 0;
    int16_t mSymbolStyle = kStyleOther;
    std::unique_ptr<ManufacturerRef> mManufacturer;
    std::unique_ptr<SegmentSet3> mExtraRecord;
    fillStyle mFillStyle;
    materialListComponentObj mListComponent;
    std::vector<OutlineArc> mOutline;
};
