#include "rooms/roomBox.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "shell/StatusText.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/AreaFormat.h"
#include "foundation/NumberFormat.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "foundation/drawTextAlongLine.h"
#include "foundation/rgbColor.h"
#include "model/SnapAlgorithm.h"
#include "rooms/room.h"
#include "shell/TovelView.h"

namespace {

// The unit steps boxes are laid out in: an inch and a foot, or their
// rounded metric counterparts.
double roomBoxInch() { return gUseMetric != 0 ? 2.5 : 1.0; }
double roomBoxFoot() { return gUseMetric != 0 ? 30.0 : 12.0; }
double roomBoxAreaUnit() { return gUseMetric != 0 ? 100.0 : 144.0; }

constexpr double kRoomBoxParallel = 0.0001;
constexpr int16_t kOutlinePolylineKind = 17;

// A side of a neighbour that one side of the box could line up with.
struct RoomBoxCandidate {
    pvector line;
    double offset = 0.0;  // signed, along the side's outward normal
    double weight = 0.0;
};

// The unit normal of a side pointing out of the box.
Vector2 roomBoxOutward(const roomBox& box, int side)
{
    const Vector2 d = box.getAxisDirection(STARTV);
    const Vector2 left(-d.dy, d.dx, 1.0);
    switch (side) {
    case 0: return left;
    case 1: return Vector2(-left.dx, -left.dy, 1.0);
    case 2: return Vector2(-d.dx, -d.dy, 1.0);
    default: return d;
    }
}

// The candidate from a neighbour's edge: parallel, within 12 inches of
// the side's line and overlapping it by more than a foot.
bool roomBoxCandidateOf(const pvector& side, const Vector2& outward, const pvector& edge, RoomBoxCandidate& out)
{
    const Vector2& d = side.getVector();
    const Vector2& e = edge.getVector();
    if (side.getLength() <= 0.0 || edge.getLength() <= 0.0 || std::fabs(d.dx * e.dy - d.dy * e.dx) > kRoomBoxParallel) {
        return false;
    }
    const Location2 s = side.getStart();
    const Location2 a = edge.getStart();
    const Location2 b = edge.getEndPoint(ENDV);
    const double offset = (a.x - s.x) * outward.dx + (a.y - s.y) * outward.dy;
    if (std::fabs(offset) > 12.0 * roomBoxInch()) {
        return false;
    }
    const double ta = (a.x - s.x) * d.dx + (a.y - s.y) * d.dy;
    const double tb = (b.x - s.x) * d.dx + (b.y - s.y) * d.dy;
    const double overlap = std::min(side.getLength(), std::max(ta, tb)) - std::max(0.0, std::min(ta, tb));
    if (overlap <= roomBoxFoot()) {
        return false;
    }
    out.line = edge;
    out.offset = offset;
    out.weight = 1.0 / std::max(std::fabs(offset), roomBoxInch());
    return true;
}

double roomBoxDrawKey(const roomBox& box)
{
    const double area = box.getLength() * box.getDepth();
    switch (box.getRoomBoxCommand()) {
    case roomBox::kEntryCommand:
    case roomBox::kHallCommand: return area;
    case roomBox::kStairsCommand:
    case roomBox::kStairwellCommand: return 20.0 * area;
    default: return -area;
    }
}

} // namespace

std::vector<roomBox*> collectRoomBoxes(const SparsePtrArray<lobject*>& objects, size_t limit)
{
    std::vector<roomBox*> boxes;
    for (int32_t i = 0; i < objects.size() && boxes.size() < limit; ++i) {
        if (auto* box = dynamic_cast<roomBox*>(objects.getAt(i))) {
            boxes.push_back(box);
        }
    }
    return boxes;
}

roomBox::roomBox()
{
    setFlags(uint8_t(getFlags() | kShowLength));
}

roomBox::roomBox(const roomBox& other)
    : BoxInterface(other), mCommand(other.mCommand), mLastDepth(other.mLastDepth), mLastLength(other.mLastLength)
{
}

roomBox::~roomBox() = default;

int32_t roomBox::getBoxRoomType() const
{
    return room::normalizeRoomType(mCommand - kCommandBase);
}

std::string roomBox::getBoxRoomTypeName() const
{
    return room::getRoomTypeName(getBoxRoomType());
}

baseIOStream& roomBox::read(baseIOStream& stream)
{
    BoxInterface::read(stream);
    mCommand = stream.readInt16();
    mLastDepth = stream.readDouble();
    mLastLength = stream.readDouble();
    return stream;
}

baseIOStream& roomBox::write(baseIOStream& stream)
{
    BoxInterface::write(stream);
    stream.writeInt16(mCommand);
    stream.writeDouble(mLastDepth);
    stream.writeDouble(mLastLength);
    return stream;
}

// --- Label -------------------------------------------------------------------------

roomBox::LabelLayout roomBox::getLabelLayout() const
{
    LabelLayout layout;
    double a = std::round(getDepth() - 4.0 * roomBoxInch());
    double b = std::round(getLength() - 4.0 * roomBoxInch());
    if (std::fabs(getAxisDirection(STARTV).dy) < 0.0001) {
        std::swap(a, b);
    }
    layout.first = a;
    layout.second = b;
    const double tenFeet = 10.0 * roomBoxFoot();
    // A narrow box reads up the plan; its long size then sets the scale
    // against ten feet.
    double scaleFirst = a;
    double scaleSecond = b;
    if (a < b && a < tenFeet) {
        layout.vertical = true;
        std::swap(scaleFirst, scaleSecond);
    }
    layout.scale =
        roomBoxInch() * std::min({1.0, scaleFirst / tenFeet, scaleSecond / (5.0 * roomBoxFoot())});
    return layout;
}

std::string roomBox::getSizeText(const lengthFormat& format) const
{
    const LabelLayout layout = getLabelLayout();
    return format.format(layout.first) + " x " + format.format(layout.second);
}

void roomBox::drawObject(drawingContext& context)
{
    BoxInterface::drawObject(context);
    if (context.getViewPtr() == nullptr) {
        throw VixException(__FILE_NAME__, __LINE__, kVixNullPointer, "context.getViewPtr()");
    }
    genPlanInfo* info = context.getViewPtr()->getGenInfo();
    if (info == nullptr) {
        throw VixException(__FILE_NAME__, __LINE__, kVixNullPointer, "context.getViewPtr()->getGenInfo()");
    }
    if (mCommand == kStairsCommand || mCommand == kStairwellCommand) {
        drawStairArrow(context);
    }
    const LabelLayout layout = getLabelLayout();
    if (layout.scale <= 0.0) {
        return;  // a box too small for its own label
    }
    const pvector line(getPosition(), layout.vertical ? Vector2(0.0, 1.0, 1.0) : Vector2(1.0, 0.0, 1.0));
    const rgbColor colour = context.isSingleColorMode() ? WindUtilState::getMovingColor() : rgbColor(0, 0, 0);
    const double inch = roomBoxInch();
    drawTextAlongLine(context, line, 0.0, -inch, getBoxRoomTypeName(), 18.0 * layout.scale, kTextAlongLineBackground,
                      colour);
    drawTextAlongLine(context, line, 0.0, inch, getSizeText(info->getNumberFormat().getFormat()),
                      15.0 * layout.scale, kTextAlongLineBackground, colour);
}

void roomBox::drawStairArrow(drawingContext& context) const
{
    // Up the run: along the centre line of the longer side, from 0.78 to
    // 0.93 of it, the head at the far end.
    const Vector2 d = getAxisDirection(STARTV);
    const bool alongDepth = getLength() < getDepth();
    const double ux = alongDepth ? -d.dy : d.dx;
    const double uy = alongDepth ? d.dx : d.dy;
    const double side = alongDepth ? getDepth() : getLength();
    const Location2 centre = getPosition();
    const Location2 tail(centre.x + ux * side * (0.78 - 0.5), centre.y + uy * side * (0.78 - 0.5));
    const Location2 tip(centre.x + ux * side * (0.93 - 0.5), centre.y + uy * side * (0.93 - 0.5));
    context.drawLine(tail, tip);
    const double head = std::min(10.0 * roomBoxInch(), 0.15 * side);
    const double c = std::cos(0.5235987755982988);
    const double s = std::sin(0.5235987755982988);
    for (const double turn : {s, -s}) {
        const double bx = -(ux * c - uy * turn);
        const double by = -(uy * c + ux * turn);
        context.drawLine(tip, Location2(tip.x + bx * head, tip.y + by * head));
    }
}

// --- Arrangement -------------------------------------------------------------------------

int32_t roomBox::update(int32_t flags)
{
    const int32_t result = BoxInterface::update(flags);
    bool sizeChanged = false;
    if (getDepth() != mLastDepth || getLength() != mLastLength) {
        mLastDepth = getDepth();
        mLastLength = getLength();
        sizeChanged = true;
    }
    arrange(sizeChanged);
    return result;
}

double roomBox::countedArea(const std::vector<roomBox*>& boxes)
{
    double area = 0.0;
    for (const roomBox* box : boxes) {
        const int16_t command = box->getRoomBoxCommand();
        if (command != kPorchCommand && command != kDeckCommand && command != kGarageCommand) {
            area += box->getLength() * box->getDepth();
        }
    }
    return area;
}

std::string roomBox::areaStatusText(double area)
{
    return formatAreaNumber(area / roomBoxAreaUnit()) + (gUseMetric != 0 ? " sq m" : " sq ft");
}

void roomBox::arrange(bool sizeChanged)
{
    picture* owner = getPicture();
    if (owner == nullptr) {
        return;
    }
    SparsePtrArray<lobject*>& objects = owner->getObjectList();
    const std::vector<roomBox*> boxes = collectRoomBoxes(objects, kMaxArrangedBoxes);
    if (std::find(boxes.begin(), boxes.end(), this) == boxes.end()) {
        return;  // beyond the boxes one arrangement handles
    }
    std::vector<polyLineS2*> outlines;
    for (int32_t i = 0; i < objects.size() && outlines.size() < kMaxOutlinePolylines; ++i) {
        auto* outline = dynamic_cast<polyLineS2*>(objects.getAt(i));
        if (outline != nullptr && outline->which() == 49 && outline->isClosed() &&
            outline->getPolyType() == kOutlinePolylineKind) {
            outlines.push_back(outline);
        }
    }

    // Drawing order: the largest plain rooms first, entries and halls next,
    // stairs last, each box taking one of the slots the boxes held.
    if (sizeChanged) {
        std::vector<int32_t> slots;
        for (roomBox* box : boxes) {
            slots.push_back(box->getPictureIndex());
        }
        std::sort(slots.begin(), slots.end());
        std::vector<roomBox*> ordered = boxes;
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const roomBox* a, const roomBox* b) { return roomBoxDrawKey(*a) < roomBoxDrawKey(*b); });
        const bool slotsValid = std::all_of(slots.begin(), slots.end(), [&](int32_t slot) {
            return slot >= 0 && slot < objects.size() && dynamic_cast<roomBox*>(objects.getAt(slot)) != nullptr;
        });
        if (slotsValid) {
            for (size_t k = 0; k < ordered.size(); ++k) {
                objects.setAt(slots[k], ordered[k]);
                ordered[k]->setPictureIndex(slots[k]);
            }
        }
    }

    // Side alignment: per pair of opposite sides the best neighbour edge.
    auto bestFor = [&](int side, RoomBoxCandidate& best) {
        const pvector mine = getSide(side);
        const Vector2 outward = roomBoxOutward(*this, side);
        std::vector<RoomBoxCandidate> candidates;
        auto consider = [&](const pvector& edge) {
            RoomBoxCandidate candidate;
            if (candidates.size() < kMaxSideCandidates && roomBoxCandidateOf(mine, outward, edge, candidate)) {
                candidates.push_back(candidate);
            }
        };
        for (roomBox* other : boxes) {
            if (other != this) {
                for (int s = 0; s < 4; ++s) {
                    consider(other->getSide(s));
                }
            }
        }
        for (polyLineS2* outline : outlines) {
            for (int32_t e = 0; e < outline->numEdges(); ++e) {
                consider(outline->getEdgeBox(e));
            }
        }
        bool found = false;
        for (const RoomBoxCandidate& candidate : candidates) {
            if (!found || candidate.weight > best.weight) {
                best = candidate;
                found = true;
            }
        }
        return found;
    };
    int movedAxes = 0;
    int movedSide = -1;
    RoomBoxCandidate movedAlong;
    for (int pair = 0; pair < 2; ++pair) {
        const int sideA = pair * 2;
        const int sideB = sideA + 1;
        RoomBoxCandidate a;
        RoomBoxCandidate b;
        const bool hasA = bestFor(sideA, a);
        const bool hasB = bestFor(sideB, b);
        if (!hasA && !hasB) {
            continue;
        }
        const bool useA = hasA && (!hasB || a.weight >= b.weight);
        const int side = useA ? sideA : sideB;
        const RoomBoxCandidate& used = useA ? a : b;
        const Vector2 outward = roomBoxOutward(*this, side);
        if (used.offset != 0.0) {
            moveBy(Vector2(outward.dx, outward.dy, used.offset));
        }
        ++movedAxes;
        movedSide = side;
        movedAlong = used;
    }

    // End alignment: with one axis lined up, the nearer end of the
    // neighbour's side pulls the box along that side.
    if (movedAxes == 1) {
        const pvector mine = getSide(movedSide);
        const Vector2 d = mine.getVector();
        const Location2 s = mine.getStart();
        const Location2 e = mine.getEndPoint(ENDV);
        double bestShift = 0.0;
        bool found = false;
        for (const Location2 end : {movedAlong.line.getStart(), movedAlong.line.getEndPoint(ENDV)}) {
            for (const Location2 own : {s, e}) {
                const double shift = (end.x - own.x) * d.dx + (end.y - own.y) * d.dy;
                if (!found || std::fabs(shift) < std::fabs(bestShift)) {
                    bestShift = shift;
                    found = true;
                }
            }
        }
        if (found && std::fabs(bestShift) < 12.0 * roomBoxInch() && bestShift != 0.0) {
            moveBy(Vector2(d.dx, d.dy, bestShift));
        }
    }

    if (mCommand == kStairsCommand) {
        followWithStairwell();
    }
    setMainStatusText(areaStatusText(countedArea(boxes)));
}

void roomBox::followWithStairwell()
{
    auto* floorPlan = getPicture() != nullptr ? dynamic_cast<plan*>(getPicture()->getOwner()) : nullptr;
    if (floorPlan == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "pln != NULL");
        return;
    }
    Document* document = floorPlan->getDocument();
    if (floorPlan->getFloorNumber() != 1 || document == nullptr) {
        return;
    }
    plan* above = document->getFloorPlan(2);
    picture* abovePicture = above != nullptr ? above->getSheetPicture() : nullptr;
    if (abovePicture == nullptr) {
        return;
    }
    for (roomBox* box : collectRoomBoxes(abovePicture->getObjectList(), kMaxArrangedBoxes)) {
        if (box->getRoomBoxCommand() == kStairwellCommand) {
            box->setAxis(getAxis());
            box->setWidth(getWidth());
            return;
        }
    }
}

// --- Picking and snapping ------------------------------------------------------------------

double roomBox::pickScore(const Location2& point) const
{
    const pvector& axis = getAxis();
    const Vector2 d = axis.getVector();
    const Location2 s = axis.getStart();
    const double along = (point.x - s.x) * d.dx + (point.y - s.y) * d.dy;
    const double across = (point.x - s.x) * -d.dy + (point.y - s.y) * d.dx;
    if (along < 0.0 || along > axis.getLength() || std::fabs(across) > getDepth() / 2.0) {
        return 32766.0;
    }
    return 0.02 * getPosition().distanceTo(point);
}

void roomBox::adjustSnapAlgorithms(SnapAlgorithmList& algorithms)
{
    algorithms.clear();
    algorithms.push_back(std::make_shared<GenericSnapAlgorithm>(18));
    algorithms.push_back(std::make_shared<GenericSnapAlgorithm>(19));
}
