#pragma once
// Angular dimensions: an arc between two legs that lie along two objects
// meeting at its centre, labelled with the angle it sweeps, with radial
// extension lines out (or in) to the measured objects. It keeps itself fitted
// to the objects as they move or turn, and objects can be turned by typing an
// angle for it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/cirArc.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"

class basePlan;
class baseIOStream;
class cadBlock;
class edit;
class picture;

// The persistent reference of one leg to the object it lies along: the
// object (by its index in the plan's list for its kind once it has one) and
// the edge of it that the leg follows.
struct sPtr {
    // The size of the stored form.
    static constexpr size_t kStoredBytes = 32;

    int16_t mSubId = -1;
    // kInBlockId after the reference was re-pointed into a CAD block: the
    // index is then the object's slot in the block's CAD list.
    static constexpr int32_t kInBlockId = -10;
    int32_t mId = -1;
    int16_t mType = 0;
    int32_t mIndex = -1;
    int32_t mEdge = -1;
    std::array<int32_t, 4> mPartIds{-1, -1, -1, -1};
    // The plan the reference is resolved in; not stored.
    basePlan* mPlan = nullptr;
    // The object while the reference has no index of its own.
    lobject* mObject = nullptr;
    // The block whose CAD list a reference into a block looks in; not
    // stored.
    const cadBlock* mBlock = nullptr;
    Location2 mPickPoint;

    virtual ~sPtr() = default;
    sPtr() = default;
    sPtr(const sPtr&) = default;
    sPtr& operator=(const sPtr&) = default;

    // The stored form; the reader takes the stream's current plan.
    virtual void read(baseIOStream& stream);
    virtual void write(baseIOStream& stream);

    // Refers to the object (and the edge of it the leg follows, -1 for none),
    // picked at the point. With keep the edge and part ids stay, and the plan
    // and the cached object are cleared once the object gave an index.
    void setObject(lobject* object, const Location2& pickPoint, int32_t edge, bool keep = false);
    // A reference still without an index asks its cached object again.
    void refresh();
    // Every stored field and the pick point.
    void copyFrom(const sPtr& other);
    // Points into the picture at the object's place there (CAD blocks).
    void setFromPictureIndex(const picture& pictureList, const lobject& object);
    // The object referred to, when the plan holds it (or, for a reference
    // into a block, the block); null otherwise.
    lobject* resolve(const basePlan* plan) const;
    // The segment of the object the leg follows; failed when the object
    // cannot be resolved or has no such segment (then (0, 0), (0, 1), 0).
    pvector getSegment(const basePlan* plan, bool& failed) const;
};

class dimenArc : public cirArc {
public:
    static constexpr int16_t kType = 65;
    static constexpr int16_t kDefaultTextSize = 32766;
    static constexpr uint8_t kDefaultArrowKind = 255;
    static constexpr int16_t kDefaultArrowSize = 32766;

    dimenArc() = default;
    dimenArc(const Location2& centre, double radius, double startAngle, double endAngle, bool clockwise)
        : cirArc(centre, radius, startAngle, endAngle, clockwise)
    {
    }
    // The arc part, both references, the extension lengths, the text size
    // and the angle style; not the plan.
    dimenArc(const dimenArc& other);
    dimenArc& operator=(const dimenArc&) = delete;

    VISITABLE_AS(dimenArc, cirArc)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new dimenArc(*this); }
    int32_t getTypeNameStringId() const override { return 6065; }
    int32_t getClassNameStringId() const override { return 6065; }
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // The arc's own fields, which follow the arc part in its record.
    void readDimensionPart(baseIOStream& stream);
    void writeDimensionPart(baseIOStream& stream);
    basePlan* getBasePlanPtr() const override { return mBasePlan; }
    void setBasePlan(basePlan* plan) { mBasePlan = plan; }
    void joinPlan(basePlan* plan) override;
    bool canChangeToLine() const override { return false; }
    void update() override;
    // The dimension dialog shared with dimension lines.
    int32_t openDialog(edit& context) override;

    // --- Legs and extensions --------------------------------------------------------
    // Leg 0 at the chord's start, leg 1 at its end.
    sPtr& getLegRef(int leg) { return mLegRef[leg != 0 ? 1 : 0]; }
    // The block that holds the arc, in whose CAD list legs pointed into a
    // block find their objects (null: none).
    void setHoldingBlock(const cadBlock* block);
    const sPtr& getLegRef(int leg) const { return mLegRef[leg != 0 ? 1 : 0]; }
    double getExtension(int end) const { return mExtension[end != 0 ? 1 : 0]; }
    void setExtension(int end, double length) { mExtension[end != 0 ? 1 : 0] = length; }
    // The extension lengths from the legs' segments: how far out (positive)
    // or in (negative) of the arc each object lies; 1 when a leg's segment
    // cannot be had (the lengths from that end on are kept), else 0.
    int updateExtensions();
    // The gap an extension line leaves at either end: the smaller of five
    // unit lengths and the chord, signed by the side of the object; 0 for an
    // end without an extension line.
    double getExtensionGap(int end) const;

    // --- Text ---------------------------------------------------------------------
    int16_t getTextSize() const { return mTextSize; }
    void setTextSize(int16_t size) { mTextSize = size; }
    uint8_t getAngleStyle() const { return mAngleStyle; }
    void setAngleStyle(uint8_t style) { mAngleStyle = style; }
    // The angle swept, in degrees; 0 for an arc of no radius.
    double getAngleDegrees() const;
    std::string getAngleText() const;
    // The height of the angle text in plan units, at the defaults of the
    // arc's plan, or of the given one when the arc has none (in a block).
    double getTextHeight() const;
    double getTextHeight(const basePlan* plan) const;
    // The four corners of the text's rectangle (none without a radius).
    bool getTextCorners(std::array<Location2, 4>& corners, double minimumHeight) const;
    bool textContains(const Location2& point, double minimumHeight) const;

    // --- Arrows follow the plan's dimension arrows unless set ----------------------------
    int16_t getArrowKind(const basePlan* plan) const override;
    void setArrowKind(int16_t kind) override;
    int16_t getArrowSize(const basePlan* plan) const override;
    void setArrowSize(int16_t size) override;
    byLayerColor getArrowColor(const basePlan* plan) const override;
    void setArrowColor(const byLayerColor& colour) override;
    // The stored values, markers included (kept in the line's arrow record,
    // which the arc makes when one is first set).
    uint8_t getStoredArrowKind() const;
    int16_t getStoredArrowSize() const;
    byLayerColor getStoredArrowColor() const;

    // --- Drawing --------------------------------------------------------------------
    void drawObject(drawingContext& context) override;
    void drawText(drawingContext& context);
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // The extension line of the end: from one gap beyond the arc to one gap
    // short of the object; false for an end without one.
    bool getExtensionLine(int end, Location2& from, Location2& to) const;

private:
    // The plan whose defaults the arc follows, the arc's own or the stream's.
    const basePlan* defaultsPlan(const basePlan* plan) const;
    // The unit length of the arc's document.
    double unitLength() const;
    // The line through the arc's midpoint parallel to the chord, from the
    // chord's start side; and the side the text stands on (+1 or -1).
    void textLine(Location2& base, double& side) const;

    std::array<sPtr, 2> mLegRef;
    basePlan* mBasePlan = nullptr;
    std::array<double, 2> mExtension{0.0, 0.0};
    int16_t mTextSize = 0;
    uint8_t mAngleStyle = 0;
};

// The angular dimension of the plan nearest the point, when it lies within
// the tolerance; else the first whose angle text holds the point; else null.
dimenArc* findAngularDimensionAt(const Location2& point, double tolerance, const basePlan* plan);

// Whether the plan holds the object in a list a leg can refer to (a floor's
// walls or cabinets, the plan's objects).
bool planHoldsLegObject(const basePlan* plan, const lobject* object);

// Fits the plan's angular dimensions that measure the changed object (or are
// it) to their legs again. With forceDelete, or when a leg is gone or the
// legs no longer meet, an arc goes: taken out of the plan and deleted. The
// changed object itself, when it is such an arc, is never deleted here: it is
// taken out of the plan and handed back for the caller to delete once it is
// done with it (a gone leg with no force leaves it unchanged in the plan).
// Arcs in the excluded list are left alone.
std::unique_ptr<dimenArc> updateAngularDimensionsOf(lobject* changed, basePlan* plan, bool forceDelete,
                                                     const std::vector<lobject*>& excluded);
