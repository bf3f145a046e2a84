/*
 * Creates, copies, saves and loads the cross-section sheets of a document and builds the camera
 * that shows each one on the floor plans. The camera object is made on demand from the stored eye
 * point, view direction and camera settings, and is not written with the sheet. Writing uses one
 * current layout, while reading follows the stream's version through the older layouts, so the
 * order of the fields must agree between the two. A sheet belongs either to a floor or to the
 * document, and that decides which floor answers for it and which floors show its camera.
 */
#include "document/cadPlan.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "shell/StringTable.h"
#include "dimensions/dimenLine.h"
#include "document/CadPlanOwner.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/SheetStream.h"
#include "document/StreamContext.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Angles.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "foundation/rgbColor.h"
#include "foundation/devTrans.h"
#include "foundation/devTrans3.h"
#include "model/LayerID.h"
#include "model/TaggedObjectStream.h"
#include "view3d/camera.h"

namespace {

// "Cross Section".
constexpr int kCadPlanNameString = 8381;

} // namespace

// With a document, the sheet takes the next number and moves the counter on: at 4 the name ends in
// "4" and the counter becomes 5. A null document leaves the name bare and touches no counter,
// which the trial read in read() depends on.
cadPlan::cadPlan(Document* document)
    : TypedObject(document), mPlanTransform(std::make_unique<devTrans>()),
      mViewTransform(std::make_unique<devTrans3>()), mLayers(this)
{
    mName = loadResourceString(kCadPlanNameString);
    if (document != nullptr) {
        mName += " " + std::to_string(document->getNextCadPlanNumber());
        document->setNextCadPlanNumber(document->getNextCadPlanNumber() + 1);
    }
}

// The camera is not deleted here; it is only told to let go of this sheet.
cadPlan::~cadPlan()
{
    if (mCameraObject != nullptr) {
        mCameraObject->releaseFromCadPlan(*this);
    }
}

// Copies the content but never the identity: number, linked view, owner and camera object are not
// taken from the other sheet. They are reset when detach is set and otherwise keep the target's
// values. The other sheet must not be this one, since the lists are cleared before they are
// copied.
void cadPlan::assign(const cadPlan& other, bool detach)
{
    if (detach) {
        mNumber = -1;
        mLinkedView = nullptr;
        mOwner = nullptr;
        mCameraObject = nullptr;
    }
    mFloorNumber = other.mFloorNumber;
    mDisplayOptions = other.mDisplayOptions;
    mSaved = other.mSaved;
    mCamera = other.mCamera;
    mDimensionLength = other.mDimensionLength;
    mDefaultLength = other.mDefaultLength;
    mPlanByteSetting = other.mPlanByteSetting;

    // The target is new and empty: its lists hold nothing to delete.
    getAnnotationList().clear();
    getDimensionList().clear();
    for (const lobject* object : other.getAnnotationList()) {
        // Annotations and dimensions are cloned so that the sheets share no objects; null entries
        // and failed clones are skipped.
        if (lobject* copy = object != nullptr ? object->clone() : nullptr) {
            addAnnotation(copy);
        }
    }
    for (const lobject* dimension : other.getDimensionList()) {
        if (lobject* copy = dimension != nullptr ? dimension->clone() : nullptr) {
            getDimensionList().push_back(copy);
        }
    }

    *mPlanTransform = *other.mPlanTransform;
    *mViewTransform = *other.mViewTransform;
    mHasViewTransform = other.mHasViewTransform;
    // Takes over only the name of the current layer set, not the sets themselves.
    mLayers.copyCurrentSetName(other.mLayers);
    mEyePoint = other.mEyePoint;
    mViewDirection = other.mViewDirection;
    mViewKind = other.mViewKind;
    mLegacyLayerBits = other.mLegacyLayerBits;
    mSpareShort = other.mSpareShort;
    mCalloutSize = other.mCalloutSize;
    mCalloutFlag = other.mCalloutFlag;
    mName = other.mName;
    mTransformSet = other.mTransformSet;
}

// The unique_ptr frees the copy if assign throws; afterwards the caller owns it. Construction
// draws a number from the document, but assign then puts the original's name over the new one.
lobject* cadPlan::clone() const
{
    auto copy = std::make_unique<cadPlan>(mDocument);
    copy->assign(*this, true);
    return copy.release();
}

pvector cadPlan::computeSectionLine(const pvector& section, double& height) const
{
    constexpr double kSnapTolerance = 0.001;
    constexpr double kDegreesToRadians = M_PI / 180.0;
    // The view direction turned a quarter turn counterclockwise: a view of (0, 1) gives (-1, 0).
    // The angle is snapped in degrees and turned back into radians for setAngle.
    Vector2 across(-mViewDirection.y, mViewDirection.x);
    across.setAngle(snappedAngleDegrees(across, kSnapTolerance) * kDegreesToRadians);
    across.length = 1.0;
    const Vector2 along = section.getDirection(STARTV);
    // Turns the line round when the section runs towards negative x, so that both have the same
    // sense.
    if (along.dx < 0.0) {
        across.dx = -across.dx;
        across.dy = -across.dy;
    }
    // How far along the section the origin lies. Going back by that much from the plan's origin
    // gives the start: with a = 5 and across = (1, 0) it is (-5, 0).
    const double a = section.distanceAlong(STARTV, Location2(0.0, 0.0));
    Location2 start(-a * across.dx, -a * across.dy);
    const Location3 eye3 = mViewTransform->getEyePoint();
    const double h = start.distanceTo(Location2(eye3.x, eye3.y));
    start = Location2(start.x + h * across.dy, start.y - h * across.dx);
    // In the section the y coordinate is the height, which a line in plan cannot carry, so it goes
    // back separately.
    height = section.getStart().y;
    return pvector(start, Vector2(across.dx, across.dy, section.getLength()));
}

// Does nothing while a camera object exists, so changed settings show in a new camera only after
// the old one is gone.
void cadPlan::rebuildCamera()
{
    constexpr double kSnapTolerance = 0.0001;
    constexpr double kDegreesToRadians = M_PI / 180.0;
    // The two floor camera kinds.
    constexpr int32_t kFloorCamera = 7;
    constexpr int32_t kFloorCameraOther = 8;
    constexpr int32_t kRedrawArea = -1;
    if (mCameraObject != nullptr) {
        return;
    }
    // The camera stands at the eye and looks back along the view, squared
    // up to the axes when it is nearly so.
    camera::Position position;
    position.eyeX = mEyePoint.x;
    position.eyeY = mEyePoint.y;
    Vector2 looking(-mViewDirection.x, -mViewDirection.y);
    looking.setAngle(snappedAngleDegrees(looking, kSnapTolerance) * kDegreesToRadians);
    position.direction = looking;
    // A negative value means a depth on the other side: -120 becomes a depth of 120 with the
    // direction reversed. Without the section flag the value is not used and the depth keeps its
    // initial value.
    if (mCamera.sectionFlag != 0) {
        position.depth = mCamera.value;
        if (mCamera.value < 0.0) {
            position.depth = -mCamera.value;
            position.direction.dx = -position.direction.dx;
            position.direction.dy = -position.direction.dy;
        }
    }
    auto* built = new camera(mDocument, mCamera.sectionFlag != 0, position, mViewKind, mCamera.mode);
    built->setFlags(mCamera.flag1, mCamera.flag2);
    built->setPerspective(mViewKind == kFloorCamera || mViewKind == kFloorCameraOther || mViewKind == kViewFullCamera);
    // Sheet and camera are linked in both directions before update runs.
    built->setCadPlan(this);
    mCameraObject = built;
    built->update();
    // A floor shows the cameras of its own CAD plans; every floor shows
    // those of the document's.
    if (auto* floor = dynamic_cast<plan*>(mOwner)) {
        floor->invalidateObject(built, kRedrawArea, true);
    } else if (mDocument != nullptr) {
        mDocument->forEachFloor([built](plan& floor) { floor.invalidateObject(built, kRedrawArea, true); });
    }
}

// Sheets with a linked view draw no camera here. The others get theirs built on first use, even a
// wall elevation that is then skipped, because the kind is asked of the camera itself.
void DrawCadPlanCamera::operator()(cadPlan& sheet) const
{
    constexpr int32_t kWallElevationKind = 4;
    if (sheet.getLinkedView() != nullptr) {
        return;
    }
    if (sheet.getCameraObject() == nullptr) {
        sheet.rebuildCamera();
    }
    camera* shown = sheet.getCameraObject();
    if (shown == nullptr || (skipWallElevations && shown->getKind() == kWallElevationKind)) {
        return;
    }
    shown->drawObject(context);
}

// Accepts bits 0 to 127. The test comes before the cast, which would turn a negative bit into a
// huge index.
size_t cadPlan::optionIndex(int bit)
{
    if (bit < 0 || bit >= 128) {
        throw std::out_of_range("display option " + std::to_string(bit));
    }
    return static_cast<size_t>(bit);
}

// Unsaved sheets are also written as records while undo is being written, since undo has to be
// able to bring them back.
bool cadPlan::isWrittenAsRecord() const
{
    return mSaved != 0 || (mDocument != nullptr && mDocument->isWritingUndo());
}

// A sheet owned by the document has no floor of its own and uses floor 1. The result is null,
// after a failed assertion, if that does not exist either.
plan* cadPlan::getPlanPtr() const
{
    if (auto* floor = dynamic_cast<plan*>(mOwner)) {
        return floor;
    }
    plan* first = mDocument != nullptr ? mDocument->getFloorPlan(1) : nullptr;
    if (first == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "p != NULL");
    }
    return first;
}

void cadPlan::setDisplayOptions(const std::array<uint32_t, 4>& words)
{
    for (size_t n = 0; n < mDisplayOptions.size(); ++n) {
        // Option n is bit n % 32 of word n / 32; option 52, for instance, is bit 20 of the second
        // word.
        mDisplayOptions.set(n, ((words[n / 32] >> (n % 32)) & 1u) != 0);
    }
}

// Also marks the transform as set, a mark that is saved with the sheet.
void cadPlan::setPlanTransform(const devTrans& transform)
{
    *mPlanTransform = transform;
    mTransformSet = 1;
}

void cadPlan::setSceneTransform(const devTrans3& transform)
{
    *mViewTransform = transform;
}

// Writes the newest layout without version tests. A field added, moved or widened here needs the
// same step in readOwnFields or read, under a new version, or everything after it is read from the
// wrong place.
baseIOStream& cadPlan::write(baseIOStream& stream)
{
    basePlan::write(stream);
    subDocInfo::write(stream);
    stream.writeInt32(mNumber);
    stream.writeInt16(mDimensionLength);
    stream.writeDouble(mDefaultLength);
    stream.writeInt16(mSaved);
    stream.writeUInt8(mCamera.sectionFlag);
    stream.writeDouble(mCamera.value);
    stream.writeInt32(mCamera.mode);
    stream.writeUInt8(mCamera.flag1);
    stream.writeUInt8(mCamera.flag2);
    stream.writeUInt8(mPlanByteSetting);
    stream.writeInt32(mLegacyLayerBits);
    stream.writeInt16(mSpareShort);
    mEyePoint.write(stream);
    mViewDirection.write(stream);
    stream.writeInt16(mFloorNumber);
    stream.writeInt32(mViewKind);
    stream.writeInt32(mCalloutSize);
    stream.writeUInt8(mCalloutFlag);
    sheet_stream::writeOptions(stream, mDisplayOptions);
    sheet_stream::writeObjects(stream, getDimensionList());
    sheet_stream::writeObjects(stream, getAnnotationList());
    mLayers.write(stream);
    stream.writeString(mName);
    mPlanTransform->write(stream);
    stream.writeUInt8(mTransformSet);
    return stream;
}

// Reads the sheet's own fields in file order. Each old field has to be consumed even if its value
// is dropped, because the next read starts where it ends. Some old values are held back and
// applied at the end, once the fields they change have been read.
void cadPlan::readOwnFields(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // The drawing's number.
    mNumber = v >= kVersionCadPlanNumberWide ? stream.readInt32() : stream.readInt16();
    if (v < kVersionCadPlanUnpadded) {
        stream.skip(4);
    }
    // The dimension and default lengths, and the padding of older files.
    mDimensionLength = stream.readInt16();
    mDefaultLength = v >= kVersionCadPlanDefaultLengthDouble ? stream.readDouble() : stream.readInt16();
    if (v < kVersionCadPlanUnpadded) {
        stream.skip(4);
    }
    // Three stages of padding: 4 bytes before kVersionCadPlanPadWide, 8 from there up to
    // kVersionCadPlanPadGone, none afterwards.
    if (v < kVersionCadPlanPadWide) {
        stream.skip(4);
    }
    if (v >= kVersionCadPlanPadWide && v < kVersionCadPlanPadGone) {
        stream.skip(8);
    }
    if (v < kVersionCadPlanUnpadded) {
        stream.skip(20);
    }
    // The saved mark: an unsaved CAD plan goes with its view.
    mSaved = stream.readInt16();
    if (v < kVersionCadPlanUnpadded) {
        stream.skip(4);
    }
    // The camera settings, as far as the file's version keeps them.
    mCamera = CameraSettings();
    if (v >= kVersionCadPlanCameraSectionFlag) {
        mCamera.sectionFlag = stream.readUInt8();
    }
    mCamera.value = v >= kVersionCadPlanCameraValueDouble ? stream.readDouble() : stream.readInt16();
    if (v >= kVersionCadPlanCameraMode) {
        // Any stored mode other than 1 becomes 0.
        mCamera.mode = stream.readInt32() == 1 ? 1 : 0;
    }
    if (v >= kVersionCadPlanCameraFlags) {
        mCamera.flag1 = stream.readUInt8();
        mCamera.flag2 = stream.readUInt8();
    }
    // The plan byte, which older files kept one bit higher.
    mPlanByteSetting = stream.readUInt8();
    if (v < kVersionCadPlanPlanByteFull) {
        // A stored 6, for example, becomes 3.
        mPlanByteSetting = static_cast<uint8_t>(mPlanByteSetting >> 1);
    }
    if (v < kVersionCadPlanUnpadded) {
        stream.skip(1);
    }
    // The old display options, merged into the current ones at the end.
    std::bitset<128> scratch;
    // The oldest files hold 32 bits here, later ones a full option set, and the newest nothing.
    // The bits wait in scratch because the display options are still to be read and would
    // overwrite them.
    if (v < kVersionCadPlanOptionBytes) {
        scratch = std::bitset<128>(stream.readUInt32());
    } else if (v < kVersionCadPlanOptionsMerged) {
        scratch = sheet_stream::readOptions(stream);
    }
    // The old default layer of the text defaults, which keep no layer yet
    if (v < kVersionCadPlanTextLayerGone) {
        LayerID layer;
        layer.read(stream);
        LayerID dropped;
        dropped.read(stream);
        if (v < kVersionCadPlanUnpadded) {
            stream.skip(6);
        }
    }
    // The old dimension settings, which the dimension defaults do not
    // keep yet
    if (v < kVersionCadPlanLegacyDimensionsGone) {
        stream.readUInt8();
        if (v >= kVersionCadPlanColorSetting) {
            byLayerColor colour;
            colour.read(stream);
        } else {
            stream.readUInt8();
        }
        stream.readInt16();
    }
    // The old colour setting, which nothing keeps any more.
    if (v < kVersionCadPlanOldColourGone) {
        stream.skip(1);
        if (v < kVersionCadPlanColorSetting) {
            stream.skip(1);
        } else {
            byLayerColor dropped;
            dropped.read(stream);
        }
        stream.skip(2);
    }
    // The legacy layer bits; older files follow them with the first 32
    // display options, over the floor's own.
    mLegacyLayerBits = stream.readInt32();
    if (v < kVersionCadPlanOptionBytes) {
        const uint32_t low = stream.readUInt32();
        // The file has only options 0 to 31, so 32 to 127 come from the owning floor when it has a
        // genPlanInfo. For that the owner must be set before reading. The loop below then puts the
        // file's bits over the low ones.
        if (plan* floor = mOwner != nullptr ? dynamic_cast<plan*>(mOwner) : nullptr; floor && floor->getGenInfo()) {
            setDisplayOptions(floor->getDisplayOptions());
        }
        for (size_t n = 0; n < 32; ++n) {
            mDisplayOptions.set(n, ((low >> n) & 1u) != 0);
        }
    }
    // The spare value, the eye point, the view direction and the floor.
    mSpareShort = stream.readInt16();
    mEyePoint.read(stream);
    mViewDirection.read(stream);
    mFloorNumber = stream.readInt16();
    // The view kind; an old narrow kind out of range takes the default kind.
    if (v >= kVersionCadPlanViewKindWide) {
        mViewKind = stream.readInt32();
    } else {
        const int16_t kind = stream.readInt16();
        // Keeps 2 to 9; 1 and 10, for instance, both become 11.
        mViewKind = kind < 2 || kind > 9 ? 11 : kind;
    }
    // Very old files counted the dimension length in whole units.
    if (v < kVersionCadPlanDimensionSteps) {
        // A length of 2 becomes 32 with 16 subdivisions per unit.
        mDimensionLength = static_cast<int16_t>(mDimensionLength * gLengthSubdivisions);
    }
    // The callout size and flag.
    if (v == kVersionCadPlanCalloutShorts) {
        mCalloutSize = stream.readInt16();
        mCalloutFlag = stream.readInt16() != 0 ? 1 : 0;
    } else if (v >= kVersionCadPlanCalloutWide) {
        mCalloutSize = stream.readInt32();
        mCalloutFlag = stream.readUInt8();
    }
    // The display options, with what older files kept of them elsewhere.
    if (v >= kVersionCadPlanOptionBytes) {
        mDisplayOptions = sheet_stream::readOptions(stream);
    }
    if (v < kVersionCadPlanCameraSectionFlag) {
        mDisplayOptions.set(25, mCamera.sectionFlag != 0);
    }
    // Runs after the display options are final. Old option i moves to 52 + i, so 0 to 31 land on
    // 52 to 83 and replace what was there.
    if (v < kVersionCadPlanOptionsMerged) {
        for (size_t i = 0; i < 32; ++i) {
            mDisplayOptions.set(52 + i, scratch.test(i));
        }
    }
}

// Reads the base parts, the sheet's own fields, the objects and then the layers, name and
// transform, in the order of write. What an older file lacks keeps the value it had before the
// read.
baseIOStream& cadPlan::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // The header layout is settled before the real read by a trial read into a throwaway sheet.
    // That sheet has no document, so the trial uses up no sheet number.
    chooseHeaderLayout(stream, [](baseIOStream& scratch, bool) {
        cadPlan copy(nullptr);
        copy.read(scratch);
    });
    basePlan::read(stream);
    {
        // The braces limit the untagged scope to the subDocInfo part; the fields after it are read
        // outside it.
        const UntaggedPartScope header(stream);
        subDocInfo::read(stream);
    }
    readOwnFields(stream);
    // Files this old end here for the sheet, without objects, layers, name or transform, so a new
    // sheet keeps the name its constructor gave it.
    if (v < kVersionLayerGroupsInPlan) {
        return stream;
    }
    // The dimension lines go to the front, so they come back reversed.
    sheet_stream::readDimensionLines(stream, *this, true);
    sheet_stream::readAnnotations(stream, *this);
    // The order of the test matters: only older files have the presence byte, and the short
    // circuit keeps it from being read out of newer ones.
    if (v >= kVersionCadPlanLayersAlways || stream.readUInt8() == 1) {
        mLayers.read(stream);
    }
    if (v < kVersionCadPlanPictureAlways) {
        // The old presence byte of the drawing's CAD objects.
        stream.readUInt8();
    }
    // Replaces the numbered name from the constructor; sheets from older files keep that one.
    if (v >= kVersionCadPlanNameStored) {
        mName = stream.readString();
    }
    // The plan's transform and whether it is set.
    if (v >= kVersionCadPlanTransform) {
        mPlanTransform->read(stream);
        mTransformSet = stream.readUInt8();
    }
    return stream;
}
