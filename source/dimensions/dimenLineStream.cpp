// The stored form of dimension lines, the plan's defaults their number
// settings follow, and the objects their marks name.
#include <cmath>
#include <cstdint>

#include "dimensions/DimensionDefaults.h"
#include "dimensions/dimenLine.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/LayerID.h"
#include "shell/TovelView.h"

namespace {

// The plan's dimension defaults, fresh for each question.
DimensionDefaults planDimensionDefaults(const basePlan& plan)
{
    DimensionDefaults defaults;
    plan.getDimensionDefaults(defaults);
    return defaults;
}

// Arrow styles of files before the renumbering: 2 to 4 moved up by one,
// those above by two.
uint8_t renumberedArrowStyle(uint8_t style)
{
    // Style 4 becomes 5 and style 5 becomes 7, while 0, 1 and 255 pass through. 255 is also the
    // value read sets where the file holds no arrow style.
    if (style > 1 && style < 255) {
        return static_cast<uint8_t>(style > 4 ? style + 2 : style + 1);
    }
    return style;
}

} // namespace

const basePlan* dimenLine::getDimensionPlan() const
{
    return mPlan;
}

bool dimenLine::isWrittenAsRecord() const
{
    // A single mark gives no distance to measure, so a line needs at least two, and a transient
    // kind is refused whatever its marks.
    return mMarks.size() >= 2 && !kindIsTransient(mKind);
}

dimenLine::dimenLine(double attachTolerance, basePlan* plan, const TovelView* view, int32_t mode) : mPlan(plan)
{
    // The kind starts as manual and applyCreationMode overrides it only for modes 2, 5 and 6, so
    // this assignment has to come before that call.
    mKind = kDimenManual;
    if (plan != nullptr) {
        const DimensionDefaults defaults = planDimensionDefaults(*plan);
        mLayer = defaults.getLayer();
        mExtension = defaults.mLineOffset;
    }
    applyCreationMode(mode, view);
    setAttachmentMargin(attachTolerance);
}

dimenLine::dimenLine(const Location2& start, const Location2& end, double attachTolerance, basePlan* plan,
                     const TovelView* view, int32_t mode)
    : dimenLine(attachTolerance, plan, view, mode)
{
    mBaseSegment = pvector(start, end);
    // The plan's list takes the bare address, so the object must stay where it is for as long as
    // it is listed. The constructor delegated to makes no entry.
    if (plan != nullptr) {
        plan->getDimensionList().push_back(this);
    }
}

void dimenLine::applyCreationMode(int32_t mode, const TovelView* view)
{
    // Any mode not tested here leaves the kind the constructor set. The view's option is tested
    // apart from the mode, so it can set the thickness flag on any kind.
    if (mode == 2 || mode == 5) {
        mKind = mode == 2 ? kDimenFromMode2 : kDimenFromMode5;
        mFlags |= kFlagNoThicknessNumbers;
    } else if (mode == 6) {
        mKind = kDimenElevation;
    }
    // Option 31 of the view: bit 31 of its first option word.
    if (view != nullptr && (view->getDisplayOptions()[0] & 0x80000000U) != 0) {
        mFlags |= kFlagNoThicknessNumbers;
    }
}

double dimenLine::getTextHeight() const
{
    // mTextSize counts fine increments: a size of 96 with an increment of 0.0625 gives a height of
    // 6. kDefaultTextSize is a marker, not a size, and hands the choice to the plan.
    if (mTextSize != kDefaultTextSize) {
        return mTextSize * (mPlan != nullptr ? mPlan->getFineIncrement() : gFineIncrement);
    }
    // Only the default size needs the plan; an explicit size can use the global increment. With no
    // plan the failure is reported and 1.0 returned, so drawing code still gets a nonzero height.
    if (mPlan == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getBasePlanPtr() != NULL");
        return 1.0;
    }
    return mPlan->getDefaultDimensionTextHeight();
}

// --- Number settings that follow the plan ---------------------------------------------------

bool dimenLine::showsSecondary(const basePlan* plan) const
{
    // Following the defaults takes both the switch and a plan. With a null plan the line answers
    // from its own settings even when the switch is set.
    return mSecondaryFromDefaults != 0 && plan != nullptr ? planDimensionDefaults(*plan).showsSecondary(nullptr)
                                                           : Dimension::showsSecondary(plan);
}

lengthFormat dimenLine::getPrimaryFormat(const basePlan* plan) const
{
    return mPrimaryFromDefaults != 0 && plan != nullptr ? planDimensionDefaults(*plan).getPrimaryFormat(nullptr)
                                                         : Dimension::getPrimaryFormat(plan);
}

lengthFormat dimenLine::getSecondaryFormat(const basePlan* plan) const
{
    return mSecondaryFromDefaults != 0 && plan != nullptr ? planDimensionDefaults(*plan).getSecondaryFormat(nullptr)
                                                           : Dimension::getSecondaryFormat(plan);
}

int32_t dimenLine::getTextPlacement(const basePlan* plan) const
{
    // Text placement has no switch of its own: it follows the one for the primary format, so
    // clearing mPrimaryFromDefaults detaches both.
    return mPrimaryFromDefaults != 0 && plan != nullptr ? planDimensionDefaults(*plan).getTextPlacement(nullptr)
                                                         : Dimension::getTextPlacement(plan);
}

bool dimenLine::showsRoundingSign(const basePlan* plan) const
{
    return mIndicatorsFromDefaults != 0 && plan != nullptr ? planDimensionDefaults(*plan).showsRoundingSign(nullptr)
                                                            : Dimension::showsRoundingSign(plan);
}

bool dimenLine::showsApproximateSign(const basePlan* plan) const
{
    return mIndicatorsFromDefaults != 0 && plan != nullptr ? planDimensionDefaults(*plan).showsApproximateSign(nullptr)
                                                            : Dimension::showsApproximateSign(plan);
}

// --- Stored form ------------------------------------------------------------------------------

baseIOStream& dimenLine::write(baseIOStream& stream)
{
    // Only the newest layout is written, so the fields here must agree in order and width with the
    // newest branches of read.
    writeIdentity(stream);
    writeDimensionPart(stream);
    // The line in 3D on the plan's plane: offset to the end, then the start.
    const Vector2& d = mBaseSegment.getVector();
    const Location2& start = mBaseSegment.getStart();
    // The base vector keeps direction and length apart, so the offset is their product. A line
    // from (10, 20) to (40, 20) has direction (1, 0) and length 30: it stores 30, 0, 0, then 10,
    // 20, 0, then the perpendicular 0, 1, 0.
    stream.writeDouble(d.dx * d.length);
    stream.writeDouble(d.dy * d.length);
    stream.writeDouble(0.0);
    stream.writeDouble(start.x);
    stream.writeDouble(start.y);
    stream.writeDouble(0.0);
    // Its left perpendicular.
    stream.writeDouble(-d.dy);
    stream.writeDouble(d.dx);
    stream.writeDouble(0.0);
    stream.writeInt16(mKind);
    stream.writeInt32(static_cast<int32_t>(mMarks.size()));
    for (dimenMark& mark : mMarks) {
        mark.write(stream);
    }
    stream.writeUInt8(mFlags);
    stream.writeInt16(mTextSize);
    stream.writeDouble(mExtension);
    stream.writeInt16(mLayerNumber);
    return stream;
}

baseIOStream& dimenLine::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // A plan given at construction wins over the stream's. It has to be known before the old
    // number format is converted further down, which asks the plan for its defaults.
    if (mPlan == nullptr) {
        mPlan = stream.getCurrentPlan();
    }
    if (v >= kVersionDimensionLineIdentity) {
        readIdentity(stream);
    } else if (managedDocument* document = stream.getManagedDocument()) {
        setDocument(*document);
    }
    readDimensionPart(stream);
    if (v >= kVersionDimensionLine3D) {
        const double ox = stream.readDouble();
        const double oy = stream.readDouble();
        stream.readDouble();
        const double sx = stream.readDouble();
        const double sy = stream.readDouble();
        stream.readDouble();
        mBaseSegment = pvector(Location2(sx, sy), Location2(sx + ox, sy + oy));
    } else {
        const double sx = stream.readDouble();
        const double sy = stream.readDouble();
        const double dx = stream.readDouble();
        const double dy = stream.readDouble();
        const double length = stream.readDouble();
        mBaseSegment = pvector(Location2(sx, sy), Location2(sx + dx * length, sy + dy * length));
    }
    if (v >= kVersionDimensionPart) {
        // The left perpendicular follows from the line on the plan's plane.
        stream.skip(24);
    }
    mKind = stream.readInt16();
    if (v < kVersionObjectUnpadded) {
        stream.skip(1);
    }
    if (v < kVersionDimensionLayerInPart) {
        LayerID layer;
        layer.read(stream);
        // The layer is read even when its value is then replaced, or the fields after it would be
        // taken from the wrong bytes.
        mLayer = v < kVersionDimensionLineOldDefaultLayer ? -55 : layer.value();
    }
    if (v < kVersionObjectUnpadded) {
        stream.skip(4);
    }
    mMarks.clear();
    if (v >= kVersionDimensionLineMarkRecords) {
        const int32_t count = stream.readInt32();
        if (count < 0) {
            throw baseIOStream::exception(baseIOStream::kBadData, "a negative dimension mark count");
        }
        // A mark takes at least 16 bytes in any layout.
        stream.checkCount(count, 16);
        // The count has passed its check before memory is taken for it: 1000 marks, for example,
        // need at least 16000 bytes.
        mMarks.resize(static_cast<size_t>(count));
        for (dimenMark& mark : mMarks) {
            mark.read(stream);
        }
    } else {
        // The marks follow in old records, read by the caller.
        const int16_t count = stream.readInt16();
        // Sizes the list only to remember the count, which readOldRecordMarks compares with the
        // array it reads at the end. A negative count becomes zero.
        mMarks.resize(static_cast<size_t>(count > 0 ? count : 0));
    }
    if (v < kVersionDimensionLinePad633) {
        stream.skip(1);
    }
    // write stores mFlags whole, so the always-shown bit may be in the file; it is masked out here
    // whatever the file says.
    mFlags = static_cast<uint8_t>(stream.readUInt8() & ~kFlagAlwaysShown);
    if (v < kVersionObjectUnpadded) {
        stream.skip(4);
    }
    if (v < kVersionMarkDistanceDouble) {
        stream.skip(8);
    }
    if (v < kVersionObjectUnpadded) {
        stream.skip(4);
    }
    // Stays at 255 for files older than the arrow fields, and is used below only for layouts that
    // hold no RGB colour.
    int legacyColourIndex = 255;
    if (v >= kVersionDimensionPart) {
        mTextSize = stream.readInt16();
    } else if (v >= kVersionDimensionLineArrows) {
        uint8_t style = stream.readUInt8();
        if (v < kVersionDimensionLineRgbColor) {
            legacyColourIndex = stream.readUInt8();
        }
        const int16_t size = stream.readInt16();
        mTextSize = stream.readInt16();
        if (v < kVersionArrowKindsRenumbered) {
            style = renumberedArrowStyle(style);
        }
        mArrowStyle = style;
        mArrowSize = static_cast<uint16_t>(size);
    } else {
        mArrowStyle = 255;
        mArrowSize = kDefaultArrowSize;
        mTextSize = kDefaultTextSize;
    }
    if (v < kVersionMarkSmartReference) {
        mFlags |= kFlagLegacyMarks;
    }
    if (v < kVersionDimensionDefaultsFormats && (mFlags & kFlagLegacyFormat) != 0) {
        // The line gets its own copy of the plan's primary format, turned into plain inches with a
        // quote mark as unit. Clearing mPrimaryFromDefaults makes the copy count: otherwise
        // getPrimaryFormat would go on answering from the plan.
        if (mPlan != nullptr && !mPlan->hasDisplayOptionBit(39)) {
            lengthFormat format = planDimensionDefaults(*mPlan).getPrimaryFormat(nullptr);
            format.mUnitName = "\"";
            format.mSmallUnitName.clear();
            format.mFeetInches = false;
            mPrimaryFormat = format;
            mPrimaryFromDefaults = 0;
        }
    }
    mFlags &= static_cast<uint8_t>(~kFlagLegacyFormat);
    if (v < kVersionDimensionPart) {
        if (v >= kVersionDimensionLineRgbColor) {
            mArrowColor.colour.red = stream.readUInt8();
            mArrowColor.colour.green = stream.readUInt8();
            mArrowColor.colour.blue = stream.readUInt8();
            mArrowColor.setByLayer(false);
        } else {
            mArrowColor.setFromColorIndex(legacyColourIndex, false);
        }
    }
    mExtension = v >= kVersionDimensionLineOffset ? stream.readDouble() : 0.0;
    if (v >= kVersionDimensionLineLayerNumber) {
        mLayerNumber = stream.readInt16();
    } else {
        mLayerNumber = 0;
    }
    // The old mark array begins where the line's own fields end, so this call has to stay last.
    if (v < kVersionDimensionLineMarkRecords) {
        readOldRecordMarks(stream);
    }
    return stream;
}

void dimenLine::readOldRecordMarks(baseIOStream& stream)
{
    // The line's record held only the count; the marks follow as their
    // own array, which must hold as many.
    if (mMarks.empty()) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "!dline->dMark.empty()");
        return;
    }
    std::vector<dimenMark> records = readLegacyMarkArray(stream);
    if (records.size() != mMarks.size()) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                             "dline->dMark.size() == toUnsignedInt(numItems)");
    }
    // The marks read are kept, however many came.
    mMarks = std::move(records);
}

void dimenLine::resolveMarkedObjects()
{
    // Fills only empty pointers, so it can be called again. A mark whose reference finds nothing
    // stays null, and isCentreMark, which looks at this pointer alone, then judges it by kind.
    for (dimenMark& mark : mMarks) {
        if (mark.object == nullptr) {
            mark.object = mark.getAttachedObject();
        }
    }
}
