#pragma once
// The base of every object a plan, a document or a library can hold. It has
// no data of its own: it gives every object one wide virtual interface, so
// that documents, windows, edit tools, 3D views, the materials list and the
// persistence code can handle any object without knowing its class. Each
// operation has a default that fits an object taking no part in that concern;
// the classes override what they need.
//
// Objects are written and read as tagged objects (model/TaggedObjectStream.h)
// and built from their type numbers by the object factory
// (model/ObjectFactory.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "materials/materialListAPI.h"
#include "model/AtrInterface.h"
#include "model/LayerObject.h"
#include "model/Visitor.h"
#include "view3d/FaceObject.h"

namespace TerrainSpace {
class RoadPolyLine;
}
class ArchitecturalBlockComponent;
struct ArcGeometry;
class BoundingBox;
class CADObject;
class Document;
class EditBehaviorGroup;
class EditInfo;
class EditObjectCopy;
struct OrientedBox3;
class Face;
class FindInfo;
class FindInfoResult;
class GenProp;
class GenPropList;
class Line;
class Location2;
class Location3;
class ManufacturerRef;
class MaterialImageCollector;
class MaterialObject;
struct Object3DBounds;
class PlotLineArray;
class ObjectCopyMap;
class SnapTargetList;
class SymbolStore;
class TovelView;
class TwoThreeTrans;
class Vector2;
class baseIOStream;
class basePlan;
class baseSymbol;
class coreWindow;
class drawingContext;
class edit;
class fontObj;
class genPlanInfo;
class objectLabel;
class ScheduleRef;
class pictIO;
class polyLine;
class polyLineS2;
class FindInfoData;
class dimenLine;
class privilegedObject;
class pvector;
struct ObjectReference;
class rgbColor;
class schedule;
class transform;
class utility;
class plan3D;
class viewScene;
struct IntRect;

// The layout layer number that objects placed in layout documents get.
extern int16_t gDefaultLayoutLayer;

// The check run before objects are deleted: true means "do not delete".
using DeleteCheck = std::function<bool(TovelView& view)>;

class lobject : public BaseVisitable<void>,
                public materialListAPI,
                public LayerObject,
                public Attrib::AtrInterface,
                public FaceObject {
public:
    // Material numbers: no material, and "the merged objects differ".
    static constexpr int16_t kNoMaterial = -32768;
    static constexpr int16_t kMaterialsDiffer = -32765;
    // The type name of an object that does not name its own.
    static constexpr int32_t kUnknownObjectNameId = 6000;

    lobject() = default;
    // Copying copies nothing: the classes copy their own data.
    lobject(const lobject&)
        : BaseVisitable<void>(), materialListAPI(), LayerObject(), Attrib::AtrInterface(), FaceObject()
    {
    }
    lobject& operator=(const lobject&) { return *this; }

    ~lobject() override = default;

    // The acyclic visitor: the visitor's Visitor<lobject> (or
    // Visitor<const lobject>) when it has one, else its visitUnknown answer.
    bool accept(BaseVisitor& visitor) const override;
    bool accept(BaseVisitor& visitor) override;

    // --- Persistence ------------------------------------------------------
    // The object's own data, base parts first. The lobject part is empty,
    // except 4 bytes that streams older than version 300 hold.
    virtual baseIOStream& read(baseIOStream& stream);
    virtual baseIOStream& write(baseIOStream& stream);
    // Old record files: reads the further records of the object.
    virtual void convertAfterRead(pictIO& file);
    virtual baseIOStream& readReferences(baseIOStream& stream);
    virtual baseIOStream& writeReferences(baseIOStream& stream);
    // Run after a tagged object's data was read or written.
    virtual void afterRead(baseIOStream& stream);
    virtual void afterWrite(baseIOStream& stream);
    // False for objects that must not be kept: they are written as the null
    // object (type -1) and left out of record files.
    virtual bool isWrittenAsRecord() const;

    // --- Library symbols and images -----------------------------------------
    virtual void reloadImage();
    virtual lobject* getLibraryObject();
    // Offers copies of the CAD blocks and 3D geometry of the object's library
    // symbols to a store.
    virtual void makeBlocksFromSymbols(SymbolStore& store, bool librarySymbol);
    virtual bool hasLibrarySymbol() const;
    virtual void setLibrarySymbol(bool librarySymbol);
    virtual void applyToSymbols(const std::function<void(baseSymbol&)>& operation);
    // ORs the mark into the usage words of the document blocks the object
    // draws (a word per slot of the document's block list); objects that
    // draw no block leave the words alone.
    virtual void markUsedBlocks(std::vector<int16_t>& usage, int16_t mark) const;
    // Draws the object scaled into a preview rectangle.
    virtual void drawPreview(drawingContext& context, const IntRect& rectangle);

    // --- Identity and manufacturers -----------------------------------------
    virtual bool isManagedObject() const;
    virtual bool isManagedAndLoose() const;
    virtual void updateMaterialFromOwner();
    virtual void readShortArray(baseIOStream& stream);
    virtual const ManufacturerRef* getManufacturerRef() const;
    // Classes that keep a manufacturer reference replace theirs with one
    // holding the id.
    virtual void setManufacturerRef(int32_t manufacturerId);
    // The flag of the object's manufacturer in the manufacturer table; false
    // without a manufacturer.
    virtual bool getManufacturerFlag() const;

    // --- Drawing ------------------------------------------------------------
    virtual void drawObject(drawingContext& context);
    virtual void draw(drawingContext& context);
    virtual void drawSelected(drawingContext& context, int16_t handle);
    // The object as the edit controller shows it selected; the handle form
    // without a handle unless the object has a form of its own.
    virtual void drawSelected(drawingContext& context, edit& controller);
    virtual void drawSymbol(coreWindow& window, drawingContext& context, bool flag);
    virtual bool isDisplayed(const drawingContext& context) const;
    virtual bool alwaysDisplayed() const;
    virtual bool neverDisplayed() const;
    virtual bool isHiddenIn(const drawingContext& context) const;

    // --- Bounds -------------------------------------------------------------
    virtual void addBoundsIn(TovelView& view, BoundingBox& box, const TwoThreeTrans& transforms);
    virtual double getBoundsMargin(TovelView& view) const;
    virtual void addToBounds(TovelView* view, BoundingBox& box) const;
    // The object's 3D frame; here the unit x, y and z edges at the origin
    // the caller gave.
    virtual void getAxes(OrientedBox3& frame) const;
    virtual void get3DBoundsIn(TovelView& view, Object3DBounds& result, bool withCentre) const;
    virtual bool belongsToView(const TovelView& view) const;

    // --- Hit tests and editing ------------------------------------------------
    virtual void findHit(FindInfo& info, FindInfoResult& result);
    // Pick kinds: 0 overlap, 1 enclosure, 2 position.
    virtual bool hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind);
    virtual EditBehaviorGroup* getEditHandles(EditInfo& info);
    // The object's box line.
    virtual const pvector& getBox() const;
    virtual void move(const Location3& offset);
    virtual bool getFlag4() const;
    virtual bool getFlag5() const;
    virtual void setFlag4(bool value);
    virtual void setFlag5(bool value);
    virtual void moveIn(drawingContext& context, const Location3& offset);
    // Moves the object to another floor of its document; false when it stays.
    virtual bool moveToFloor(int16_t floor);
    virtual void moveBy(const Vector2& offset);
    virtual void ownerChanged();
    virtual bool hasOwner() const;
    virtual void transform(const ::transform& matrix);
    virtual void scale(const Location2& centre, double sx, double sy);
    virtual void setBox(const pvector& box);
    virtual void setBoxIfClosed(const pvector& box);
    virtual void setElevation(double elevation);
    // Whether the object is a CAD object (asCADObject answers it).
    bool isCADObject() const { return asCADObject() != nullptr; }

    // --- Edges ----------------------------------------------------------------
    virtual int32_t numEdges() const;
    // Moves one edge by the distance; the edit context, when given, tells
    // the edit surface the edge is moved on (objects that answer for more
    // than the plan read it). The answer is the object's own: 0 by default,
    // non-zero for a moved line or box, for a polyline whether gaps were
    // closed after the move (-1 for an edge it does not have).
    virtual int32_t offsetEdge(int32_t edge, double distance, edit* context = nullptr);
    virtual pvector getEdgeBox(int32_t edge) const;
    virtual void setEndPoint(int16_t end, const Location2& point, int16_t flags);
    virtual Location2 getEndPoint(int16_t end) const;
    virtual bool splitAt(const Location2& point);
    // Reshapes the object from a start and an end point (what a line drawn
    // by dragging gets); the first value is not used by the object base.
    virtual void setEndEdge(int32_t value, const Location2& start, const Location2& end);
    virtual bool edgeQuery(int32_t edge, int16_t query);
    virtual bool edgeQueryAtEnd(int32_t edge, int16_t query, bool atEnd);
    virtual Line* getEdge(int32_t edge);
    // An edge of the object's outline by kind, as the edit context sees it
    // (its edit surface, when it carries one); all zero in the base.
    virtual void getEdge(pvector& out, edit* context, int32_t kind) const;
    // The edit surface on which a face of the object's 3D form is edited;
    // empty in the base.
    virtual void getFaceEditSurface(std::shared_ptr<FindInfoData>& out, const TovelView& view, const Face& face) const;
    virtual Line* getEdgeAtEnd(int32_t edge, bool atEnd);
    virtual lobject* curveEdge(int32_t edge);
    virtual lobject* curveEdgeAtEnd(int32_t edge, bool atEnd);
    virtual lobject* endEdgeOperation(int32_t edge, int16_t end, const Location2& point, int16_t flags);
    virtual void edgeOperation(int32_t edge, int16_t operation);
    virtual pvector getEdgeBox(int32_t edge, int16_t end) const;
    virtual bool edgeOperation2(int32_t edge, int16_t operation);
    virtual bool insertVertex(int32_t edge, const Location2& point);
    // Drags at a corner (the vertex after the edge) towards a point, or at
    // the arc of that number when arcIndex is not -1.
    virtual void dragEdge(int32_t edge, const Location2& point, int32_t arcIndex = -1);
    virtual bool canDragEdges() const;
    // The number of edges the object offers on an edit surface: its own
    // edges (numEdges) on the plan's surface (none given, or the shared
    // default of pick results), 4 on any other surface.
    virtual int32_t numEdgesOnSurface(const FindInfoData* surface) const;
    // What edits may do with the object's edges and ends: reshape its edges,
    // move its end points (setEndPoint), turn a straight edge into an arc,
    // straighten a curved one. None of them by default.
    virtual bool canEditEdges() const;
    virtual bool canMoveEnds() const;
    virtual bool canCurveEdges() const;
    virtual bool canStraightenEdges() const;
    // The arc of an edge (or, for end 1, of the edge at the object's end):
    // false when the object has no such edge. A straight edge answers the
    // degenerate arc of radius 0 whose end angles are unset, so only its
    // chord ends (getEdgeBox) describe it.
    virtual bool getArcRecord(edit* context, int16_t end, int32_t edge, ArcGeometry& arc) const;
    // Makes the edge that arc (a straight edge becomes curved); false when
    // the object cannot.
    virtual bool setEdgeArc(edit* context, int32_t edge, const ArcGeometry& arc);
    // Whether the outline may be offset in or out as a whole, and the
    // offset by a signed distance (the object's own sense of in and out).
    virtual bool canOffsetConcentric() const;
    virtual void offsetOutline(double distance);
    // Fills the list of edit categories the object's edits offer; the object
    // base adds none.
    virtual void getEditCategories(std::vector<int16_t>& categories) const;
    // The side of the object that a handle carrying the side number stands
    // for: the box line by default.
    virtual pvector getSideOfHandle(int32_t side) const;
    // The axis handle (edit/AxisHandles.h) a view direction points to; false
    // for none.
    virtual bool getAxisHandle(int16_t& handle, const TovelView& view) const;

    // --- Copies -----------------------------------------------------------------
    virtual lobject* clone() const;
    virtual lobject* cloneForPlan(const lobject* other) const;
    virtual EditObjectCopy makeEditCopy() const;
    virtual void invalidate();
    // Whether the object has an area the windows draw again when it changes;
    // the document leaves an object that answers false alone (no update, no
    // area marked).
    virtual bool acceptsInvalidation() const;

    // --- Registration and update -------------------------------------------------
    virtual void registerWithDocument(basePlan* plan, bool skip);
    virtual void update();
    virtual int32_t update(int32_t flags);
    virtual void drawLabel(drawingContext& context);
    virtual void writeToRecordFile(pictIO& file);

    // --- Names and labels ---------------------------------------------------------
    virtual int32_t getTypeNameStringId() const;
    virtual int32_t getTypeNameStringId2() const;
    virtual std::string getTypeName() const;
    virtual bool needsJoinPlan() const;
    virtual basePlan* getBasePlanPtr() const;
    // The schedule reference of an object a schedule can list (those that
    // answer hasLabelRecord); others report and answer a shared default.
    virtual ScheduleRef& getLabelRecord();
    virtual bool hasLabelRecord() const;
    virtual std::string getScheduleColumnText(const schedule& table, int32_t column) const;
    virtual bool showsLabel() const;
    virtual std::string getLabel() const;
    virtual bool isLabelDisplayed(const drawingContext& context) const;
    virtual void setLabelPosition(const Location2& position);
    virtual Location2 getLabelPosition() const;
    virtual LayerID getLabelLayer() const;
    virtual void transferToPlan(basePlan& from, basePlan& to);
    virtual void addRelativeReferences(basePlan* plan);
    // Fills a reference to the object's line nearest the record's point;
    // the object base fills nothing.
    virtual void makeReference(ObjectReference& record) const;
    // The line a reference names; the object base answers the zero line
    // with direction (0, 1).
    virtual pvector resolveReference(const ObjectReference& record) const;
    // The kind of target a dimension mark hooked on the object records, with
    // a sub-object index; -1 (an internal error) for objects that take none.
    virtual int32_t getDimensionMarkKind(int32_t& index) const;
    // Adds the dimension lines of the plan that refer to the object.
    virtual void addRelativeReferences(basePlan* plan, std::vector<dimenLine*>& references) const;

    // The object as a CAD object, or null: a cheap stand-in for a
    // dynamic_cast where objects are added by the thousand.
    virtual CADObject* asCADObject() { return nullptr; }
    virtual const CADObject* asCADObject() const { return nullptr; }
    // The object as a road polyline (roads and road markings), or null: the
    // passes over every object of a plan just read look for roads this way.
    virtual TerrainSpace::RoadPolyLine* asRoadPolyLine() { return nullptr; }

    // --- Bumping ------------------------------------------------------------------
    // What a dragged object stops at: CAD objects, walls, cabinets, the other
    // openings of its wall. Nothing by default.
    virtual bool bumpsIntoCADObjects() const { return false; }
    virtual bool bumpsIntoWalls() const { return false; }
    virtual bool bumpsIntoCabinets() const { return false; }
    virtual bool bumpsIntoWallOpenings() const { return false; }
    // The outline bump tests measure, for the whole object (edge -1) or one
    // of its edges; its elevation is its top and its thickness its height.
    // Null when the object has none: a polyline's own outline by default.
    virtual std::unique_ptr<polyLineS2> makeBumpOutline(int32_t edge) const;
    // The surface parameters of an edit through the handle of the kind: the
    // shared default (the plan's own surface) unless the object says more.
    virtual std::shared_ptr<FindInfoData> getHandleSurfaceParams(int32_t handleKind, const TovelView& view) const;
    virtual void applyDefaults();
    virtual void addSnapPoints(std::vector<Location2>& points) const;
    // The snap candidates of the object's end points while it is dragged;
    // none by default.
    virtual void addEndPointSnapTargets(SnapTargetList& targets) const;
    // The objects this one builds as its own parts and builds again where
    // it lands when it moves (a dormer's walls and roof planes): no snap
    // targets of a drag of it. None by default.
    virtual void collectBuiltParts(std::vector<const lobject*>& parts) const;
    // The object's copy among copies made together: its own entry of the
    // map (null when it has none).
    virtual lobject* getCopyInMap(const ObjectCopyMap& copies) const;
    virtual void getPlanInfo(genPlanInfo*& info) const;
    // Scale 1 and no offset by default; isSet tells that an answer was given.
    virtual void getScale(double& scaleFactor, Location2& offset, bool& isSet) const;
    virtual bool isManagedIn(const Document& document) const;
    virtual void setSizeIndex(int16_t index);
    // The size index of the object's second size setting (classes with two).
    virtual void setSecondSizeIndex(int16_t index);
    // Switches the size settings between their metric and imperial forms.
    virtual void adaptToUnits(bool objectIsMetric, bool both);
    // The object's line drawing as plot lines, seen through a preview made
    // on the context's view: a new array the caller owns, with the number of
    // lines, their kind and the drawing's scale; none by default.
    virtual PlotLineArray* getPlotLines(drawingContext* context, int32_t& count, int32_t& kind, double& scale);
    virtual bool isCurved() const;
    virtual bool toggle(int16_t item);

    // --- Material children and symbols ---------------------------------------------
    virtual int32_t numMaterialChildren() const;
    virtual lobject* getMaterialChild(int32_t index);
    virtual const lobject* getMaterialChild(int32_t index) const;
    virtual lobject* getPartObject(int32_t index);
    virtual int32_t numSymbols() const;
    virtual baseSymbol* getSymbol(int32_t index) const;
    virtual void setSymbol(int32_t index, baseSymbol* symbol);
    // The same, where the replaced symbol only leaves the object when
    // keepOld is set (the caller still holds it).
    virtual void setSymbol(int32_t index, baseSymbol* symbol, bool keepOld);

    // --- Parts chosen in dialogs (a cabinet's fixture, fronts, hardware) ----------
    // By part number: the built-in choices, the library categories (bit mask)
    // and symbol kind of a library symbol for the part, the stored style, the
    // current choice (the choice count stands for the library symbol), and
    // going back to the plan's default object.
    virtual int32_t getPartChoiceCount(int32_t /*part*/) const { return 0; }
    virtual int32_t getPartLibraryCategories(int32_t /*part*/) const { return 0; }
    virtual int32_t getPartSymbolKind(int32_t /*part*/) const { return 255; }
    virtual int32_t getPartStyle(int32_t /*part*/) const { return 0; }
    virtual void setPartStyle(int32_t /*part*/, int32_t /*style*/) {}
    virtual int32_t getPartChoice(int32_t /*part*/) const { return 0; }
    virtual void setPartChoice(int32_t /*part*/, int32_t /*choice*/) {}
    virtual void setPartToDefault(int32_t /*part*/) {}
    virtual bool partUsesBuiltInChoice(int32_t /*part*/) const { return true; }
    virtual void applyPlanDefaults(const genPlanInfo& defaults);
    virtual pvector getSymbolBox() const;

    // --- Generic properties --------------------------------------------------------
    virtual GenPropList* getGenericPropertyList(edit& controller);
    // Leaves value as the caller made it (an empty value) by default.
    virtual void getGenericPropertyValue(int32_t index, GenProp& value) const;
    virtual void setGenericPropertyValue(int32_t index, const GenProp& value);
    virtual int32_t selectMatching(GenPropList& properties);
    virtual bool matchesProperties(const GenPropList& properties, const lobject& other) const;

    // --- Materials -----------------------------------------------------------------
    virtual void collectMaterialImages(MaterialImageCollector& collector, int32_t extra) const;
    virtual bool hasSymbol() const;
    virtual int16_t getMaterialNumber(int32_t part) const;
    virtual void setMaterialNumber(int32_t part, int16_t material);
    virtual int16_t getDefaultMaterialNumber(int32_t part) const;
    // Appends the texts of the object's materials-list items.
    virtual void addMaterialListItems(std::vector<std::string>& items) const;
    virtual int32_t numMaterialParts() const;
    virtual std::string getMaterialPartName(int32_t part) const;
    virtual void setMaterialPartName(int32_t part, const std::string& name);
    virtual void collectMaterialIds(std::set<int16_t>& ids) const;
    // Copies material numbers and part texts from a like object, deep.
    virtual void copyMaterialsFrom(const genPlanInfo* defaults, const lobject& other);
    virtual void collectMaterialIdsDeep(std::set<int16_t>& ids) const;
    // A new default object adapts its sizes and text settings to the units of
    // its document; nothing by default.
    virtual void adaptToDocument(Document& document);
    // The class's own check of an object kept as the default of a kind
    // (repairing what an older program left unset); true by default.
    virtual bool checkAsDefault(int kind);
    virtual bool isEqualObject(const lobject& other) const;
    // Whether another object of the same class holds the same contents,
    // identity aside; blocks use it to find a block they already keep.
    // Classes without a comparison of their own are never equal, so that
    // two different objects are never taken for one.
    virtual bool isEqualTo(const lobject& other) const;
    virtual bool isSpline() const;
    virtual bool isOnSpline() const;

    // --- Kind and ownership ----------------------------------------------------------
    // The object's kind: 0 for classes without one, -1 for the null object.
    virtual int16_t which() const;
    // The number written to streams and record files.
    virtual int16_t getRecordType() const;
    virtual lobject* getOwner() const;
    virtual void setHost(lobject* host);
    virtual void collectMembers(std::vector<lobject*>& members);
    // The polylines that belong to this one and go wherever it goes (a
    // closed polyline's holes); nothing by default.
    virtual void addMember(std::vector<polyLine*>& members);
    // The objects this one lies inside of as a part (a hole's outer
    // polyline); nothing by default.
    virtual void collectContainers(std::vector<lobject*>& containers) const;
    virtual lobject* getRootOwner();
    virtual lobject* getSymbolMaster();
    virtual const lobject* getGeometryObject() const;
    virtual Location2 getInsertPoint() const;
    virtual Location2 getPosition() const;
    virtual void addPositionTo(std::vector<Location2>& points) const;
    virtual void detach();
    virtual bool canCopyInto(const TovelView& view) const;
    // Copies the object into the view's plan; null when nothing was copied.
    virtual lobject* copyIntoView(TovelView& view, const Location2& offset, bool objectIsMetric);
    virtual void afterCopyInto(basePlan& plan);
    // Opens the object dialog for the selection; positive when confirmed.
    virtual int32_t openDialog(edit& context);
    // Updates, detaches and deletes the object.
    virtual void deleteFromPlan();
    // The object's sub-objects; null slots are allowed.
    virtual const std::vector<lobject*>* getSubObjects() const;
    virtual int32_t collectSubObjects(std::vector<lobject*>& objects) const;
    virtual void invalidateInPlan();
    virtual bool getFlag58b5() const;
    virtual privilegedObject* getPrivilegedObject();
    virtual MaterialObject* getMaterialObject();
    virtual bool isOwnedPart() const;
    virtual void collectObjects(std::vector<lobject*>& objects);
    virtual ArchitecturalBlockComponent* getOwnerLink() const;
    virtual ArchitecturalBlockComponent* getOwnerLink2() const;
    virtual bool isMember() const;
    virtual bool isBuildingObject() const;
    // Builds the object's faces into its floor's 3D model.
    virtual void build3DFaces(plan3D& model);
    lobject* getObject() override { return this; }
    virtual bool acceptsMaterial() const;
    void setFacesValid(bool valid) override;
    virtual void collectDependents(std::vector<lobject*>& dependents) const;
    virtual int16_t getLayerNumber() const;
    virtual void setLayerNumber(int16_t layoutLayer);
    virtual utility* getEdgeAttributes(int32_t edge);
    virtual bool skipsFaceUpdate() const;
    virtual bool isWallHosted() const;
    virtual bool isOwnerValid() const;
    virtual const DeleteCheck& getDeleteCheck() const;
    virtual bool isDraftingObject() const;
    virtual bool isAttached() const;
    virtual bool isFree() const;
    virtual bool isSameType(const lobject& other) const;
    virtual bool canResize() const;
    // What edits may do with the object.
    virtual bool canCopy() const { return true; }
    virtual bool canDelete() const { return true; }
    virtual bool canAddToLibrary() const { return false; }
    // Whether the library keeps the object as a symbol (doors, windows,
    // cabinets and placed symbols), and the symbol it keeps for a library
    // kind: null when the object gives none for that kind.
    virtual bool isSymbolBased() const { return false; }
    virtual std::unique_ptr<lobject> makeLibrarySymbol(int32_t kind) const;
    // A library copy lets go of the sub-parts that only follow the defaults
    // of the plan it came from; nothing by default.
    virtual void dropDefaultParts() {}
    // Called on each plan object identical to one being replaced from the
    // library, just before it is replaced: a class that keeps links the
    // replacement must not inherit lets go of them here. Nothing by default.
    virtual void prepareForReplace() {}
    // A clone whose insert point lies at the origin, as the library keeps
    // objects; null for a class that cannot copy itself.
    std::unique_ptr<lobject> cloneAtOrigin() const;
    virtual bool canMove() const { return true; }
    virtual bool canRotate() const { return true; }
    // Objects that keep some parts upright when turned (text and the like)
    // carry a lock; the rotate drags clear it while they turn the object.
    virtual bool isOrientationLocked() const;
    virtual void setOrientationLocked(bool locked);
    virtual bool canReplaceFromLibrary() const { return false; }
    virtual bool canChangeToArc() const { return false; }
    virtual bool canChangeToLine() const { return false; }
    virtual bool isSolid() const { return false; }
    virtual bool isClosed2() const;
    // Whether the object is one of the fixed kinds that edits must not
    // change as a whole; false by default.
    virtual bool isLocked() const;
    virtual bool isLockedIn(const TovelView& view) const;
    virtual bool isVisibleIn(const TovelView& view) const;
    virtual bool isOnFloor() const;
    virtual void setSide(int16_t side);
    // The object's outline as a new polyline (of one edge, or of all with
    // index -1) in place of the one the holder held, which is deleted when
    // it differs; the caller owns it. Null for objects without an outline.
    virtual polyLine* getOutlinePolyLine(polyLine*& holder, int32_t index);
    virtual const fontObj& getTextAttributes() const;
    // The number of the room of the object's insertion point, -1 for none.
    virtual int32_t findRoom(basePlan* plan) const;
    virtual bool isSameAs(const lobject* other) const;
    virtual const rgbColor& getColor() const;
    virtual void setColor(const rgbColor& colour);
    // The object as separate plan objects.
    virtual std::vector<lobject*> breakUp();
    virtual bool acceptsMatch(const lobject& other) const;
    virtual void moveToDocument(Document& document);
    virtual void moveToPlan(basePlan* plan, basePlan* sourcePlan);
    virtual void joinPlan(basePlan* plan);
    // The object leaves the document it belongs to (its picture, its
    // identity, the materials it registered there); nothing by default.
    virtual void releaseFromDocument();
    virtual void offsetFrom(const Location2& point, drawingContext* context);
    virtual bool fitsInHost(basePlan* plan, const Location2& point) const;
    // Objects that live inside an owner (a door or window in its wall) and may
    // be kept without one as a free object of their floor.
    virtual bool canBeFree() const { return false; }
    // Whether such an object sits in an owner now.
    virtual bool isInOwner() const { return false; }
    // Lets an object that can be free find a new owner at the point of the
    // floor (a plan); true when it did.
    virtual bool attachAt(basePlan& floor, const Location2& point);
    virtual bool canJoinWith(const lobject& other) const;
    virtual bool canConnectTo(const lobject& other) const;

    // The materials flag of the object's layer in the plan's document.
    bool includeInMaterialsList(const basePlan* plan) const override;

    // --- Non-virtual operations ---------------------------------------------------------
    // The objects an object dialog opened from the edit works on: the
    // selection's, else this object alone.
    std::vector<lobject*> getDialogSelection(const edit& context);
    // Joins the plan (needsJoinPlan objects) and its document's identity table.
    void attachToPlan(basePlan* plan);
    // Prepares an object that is placed into a plan: moves it there, joins it
    // and, in layouts, puts it on the default layout layer.
    void initForPlan(basePlan* plan, basePlan* sourcePlan);

    // Bounds: adds the object's own bounds to the box, in the box's kind.
    void growBounds(TovelView* view, BoundingBox& box) const;
    // addBoundsIn, then the 2D box grows by the bounds margin unless the view
    // wants boxes without it.
    void addBoundsWithMargin(TovelView& view, BoundingBox& box, const TwoThreeTrans& transforms);
    // The device rectangle of the bounds with margin.
    IntRect getDeviceRect(TovelView& view, const TwoThreeTrans& transforms);

    // Copies: a copy for the plan, moved onto the offset point when asked;
    // null when the object has no copy.
    lobject* copyToPlan(basePlan* plan, const Location2& offset, bool move) const;
    // Gives the target plan the layer when it lacks it: the source plan's
    // settings, or the defaults without a source plan.
    static void copyLayerToPlan(basePlan* sourcePlan, basePlan* targetPlan, LayerID layer);

    // Rooms and hosts.
    // The number of the plan's room at the point, -1 for none.
    int32_t findRoomAt(const Location2& point, basePlan* plan) const;
    bool canPlaceAt(basePlan* plan, const Location2& point) const;
    // Asked before a copy (pasted, or taken from a library) joins the plan:
    // false refuses the placement, and the copy is dropped.
    virtual bool canPlaceIn(basePlan* target) const
    {
        (void)target;
        return true;
    }
    // Gives a hosted object its host; answers the object that holds it now.
    lobject* rehost(lobject* host, basePlan* plan, basePlan* sourcePlan, const Location2& point);

    void rotateAboutPosition(double angle);

    // Materials.
    void mergeMaterialsWith(const genPlanInfo* defaults, const lobject& other);
    void setMaterialNumbers(const std::vector<int16_t>& numbers);
    void getMaterialNumbers(const genPlanInfo* defaults, std::vector<int16_t>& numbers) const;
    bool hasSameMaterialItems(const lobject& other) const;
    void getMaterialImageFiles(std::vector<std::string>& files) const;
    // The object's manufacturer reference, or a shared empty one.
    const ManufacturerRef& getManufacturerRefOrDefault() const;

    // Messages about objects, with the object's box as marker.
    void reportAbout(int32_t code, const std::string& extra) const;
    // While messages show as dialogs: the message with the pair marked.
    static void reportAboutPair(drawingContext* context, const lobject& object, const lobject& other, int32_t code);

    // Comparisons.
    bool matches(const lobject& other) const;
    bool canAttachTo(const lobject& other) const;
    bool canJoinBoth(const lobject& other) const;
    bool hasLinkedOwner() const;

    // The nearness that edits use by default: 2.5 units on imperial plans, 6
    // on metric ones.
    static double smallDefaultDistance();

    // Writes the object as a tagged object: marker, type, length and data as
    // the stream asks for (model/TaggedObjectStream.h).
    void writeObject(baseIOStream& stream, bool framed = true);
};
