#include "images/BillBoard.h"

#include <cmath>
#include <limits>
#include <string>

#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "draw/drawingContext.h"
#include "draw/windContext.h"
#include "host/DrawDevice.h"
#include "images/imageFiles.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/VixUtil.h"
#include "model/FindInfo.h"

namespace {

// Fine units per plan unit: those of the billboard's plan, imperial without one.
double fineDivisions(const BillBoard& billboard)
{
    const basePlan* shown = billboard.getBasePlanPtr();
    return shown != nullptr ? shown->getUnitDivisions() : 16.0;
}

} // namespace

void BillBoard::setHeight(int32_t fineUnits)
{
    mHeight = fineUnits;
    mHalfWidth = fineUnits / fineDivisions(*this) * mWidthToHeight / 2.0;
}

void BillBoard::setWidth(int32_t fineUnits)
{
    mHalfWidth = fineUnits / fineDivisions(*this) / 2.0;
}

void BillBoard::setSizeIndex(int16_t index)
{
    const bool toMetric = index == 1;
    mHalfWidth = convertPlanLength(toMetric, mHalfWidth);
    mHeight = convertLength32(toMetric, mHeight);
}

void BillBoard::move(const Location3& offset)
{
    mPosition = Location2(mPosition.x + offset.x, mPosition.y + offset.y);
}

void BillBoard::drawObject(drawingContext& context)
{
    const double r = mHalfWidth;
    if (!(r > 0.0)) {
        return;
    }
    const Location2& p = mPosition;
    // The circle as a closed run of short chords, so that every context
    // draws it alike.
    constexpr int kChords = 32;
    Location2 last(p.x + r, p.y);
    for (int i = 1; i <= kChords; ++i) {
        const double a = 2.0 * M_PI * i / kChords;
        const Location2 next(p.x + r * std::cos(a), p.y + r * std::sin(a));
        context.drawLine(last, next);
        last = next;
    }
    context.drawLine(Location2(p.x - r, p.y), Location2(p.x + r, p.y));
    context.drawLine(Location2(p.x, p.y - r), Location2(p.x, p.y + r));
}

void BillBoard::addToBounds(TovelView*, BoundingBox& box) const
{
    if (mHalfWidth > 0.0) {
        box.extendCircle(mPosition, mHalfWidth);
    }
}

void BillBoard::findHit(FindInfo& info, FindInfoResult& result)
{
    result.mDistance = std::numeric_limits<double>::max();
    if (!(mHalfWidth > 0.0)) {
        return;
    }
    const double away = info.mPoint.distanceTo(mPosition) - mHalfWidth;
    result.mDistance = away > 0.0 ? away : 0.0;
    result.mPart = 0;
}

void BillBoard::drawSymbol(coreWindow& window, drawingContext& context, bool)
{
    windowPreviewContext preview(context, &window);
    host::Device* device = preview.getHDC();
    if (!preview.hasClient() || device == nullptr || mImagePath.empty()) {
        return;
    }
    PictureTransparency transparency;
    transparency.custom = mCustomTransparency;
    transparency.colour = mTransparencyColor;
    transparency.tolerance = mTolerance;
    drawImageFileFitted(*device, mImagePath, preview.getClient(), transparency);
}

void BillBoard::writeBillboardData(baseIOStream& stream) const
{
    stream.writeDouble(mPosition.x);
    stream.writeDouble(mPosition.y);
    stream.writeDouble(mHalfWidth);
    stream.writeInt32(mHeight);
    stream.writeDouble(mWidthToHeight);
    stream.writeInt32(mKind);
    stream.writeUInt8(mNonRotating ? 1 : 0);
    stream.writeUInt8(mCustomTransparency ? 1 : 0);
    stream.writeUInt8(mTransparencyColor.red);
    stream.writeUInt8(mTransparencyColor.green);
    stream.writeUInt8(mTransparencyColor.blue);
    stream.writeInt32(mTolerance);
    stream.writeString(mImagePath);
}

void BillBoard::readBillboardData(baseIOStream& stream)
{
    const double x = stream.readDouble();
    const double y = stream.readDouble();
    const double halfWidth = stream.readDouble();
    const int32_t height = stream.readInt32();
    const double ratio = stream.readDouble();
    const int32_t kind = stream.readInt32();
    const bool nonRotating = stream.readUInt8() != 0;
    const bool custom = stream.readUInt8() != 0;
    rgbColor colour;
    colour.red = stream.readUInt8();
    colour.green = stream.readUInt8();
    colour.blue = stream.readUInt8();
    const int32_t tolerance = stream.readInt32();
    std::string path = stream.readString();
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(halfWidth) || !std::isfinite(ratio)) {
        throw baseIOStream::exception(baseIOStream::kBadData, "billboard position or size out of range");
    }
    mPosition = Location2(x, y);
    mHalfWidth = halfWidth;
    mHeight = height;
    mWidthToHeight = ratio;
    mKind = kind;
    mNonRotating = nonRotating;
    mCustomTransparency = custom;
    mTransparencyColor = colour;
    mTolerance = tolerance;
    mImagePath = std::move(path);
}
