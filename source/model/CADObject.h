#pragma once
// The drawable base of every two-dimensional plan object with a line: CAD
// lines, arcs, circles, polylines and boxes, text boxes, pictures, framing
// members and the outlines of roofs, stairs, terrain and walls. On top of the
// plan object it gives an object an identity in its document, a layer, a line
// style, a line weight and a colour that can each be taken from the layer, two
// bytes of display flags, an optional edge record (utility) that ties the line
// to the structure it is an edge of, and an optional arrow record whose two
// references attach the line's ends to other objects.
//
// It defines the stored form that all these classes share and the pen by
// which they are drawn. Drawing the geometry, hit testing and cloning are the
// classes' own: a CADObject is never made for itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/pvector.h"
#include "foundation/rgbColor.h"
#include "model/ArrowRecord.h"
#include "model/DistributedObjectChild.h"
#include "model/PenChoice.h"
#include "model/RelativeReference.h"
#include "model/lobject.h"

class BoundingBox;
struct NearestEdgeRecord;
class polyLineS2;
class LayerOwner;
class managedDocument;
class picture;
class roomLine;
class treadEdge;
class trussPolyEdge;
class utility;
class wPolyEdge;
class edit;

class CADObject : public lobject, public DistributedObjectChild, public RelativeReferenceOwner {
public:
    CADObject* asCADObject() override { return this; }
    const CADObject* asCADObject() const override { return this; }

    // The first flag byte (A0-A7).
    static constexpr uint8_t kHasArrows = 0x01;         // A0: the object has an arrow record
    static constexpr uint8_t kBearingLine = 0x02;       // A1
    static constexpr uint8_t kJoistDirectionLine = 0x04; // A2
    static constexpr uint8_t kGableLine = 0x08;         // A3
    static constexpr uint8_t kFlagA4 = 0x10;
    static constexpr uint8_t kFlagA5 = 0x20;
    static constexpr uint8_t kFlagA6 = 0x40;
    static constexpr uint8_t kShowLength = 0x80;        // A7
    // A1-A3: lines of these kinds are no drafting objects.
    static constexpr uint8_t kStructuralLines = kBearingLine | kJoistDirectionLine | kGableLine;
    // The second flag byte (B0-B7).
    static constexpr uint8_t kShowAngle = 0x01;         // B0
    static constexpr uint8_t kShowAxisAngle = 0x02;     // B1: also for horizontal and vertical lines
    static constexpr uint8_t kAngleReversed = 0x04;     // B2: measured from the other end
    static constexpr uint8_t kExclusiveMarkA = 0x08;    // B3
    static constexpr uint8_t kFlagB4 = 0x10;
    static constexpr uint8_t kFlagB5 = 0x20;
    static constexpr uint8_t kExclusiveMarkB = 0x40;    // B6
    static constexpr uint8_t kColorByLayer = 0x80;      // B7
    static constexpr uint8_t kDefaultFlags2 = kShowAxisAngle | kColorByLayer;

    // Line style and weight of the layer.
    static constexpr int16_t kByLayer = -1;
    static constexpr int32_t kInNoPicture = -1;

    ~CADObject() override;

    VISITABLE_AS(CADObject, lobject)

    // --- Distribution -------------------------------------------------------
    lobject* getObject() override { return this; }
    // The object that distributes this one, when it is a prototype.
    lobject* getOwner() const override;

    // --- Persistence ------------------------------------------------------
    // The CAD part, for files of every version; the same operations store
    // the object's identity.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    baseIOStream& readIdentity(baseIOStream& stream) override;
    baseIOStream& writeIdentity(baseIOStream& stream) const override;
    // Files before version 1413 hold the geometry in front of the CAD part;
    // box classes keep it, the others step over it.
    virtual void readLegacyBox(baseIOStream& stream);

    // --- Identity -----------------------------------------------------------
    // Passed on to the arrow references and the edge record.
    void releaseIdentity() override;
    void setDocument(managedDocument& document) override;
    bool canBeRelativeReferenceOwner() const override;
    bool targetChanged(lobject& target) override;
    bool dependsOn(const lobject& object) const override;
    void forgetTies() override;

    // --- Layer ----------------------------------------------------------------
    void getLayerId(LayerID& id) const override { id = mLayerID; }
    void setLayerId(LayerID id) override { mLayerID = id; }
    int16_t getLayerNumber() const override { return mLayoutLayer; }
    // 0 for a negative number; numbers from 2 up become 1 unless forced.
    void setLayerNumber(int16_t layoutLayer) override { setLayerNumber(layoutLayer, false); }
    void setLayerNumber(int16_t layoutLayer, bool force);

    // --- Line attributes --------------------------------------------------------
    virtual int16_t getLineStyle() const { return mLineStyle; }
    virtual void setLineStyle(int16_t style) { mLineStyle = style; }
    int16_t getLineWeight() const { return mLineWeight; }
    virtual void setLineWeight(int16_t weight) { mLineWeight = weight; }
    int32_t getPictureIndex() const { return mPictureIndex; }
    virtual void setPictureIndex(int32_t index) { mPictureIndex = index; }
    picture* getPicture() const { return mPicture; }
    // Links the object to the picture it lies in (null: none). With join it
    // also joins the picture's plan and its document, or gives its identity
    // up on leaving. Objects made of parts pass it on to them.
    virtual void setOwner(picture* owner, bool join);
    // Leaves the picture and gives the identity up.
    void releaseFromDocument() override;
    // The picture's calls into an object it takes in or lets go: by default
    // the picture link is set with joining, or cleared (joining as flag
    // says).
    virtual void attachToOwner(picture* owner, int16_t flag);
    virtual void detachFromOwner(picture* owner, int16_t flag);
    // Frees the object from what it is joined to; nothing by default.
    virtual void resetEnds(edit* editor, std::vector<lobject*>* changes = nullptr);
    // Whether the object may be kept as a member of a new block: not for the
    // structural line kinds (flag bits 1 to 3), else the object's isLocked.
    virtual bool isSelectable() const;
    // The group the object is drawn in, 1 to 13: plan and block drawing draw
    // the groups in ascending order, so a higher group lies on top. Marked
    // draw-first (mark A) 1, marked draw-last (mark B) 13, else 4.
    virtual int getDrawOrderGroup() const;
    // The object's own colour. The colour operations of plan objects carry no
    // by-layer bit: setColor keeps it, getByLayerColor and setByLayerColor
    // carry it.
    const rgbColor& getColor() const override { return mColor; }
    void setColor(const rgbColor& colour) override;
    byLayerColor getByLayerColor() const { return byLayerColor(mColor, isColorByLayer()); }
    void setByLayerColor(const byLayerColor& colour);
    bool isColorByLayer() const { return (mFlags2 & kColorByLayer) != 0; }
    // The settings a pen is made from, before the layer is asked.
    LineSettings getLineSettings() const;

    // --- Display flags -------------------------------------------------------------
    uint8_t getFlags() const { return mFlags; }
    uint8_t getFlags2() const { return mFlags2; }
    void setFlags(uint8_t flags) { mFlags = flags; }
    void setFlags2(uint8_t flags) { mFlags2 = flags; }
    virtual bool getShowLength() const { return (mFlags & kShowLength) != 0; }
    virtual void setShowLength(bool on) { setBit(mFlags, kShowLength, on); }
    virtual bool getShowAngle() const { return (mFlags2 & kShowAngle) != 0; }
    virtual void setShowAngle(bool on) { setBit(mFlags2, kShowAngle, on); }
    virtual bool getShowAxisAngle() const { return (mFlags2 & kShowAxisAngle) != 0; }
    virtual void setShowAxisAngle(bool on) { setBit(mFlags2, kShowAxisAngle, on); }
    virtual bool getAngleReversed() const { return (mFlags2 & kAngleReversed) != 0; }
    virtual void setAngleReversed(bool on) { setBit(mFlags2, kAngleReversed, on); }
    // Two marks of which at most one is set: setting one clears the other.
    virtual bool getExclusiveMarkA() const { return (mFlags2 & kExclusiveMarkA) != 0; }
    virtual void setExclusiveMarkA(bool on);
    virtual bool getExclusiveMarkB() const { return (mFlags2 & kExclusiveMarkB) != 0; }
    virtual void setExclusiveMarkB(bool on);
    bool getFlag4() const override { return (mFlags2 & kFlagB4) != 0; }
    bool getFlag5() const override { return (mFlags2 & kFlagB5) != 0; }
    void setFlag4(bool on) override { setBit(mFlags2, kFlagB4, on); }
    void setFlag5(bool on) override { setBit(mFlags2, kFlagB5, on); }
    bool getFlag58b5() const override { return (mFlags & kFlagA5) != 0; }

    // --- Kinds -----------------------------------------------------------------------
    virtual bool isLinked() const;
    // 1 with mark A, 13 with mark B, 12 for a line whose arrow ends are
    // attached (or a linked object), else 4.
    virtual int16_t getDefaultLayer() const;
    virtual bool isNotText() const;
    bool needsJoinPlan() const override;
    bool isDraftingObject() const override;
    bool isManagedObject() const override;
    int32_t numEdges() const override;
    bool isCurved() const override;
    // Lines answer true to both, boxes to isBox; other CAD objects false.
    virtual bool isBox() const { return false; }
    virtual bool is3D() const { return false; }
    // Polylines that own no smooth outline answer true; false by default.
    virtual bool isNotSpline() const { return false; }
    // The object's smooth-outline form; objects the caller should delete are
    // handed back through leftover. Null for objects that have none.
    virtual lobject* convertToSpline(lobject*& leftover);
    // Moves one end (STARTV or ENDV) of the object to the point; the flag
    // lets an arc turn round its circle. Nothing by default.
    virtual void movePoint(int16_t end, const Location2& point, bool flag);
    // Stores into the record the edge nearest its point; nothing by default.
    virtual void getNearestEdge(NearestEdgeRecord& record);
    // The object as a new closed polyline with one straight edge for each of
    // its edges (numEdges, each the edge's box line); the caller owns it.
    virtual polyLineS2* toPolyLine() const;
    // Takes the object out of its picture's list; the picture link stays.
    void detach() override;

    // --- Geometry of the box line ---------------------------------------------------
    // A CAD object's place and extent are those of its box line (getBox).
    // The box line, run the other way when asked.
    virtual pvector getSide(bool reversed) const;
    // The one edge is the box line.
    pvector getEdgeBox(int32_t edge) const override;
    // Moves the object across its box line by the distance, to the left of
    // the way the line runs (as boxes and polylines move their edges, so
    // that the edge drag serves them all alike).
    int32_t offsetEdge(int32_t edge, double distance, edit* context = nullptr) override;
    // The midpoint of the box line.
    Location2 getPosition() const override;
    // The midpoint, the start and the end of the box line.
    void addPositionTo(std::vector<Location2>& points) const override;
    // Both ends of the box line.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // Index 1 makes an object of inches one of centimetres (2.5 times the
    // size, about the origin), any other index the other way (0.4 times):
    // the object is scaled about its box start, then the start moves by the
    // same factor.
    void setSizeIndex(int16_t index) override;
    // A CAD object is a target of kind 5.
    int32_t getDimensionMarkKind(int32_t& index) const override;
    bool hasOwner() const override;

    // --- Edge record --------------------------------------------------------------------
    utility* getUtility() const { return mUtility; }
    // The type code of the edge record; 0 without one.
    int16_t getUtilityType() const;
    // Makes the record the object's own; answers the record it held before,
    // which the caller now owns (null when there was none or it is the same).
    utility* setUtility(utility* record);
    // Gives the record up to the caller.
    utility* takeUtility();
    // The object's room-line record; a record of another type is deleted and
    // a new room-line record attached when the object has none.
    roomLine& getOrCreateRoomLine();
    // The same for the wall polygon, tread and truss polygon edge records.
    wPolyEdge& getOrCreateWallPolyEdge();
    treadEdge& getOrCreateTreadEdge();
    trussPolyEdge& getOrCreateTrussPolyEdge();
    // Bits 0 and 1 of the tread edge record's flags; a record of another
    // type is replaced by a tread edge record first.
    bool getTreadEdgeFlag0();
    bool getTreadEdgeFlag1();
    void setTreadEdgeFlag0(bool on);
    void setTreadEdgeFlag1(bool on);
    // The attached record, whatever its type, or a shared empty room-line
    // record when there is none.
    const utility& getRoomLineOrDefault() const;
    // The attached wall polygon edge record, or a shared one that remembers
    // this object as its owner; never null.
    wPolyEdge* getWallPolyEdgeOrDefault();
    // Deletes the record; the object holds none afterwards.
    void dropUtility() { deleteUtility(); }

    // --- Arrow record -----------------------------------------------------------------------
    ArrowRecord* getEndRecord() const { return mEndRecord.get(); }
    // Gives the object an arrow record unless it has one, and lets the
    // record's references join the object's document.
    void makeEndRecord();
    void dropEndRecord();
    // The references of the arrow record (when there is one) answer to the
    // holder from now on.
    void pointEndRecordAt(RelativeReferenceOwner& holder);

    // Copies line style, colour, weight, layer, layout layer, the display
    // flags, a clone of the edge record and a copy of the arrow record.
    void copyAttributesFrom(const CADObject& other);

    // --- Drawing --------------------------------------------------------------------------------
    // Selects the pen of the object's line settings, then draws the geometry.
    void draw(drawingContext& context) override;
    // The object's line style, or its layer's in the context.
    virtual int32_t getDrawLineStyle(const drawingContext& context) const;
    // The same with a given layer source; without one an internal error and style 0.
    int32_t getLineStyleFor(const LayerOwner* source) const;
    // The object's weight; the layer's (in the source) when it has none and
    // the layer is asked for. Without a source an internal error and weight 1.
    int32_t getDrawLineWeight(const LayerOwner* source, bool useLayer) const;
    // The layer's colour in the context when the colour is by layer.
    rgbColor getDrawColor(const drawingContext& context) const;

    // --- Segment labels ---------------------------------------------------------------------
    // The length label (show-length flag, in the plan's length format) and
    // the angle label (show-angle flag; a horizontal or vertical segment
    // only with the axis-angle flag) of one segment, written along it at the
    // label text height; nothing outside a picture.
    void drawSegmentLabels(drawingContext& context, const pvector& segment, int32_t edge) const;
    // The texts of those labels; empty for a label that is not shown.
    std::string getSegmentLengthLabel(const pvector& segment) const;
    std::string getSegmentAngleLabel(const pvector& segment) const;
    // Grows the box by the space of the labels on both sides of the segment.
    void addSegmentLabelBounds(const pvector& segment, BoundingBox& box) const;
    // The height of label texts, plan units.
    static double getLabelTextHeight();

    // --- Edit feedback ----------------------------------------------------------------------
    // The line an edit works on: the edit's selected edge line, else the
    // selected edge when it is one of the object's edges, else the box line.
    pvector getEditedLine(const edit& controller) const;
    // The editing feedback of the object; shown tells whether the plan shows
    // temporary dimensions. Those dimensions measure from the object to its
    // neighbours and are made by the dimension code; until it makes them the
    // object shows none.
    virtual void drawEditFeedback(edit& controller, bool shown);
    // The editing feedback with the temporary-dimension setting of the
    // edit's plan defaults; an edit without plan defaults is a failed check
    // and shows nothing.
    void drawEditFeedbackForPlan(edit& controller);

protected:
    // The stored CAD part of both is the same: line style, weight, colour,
    // layers and display flags; the identity and the list index are not
    // compared. An edge record or an arrow record refers to other objects
    // by their ids, so an object holding either is equal to none. A helper
    // of the classes' own comparisons, not an override: a class without a
    // comparison of its own is never taken for another (lobject's answer).
    bool isSameCadPart(const lobject& other) const;

    // Inline, so that a class's own constructor stores each of its vtable
    // pointers once, not this class's first.
    CADObject() = default;
    // A copy is in no picture, has an id of its own in the source's document,
    // a clone of the edge record and a copy of the arrow record.
    CADObject(const CADObject& other);
    // The attributes of copyAttributesFrom; identity and picture stay.
    CADObject& operator=(const CADObject& other);
    // Exactly the same start, direction and length.
    static bool isSameLine(const pvector& a, const pvector& b);

private:
    static void setBit(uint8_t& flags, uint8_t bit, bool on)
    {
        flags = on ? uint8_t(flags | bit) : uint8_t(flags & ~bit);
    }
    // Takes a record whose owner is this object; false (and the record is
    // deleted) when the object is neither a Line nor a frameBox.
    bool adoptReadUtility(utility* record);
    // Answers the record when it is a T; otherwise a new T replaces it.
    template <class T>
    T& getOrCreateRecord();
    void deleteUtility();
    void readEdgeRecord(baseIOStream& stream, bool recordFollows);

    utility* mUtility = nullptr;
    int32_t mPictureIndex = kInNoPicture;
    int16_t mLineStyle = kByLayer;
    int16_t mLineWeight = kByLayer;
    LayerID mLayerID = kTypeDefaultLayer;
    picture* mPicture = nullptr;
    std::unique_ptr<ArrowRecord> mEndRecord;
    int16_t mLayoutLayer = 1;
    uint8_t mFlags = 0;
    uint8_t mFlags2 = kDefaultFlags2;
    rgbColor mColor;
};
