#include "dimensions/Dimension.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "foundation/Location2.h"
#include "model/LayerID.h"
#include "model/RelativeReference.h"

namespace {

// The plan's default arrow style, size and colour.
struct PlanArrowSettings {
    explicit PlanArrowSettings(const basePlan& plan) { plan.getDimensionArrowDefaults(style, size, colour); }
    uint8_t style = 0;
    int16_t size = 0;
    byLayerColor colour;
};

} // namespace

Dimension::Dimension() = default;

Dimension::Dimension(uint8_t arrowStyle, uint16_t arrowSize, bool fromDefaults)
    : mArrowStyle(arrowStyle),
      mArrowSize(arrowSize),
      mArrowColor(rgbColor(0, 0, 0), false),
      mPrimaryFromDefaults(fromDefaults ? 1 : 0),
      mSecondaryFromDefaults(fromDefaults ? 1 : 0),
      mIndicatorsFromDefaults(fromDefaults ? 1 : 0)
{
}

// --- Stored form ---------------------------------------------------------------------

baseIOStream& Dimension::read(baseIOStream& stream)
{
    readDimensionPart(stream);
    return stream;
}

baseIOStream& Dimension::write(baseIOStream& stream)
{
    writeDimensionPart(stream);
    return stream;
}

void Dimension::readDimensionPart(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v < kVersionDimensionPart) {
        return;
    }
    if (v >= kVersionDimensionLayerInPart) {
        LayerID layer;
        layer.read(stream);
        mLayer = layer.value();
    }
    mArrowStyle = stream.readUInt8();
    mArrowSize = stream.readUInt16();
    mArrowColor.read(stream);
    if (v >= kVersionDimensionFormatsInPart) {
        mPrimaryFormat.read(stream);
        mSecondaryFormat.read(stream);
        mShowSecondary = stream.readUInt8();
        mTextPlacement = stream.readInt32();
        mShowRoundingSign = stream.readUInt8();
        mShowApproximateSign = stream.readUInt8();
        mPrimaryFromDefaults = stream.readUInt8();
        mSecondaryFromDefaults = stream.readUInt8();
    }
    if (v >= kVersionDimensionIndicatorsFlag) {
        if (v < kVersionDimensionPadGone) {
            // An int32 and two bytes that only those versions wrote.
            stream.skip(6);
        }
        mIndicatorsFromDefaults = stream.readUInt8();
    }
}

void Dimension::writeDimensionPart(baseIOStream& stream) const
{
    LayerID(mLayer).write(stream);
    stream.writeUInt8(mArrowStyle);
    stream.writeUInt16(mArrowSize);
    mArrowColor.write(stream);
    mPrimaryFormat.write(stream);
    mSecondaryFormat.write(stream);
    stream.writeUInt8(mShowSecondary);
    stream.writeInt32(mTextPlacement);
    stream.writeUInt8(mShowRoundingSign);
    stream.writeUInt8(mShowApproximateSign);
    stream.writeUInt8(mPrimaryFromDefaults);
    stream.writeUInt8(mSecondaryFromDefaults);
    stream.writeUInt8(mIndicatorsFromDefaults);
}

// --- Arrow ends ------------------------------------------------------------------------

uint8_t Dimension::getArrowStyle(const basePlan* plan) const
{
    if (mArrowStyle == kDefaultArrowStyle && plan != nullptr) {
        return getDefaultArrowStyle(plan);
    }
    return mArrowStyle;
}

void Dimension::setArrowStyle(const basePlan* plan, uint8_t style)
{
    mArrowStyle = isDefaultArrowStyle(plan, style) ? kDefaultArrowStyle : style;
}

uint8_t Dimension::getDefaultArrowStyle(const basePlan* plan) const
{
    return plan != nullptr ? PlanArrowSettings(*plan).style : uint8_t(0);
}

byLayerColor Dimension::getArrowColor(const basePlan* plan) const
{
    if (mArrowColor.isByLayer() && plan != nullptr) {
        return getDefaultArrowColor(plan);
    }
    return mArrowColor;
}

void Dimension::setArrowColor(const basePlan* plan, const byLayerColor& colour)
{
    mArrowColor = colour;
    if (plan != nullptr) {
        mArrowColor.setByLayer(isDefaultArrowColor(plan, colour));
    }
}

byLayerColor Dimension::getDefaultArrowColor(const basePlan* plan) const
{
    // Returned by value: without a plan, black standing for the default.
    return plan != nullptr ? PlanArrowSettings(*plan).colour : byLayerColor();
}

int16_t Dimension::getArrowSize(const basePlan* plan) const
{
    if (mArrowSize == kDefaultArrowSize && plan != nullptr) {
        return getDefaultArrowSize(plan);
    }
    return static_cast<int16_t>(mArrowSize);
}

void Dimension::setArrowSize(const basePlan* plan, uint16_t size)
{
    mArrowSize = isDefaultArrowSize(plan, size) ? kDefaultArrowSize : size;
}

int16_t Dimension::getDefaultArrowSize(const basePlan* plan) const
{
    return plan != nullptr ? PlanArrowSettings(*plan).size : int16_t(0);
}

bool Dimension::isDefaultArrowStyle(const basePlan* plan, uint8_t style) const
{
    return style == getDefaultArrowStyle(plan);
}

bool Dimension::isDefaultArrowSize(const basePlan* plan, uint16_t size) const
{
    return size == static_cast<uint16_t>(getDefaultArrowSize(plan));
}

bool Dimension::isDefaultArrowColor(const basePlan* plan, const byLayerColor& colour) const
{
    return colour.colour == getDefaultArrowColor(plan).colour;
}

// --- Numbers ---------------------------------------------------------------------------

bool Dimension::showsSecondary(const basePlan*) const
{
    return mShowSecondary != 0;
}

lengthFormat Dimension::getPrimaryFormat(const basePlan*) const
{
    return mPrimaryFormat;
}

lengthFormat Dimension::getSecondaryFormat(const basePlan*) const
{
    return mSecondaryFormat;
}

int32_t Dimension::getTextPlacement(const basePlan*) const
{
    return mTextPlacement;
}

bool Dimension::showsRoundingSign(const basePlan*) const
{
    return mShowRoundingSign != 0;
}

bool Dimension::showsApproximateSign(const basePlan*) const
{
    return mShowApproximateSign != 0;
}

// --- The rest of the arrow-ends face -------------------------------------------------------

const RelativeReference& Dimension::getEndAttachment() const
{
    static const RelativeReference kNone;
    return kNone;
}

const RelativeReference& Dimension::getStartAttachment() const
{
    return getEndAttachment();
}

Location2 Dimension::getArrowEndPoint() const
{
    return Location2();
}

Location2 Dimension::getArrowStartPoint() const
{
    return Location2();
}
