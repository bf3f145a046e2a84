#include "dimensions/dimenArc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "cabinets/cabinet.h"
#include "cad/cadBlock.h"
#include "cad/picture.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/AngleText.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "foundation/transform.h"
#include "model/ArrowRecord.h"
#include "text/fontClass.h"
#include "text/fontObj.h"
#include "foundation/BoundingBox.h"
#include "wall/Wall.h"

namespace {

// Old files named walls by this type.
constexpr int16_t kOldWallType = 8;
constexpr int16_t kWallType = 6;
constexpr int16_t kCabinetType = 15;
// The kinds of edges that belong to an owner object.
constexpr int16_t kLineType = 31;
constexpr int16_t kArcType = 40;

int32_t readWideOrShort(baseIOStream& stream, bool wide)
{
    return wide ? stream.readInt32() : int32_t(stream.readInt16());
}

// Where the object sits in the list the reference counts in: a floor's walls
// or cabinets, else the plan's annotation list; -1 when it is in none.
int32_t listIndexOf(const basePlan* plan, const lobject* object)
{
    if (plan == nullptr || object == nullptr) {
        return -1;
    }
    if (auto* floor = const_cast<basePlan*>(plan)->asFloorPlan()) {
        if (object->which() == kWallType) {
            for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
                if (floor->getWalls().getAt(i) == object) {
                    return i;
                }
            }
            return -1;
        }
        if (object->which() == kCabinetType) {
            for (int32_t i = 0; i < floor->getCabinets().size(); ++i) {
                if (floor->getCabinets().getAt(i) == object) {
                    return i;
                }
            }
            return -1;
        }
    }
    const std::vector<lobject*>& list = plan->getAnnotationList();
    const auto found = std::find(list.begin(), list.end(), object);
    return found == list.end() ? -1 : int32_t(found - list.begin());
}

lobject* objectAtIndex(const basePlan* plan, int16_t type, int32_t index)
{
    if (plan == nullptr || index < 0) {
        return nullptr;
    }
    if (auto* floor = const_cast<basePlan*>(plan)->asFloorPlan()) {
        if (type == kWallType) {
            return floor->getWalls().getAt(index);
        }
        if (type == kCabinetType) {
            return floor->getCabinets().getAt(index);
        }
    }
    const std::vector<lobject*>& list = plan->getAnnotationList();
    return size_t(index) < list.size() ? list[size_t(index)] : nullptr;
}

// The segment of the object a leg follows: the wall's edit line, a line's
// own segment, else the object's box line.
pvector legSegmentOf(const lobject& object, int32_t edge)
{
    if (const auto* wall = dynamic_cast<const Wall*>(&object)) {
        return wall->getEdgeBox(std::max(edge, 0));
    }
    if (const auto* line = dynamic_cast<const Line*>(&object)) {
        return line->getPvector();
    }
    return object.getBox();
}

const pvector& failedSegment()
{
    static const pvector segment(Location2(0.0, 0.0), Vector2(0.0, 1.0, 0.0));
    return segment;
}

double legCross(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dy - a.dy * b.dx;
}

} // namespace

bool planHoldsLegObject(const basePlan* plan, const lobject* object)
{
    // By address only: the object may be gone.
    if (plan == nullptr || object == nullptr) {
        return false;
    }
    if (auto* floor = const_cast<basePlan*>(plan)->asFloorPlan()) {
        for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
            if (static_cast<const lobject*>(floor->getWalls().getAt(i)) == object) {
                return true;
            }
        }
        for (int32_t i = 0; i < floor->getCabinets().size(); ++i) {
            if (static_cast<const lobject*>(floor->getCabinets().getAt(i)) == object) {
                return true;
            }
        }
    }
    const std::vector<lobject*>& list = plan->getAnnotationList();
    return std::find(list.begin(), list.end(), object) != list.end();
}

// --- Leg references ----------------------------------------------------------------------

void sPtr::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    const bool wide = version >= kVersionLegRefWide;
    mSubId = version < kVersionDimenArcDoubles ? int16_t(stream.readInt8()) : stream.readInt16();
    mId = readWideOrShort(stream, wide);
    mType = stream.readInt16();
    if (version < kVersionLegRefWallType && mType == kOldWallType) {
        mType = kWallType;
    }
    mIndex = readWideOrShort(stream, wide);
    mEdge = readWideOrShort(stream, wide);
    for (int32_t& id : mPartIds) {
        id = readWideOrShort(stream, wide);
    }
    mPlan = stream.getCurrentPlan();
    mObject = nullptr;
}

void sPtr::write(baseIOStream& stream)
{
    // A reference made since loading is written with its index.
    refresh();
    stream.writeInt16(mSubId);
    stream.writeInt32(mId);
    stream.writeInt16(mType);
    stream.writeInt32(mIndex);
    stream.writeInt32(mEdge);
    for (const int32_t id : mPartIds) {
        stream.writeInt32(id);
    }
}

void sPtr::setObject(lobject* object, const Location2& pickPoint, int32_t edge, bool keep)
{
    mSubId = -1;
    mId = -1;
    mIndex = -1;
    if (!keep) {
        mEdge = edge;
        mPartIds = {-1, -1, -1, -1};
    }
    mObject = object;
    mPickPoint = pickPoint;
    mType = object != nullptr ? object->which() : int16_t(0);
    if (object == nullptr) {
        return;
    }
    if (mPlan == nullptr) {
        mPlan = object->getBasePlanPtr();
    }
    mIndex = listIndexOf(mPlan, object);
    if (mIndex >= 0 && keep) {
        mPlan = nullptr;
        mObject = nullptr;
    }
}

void sPtr::refresh()
{
    if (mIndex < 0 && mObject != nullptr) {
        setObject(mObject, mPickPoint, mEdge, true);
    }
}

void sPtr::copyFrom(const sPtr& other)
{
    mSubId = other.mSubId;
    mId = other.mId;
    mType = other.mType;
    mIndex = other.mIndex;
    mEdge = other.mEdge;
    mPartIds = other.mPartIds;
    mPickPoint = other.mPickPoint;
}

void sPtr::setFromPictureIndex(const picture& pictureList, const lobject& object)
{
    mIndex = -1;
    const auto& list = pictureList.getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        if (list.getAt(i) == &object) {
            mIndex = i;
            break;
        }
    }
    mId = kInBlockId;
    mObject = nullptr;
}

lobject* sPtr::resolve(const basePlan* plan) const
{
    // The cached object stands while the plan still holds it (a wall or a
    // cabinet in its lists, anything else among its objects).
    if (mObject != nullptr) {
        if (plan == nullptr) {
            return nullptr;
        }
        const int32_t index = listIndexOf(plan, mObject);
        return index >= 0 ? mObject : nullptr;
    }
    // A reference into a block names its object by the slot in the block's
    // CAD list.
    if (mId == kInBlockId && mBlock != nullptr) {
        const SparsePtrArray<CADObject*>& list = mBlock->getBlockList();
        return mIndex >= 0 && mIndex < list.size() ? list.getAt(mIndex) : nullptr;
    }
    if (plan == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "mpln != NULL");
        return nullptr;
    }
    return objectAtIndex(plan, mType, mIndex);
}

pvector sPtr::getSegment(const basePlan* plan, bool& failed) const
{
    failed = false;
    const lobject* object = resolve(plan);
    if (object == nullptr) {
        failed = true;
        return failedSegment();
    }
    const pvector segment = legSegmentOf(*object, mEdge);
    if (!(segment.getLength() > 0.0)) {
        failed = true;
        return failedSegment();
    }
    return segment;
}

// --- The arc -----------------------------------------------------------------------------

dimenArc::dimenArc(const dimenArc& other)
    : cirArc(other), mExtension(other.mExtension), mTextSize(other.mTextSize), mAngleStyle(other.mAngleStyle)
{
    for (int i = 0; i < 2; ++i) {
        mLegRef[size_t(i)].copyFrom(other.mLegRef[size_t(i)]);
        mLegRef[size_t(i)].mObject = other.mLegRef[size_t(i)].mObject;
        mLegRef[size_t(i)].mPlan = other.mLegRef[size_t(i)].mPlan;
        mLegRef[size_t(i)].mBlock = other.mLegRef[size_t(i)].mBlock;
    }
}

void dimenArc::setHoldingBlock(const cadBlock* block)
{
    for (sPtr& leg : mLegRef) {
        leg.mBlock = block;
    }
}

void dimenArc::joinPlan(basePlan* plan)
{
    cirArc::joinPlan(plan);
    mBasePlan = plan;
    for (sPtr& leg : mLegRef) {
        if (leg.mPlan == nullptr) {
            leg.mPlan = plan;
        }
    }
}

baseIOStream& dimenArc::read(baseIOStream& stream)
{
    cirArc::read(stream);
    readDimensionPart(stream);
    return stream;
}

void dimenArc::readDimensionPart(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version < kVersionDimenArcShowLength) {
        setFlags(uint8_t(getFlags() | kShowLength));
    }
    for (sPtr& leg : mLegRef) {
        leg.read(stream);
    }
    for (double& extension : mExtension) {
        extension = version < kVersionDimenArcDoubles ? double(stream.readFloat()) : stream.readDouble();
    }
    mTextSize = stream.readInt16();
    if (version < kVersionDimenArcUnpadded) {
        stream.skip(2);
    }
    mAngleStyle = version < kVersionDimenArcAngleStyle ? uint8_t(0) : stream.readUInt8();
    if (mBasePlan == nullptr) {
        mBasePlan = stream.getCurrentPlan();
    }
}

baseIOStream& dimenArc::write(baseIOStream& stream)
{
    cirArc::write(stream);
    writeDimensionPart(stream);
    return stream;
}

void dimenArc::writeDimensionPart(baseIOStream& stream)
{
    for (sPtr& leg : mLegRef) {
        leg.write(stream);
    }
    for (const double extension : mExtension) {
        stream.writeDouble(extension);
    }
    stream.writeInt16(mTextSize);
    stream.writeUInt8(mAngleStyle);
}

void dimenArc::update()
{
    cirArc::update();
    updateExtensions();
}

double dimenArc::unitLength() const
{
    const basePlan* plan = mBasePlan;
    const bool metric = plan != nullptr ? plan->isMetricDocument() : gUseMetric != 0;
    return metric ? 2.5 : 1.0;
}

int dimenArc::updateExtensions()
{
    const double radius = getRadius();
    for (int end = 0; end < 2; ++end) {
        bool failed = false;
        const pvector segment = mLegRef[size_t(end)].getSegment(mBasePlan, failed);
        if (failed) {
            return 1;
        }
        double r1 = getCenter().distanceTo(segment.getStart());
        double r2 = getCenter().distanceTo(segment.getEndPoint(ENDV));
        if (r1 > r2) {
            std::swap(r1, r2);
        }
        double extension = 0.0;
        if (radius < r1) {
            extension = r1 - radius;
        } else if (radius > r2) {
            extension = r2 - radius;
        }
        mExtension[size_t(end)] = extension;
    }
    return 0;
}

double dimenArc::getExtensionGap(int end) const
{
    const double unit = unitLength();
    const double gap = std::min(5.0 * unit, getPvector().getLength());
    const double extension = getExtension(end);
    if (extension > unit) {
        return -gap;
    }
    if (extension < -unit) {
        return gap;
    }
    return 0.0;
}

bool dimenArc::getExtensionLine(int end, Location2& from, Location2& to) const
{
    const double radius = getRadius();
    const double extension = getExtension(end);
    if (radius == 0.0 || !(std::fabs(extension) > unitLength())) {
        return false;
    }
    const Vector2 u(getCenter(), getEndPoint(end != 0 ? ENDV : STARTV));
    const double gap = getExtensionGap(end);
    const Location2& c = getCenter();
    // The gap is signed against the object's side: the line crosses the arc
    // by one gap and stops one gap short of the object.
    from = Location2(c.x + u.dx * (radius + gap), c.y + u.dy * (radius + gap));
    to = Location2(c.x + u.dx * (radius + extension + gap), c.y + u.dy * (radius + extension + gap));
    return true;
}

double dimenArc::getAngleDegrees() const
{
    const double radius = getRadius();
    if (!(radius > 0.0)) {
        return 0.0;
    }
    return getLength() / radius * 180.0 / std::numbers::pi;
}

std::string dimenArc::getAngleText() const
{
    return formatAngleString(getAngleDegrees(), mAngleStyle, 0);
}

double dimenArc::getTextHeight() const
{
    return getTextHeight(nullptr);
}

double dimenArc::getTextHeight(const basePlan* plan) const
{
    const basePlan* own = mBasePlan != nullptr ? mBasePlan : plan;
    if (mTextSize != kDefaultTextSize) {
        return mTextSize * (own != nullptr ? own->getFineIncrement() : gFineIncrement);
    }
    return own != nullptr ? own->getDefaultDimensionTextHeight() : 0.0;
}

void dimenArc::textLine(Location2& base, double& side) const
{
    const pvector& chord = getPvector();
    const Location2 start = chord.getStart();
    const Location2 middle = pointAtDistance2(getLength() / 2.0, STARTV);
    const Vector2& d = chord.getVector();
    // The signed distance of the midpoint from the chord, along its left
    // normal.
    const double offset = (middle.x - start.x) * -d.dy + (middle.y - start.y) * d.dx;
    base = Location2(start.x - d.dy * offset, start.y + d.dx * offset);
    const double c = d.dx * (start.y - middle.y) - d.dy * (start.x - middle.x);
    side = c >= 0.0 ? 1.0 : -1.0;
}

bool dimenArc::getTextCorners(std::array<Location2, 4>& corners, double minimumHeight) const
{
    if (getRadius() == 0.0 || mBasePlan == nullptr) {
        return false;
    }
    Location2 base;
    double side = 1.0;
    textLine(base, side);
    const double h = std::max(getTextHeight(), minimumHeight);
    // The text's width at the plan's dimension font: the average character
    // width of the program's texts.
    const double w = 0.68 * h * double(getAngleText().size());
    if (!(h > 0.0) || !(w > 0.0)) {
        return false;
    }
    const Vector2& d = getPvector().getVector();
    const double L = getPvector().getLength();
    const Vector2 n(d.dy, -d.dx, 1.0);
    const auto at = [&](double up, double along) {
        return Location2(base.x + n.dx * side * up + d.dx * along, base.y + n.dy * side * up + d.dy * along);
    };
    corners = {at(h / 2.0, L / 2.0 - w / 2.0), at(h / 2.0, L / 2.0 + w / 2.0), at(3.0 * h / 2.0, L / 2.0 + w / 2.0),
               at(3.0 * h / 2.0, L / 2.0 - w / 2.0)};
    return true;
}

bool dimenArc::textContains(const Location2& point, double minimumHeight) const
{
    std::array<Location2, 4> corners;
    if (!getTextCorners(corners, minimumHeight)) {
        return false;
    }
    // A convex quadrilateral: the point is inside when it lies on the same
    // side of every edge.
    int positive = 0;
    int negative = 0;
    for (size_t i = 0; i < 4; ++i) {
        const Location2& a = corners[i];
        const Location2& b = corners[(i + 1) % 4];
        const double c = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        positive += c > 0.0 ? 1 : 0;
        negative += c < 0.0 ? 1 : 0;
    }
    return positive == 0 || negative == 0;
}

// --- Arrows ------------------------------------------------------------------------------

const basePlan* dimenArc::defaultsPlan(const basePlan* plan) const
{
    const basePlan* own = mBasePlan != nullptr ? mBasePlan : plan;
    if (own == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "bPlan != NULL");
    }
    return own;
}

uint8_t dimenArc::getStoredArrowKind() const
{
    const ArrowRecord* record = getEndRecord();
    return record != nullptr ? uint8_t(record->getKind()) : kDefaultArrowKind;
}

int16_t dimenArc::getStoredArrowSize() const
{
    const ArrowRecord* record = getEndRecord();
    return record != nullptr ? record->getSize() : kDefaultArrowSize;
}

byLayerColor dimenArc::getStoredArrowColor() const
{
    const ArrowRecord* record = getEndRecord();
    return record != nullptr ? record->getColor() : byLayerColor(rgbColor(0, 0, 0), true);
}

int16_t dimenArc::getArrowKind(const basePlan* plan) const
{
    const uint8_t stored = getStoredArrowKind();
    if (stored != kDefaultArrowKind) {
        return stored;
    }
    uint8_t style = 0;
    int16_t size = 0;
    byLayerColor colour;
    if (const basePlan* defaults = defaultsPlan(plan)) {
        defaults->getDimensionArrowDefaults(style, size, colour);
    }
    return style;
}

void dimenArc::setArrowKind(int16_t kind)
{
    uint8_t style = 0;
    int16_t size = 0;
    byLayerColor colour;
    if (const basePlan* defaults = defaultsPlan(nullptr)) {
        defaults->getDimensionArrowDefaults(style, size, colour);
    }
    makeEndRecord();
    getEndRecord()->setKind(kind == style ? int16_t(kDefaultArrowKind) : int16_t(kind & 0xFF));
}

int16_t dimenArc::getArrowSize(const basePlan* plan) const
{
    const int16_t stored = getStoredArrowSize();
    if (stored != kDefaultArrowSize) {
        return stored;
    }
    uint8_t style = 0;
    int16_t size = 0;
    byLayerColor colour;
    if (const basePlan* defaults = defaultsPlan(plan)) {
        defaults->getDimensionArrowDefaults(style, size, colour);
    }
    return size;
}

void dimenArc::setArrowSize(int16_t size)
{
    uint8_t style = 0;
    int16_t defaultSize = 0;
    byLayerColor colour;
    if (const basePlan* defaults = defaultsPlan(nullptr)) {
        defaults->getDimensionArrowDefaults(style, defaultSize, colour);
    }
    makeEndRecord();
    getEndRecord()->setSize(size == defaultSize ? kDefaultArrowSize : size);
}

byLayerColor dimenArc::getArrowColor(const basePlan* plan) const
{
    const byLayerColor stored = getStoredArrowColor();
    if (!stored.isByLayer()) {
        return stored;
    }
    uint8_t style = 0;
    int16_t size = 0;
    byLayerColor colour;
    if (const basePlan* defaults = defaultsPlan(plan)) {
        defaults->getDimensionArrowDefaults(style, size, colour);
    }
    return colour;
}

void dimenArc::setArrowColor(const byLayerColor& colour)
{
    uint8_t style = 0;
    int16_t size = 0;
    byLayerColor defaultColour;
    if (const basePlan* defaults = defaultsPlan(nullptr)) {
        defaults->getDimensionArrowDefaults(style, size, defaultColour);
    }
    byLayerColor stored = colour;
    stored.setByLayer(colour == defaultColour);
    makeEndRecord();
    getEndRecord()->setColor(stored);
}

// --- Drawing -----------------------------------------------------------------------------

void dimenArc::drawText(drawingContext& context)
{
    // An arc inside a block has no plan of its own: it takes the defaults
    // of the plan it is drawn in.
    const basePlan* plan = mBasePlan != nullptr ? mBasePlan : context.getPlanPtr();
    if (plan == nullptr) {
        return;
    }
    Location2 base;
    double side = 1.0;
    textLine(base, side);
    const double h = getTextHeight(plan);
    if (!(h > 0.0)) {
        return;
    }
    const Vector2& d = getPvector().getVector();
    const double L = getPvector().getLength();
    const double up = side > 0.0 ? 0.25 * h : -0.25 * h;
    const Location2 at(base.x + d.dx * L / 2.0 + d.dy * up, base.y + d.dy * L / 2.0 - d.dx * up);
    // The text is set in the dimension font of its own, upright on the
    // screen, as dimension lines set theirs.
    double angle = std::fmod(context.getTransform().getTransform().getRotationDegrees(), 360.0);
    if (angle < 0.0) {
        angle += 360.0;
    }
    const fontObj font;
    const fontClass textStyle(context, font, 0, context.resolvePenColor(context.getColor()), 0, angle, h);
    context.drawFlatText(at, getAngleText(), h, 0.0, 0);
}

void dimenArc::drawObject(drawingContext& context)
{
    const ArcGeometry& arc = getArcGeometry();
    if (arc.radius != 0.0) {
        drawText(context);
    }
    context.drawArc(arc.center, arc.radius, getEndPoint(STARTV), getEndPoint(ENDV), arc.direction != 1);
    for (int end = 0; end < 2; ++end) {
        Location2 from;
        Location2 to;
        if (getExtensionLine(end, from, to)) {
            context.drawLine(from, to);
        }
    }
}

void dimenArc::addToBounds(TovelView* view, BoundingBox& box) const
{
    cirArc::addToBounds(view, box);
    const double radius = getRadius();
    for (int end = 0; end < 2; ++end) {
        const double extension = getExtension(end);
        if (radius == 0.0 || std::fabs(extension) < unitLength()) {
            continue;
        }
        const Vector2 u(getCenter(), getEndPoint(end != 0 ? ENDV : STARTV));
        box.extendXY(Location2(getCenter().x + u.dx * (radius + extension), getCenter().y + u.dy * (radius + extension)));
    }
    if (mBasePlan == nullptr) {
        return;
    }
    std::array<Location2, 4> corners;
    if (getTextCorners(corners, 0.0)) {
        for (const Location2& corner : corners) {
            box.extendXY(corner);
        }
    }
    const double arrow = getArrowSize(mBasePlan) * mBasePlan->getFineIncrement();
    for (const int16_t end : {STARTV, ENDV}) {
        const Location2 p = getEndPoint(end);
        box.extendXY(Location2(p.x - arrow, p.y - arrow));
        box.extendXY(Location2(p.x + arrow, p.y + arrow));
    }
}

// --- Finding and fitting -------------------------------------------------------------------

dimenArc* findAngularDimensionAt(const Location2& point, double tolerance, const basePlan* plan)
{
    if (plan == nullptr) {
        return nullptr;
    }
    dimenArc* nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    for (lobject* object : plan->getAnnotationList()) {
        auto* arc = dynamic_cast<dimenArc*>(object);
        double distance = 0.0;
        if (arc != nullptr && arc->isNear(point, tolerance, distance) && distance < best) {
            best = distance;
            nearest = arc;
        }
    }
    if (nearest != nullptr && best < tolerance) {
        return nearest;
    }
    for (lobject* object : plan->getAnnotationList()) {
        auto* arc = dynamic_cast<dimenArc*>(object);
        if (arc != nullptr && arc->textContains(point, 0.0)) {
            return arc;
        }
    }
    return nullptr;
}

namespace {

// Where two legs meet as infinite lines; false when a leg is degenerate or
// they are parallel.
bool legsMeet(const pvector& a, const pvector& b, Location2& meeting)
{
    for (const pvector* leg : {&a, &b}) {
        const Vector2& v = leg->getVector();
        const double unit = v.dx * v.dx + v.dy * v.dy;
        if (leg->getLength() < 0.00001 && (unit < 0.9 || unit > 1.1)) {
            return false;
        }
    }
    const Vector2& u = a.getVector();
    const Vector2& v = b.getVector();
    const double denominator = legCross(u, v);
    if (std::fabs(denominator) < 0.01) {
        return false;
    }
    const Vector2 between(b.getStart().x - a.getStart().x, b.getStart().y - a.getStart().y, 1.0);
    const double t = (between.dx * v.dy - between.dy * v.dx) / denominator;
    meeting = Location2(a.getStart().x + u.dx * t, a.getStart().y + u.dy * t);
    return true;
}

// Whether the point's projection falls within the segment.
bool projectsInto(const pvector& segment, const Location2& point)
{
    const Vector2& d = segment.getVector();
    const double along = (point.x - segment.getStart().x) * d.dx + (point.y - segment.getStart().y) * d.dy;
    return along >= 0.0 && along <= segment.getLength();
}

// The owner object of an edge that belongs to one.
const lobject* changedObjectOf(const lobject* changed)
{
    if (changed == nullptr) {
        return nullptr;
    }
    const int16_t type = changed->which();
    if (type == kLineType || type == kArcType) {
        if (const lobject* owner = const_cast<lobject*>(changed)->getRootOwner(); owner != nullptr && owner != changed) {
            return owner;
        }
    }
    return changed;
}

} // namespace

std::unique_ptr<dimenArc> updateAngularDimensionsOf(lobject* changed, basePlan* plan, bool forceDelete,
                                                     const std::vector<lobject*>& excluded)
{
    std::unique_ptr<dimenArc> handedBack;
    if (plan == nullptr) {
        return handedBack;
    }
    std::vector<dimenArc*> arcs;
    for (lobject* object : plan->getAnnotationList()) {
        if (auto* arc = dynamic_cast<dimenArc*>(object); arc != nullptr && arc->which() == dimenArc::kType) {
            arcs.push_back(arc);
        }
    }
    if (arcs.empty()) {
        return handedBack;
    }
    const lobject* target = changedObjectOf(changed);
    // An arc that goes is taken out of the plan; the changed one is handed
    // back, the others are deleted at once.
    const auto remove = [&](dimenArc* arc) {
        plan->invalidateObject(arc, -1, true);
        plan->removeAnnotation(arc);
        if (arc == changed) {
            handedBack.reset(arc);
        } else {
            delete arc;
        }
    };
    for (dimenArc* arc : arcs) {
        const bool isChanged = arc == changed;
        bool takesPart = isChanged;
        for (int leg = 0; leg < 2 && !takesPart; ++leg) {
            takesPart = target != nullptr && arc->getLegRef(leg).resolve(plan) == target;
        }
        if (!takesPart || std::find(excluded.begin(), excluded.end(), arc) != excluded.end()) {
            continue;
        }
        plan->invalidateObject(arc, -1, false);
        std::array<pvector, 2> legs;
        bool failed = false;
        for (int leg = 0; leg < 2; ++leg) {
            bool legFailed = false;
            legs[size_t(leg)] = arc->getLegRef(leg).getSegment(plan, legFailed);
            failed = failed || legFailed;
        }
        const Location2 oldCentre = arc->getCenter();
        const double radius = arc->getRadius();
        const std::array<Vector2, 2> oldEnds{Vector2(oldCentre, arc->getEndPoint(STARTV)),
                                             Vector2(oldCentre, arc->getEndPoint(ENDV))};
        if (forceDelete || failed) {
            // The changed arc is left as it is (its caller still works on
            // it); any other arc goes.
            if (!isChanged) {
                remove(arc);
            }
            continue;
        }
        Location2 centre;
        if (!legsMeet(legs[0], legs[1], centre)) {
            remove(arc);
            continue;
        }
        std::array<Location2, 2> ends;
        for (size_t leg = 0; leg < 2; ++leg) {
            Vector2 direction = legs[leg].getVector();
            if (direction.dx * oldEnds[leg].dx + direction.dy * oldEnds[leg].dy < 0.0) {
                direction = Vector2(-direction.dx, -direction.dy, direction.length);
            }
            ends[leg] = Location2(centre.x + direction.dx * radius, centre.y + direction.dy * radius);
            if (!projectsInto(legs[leg], ends[leg])) {
                const Location2 other(centre.x - direction.dx * radius, centre.y - direction.dy * radius);
                if (projectsInto(legs[leg], other)) {
                    ends[leg] = other;
                }
            }
        }
        const double chordLength = ends[0].distanceTo(ends[1]);
        const pvector chord = chordLength > 0.0 ? pvector(ends[0], ends[1])
                                                : pvector(ends[0], Vector2(0.0, 1.0, 0.0));
        arc->setFromChord(chord, centre, arc->getArcGeometry().direction);
        plan->invalidateObject(arc, -1, true);
        if (arc->updateExtensions() != 0) {
            remove(arc);
        }
    }
    return handedBack;
}
