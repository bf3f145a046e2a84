#include "draw/PenStack.h"

#include <algorithm>

#include "shell/PrefMgr.h"
#include "document/genPlanInfo.h"
#include "draw/drawingContext.h"
#include "dwg/DWGDirectContext.h"
#include "error/MessagingSystem.h"
#include "foundation/VixUtil.h"
#include "foundation/WindUtilState.h"

namespace {

constexpr const char* kPenStackSource = "PenStack";

rgbColor fromDevice(host::DeviceColor c)
{
    return rgbColor(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
}

} // namespace

PenStack::~PenStack()
{
    // Pens still here belong to a context that is going; they are not
    // selected into a device that outlives it.
    for (host::Pen*& pen : mPens) {
        if (pen != nullptr) {
            host::deleteObject(pen);
            pen = nullptr;
        }
    }
}

void PenStack::push(drawingContext& context, uint16_t style, const rgbColor& colour, uint16_t weight, bool xorMode)
{
    if (weight == drawingContext::kByLayer) {
        weight = 0;
    }
    if (!context.isThickLines()) {
        context.setLineWeight(std::min<uint16_t>(context.getLineWeight(), 1));
        weight = std::min<uint16_t>(weight, 1);
    }
    if (context.hasDisplayOption(genPlanInfo::kOptionUnitPens)) {
        weight = 1;
    }
    if (xorMode) {
        mXorLevel = mDepth;
        mSavedRop = context.setRasterOp(host::RasterOp::NotXorPen);
    }
    if (mDepth >= maxPenIndex) {
        reportDrawingCheck(kPenStackSource, 59, "index >= 0 && index < maxPenIndex");
        return;
    }
    const int index = mDepth;
    if (style == drawingContext::kByLayer) {
        style = context.getLineStyle();
    }
    mStyles[size_t(index)] = 0;
    context.setLineStyle(style);

    int16_t width = toShort(context.getWeightScale() * weight);
    if (context.isPlainScreen()) {
        width = int16_t(std::max<int32_t>(width, getPrefMgr().values().getInt(kPrefMinimumDisplayLineWeight)));
    }
    mWidths[size_t(index)] = width;
    context.setLineWeight(weight);

    const rgbColor resolved =
        context.isSingleColorMode() ? WindUtilState::getMovingColor() : context.resolvePenColor(colour);
    mColors[size_t(index)] = toDeviceColor(resolved);
    context.setColor(resolved);

    if (!DWGDirectToolkit::isDWGDirectContext(context)) {
        host::Device* device = context.getHDC();
        if (device != nullptr && context.isMetafileExport()) {
            device->save();
        }
        host::DeviceColor penColour = mColors[size_t(index)];
        if (xorMode) {
            penColour = penColour ^ toDeviceColor(context.getBackgroundColor()) ^ 0xFFFFFFu;
        }
        if (mPens[size_t(index)] != nullptr) {
            // Pens left selected by pops inside the XOR entry: this one and
            // every one left above it go, the highest first, as the XOR
            // entry's own pop would let them go. Each put back what it
            // replaced, so that a pen above this one put back this one's
            // pen: released alone, this pen would be deleted while the one
            // above still held it to put back, and that put back a deleted
            // pen into the device later.
            for (int i = maxPenIndex - 1; i >= index; --i) {
                if (mPens[size_t(i)] != nullptr) {
                    releaseEntry(context, i);
                }
            }
        }
        mPens[size_t(index)] = host::createPen(host::PenStyle::Solid, width, penColour);
        if (mPens[size_t(index)] == nullptr) {
            reportDrawingCheck(kPenStackSource, 109, "hPen[index] != 0");
        }
        mPrevious[size_t(index)] = device != nullptr ? device->select(mPens[size_t(index)]) : nullptr;
    }
    ++mDepth;
}

void PenStack::reselect(drawingContext& context)
{
    if (mDepth >= maxPenIndex) {
        reportDrawingCheck(kPenStackSource, 118, "index >= 0 && index < maxPenIndex");
        return;
    }
    host::Pen* pen = mPens[size_t(mDepth)];
    host::Device* device = context.getHDC();
    if (pen == nullptr || device == nullptr) {
        return;
    }
    if (device->select(pen) == pen) {
        reportDrawingCheck(kPenStackSource, 122, "oldPen != hPen[index]");
    }
}

void PenStack::releaseEntry(drawingContext& context, int index)
{
    host::Device* device = context.getHDC();
    if (device != nullptr) {
        if (context.isMetafileExport()) {
            device->restore(-1);
        } else if (mPrevious[size_t(index)] != nullptr) {
            device->select(mPrevious[size_t(index)]);
        }
    }
    host::deleteObject(mPens[size_t(index)]);
    mPens[size_t(index)] = nullptr;
    mPrevious[size_t(index)] = nullptr;
}

void PenStack::pop(drawingContext& context)
{
    if (mXorLevel != kNoXorLevel && mDepth > mXorLevel) {
        if (mDepth - 1 != mXorLevel) {
            --mDepth;
            return;
        }
        mXorLevel = kNoXorLevel;
        context.setRasterOp(mSavedRop);
        // The pens left selected above the XOR entry go now, the highest
        // first, so that each puts back what it replaced.
        if (!DWGDirectToolkit::isDWGDirectContext(context)) {
            for (int i = maxPenIndex - 1; i >= mDepth; --i) {
                if (mPens[size_t(i)] != nullptr) {
                    releaseEntry(context, i);
                }
            }
        }
    }
    if (mDepth >= maxPenIndex + 1) {
        reportDrawingCheck(kPenStackSource, 142, "index >= 0 && index < maxPenIndex");
        return;
    }
    if (mDepth == 0) {
        reportDrawingCheck(kPenStackSource, 142, "index >= 0 && index < maxPenIndex");
        return;
    }
    --mDepth;
    const int index = mDepth;
    if (!DWGDirectToolkit::isDWGDirectContext(context)) {
        if (mPens[size_t(index)] == nullptr) {
            reportDrawingCheck(kPenStackSource, 151, "hPen[index] != 0");
        } else {
            releaseEntry(context, index);
        }
    }
    if (mDepth > 0) {
        const int top = mDepth - 1;
        context.setLineStyle(mStyles[size_t(top)]);
        context.setColor(fromDevice(mColors[size_t(top)]));
        context.setLineWeight(uint16_t(mWidths[size_t(top)]));
    } else {
        context.setLineStyle(0);
        context.setColor(rgbColor(0, 0, 0));
        context.setLineWeight(1);
    }
}
