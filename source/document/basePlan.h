#pragma once
// A drawing sheet of a document: a floor plan, or a sub-document (CAD plans,
// details and 3D scenes). A sheet is itself a plan object with an identity in
// its document, and shows its objects through the document's layer sets.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "document/WallTypeTableLink.h"
#include "document/subDocInfo.h"
#include "foundation/Location3.h"
#include "model/LayerOwner.h"
#include "model/lobject.h"
#include "model/managedObject.h"
#include "images/PrintSettings.h"

class DefaultTextObject;
class DimensionDefaults;
class byLayerColor;
class FindInfo;
class BoundingBox;
class picture;
class sheetSetup;
class printerSetupInfo;
class Document;
class fontObj;
class dormerBox;
class Location2;
class TovelView;
class genPlanInfo;
class legacyPlanInfo;
class plan;
class roofParms;
class Wall;
class camera;
class cadPlan;
class room;
class viewScene;
class wxWindow;
struct CameraViewPlacement;
namespace TerrainSpace {
class Terrain;
struct RoadData;
}

class basePlan : public lobject, public ManagedObject, public LayerOwner {
public:
    // Joins the document's identity table; a null document leaves the sheet
    // without one.
    explicit basePlan(Document* document);
    basePlan(const basePlan&) = delete;
    basePlan& operator=(const basePlan&) = delete;
    ~basePlan() override;

    Document* getDocument() const { return mDocument; }
    // The document's wall type link (null without a document), which the
    // wall offset queries read the wall types through.
    const WallTypeTableLink* getWallTypeLink() const { return mWallTypeLink; }

    // The sheet's identity, then the plan object part. Reading first gives the
    // sheet its record of old settings, and takes a new identity in the
    // stream's document for streams older than stored identities.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The settings old files kept per floor; null until the sheet is read.
    legacyPlanInfo* getLegacyInfo() const { return mLegacyInfo.get(); }
    legacyPlanInfo& ensureLegacyInfo();
    void setLegacyPlanByte1(uint8_t value);
    // The document's per-plan defaults; null without a document or defaults.
    genPlanInfo* getGenInfo() const;
    // Whether the document is a layout; a failed check without a document.
    bool isLayoutDocument() const;

    // --- Units of the document: metric when its defaults say so ---------------
    bool isMetricDocument() const;
    // Integer length steps per length unit: 10 or 16.
    int16_t getUnitDivisions() const { return isMetricDocument() ? 10 : 16; }
    // One integer length step: 0.1 or 0.0625.
    double getFineIncrement() const { return isMetricDocument() ? 0.1 : 0.0625; }
    // The length unit: 2.5 or 1.
    double getCoarseIncrement() const { return isMetricDocument() ? 2.5 : 1.0; }
    int16_t getNudgeDivisions() const { return isMetricDocument() ? 25 : 16; }

    // The distance within which a click picks a wall; setting it sets the
    // program-wide value too. Both need the document's defaults.
    double getPickDistance() const;
    void setPickDistance(double distance);

    // --- Default objects of the document (made when first asked for) ----------
    // Without defaults: a failed check and null.
    lobject* getDefaultObject(int kind) const;
    lobject* getDefaultWindow() const { return getDefaultObject(3); }
    // Null when the default dormer is no dormer.
    dormerBox* getDefaultDormer() const;
    // The default of a cabinet kind 0 to 5 (base, full height, wall, shelf,
    // soffit, partition); null for 6 and 10, and for any other kind after an
    // internal error.
    lobject* getDefaultCabinet(int cabinetKind) const;
    lobject* getDefaultRoad() const { return getDefaultObject(11); }
    // The road settings of the default sidewalk; null when it is no road.
    TerrainSpace::RoadData* getDefaultRoadData() const;

    // --- Roof defaults and terrain ---------------------------------------------
    // The document's roof defaults. Roof settings an old file gave the floor
    // move into the defaults first; without defaults the floor's own held
    // settings are answered; null without a document.
    roofParms* getRoofDefaults();
    // Gives the document new roof defaults (owned from then on); without
    // defaults the floor holds them until the defaults exist. A failed check
    // without a document.
    void setRoofDefaults(std::unique_ptr<roofParms> parms);
    // The document's terrain; null without defaults or terrain.
    TerrainSpace::Terrain* getTerrain() const;
    // The height of the document's terrain at a plan point; 0 (and found
    // false) without defaults or terrain.
    double getTerrainElevation(const Location2& point, bool* found = nullptr) const;
    // The terrain when this sheet is the floor that owns it, else null.
    TerrainSpace::Terrain* getOwnTerrain() const;
    // The floor number of the floor that owns the terrain; 1 without
    // defaults, terrain or owning floor.
    int16_t getTerrainFloor() const;

    // The layer new text of the sheet goes on: the effective layer of the
    // sheet's text defaults (the type default without any), and its setter.
    LayerID getDefaultLayer() const;
    void setDefaultLayer(LayerID layer);
    // The sheet's text defaults; floors have those of the document.
    virtual DefaultTextObject* getSheetTextDefaults() const { return nullptr; }

    // Both change counts of the document up, the floors' bounds dropped.
    void markDocumentChanged() const;
    // Display option 81 of the floor the sheet belongs to.
    bool hasOption81() const;
    void setOption81(bool on);
    Location3 to3DPoint(const Location2& point) const { return Location3(point, 0.0); }
    // Colour i of the palette of an old file's sheet settings for i below 40;
    // yellow otherwise.
    rgbColor getLegacyColor(int i) const;

    // How the sheet prints: the weights' resolution and the print scale.
    PrintSettings& getPrintSettings() { return mPrintSettings; }
    // The sheet's layer display state: 2 while objects are deleted in bulk,
    // 0 otherwise.
    int32_t getLayerDisplayState() const { return mLayerDisplayState; }
    void setLayerDisplayState(int32_t state) { mLayerDisplayState = state; }
    const PrintSettings& getPrintSettings() const { return mPrintSettings; }

    bool needsJoinPlan() const override { return true; }
    // The floor plan the sheet belongs to.
    basePlan* getBasePlanPtr() const override;
    virtual plan* getPlanPtr() const = 0;
    // The sheet itself when it is a floor plan, else null: what a cast to a
    // floor plan answers, without walking the type tables.
    virtual plan* asFloorPlan() { return nullptr; }
    virtual int16_t getFloorNumber() const { return -1; }

    // The sheet's list of annotations and other plain objects, in insertion
    // order.
    virtual std::vector<lobject*>& getAnnotationList() = 0;
    virtual const std::vector<lobject*>& getAnnotationList() const = 0;
    // Appends an object to the annotation list; an object that takes a plan
    // gets this sheet.
    void addAnnotation(lobject* object);
    // Takes the object out of the annotation list; false when it was not in it.
    bool removeAnnotation(lobject* object);
    // Puts an object into the sheet's lists; answers the object inserted, or
    // null when nothing was inserted.
    virtual lobject* addObject(lobject* object);
    // Takes an object out of whichever list holds it; false when none did.
    virtual bool removeObject(lobject* object);
    // Whether one of the sheet's lists holds the object.
    bool holdsObject(const lobject* object) const;

    // The object is on a layer the sheet's layer set displays, and the
    // document shows it.
    bool isObjectShown(const lobject& object) const;
    // The object's layer is locked in the sheet's layer set, or the document
    // takes no such object.
    bool isObjectLocked(const lobject& object) const;
    // Shown, on a layer that is not locked, and taken by the document.
    bool isObjectEditable(const lobject& object) const;
    // The centre of the box the sheet's objects cover (with allFloors, the
    // objects of every floor of the document) as the window shows them, and
    // the box's sizes; an empty box counts as 10 wide on every axis around
    // the origin.
    Location3 getExtentCentre(TovelView* window, bool allFloors, double& dx, double& dy, double& dz);

    // Draws the object again in every window that shows the sheet (the
    // document's invalidateObject); without a document nothing happens.
    void invalidateObject(lobject* object, int32_t mode, bool update);

    // After objects moved in or out: what the sheet derived from them is out
    // of date.
    virtual void refresh();
    virtual void invalidateBounds() {}

    // The host (a wall or another object that holds openings and wall
    // fixtures) of a hosted object at a point; null when none takes it.
    virtual lobject* findHost(lobject& object, const Location2& point);
    // The number of the room that contains the point, -1 for none.
    virtual int32_t findRoomAt(const Location2& point) const;

    // The dimension lines of the sheet. Before an object goes, those that
    // measure it follow the change.
    virtual std::vector<lobject*>& getDimensionList() = 0;
    virtual const std::vector<lobject*>& getDimensionList() const = 0;
    void updateDimensionsFor(const lobject& object);
    // A copy of the sheet's dimension defaults; new defaults for a sheet
    // without any of its own.
    virtual void getDimensionDefaults(DimensionDefaults& defaults) const;
    // The arrow style, size and colour of those defaults.
    void getDimensionArrowDefaults(uint8_t& style, int16_t& size, byLayerColor& colour) const;
    // The default number height of dimensions in plan units: the sheet's
    // number height count times the fine increment (0 for a sheet without).
    virtual double getDefaultDimensionTextHeight() const { return 0.0; }
    // Display option n (bit n of the sheet's 128 option bits); none for a
    // sheet without options.
    virtual bool hasDisplayOptionBit(int) const { return false; }

    // --- Searching the sheet --------------------------------------------------------
    // Offers the query every object of the sheet: what findOutsideNotes
    // offers, then the annotations and dimensions.
    void findObjects(FindInfo info);
    // Offers the query every object of the sheet but its annotations and
    // dimensions, in the order findObjects offers them: the sheet's picture
    // here, a floor's own lists first.
    virtual void findOutsideNotes(FindInfo info);
    // Offers the query the annotations, then the dimensions, that near
    // answers true for, in list order: a search whose index gave the
    // candidates among them picks as the full search does.
    void findInNotesAmong(FindInfo info, const std::function<bool(const lobject&)>& near);
    // The floor's search at the point restricted to walls, at any distance:
    // the first found, distance its distance; null and the largest double
    // when nothing is found.
    Wall* findWallAt(const Location2& point, double& distance);
    FindInfo findInAnnotations(FindInfo info);
    FindInfo findInDimensions(FindInfo info);
    // Every object of the sheet in visiting order: its picture, annotations
    // and dimensions.
    virtual void visitObjects(std::vector<lobject*>& objects);
    // Appends the object of the sheet that a rectangle of the view (device
    // coordinates) hits, and those that may be selected with it; filter
    // (when set) must accept each.
    virtual void collectObjectsInRect(TovelView& view, const BoundingBox& rectangle, std::vector<lobject*>& objects,
                                      const std::function<bool(lobject*)>& filter);
    // Whether the sheet takes the object in a rectangle selection.
    virtual bool acceptsObject(const lobject& object) const;
    // The sheet's CAD objects; null for a sheet without a picture.
    virtual picture* getSheetPicture() { return nullptr; }
    // The sheet's layout on paper; null when it has none.
    virtual sheetSetup* findSheetSetup() const { return nullptr; }
    // The printer the sheet is printed on; null when it has none.
    virtual printerSetupInfo* findPrinterSetup() const { return nullptr; }

    // Two states of the sheet kept in one flag byte; both clear when the
    // sheet is made. The first says the sheet is being printed.
    virtual void setOwnerFlagBit0(bool on) { setOwnerFlag(0x1, on); }
    virtual void setOwnerFlagBit1(bool on) { setOwnerFlag(0x2, on); }
    bool getOwnerFlagBit0() const { return (mOwnerFlags & 0x1) != 0; }
    bool getOwnerFlagBit1() const { return (mOwnerFlags & 0x2) != 0; }

    // --- Fitting the sheet to its paper -----------------------------------------------
    // The picture's frame becomes the one the sheet setup computes from it
    // (a failed check without picture).
    virtual void fitPictureFrame(const sheetSetup& setup);
    // The largest drawing scale of the series of halved and doubled plan
    // lengths (then doubled paper lengths) at which the sheet's extent fits
    // the page; the frame is refitted and centred on the sheet. Nothing
    // without picture, with a sheet setup that is not good or an empty
    // extent; a page without width or height is an internal error.
    void fitScaleToSheet(TovelView* view);
    // Moves the picture's frame so that its centre lies over the centre of
    // the sheet's extent.
    void centreOnSheet(TovelView* view);

    // The layers follow the document's groups, or the static default main
    // group without a document.
    const MainLayerGroup& getMainLayerGroupConst() const override;
    MainLayerGroup& getMainLayerGroup() override;
    const layerGroup& getLayerGroupConst() const override;
    layerGroup& getLayerGroup() override;

    // --- 3D views of the sheet -------------------------------------------------------
    // Opens a 3D window of a kind (2 floor overview, 3 full overview, 4 wall
    // elevation, 6 cross section, 7 camera view inside a room, 8 floor
    // camera, 9 full camera; 10 a cross section of the whole building) for
    // the plan view, standing at the placement, in a window mode (6 the
    // vector view), with the section flag and the elevation-type mark;
    // with a CAD plan that keeps the view, and with the camera whose view
    // it shows again (else a new camera is made). Answers the new window's
    // view, or null when nothing was opened (reported).
    TovelView* openCameraView(TovelView* view, wxWindow* parent, CameraViewPlacement& placement, int32_t kind,
                              int32_t mode, int32_t sceneValue, bool section, bool elevationType,
                              cadPlan* storedView, camera* existing);
    // The view of an existing camera, opened again after a rebuild where one
    // is needed; the camera is not copied.
    TovelView* reopenCameraView(TovelView* view, camera* existing);
    // The overview of this floor, or with allFloors of the whole building.
    void openOverview(int32_t commandId, bool allFloors, TovelView* view, int32_t style);
    // A new camera of the document standing at the placement: a kind, a
    // value, a window mode and the section flag; it joins this sheet, takes
    // this sheet's floor and stands on the room around it (or on the floor
    // and the terrain under it). Owned by the caller.
    camera* createCamera(const CameraViewPlacement& placement, int32_t kind, int32_t value, int32_t mode,
                         const room* around, bool section);
    // A new scene of a 3D view of this sheet for the view, of a kind and with
    // a value; it takes the view's display options. Null (reported) when the
    // scene could not be given a view number. Owned by the caller.
    viewScene* createViewScene(TovelView* view, int32_t kind, int32_t value);

    // Old files: dimension marks become object links (up to 1354), and old
    // dimensions are converted (up to 1490); the dimension model's steps,
    // which report that they ran.
    void resolveOldDimensionMarks(int32_t version);
    void convertOldDimensions(int32_t version);

protected:
    Document* mDocument = nullptr;
    const WallTypeTableLink* mWallTypeLink = nullptr;
    PrintSettings mPrintSettings;
    int32_t mLayerDisplayState = 0;
    std::unique_ptr<legacyPlanInfo> mLegacyInfo;

private:
    void setOwnerFlag(uint8_t bit, bool on)
    {
        mOwnerFlags = static_cast<uint8_t>(on ? (mOwnerFlags | bit) : (mOwnerFlags & ~bit));
    }

    uint8_t mOwnerFlags = 0;
};

// Sheets with their own settings: the base of CAD plans, details and the
// scenes of 3D views.
class subDocument : public basePlan, public subDocInfo {
public:
    using basePlan::basePlan;
    ~subDocument() override;

    // The object operations; the header's own are reached as subDocInfo's.
    using basePlan::read;
    using basePlan::write;

    std::vector<lobject*>& getAnnotationList() override { return mObjects; }
    const std::vector<lobject*>& getAnnotationList() const override { return mObjects; }
    std::vector<lobject*>& getDimensionList() override { return mDimensions; }
    const std::vector<lobject*>& getDimensionList() const override { return mDimensions; }

    DefaultTextObject* getSheetTextDefaults() const override { return &getTextDefaults(); }
    printerSetupInfo* findPrinterSetup() const override { return &getPrinterSetup(); }
    // The text font of the sheet's own dimension defaults.
    const fontObj& getDimensionFont() const;
    using subDocInfo::getDimensionDefaults;
    void getDimensionDefaults(DimensionDefaults& defaults) const override;

private:
    std::vector<lobject*> mObjects;
    std::vector<lobject*> mDimensions;
};
