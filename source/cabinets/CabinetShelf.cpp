/*
 * Stores a cabinet's shelves and works out how many fit an item and how far apart they stand. A
 * standard layout is computed from the item's height and its cabinet's interior depth, then
 * written into the item's own shelf list. Even spacing works on the shelves already there and may
 * shorten that list, so its result holds only for the list as it leaves it.
 */
#include "cabinets/CabinetShelf.h"

#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabSectionSpec.h"
#include "cabinets/cabinet.h"
#include "document/baseIOStream.h"
#include "foundation/Units.h"

baseIOStream& CabinetShelf::read(baseIOStream& stream)
{
    // The fields carry no tags, so this order must match write exactly.
    lobject::read(stream);
    mThickness = stream.readDouble();
    mDepth = stream.readDouble();
    mSpacing = stream.readDouble();
    mReserved = stream.readInt32();
    mDepthMode = stream.readInt32();
    return stream;
}

baseIOStream& CabinetShelf::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeDouble(mThickness);
    stream.writeDouble(mDepth);
    stream.writeDouble(mSpacing);
    stream.writeInt32(mReserved);
    stream.writeInt32(mDepthMode);
    return stream;
}

double CabinetShelf::getDepthCut(double interiorDepth) const
{
    double amount = 0.0;
    if (mDepthMode == kHalfDepth) {
        amount = interiorDepth / 2.0;
    } else if (mDepthMode == kCutFront) {
        amount = interiorDepth - mDepth;
    }
    return amount > 0.0 ? amount : 0.0;
}

namespace cabinet_shelves {

double standardThickness()
{
    return 0.75 * gRoundUnitsPerInch;
}

double standardPitch()
{
    return 7.5 * gRoundUnitsPerInch;
}

ShelfLayout getStandardLayout(const cabSectionSpec& item)
{
    ShelfLayout layout;
    const double height = item.getSize() * gFineIncrement;
    const double t0 = standardThickness();
    // Truncated to whole pitches; under two of them (15 inches) the layout has no shelves and a
    // spacing of 0.
    const auto k = static_cast<int32_t>(height / standardPitch());
    layout.thickness = t0;
    if (k >= 2) {
        layout.count = k - 1;
        // k gaps lie between k - 1 shelves. A 30 inch item gives k = 4, so three shelves and (30 -
        // 2.25) / 4 = 6.9375 inches per gap.
        layout.spacing = (height - t0 * (k - 1)) / k;
    }
    const cabFaceSpec* face = item.getFace();
    const cabinet* owner = face != nullptr ? face->getOwnerCabinet() : nullptr;
    layout.depth = owner != nullptr ? owner->getInteriorDepth() : 0.0;
    return layout;
}

void makeStandardShelves(cabSectionSpec& item)
{
    const ShelfLayout layout = getStandardLayout(item);
    std::vector<CabinetShelf>& shelves = item.getShelves();
    shelves.clear();
    for (int32_t i = 0; i < layout.count; ++i) {
        shelves.emplace_back(layout.thickness, layout.depth, layout.spacing, CabinetShelf::kFullDepth);
    }
    item.setAutomaticShelves(false);
    item.setEvenlySpaced(true);
}

double getEvenSpacing(cabSectionSpec& item)
{
    const double height = item.getSize() * gFineIncrement;
    std::vector<CabinetShelf>& shelves = item.getShelves();
    double sum = 0.0;
    size_t kept = 0;
    while (kept < shelves.size() && sum + shelves[kept].getThickness() <= height) {
        sum += shelves[kept].getThickness();
        ++kept;
    }
    shelves.resize(kept);
    // One gap more than shelves, so an empty list gets the whole height and the divisor is at
    // least 1.
    return (height - sum) / static_cast<double>(kept + 1);
}

void spreadEvenly(cabSectionSpec& item)
{
    // Called before the loop because it can drop shelves from the list being walked.
    const double spacing = getEvenSpacing(item);
    for (CabinetShelf& shelf : item.getShelves()) {
        shelf.setSpacing(spacing);
    }
}

} // namespace cabinet_shelves
