// The numbers and words a room shows (its areas, name and dimensions), the
// label text linked to it, the anchor of that label, and the clip region
// that confines drawing to the room.
#include <algorithm>
#include <cmath>

#include "cad/PolygonBoolean.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/AreaFormat.h"
#include "foundation/Units.h"
#include "foundation/lengthFormat.h"
#include "host/DrawDevice.h"
#include "materials/wallRoomObject.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "text/textObj.h"
#include "wall/Wall.h"
#include "wall/Wallcovering.h"

namespace {

// The clip region held by setClipRegion, with the device it was selected
// into and the save it restores: one region at a time.
struct HeldRoomClip {
    // Null means no clip is held; a restore then leaves the device alone.
    host::Device* device = nullptr;
    int save = -1;
};
HeldRoomClip gHeldRoomClip;

} // namespace

// Takes the area inside the exterior room's outline and subtracts the rooms that do not count as
// living space. An invalid room or one without a plan leaves mLivingArea as it was, so a value
// read from a file survives until the rebuild.
void room::computeLivingArea()
{
    if (!mValid || mPlan == nullptr) {
        return;
    }
    double box[4];
    getWallSideBounds(box);
    // The exterior room's signed area is negative, because its outline runs the other way round;
    // negating it gives the enclosed area.
    double a = -mSignedArea;
    SparsePtrArray<room*>& rooms = mPlan->getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        const room* r = rooms.getAt(i);
        if (r == nullptr || r == this) {
            continue;
        }
        const int16_t group = r->getRoomTypeGroup(false);
        // Out go open-below rooms (group 2), attics (group 9), garages (type 26) and group 0,
        // which holds courts, porches, decks and balconies. Other exterior rooms also fall under
        // group 0 unless excepted here, and subtracting their negative area would add to the
        // total.
        const bool notLiving = group == 2 || group == 9 || (group == 0 && r->mRoomType != RoomType::kExterior) ||
                               r->mRoomType == 26;
        const Location2& p = r->mLabelPoint;
        // A room counts as inside by its label point alone. The box is left, top, right, bottom
        // with y upwards, so box[3] is the lower bound: with a box of 0, 300, 400, 0 the point
        // (100, 50) lies inside.
        if (notLiving && p.x >= box[0] && p.x <= box[2] && p.y >= box[3] && p.y <= box[1]) {
            a -= r->mSignedArea;
        }
    }
    a = std::max(a, 0.0);
    const auto whole = static_cast<int64_t>(std::llround(a));
    int32_t living = static_cast<int32_t>(std::llround(double(whole / gAreaFactor)));
    // In metric a tenth of the number is kept, cut to a whole: 1237 becomes 123.
    // getStandardAreaNumber multiplies by ten again and so returns 1230.
    if (gUseMetric != 0) {
        living /= 10;
    }
    mLivingArea = living;
}

// For the exterior room this recomputes and stores mLivingArea on each call, which is why it is
// not const. Other rooms use their own signed area, rounded to a whole unit.
double room::getStandardAreaNumber()
{
    if (mRoomType == RoomType::kExterior) {
        computeLivingArea();
        return gUseMetric != 0 ? mLivingArea * 10.0 : mLivingArea;
    }
    return std::round(mSignedArea / gAreaFactor);
}

double room::getInteriorAreaNumber()
{
    // The exterior room shows its living area in both places; its own mInteriorArea is not used.
    if (mRoomType == RoomType::kExterior) {
        return getStandardAreaNumber();
    }
    return std::round(mInteriorArea / gAreaFactor);
}

std::string room::getStandardAreaText() { return formatAreaWithUnit(getStandardAreaNumber()); }

std::string room::getInteriorAreaText() { return formatAreaWithUnit(getInteriorAreaNumber()); }

std::string room::getLabelName() const { return mUsesDefaultName ? getTypeName() : mOwnName; }

// Throws when the room has no plan or the plan has no general information, so callers must test
// both first. The text comes from mDimensions, not from the mRoundedDimensions that the file
// stores.
std::string room::getDimensionsText() const
{
    if (mPlan == nullptr) {
        VIX_THROW(kVixNullPointer, "getFloorPlanPtr()");
    }
    if (mPlan->getGenInfo() == nullptr) {
        VIX_THROW(kVixNullPointer, "getFloorPlanPtr()->getGenInfo()");
    }
    const lengthFormat format;
    return format.format(mDimensions[0]) + " x " + format.format(mDimensions[1]);
}

// --- The label ---------------------------------------------------------------------

namespace {

// A number no room label of the list carries yet.
int32_t freeLabelNumber(SparsePtrArray<lobject*>& list)
{
    // One above the highest number in use, so gaps are not filled: texts numbered 0, 4 and -1 give
    // 5, and an empty list gives 0. Every text object counts, room label or not.
    int32_t id = 0;
    for (int32_t i = 0; i < list.size(); ++i) {
        if (const auto* other = dynamic_cast<const textObj*>(list.getAt(i))) {
            id = std::max(id, other->getObjectId() + 1);
        }
    }
    return id;
}

} // namespace

// Looks the label up by number, or by stored identity while the room has no number yet. It scans
// the plan's objects on each call and keeps no pointer, so a label deleted elsewhere is simply not
// found.
textObj* room::getRoomText() const
{
    if (mPlan == nullptr) {
        return nullptr;
    }
    SparsePtrArray<lobject*>& objects = mPlan->getPicture().getObjectList();
    if (mLabelId >= 0) {
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* text = dynamic_cast<textObj*>(objects.getAt(i));
            if (text != nullptr && text->isRoomLabel() && text->getObjectId() == mLabelId) {
                return text;
            }
        }
        // A numbered room does not fall back to the identity; getLabel relies on this null to
        // notice a label that is gone.
        return nullptr;
    }
    // A room read from a file names its label by the label's identity: the
    // label found is numbered for the room again.
    const simpleID stored = mRoomTextPtr.getTargetID();
    if (stored.isNone()) {
        return nullptr;
    }
    for (int32_t i = 0; i < objects.size(); ++i) {
        auto* text = dynamic_cast<textObj*>(objects.getAt(i));
        // Only a label without a number is taken, so one already numbered for a room is not
        // claimed again.
        if (text != nullptr && text->isRoomLabel() && text->getObjectId() < 0 && text->hasManager() &&
            text->getID() == stored) {
            const int32_t id = freeLabelNumber(objects);
            text->setObjectId(id);
            // Storing the number in a const method makes the next call take the direct path above.
            // The text was given the same number first, so the two agree.
            const_cast<room*>(this)->mLabelId = id;
            return text;
        }
    }
    return nullptr;
}

int32_t room::getRoomTextId() const { return mLabelId; }

void room::setRoomTextId(int32_t id) { mLabelId = mPlan != nullptr ? id : -1; }

// Both links are cleared even when no label was found. If mRoomTextPtr stayed set, getRoomText
// would go on searching for the old identity once mLabelId is -1.
void room::deleteRoomText()
{
    if (textObj* label = getRoomText(); label != nullptr && mPlan != nullptr) {
        picture& objects = mPlan->getPicture();
        const int32_t slot = objects.getObjectList().indexOf(label);
        if (slot >= 0) {
            objects.deleteObjectAt(slot);
        }
    }
    mLabelId = -1;
    mRoomTextPtr.clear();
}

// Replaces the room's label; null just removes it. With addToPlan false the caller must put the
// text in the plan's picture, since getRoomText finds it only there.
void room::setRoomText(textObj* text, bool addToPlan)
{
    // Without this test, deleteRoomText would delete the very text being set.
    if (text != nullptr && text == getRoomText()) {
        return;
    }
    deleteRoomText();
    if (text == nullptr || mPlan == nullptr) {
        return;
    }
    // Picked after the old label is gone and before the new one is added, so neither of them
    // affects the number.
    const int32_t id = freeLabelNumber(mPlan->getPicture().getObjectList());
    text->setObjectId(id);
    // getRoomText passes over texts without this flag, so the label could not be found again
    // without it.
    text->setTextFlags(uint8_t(text->getTextFlags() | textObj::kRoomLabel));
    if (addToPlan) {
        mPlan->getPicture().addObject(text);
        mPlan->invalidateObject(text, 0, false);
    }
    // The room's record names its label by the label's identity.
    if (!text->hasManager() && mPlan->getDocument() != nullptr) {
        text->setDocument(*mPlan->getDocument());
    }
    // The identity exists only once the text has a manager, so this has to follow setDocument.
    if (text->hasManager()) {
        mRoomTextPtr.setObject(text);
    }
    mLabelId = id;
}

void room::widenLabelRange(const drawingContext& context, double range[2]) const
{
    const textObj* text = getRoomText();
    if (text == nullptr || !context.isLayerDisplayed(text->getEffectiveLayerId())) {
        return;
    }
    text->addExtentTo(range);
    if (!context.isLayerDisplayed(LayerID(RoomTextLayer::kStandardArea)) && !context.isLayerDisplayed(LayerID(RoomTextLayer::kDimensions)) &&
        mRoomType != RoomType::kExterior) {
        return;
    }
    // Half of the range after the label was added to it, so whatever the caller had already
    // gathered counts too.
    const double h = (range[1] - range[0]) / 2.0;
    const size_t n = text->getText().size();
    // Short names get more room, as area or dimension lines can be wider than the name. For a
    // range of 0 to 10, h is 5: three letters add 10 on each side, giving -10 to 20, while six
    // letters or none add 5.
    const double x = n == 0 || n > 5 ? h : 6.0 * h / double(n);
    range[0] -= x;
    range[1] += x;
}

const Location2* room::getLabelAnchor() const
{
    // Shared by all rooms: the returned pointer holds good only until the next call, for whichever
    // room, so callers should copy the point.
    static Location2 anchor;
    if (mPlan == nullptr) {
        return nullptr;
    }
    anchor = mLabelPoint;
    // The stored point serves when picking there finds this room; otherwise the label's own
    // position is tried under the same test. A room without a label gets its stored point back
    // even though the pick failed.
    if (mPlan->pickRoomAt(anchor) == this) {
        return &anchor;
    }
    if (const textObj* text = getRoomText()) {
        anchor = text->getPosition();
        if (mPlan->pickRoomAt(anchor) != this) {
            return nullptr;
        }
    }
    return &anchor;
}

// --- Clip region ---------------------------------------------------------------------

int16_t room::setClipRegion(drawingContext& context, int16_t restore)
{
    // No context draws into a CAD block on this platform yet; such a
    // context is to be passed over here.
    if (mWallSides.empty()) {
        return 0;
    }
    host::Device* device = context.getHDC();
    // The restore acts only on the device that took the clip. The return value is 1 only when a
    // clip was set, so this path gives 0 as well.
    if (restore != 0) {
        if (gHeldRoomClip.device != nullptr && gHeldRoomClip.device == device) {
            device->restore(gHeldRoomClip.save);
        }
        gHeldRoomClip = {};
        return 0;
    }
    // Forgets an earlier clip without restoring it, so each clip set must be restored before the
    // next one. The early returns below leave nothing held, and a restore after them does nothing.
    gHeldRoomClip = {};
    if (device == nullptr) {
        return 0;
    }
    const double base = mPlan != nullptr ? getRoomFloorLevel(this, mPlan, true) : 0.0;
    const int32_t height = static_cast<int32_t>(std::lround(base * gLengthSubdivisions)) + 11 * gStepsPerInch;
    std::vector<std::unique_ptr<polyLineS>> outlines;
    buildOutline(height, outlines, 0x80, nullptr, 0);
    if (outlines.empty()) {
        return 0;
    }
    // The outline within the visible rectangle.
    const ContextRect& visible = context.getVisibleRect();
    // Device and plan axes may run opposite ways, so the corners are sorted by min and max. With
    // c0 at (0, 100) and c1 at (200, 0) the window still runs from (0, 0) to (200, 100).
    const Location2 c0 = context.deviceToPlan(Location2(visible.left, visible.top));
    const Location2 c1 = context.deviceToPlan(Location2(visible.right, visible.bottom));
    const Location2 corners[4] = {Location2(std::min(c0.x, c1.x), std::min(c0.y, c1.y)),
                                  Location2(std::min(c0.x, c1.x), std::max(c0.y, c1.y)),
                                  Location2(std::max(c0.x, c1.x), std::max(c0.y, c1.y)),
                                  Location2(std::max(c0.x, c1.x), std::min(c0.y, c1.y))};
    polyLineS window;
    window.setFromPointArray(corners, 4, true);
    window.fixOrientation();
    std::vector<polyLine*> clipped;
    mergePolyLines(outlines.front().get(), &window, clipped, 1);
    // mergePolyLines hands over raw pointers. The first piece is kept and used for the clip; the
    // loop frees the others.
    std::unique_ptr<polyLine> result(clipped.empty() ? nullptr : clipped.front());
    for (size_t i = 1; i < clipped.size(); ++i) {
        delete clipped[i];
    }
    if (result == nullptr) {
        return 0;
    }
    std::vector<Location2> points;
    result->getVertices(points);
    // Every vertex goes into the region: an outline of many corners is
    // clipped whole.
    std::vector<host::DevPoint> devicePoints;
    devicePoints.reserve(points.size());
    for (const Location2& p : points) {
        const Location2 d = context.planToDevice(p);
        devicePoints.push_back({static_cast<int32_t>(std::lround(d.x)), static_cast<int32_t>(std::lround(d.y))});
    }
    if (devicePoints.size() < 3) {
        return 0;
    }
    // The state is saved before the region is selected, so restoring it brings back the clip that
    // was in force before.
    gHeldRoomClip.device = device;
    gHeldRoomClip.save = device->save();
    host::Region* region =
        host::createPolygonRegion(devicePoints.data(), int(devicePoints.size()), host::PolyFillMode::Winding);
    device->selectClipRegion(region);
    host::deleteObject(region);
    return 1;
}

// Brings the label in line with the room's name and type, creating it if there is none. The
// setters for type, name and default name end here, so it must cope with a room that has no plan
// or walls yet.
void room::refreshLabel()
{
    if (mPlan == nullptr || mWallSides.empty()) {
        return;
    }
    const bool named = !mUsesDefaultName && !mOwnName.empty();
    // An unspecified room gets no label unless it has a name of its own. A label it already has is
    // left as it is.
    if (mRoomType == RoomType::kUnspecified && !named) {
        return;
    }
    const std::string text = getLabelText();
    if (textObj* label = getRoomText()) {
        // A label already in the plan carries the room label defaults' text
        // after the name.
        const genPlanInfo* defaults = mPlan->getGenInfo();
        label->setText(defaults != nullptr ? text + defaults->getRoomLabelSuffix() : text);
        return;
    }
    if (mPlan->getGenInfo() == nullptr) {
        return;
    }
    std::unique_ptr<textObj> label = makeRoomText(text);
    // release gives the text up to the plan's picture. That holds because mPlan was tested above
    // and setRoomText adds the text when told to.
    setRoomText(label.release(), true);
}

// --- The label through the rebuild ----------------------------------------------------------

namespace {

// A room's label reference names no label any more.
constexpr int kDanglingRoomLabel = 272032275;

} // namespace

textObj* room::getLabel()
{
    // Tests the number only: a room fresh from a file has -1 and gets null here until getRoomText
    // has matched its label by identity.
    if (mLabelId < 0 || mPlan == nullptr || mPlan->getDocument() == nullptr) {
        return nullptr;
    }
    textObj* label = getRoomText();
    if (label == nullptr) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kDanglingRoomLabel, nullptr, {},
                                    MessageValues{getRoomTypeName(mRoomType)});
        // Dropping the number means the lost label is reported once and not on every call.
        mLabelId = -1;
    }
    return label;
}

void room::showLabel(bool shown)
{
    if (mLabelId < 0) {
        return;
    }
    // The two flags have opposite senses, so equal values mean the label is in the wrong state. A
    // label already as wanted is not invalidated.
    if (textObj* label = getRoomText(); label != nullptr && label->isNeverDisplayed() == shown) {
        label->setNeverDisplayed(!shown);
        if (mPlan != nullptr) {
            mPlan->invalidateObject(label, 0, false);
        }
    }
}

room* plan::getExteriorRoom() const
{
    // Slots can be empty, hence the null test. The first exterior room in slot order wins, and a
    // floor without one gives null.
    for (int32_t i = 0; i < mRooms.size(); ++i) {
        if (room* r = mRooms.getAt(i); r != nullptr && r->getRoomType() == RoomType::kExterior) {
            return r;
        }
    }
    return nullptr;
}

int32_t plan::notifyWallOpenings()
{
    for (int32_t i = 0; i < mWalls.size(); ++i) {
        if (Wall* wall = mWalls.getAt(i)) {
            wall->refreshOpeningMuntins();
        }
    }
    return 1;
}

void collectWallSurfaceMaterials(const RoomWallSide& link, std::set<int16_t>& numbers)
{
    // Cleared first, so a link without a room, wall or plan defaults gives an empty set and not
    // the caller's old numbers.
    numbers.clear();
    const room* owner = link.roomPtr;
    const Wall* wall = link.wall;
    if (owner == nullptr || wall == nullptr) {
        return;
    }
    const auto* floor = dynamic_cast<const plan*>(wall->getBasePlanPtr());
    const genPlanInfo* defaults = floor != nullptr ? floor->getGenInfo() : nullptr;
    if (defaults == nullptr) {
        return;
    }
    // The surface is numbered opposite to the link: link side 0 asks for surface side 1, any other
    // for 0.
    const int16_t side = link.side == 0 ? 1 : 0;
    // The upper and the lower part of the wall can differ in type. When both have the same
    // material the set keeps one number.
    for (const int16_t type : {wall->getWallTypeIndex(), wall->getLowerWallTypeIndex()}) {
        wallRoomObject surface;
        surface.init(wall, owner, type, side);
        numbers.insert(surface.getMaterialNumber(defaults, 0));
    }
}

void collectWallCoveringMaterials(const RoomWallSide& link, std::set<int16_t>& numbers)
{
    numbers.clear();
    // A covering's material, the plan's default covering material when it
    // has none of its own.
    const auto addCovering = [&numbers](const Wallcovering& covering) { numbers.insert(covering.getMaterialNumber(0)); };
    if (const room* owner = link.roomPtr) {
        const plan* floor = owner->getFloorPlanPtr();
        // Unlike collectWallSurfaceMaterials, a missing plan or general information throws here.
        // If the wall's half throws, the set already holds the room's numbers.
        if (floor == nullptr) {
            VIX_THROW(kVixRequiredConditionFailed, "roomPtr->getBasePlanPtrAs<plan>()");
        }
        if (floor->getGenInfo() == nullptr) {
            VIX_THROW(kVixRequiredConditionFailed, "gInfo");
        }
        for (const Wallcovering& covering : owner->getWallCoverings()) {
            addCovering(covering);
        }
    }
    if (const Wall* wall = link.wall) {
        const auto* floor = dynamic_cast<const plan*>(wall->getBasePlanPtr());
        if (floor == nullptr) {
            VIX_THROW(kVixRequiredConditionFailed, "wallPtr->getBasePlanPtrAs<plan>()");
        }
        if (floor->getGenInfo() == nullptr) {
            VIX_THROW(kVixRequiredConditionFailed, "gInfo");
        }
        // One bit for each side of the wall: a covering flagged 0x3 counts for links on both
        // sides. The room's own coverings above are taken without a side test.
        const uint8_t onSide = link.side == 0 ? 0x1 : 0x2;
        for (const Wallcovering& covering : wall->getCoverings()) {
            if ((covering.getSideFlags() & onSide) != 0) {
                addCovering(covering);
            }
        }
    }
}
