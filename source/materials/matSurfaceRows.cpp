// The rows of surface materials: how many bricks, tiles, sheets, strips,
// volumes or areas of a material cover an area, with the size text of the
// material's units.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "error/MessagingSystem.h"
#include "foundation/LengthFormatting.h"
#include "foundation/StrUtils.h"
#include "foundation/Units.h"
#include "materials/MatMgr.h"
#include "materials/matDesc.h"
#include "materials/matIO.h"
#include "materials/matList.h"
#include "shape/ManufacturerTable.h"
#include "shell/StringTable.h"

namespace {

constexpr const char* kMatSurfaceRowsSourceFile = "MatList";
constexpr int32_t kSizeFormatCount = 19;
constexpr int kUnknownMaterialString = 8884;
constexpr int kUnknownObjectString = 8885;

// The size formats of the material types, per unit system (imperial, metric),
// read from the data file on first use.
std::array<std::optional<std::vector<std::string>>, 2>& sizeFormatTables()
{
    // An empty optional means the formats of that unit system have not been kept; index 0 is
    // imperial, 1 metric. sizeFormat fills the tables and forgetSurfaceSizeFormats empties them.
    static std::array<std::optional<std::vector<std::string>>, 2> tables;
    return tables;
}

std::string formatOfType(const std::vector<std::string>& formats, int type)
{
    // The type is the index itself, so 19 formats answer types 0 to 18. A negative or higher type
    // gives an empty text instead of reading outside the vector.
    return type >= 0 && type < static_cast<int>(formats.size()) ? formats[static_cast<size_t>(type)] : std::string();
}

std::string sizeFormat(int type)
{
    auto& table = sizeFormatTables()[gUseMetric != 0 ? 1 : 0];
    if (table) {
        return formatOfType(*table, type);
    }
    std::vector<std::string> values;
    const int32_t before = readMatFileItem(gUseMetric != 0 ? "WALLDIMENM" : "WALLDIMEN", kSizeFormatCount, values, false);
    // A failed read returns before anything is kept, so the next call tries the file again.
    if (before < 0) {
        return {};
    }
    // The texts are copies: the value buffer is given back at once.
    setMatFileFill(before);
    // Picked before the vector is moved into the table below, because the values cannot be relied
    // on after the move.
    std::string format = formatOfType(values, type);
    // Kept while the data file stays open (a list being calculated); closing
    // the file forgets them.
    if (MatMgr::getDataFileUses() > 0) {
        table = std::move(values);
    }
    return format;
}

std::string lengthTextInMatSurfaceRows(double length)
{
    return formatLength(static_cast<int>(std::lround(length)));
}

std::string sizeText(int type, const std::vector<FormatArgument>& arguments)
{
    return formatChecked(sizeFormat(type), arguments);
}

// area / divisor, or the area itself when the divisor is too small to count by.
double countBy(double area, double divisor)
{
    // An area of 500 over a divisor of 0.005 stays 500 instead of becoming 100000; a zero divisor
    // takes the same way out.
    return std::fabs(divisor) > 0.01 ? area / divisor : area;
}

std::string manufacturerName(const matDesc& material)
{
    const ManufacturerRef* manufacturer = material.getManufacturerRef();
    if (manufacturer == nullptr || manufacturer->getId() == ManufacturerRef::kNone) {
        return {};
    }
    return manufacturer->getRecord().name;
}

struct SurfaceQuantity {
    std::string size;
    double count = 0.0;
    int8_t unitType = 0;
    // Whether a negative count is passed on as the row's own count (a
    // subtraction lowering the merged row).
    bool passesNegative = false;
};

// Unit sizes and the joint are stored unscaled; multiplied by s they match the unit of the area.
// Despite its name, countHint never enters the count: it is the thickness shown in the size text.
// Cases that set no unit type leave it 0 and count single pieces.
std::optional<SurfaceQuantity> surfaceQuantity(const matDesc& material, double area, double countHint, double depth)
{
    const double w = material.getStoredUnitLength();
    const double h = material.getUnitHeight();
    const double t = material.getUnitThickness();
    const double j = material.getJoint();
    const double s = gFineIncrement;
    const double thicknessOrHint = countHint == 0.0 ? t : countHint;
    const int type = material.getMaterialType();
    SurfaceQuantity quantity;
    switch (type) {
    case 1:
    case 8:
    case 12:
        quantity.size = sizeText(type, {lengthTextInMatSurfaceRows(w), lengthTextInMatSurfaceRows(h), lengthTextInMatSurfaceRows(thicknessOrHint)});
        // Each piece takes up its own face plus one joint in both directions. With s = 0.1, w =
        // 80, h = 20 and j = 5 that is 8.5 * 2.5 = 21.25, so an area of 2125 needs 100 pieces.
        quantity.count = countBy(area, (w + j) * s * (h + j) * s);
        break;
    case 9:
    case 11:
        quantity.size = sizeText(type, {lengthTextInMatSurfaceRows(w), lengthTextInMatSurfaceRows(h), lengthTextInMatSurfaceRows(t)});
        // The joint widens only w here; h counts without it.
        quantity.count = countBy(area, (w + j) * s * h * s);
        break;
    case 2: {
        // The result is a running length, area divided by the covering width. A width of exactly
        // zero becomes 1.0, since this case divides directly and not through countBy.
        const double run = w + j == 0.0 ? 1.0 : w + j;
        quantity.size = sizeText(2, {lengthTextInMatSurfaceRows(w)});
        quantity.count = area / (run * s);
        quantity.unitType = 11;
        break;
    }
    case 3: {
        long long across = 0;
        long long along = 0;
        std::string format = sizeFormat(3);
        if (gUseMetric != 0) {
            across = std::llround(w);
            along = std::llround(h);
        } else {
            across = std::llround(w * s / 12.0);
            along = std::llround(h * s / 12.0);
            // Both sides must be under 24 inches. An 18 by 18 sheet would round to 2 by 2 feet, so
            // it is named in inches, while a 16 by 48 sheet stays in feet as 1 by 4.
            if (w * s < 24.0 && h * s < 24.0) {
                // Small sheets are named in inches.
                across = std::llround(w * s);
                along = std::llround(h * s);
                // The format is a local copy, so swapping the foot marks for inch marks leaves the
                // kept table as it was.
                std::replace(format.begin(), format.end(), '\'', '"');
            }
        }
        quantity.size = formatChecked(format, {across, along, lengthTextInMatSurfaceRows(thicknessOrHint)});
        // The count is in quarter sheets: 48 by 96 gives a divisor of 1152, and an area of 10000
        // comes to 8.68, later rounded to 9 quarters.
        double divisor = w * s * 0.25 * h * s;
        if (std::fabs(divisor) < 1.0) {
            divisor = 1.0;
        }
        quantity.count = area / divisor;
        quantity.unitType = matRecord::kUnitQuarters;
        quantity.passesNegative = area <= 0.0;
        break;
    }
    case 6:
        quantity.size = countHint < 1.0 ? std::string() : sizeText(6, {lengthTextInMatSurfaceRows(countHint)});
        // 1728 is 12 cubed, which turns cubic inches into cubic feet: an area of 14400 at depth 6
        // gives 50. The unit type below has to follow the same unit system test.
        quantity.count = gUseMetric != 0 ? area * depth / gAreaDivisor : area * depth / 1728.0;
        quantity.unitType = gUseMetric != 0 ? 8 : 7;
        break;
    case 7:
    case 17:
        quantity.size = countHint < 1.0 ? std::string() : sizeText(type, {lengthTextInMatSurfaceRows(countHint)});
        quantity.count = area * depth / gAreaDivisor;
        quantity.unitType = 8;
        break;
    case 13: {
        // Multiplied out this is (2.414 * w + j) * s, the width across the flats of a regular
        // octagon with edge w, plus one joint. A piece is counted for each half square of that
        // width.
        const double side = (j / (std::sqrt(2.0) + 1.0) + w) * s * 2.414213562;
        quantity.size = sizeText(13, {lengthTextInMatSurfaceRows(w), lengthTextInMatSurfaceRows(thicknessOrHint)});
        quantity.count = countBy(area, 0.5 * side * side);
        break;
    }
    case 14: {
        // Half a joint added to the distance from centre to edge lengthens a regular hexagon's
        // edge by that half divided by cos 30°. The factor 2.598 below is the area of a hexagon
        // with edge 1.
        const double across = j * 0.5 / 0.866025403 + w;
        quantity.size = sizeText(14, {lengthTextInMatSurfaceRows(w), lengthTextInMatSurfaceRows(thicknessOrHint)});
        quantity.count = countBy(area, s * s * across * across * 2.598076209);
        break;
    }
    case 15:
        quantity.size = sizeText(15, {lengthTextInMatSurfaceRows(w), lengthTextInMatSurfaceRows(thicknessOrHint)});
        quantity.count = countBy(area, w * h * s * s);
        break;
    case 5:
    case 10:
    case 16:
    case 18:
    case 19:
        // Type 19 lies past the last of the 19 formats and borrows the text of type 5. A hint
        // below 1 leaves the size blank but does not affect the count.
        quantity.size = countHint < 1.0 ? std::string() : sizeText(type == 19 ? 5 : type, {lengthTextInMatSurfaceRows(countHint)});
        quantity.count = area / gAreaFactor;
        quantity.unitType = 5;
        quantity.passesNegative = true;
        break;
    default:
        // Framing, gaps and types without units give no row.
        return std::nullopt;
    }
    return quantity;
}

} // namespace

void forgetSurfaceSizeFormats()
{
    for (auto& table : sizeFormatTables()) {
        table.reset();
    }
}

int matList::addSurfaceRow(int32_t category, int32_t itemNumber, const matDesc* material, double area,
                           double countHint, double depth, const std::string& name)
{
    if (material == nullptr) {
        return addUnknownMaterialRow(category, itemNumber, area, name);
    }
    const std::optional<SurfaceQuantity> quantity = surfaceQuantity(*material, area, countHint, depth);
    if (!quantity) {
        return kNotAdded;
    }
    matRecord row;
    row.setItemNumber(itemNumber);
    row.setItemVariant(material->getNumber());
    row.setManufacturer(manufacturerName(*material));
    if (name.empty()) {
        row.setDescription(material->getName());
    } else {
        row.setDescription(name);
        // A name from the caller replaces the material's name in the description, so the material
        // is recorded separately.
        row.addMaterialName(material);
    }
    row.setSizeText(quantity->size);
    row.setUnitType(quantity->unitType);
    const int32_t count = static_cast<int32_t>(std::lround(quantity->count));
    // Quarter sheets follow their flag alone, which is set for an area of zero or less. Other
    // units also need a count that is still negative after rounding: -0.4 becomes 0 and is not
    // passed on.
    const bool negativePasses = quantity->unitType == matRecord::kUnitQuarters ? quantity->passesNegative
                                                                                 : quantity->passesNegative && count < 0;
    int32_t ioCount = negativePasses ? count : 0;
    return addRecord(row, category, ioCount, count, false, false, false);
}

int matList::addUnknownMaterialRow(int32_t category, int32_t itemNumber, double amount, const std::string& name)
{
    matRecord row;
    row.setItemNumber(itemNumber);
    // The row is added before the error is reported, so the amount still shows in the list. It is
    // rounded as given, without a conversion by gAreaFactor, and no unit type is set.
    row.setDescription(loadResourceString(kUnknownMaterialString) + " ( " +
                       (name.empty() ? loadResourceString(kUnknownObjectString) : name) + " ) ");
    int32_t ioCount = 0;
    const int result = addRecord(row, category, ioCount, static_cast<int32_t>(std::lround(amount)), false, false, false);
    getMessagingSystem().report(kMatSurfaceRowsSourceFile, 2861, kError, static_cast<int>(kUnknownMaterial));
    return result;
}
