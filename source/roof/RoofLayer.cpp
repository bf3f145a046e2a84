#include "roof/RoofLayer.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Units.h"
#include "roof/Roof.h"

RoofLayer::RoofLayer(Roof* owner, int32_t index, int32_t kind)
    : mOwner(owner), mIndex(index), mKind(kind), mThickness(gRoundUnitsPerInch)
{
}

int32_t RoofLayer::getFaceKind() const
{
    if (isCovering() || mKind == kSheathing) {
        return kFaceKindFinish;
    }
    return mKind == kCeiling ? kFaceKindInside : 0;
}

double RoofLayer::getThickness() const
{
    if (mKind == kStructure && mOwner != nullptr) {
        return mOwner->getFramingSize(0, true);
    }
    return mThickness;
}

void RoofLayer::setDefaultThickness()
{
    const double u = gRoundUnitsPerInch;
    switch (mKind) {
    case kCovering: mThickness = u / 8.0; break;
    case kSheathing:
    case kCeiling: mThickness = u / 2.0; break;
    case kStructure: mThickness = mOwner != nullptr ? mOwner->getFramingSize(0, true) : u; break;
    default: mThickness = u; break;
    }
}

void RoofLayer::resetPolygons()
{
    mBuilt = false;
    mFramed = 0;
}

void RoofLayer::read(baseIOStream& stream)
{
    const int32_t index = stream.readInt32();
    const int32_t kind = stream.readInt32();
    const bool stored = stream.getVersion() >= kVersionRoofLayerThickness;
    const double thickness = stored ? stream.readDouble() : mThickness;
    const uint8_t framed = stream.readUInt8();
    mIndex = index;
    mKind = kind;
    mFramed = framed;
    if (stored) {
        mThickness = thickness;
    } else {
        setDefaultThickness();
    }
}

void RoofLayer::write(baseIOStream& stream) const
{
    stream.writeInt32(mIndex);
    stream.writeInt32(mKind);
    stream.writeDouble(mThickness);
    stream.writeUInt8(mFramed);
}

double RoofLayer::getOffset(bool top) const
{
    double below = 0.0;
    double above = 0.0;
    bool structureSeen = false;
    if (mOwner != nullptr) {
        for (const RoofLayer& layer : mOwner->getLayers()) {
            const double t = layer.getThickness();
            if (layer.getIndex() < mIndex) {
                below += t;
            }
            if (layer.isStructure()) {
                structureSeen = true;
            } else if (!structureSeen) {
                above += t;
            }
        }
    }
    double offset = -below;
    if (!top) {
        offset -= getThickness();
    }
    return structureSeen ? above + offset : offset;
}
