// The wall's rows in the materials list: its own row counted by the length
// of its run and named after its height, then the rows of its layers, of
// the members of its framing and of its foundation concrete; a railing's
// runs and counts.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cad/Line.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "materials/matGatheredRow.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "openings/opening.h"
#include "openings/pierO.h"
#include "platform/frameBox.h"
#include "shape/firePlaceO.h"
#include "shell/StringTable.h"
#include "stairs/stairSpec.h"
#include "wall/RailingEnd.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallPart.h"
#include "wall/foundation.h"
#include "wall/wallFrameSpec.h"

namespace {

constexpr int kWoodFrameWallText = 8045;
constexpr int kConcreteWallText = 8046;
// Heights of the wall at a point (Wall::getHeightAt): its top and bottom,
// the lower of its two faces.
constexpr int32_t kTopHeight = 1;
constexpr int32_t kBottomHeight = 2;
constexpr int32_t kLowerFace = 2;

// Categories of the layer and framing rows.
constexpr int32_t kLayerFoundationCategory = 3;
constexpr int32_t kLayerFramingCategory = 6;
constexpr int32_t kSidingCategory = 7;
constexpr int32_t kWallBoardCategory = 12;
// The wall-area kind of the list's area fastening rows.
constexpr int32_t kWallAreaKind = 7;
// The plan's default material of foundation walls without a wall type.
constexpr int kFoundationWallMaterial = 7;
// As an int16_t this is -32768, the number addLayerRows compares with a layer's own to skip a
// layer without material.
constexpr int16_t kNoLayerMaterial = static_cast<int16_t>(0x8000);
// Openings that do not break a railing: hatch areas and platform openings.
constexpr int16_t kRailingHatchOpening = 28;
constexpr int16_t kRailingPlatformOpening = 54;
constexpr int16_t kDoorOpening = 9;
// The end code of a run that ends at an opening, and of an end against a
// wall or a higher railing: a run that would start or end at an end post
// within a nominal inch of the wall's end is no run.
constexpr int16_t kOpeningEndCode = 6;
constexpr int16_t kEndPostCode = 5;

// How a layer's material is counted (the material's estimating kind).
bool countsByFramingMembers(int kind)
{
    // Kind 0 sends the layer to addFramingRows, which counts pieces from the framing detail in
    // place of an area.
    return kind == 0;
}

bool subtractsAllOpenings(int kind)
{
    // These kinds lose the area of every opening from their face; the other kinds counted by area
    // lose only what getOpeningsArea(true) reports.
    return kind == 1 || kind == 2 || (kind >= 5 && kind <= 9);
}

bool isFoundationKind(int kind)
{
    // The kind alone is not enough: addLayerRows moves the row to the foundation category only
    // when the wall is a foundation wall as well.
    return kind == 1 || kind == 6 || kind == 7 || kind == 8;
}

// Size values of the foundation rows: whole model units, in millimetres in
// metric documents.
long long foundationSize(double value)
{
    // Rounding comes before the metric factor, so metric sizes are multiples of ten: 7.6 becomes 8
    // and then 80, not 76.
    const long long whole = std::llround(value);
    return gUseMetric != 0 ? whole * 10 : whole;
}

// The concrete under the piers and fireplaces set in a foundation wall or
// grade beam within the range: a row for each round pier and fireplace
// footing, then one row of the pier (or pad) concrete they sum to.
void addPierAndFireplaceRows(matList& list, const Wall& wall, const foundation& settings,
                             const std::optional<std::pair<double, double>>& range)
{
    constexpr int16_t kRoundPier = 1;
    constexpr int16_t kSquarePier = 2;
    // The depth piers go down to, in model units.
    const double depth = settings.getPierDepth() * gFineIncrement;
    const double inch = gRoundUnitsPerInch;
    double concrete = 0.0;
    for (const lobject* object : wall.getOpeningList()) {
        const auto* hole = dynamic_cast<const opening*>(object);
        if (hole == nullptr) {
            continue;
        }
        const double along = hole->getPositionAlong();
        // An object counts by its centre, both ends of the range included, so one that straddles
        // an end is taken whole or not at all.
        if (range && (along < range->first || along > range->second)) {
            continue;
        }
        const double width = hole->getWidth();
        if (const auto* pier = dynamic_cast<const pierO*>(hole)) {
            if (pier->getPierKind() == kSquarePier) {
                concrete += width * width;
            } else if (pier->getPierKind() == kRoundPier) {
                // A round pier is a cylinder: width 12 and depth 48 give 144 * pi / 4 * 48, about
                // 5429 cubic units. It adds to the common concrete sum and also gets a row of its
                // own.
                concrete += width * width * M_PI / 4.0 * depth;
                addGatheredRow(list, kLayerFoundationCategory, Wall::kRoundPierEntry, 0, 1,
                               {foundationSize(width), foundationSize(depth)});
            }
        } else if (const auto* fireplace = dynamic_cast<const firePlaceO*>(hole)) {
            const double deep = hole->getDepth() + fireplace->getFirePlace().mHearthDepth;
            // The footing is 24 inches larger than the fireplace in both directions and 12 inches
            // thick. With one unit to the inch, a width of 60 and a depth of 36 with the hearth
            // give 84 by 60 by 12. Its concrete goes into its own row only, not into the sum for
            // the piers.
            const long long across = std::llround(width + 24.0 * inch);
            const long long out = std::llround(deep + 24.0 * inch);
            const long long thick = std::llround(12.0 * inch);
            // The factor touches only the printed sizes; the amount is worked out from the
            // unscaled model units.
            const long long factor = gUseMetric != 0 ? 10 : 1;
            addGatheredRow(list, kLayerFoundationCategory, Wall::kFireplaceFootingEntry, 0,
                           roundAmount(static_cast<double>(across * out * thick) / gAreaFactor),
                           {across * factor, out * factor, thick * factor});
        }
    }
    // This row is asked for after the loop even when no pier was met; the sum is then 0.
    const int32_t entry =
        settings.getKind() == foundation::kPiers ? Wall::kPierConcreteEntry : Wall::kPadConcreteEntry;
    addGatheredRow(list, kLayerFoundationCategory, entry, 0, roundAmount(concrete / gAreaFactor));
}

// The extent of a framing member along the wall: the smallest and largest
// elevation x of its outline (the framing detail is drawn along the wall
// from its start); the widest extent without an outline.
std::pair<double, double> extentAlongWall(const frameBox& member)
{
    const std::vector<Location2> points = member.getOutlinePoints();
    // A member without an outline passes the range test of addFramingRows for ordinary ranges, and
    // a plate among them is cut to the full length of the range.
    if (points.empty()) {
        return {-32766.0, 32766.0};
    }
    // The start values are reversed so that the first point replaces both. lowest() is needed for
    // the high one, since min() of a double is the smallest positive number and would hide
    // negative positions.
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (const Location2& point : points) {
        low = std::min(low, point.x);
        high = std::max(high, point.x);
    }
    return {low, high};
}

bool hasRole(const frameBox& member, FramingRole role)
{
    return member.hasWallRole(static_cast<size_t>(role));
}

} // namespace

// Rows are added in a fixed order: railing, the wall's own row, layers, foundation. Each early
// return also drops everything after it, so a wall without height gets no layer or foundation rows
// either.
void Wall::addMaterialListRows(matList& list)
{
    if (isInvisible()) {
        return;
    }
    if (isRailing()) {
        addRailingRows(list);
        // A solid railing goes on and is listed as a wall too; an open one has only its railing
        // rows.
        if (!isSolidRailing()) {
            return;
        }
    }
    matRecord row;
    row.setItemNumber(kWallRowItem);
    row.setItemVariant(0);
    // Wall type indexes count from 1 here; below that the wall has no type to be named after and
    // takes a general text from the string table.
    if (getMainPart().getWallTypeIndex() >= 1) {
        row.setDescription(getMainPart().getWallType().getName());
    } else {
        row.setDescription(loadResourceString(isFoundationWall() ? kConcreteWallText : kWoodFrameWallText));
    }

    // The run is the wall's length along its line (round the arc of a
    // curved wall), its heights those at its middle.
    double run = getLength();
    Location2 at = getRefLine().pointAtDistance2(run / 2.0, STARTV);
    // With a reference range the run is the length of the range and the heights are read at its
    // middle: a range from 24 to 120 gives a run of 96 measured at 72.
    if (const auto range = list.getReferenceRange()) {
        run = range->second - range->first;
        at = getPointAlong((range->first + range->second) / 2.0);
    }
    bool failed = false;
    const double top = getHeightAt(at, kTopHeight, kLowerFace, failed);
    const double bottom = getHeightAt(at, kBottomHeight, kLowerFace, failed);
    // Height is compared after rounding to subdivisions, so one that rounds to zero counts as no
    // height.
    const long height = std::lround((top - bottom) * gLengthSubdivisions);
    if (height <= 0) {
        return;
    }
    // Only metric documents get a unit name after the number; otherwise the suffix is empty and
    // the text is what formatLength returns.
    const std::string suffix = gUseMetric != 0 ? getUnitConv().getUnitName(1) : std::string();
    row.setSizeText(std::string(formatLength(static_cast<int>(height))) + suffix + " high Wall");
    row.setUnitType(kWallRowUnitType);
    int32_t count = 0;
    list.addRecord(row, isFoundationWall() ? kFoundationWallRowCategory : kWallRowCategory, count,
                   static_cast<int32_t>(std::lround(run)), false, false, false);
    // Layer materials are looked up through the plan, so a wall without one skips them.
    if (plan* floorPlan = getFloor()) {
        addLayerRows(list, *floorPlan);
    }
    addFoundationRows(list);
}

// --- Layers ------------------------------------------------------------------------------

void Wall::addLayerRows(matList& list, plan& floorPlan)
{
    const auto range = list.getReferenceRange();
    // getSideArea takes the range as a pointer to two distances, and null stands for the whole
    // wall. The array has to outlive the loop below, because within points into it.
    const double window[2] = {range ? range->first : 0.0, range ? range->second : 0.0};
    const double* within = range ? window : nullptr;
    const genPlanInfo* defaults = floorPlan.getGenInfo();
    const bool noSiding = noRoomOfGroupZero();
    const bool untypedFoundation = isFoundationWall() && getMainPart().getWallTypeIndex() < 1;
    std::vector<int32_t> parts = {0};
    // A pony wall is counted as its parts 1 and 2, and part 0 is then left out so that nothing is
    // counted twice.
    if (isPonyWall()) {
        parts = {1, 2};
    }
    for (const int32_t part : parts) {
        HeightGroup groups[kHeightGroupCount];
        double remainder = 0.0;
        const double side1 = getSideArea(groups, remainder, 1, part, within);
        const double side0 = getSideArea(groups, remainder, 0, part, within);
        // Part 2 of a pony wall has no full opening area to subtract; the openings are taken from
        // the layers of part 1.
        const double allOpenings = part == 2 ? 0.0 : getOpeningsArea(false);
        const double platformOpenings = getOpeningsArea(true);
        const WallPart& wallPart = getPart(part);
        // A part without a wall type has no layer materials to count, but
        // for the concrete of a foundation wall.
        if (wallPart.getWallTypeIndex() == 0 && !untypedFoundation) {
            continue;
        }
        const WallType& type = wallPart.getWallType();
        const int32_t mainLayer = type.getMain();
        // Layers lie between neighbouring boundary lines, so layer c - 1 is bounded by lines c - 1
        // and c, and four lines make three layers.
        for (int32_t c = 1; c < type.getLineCount(); ++c) {
            const int32_t layer = c - 1;
            int32_t category = kWallBoardCategory;
            // The place relative to the main layer picks the category. With main layer 1 of three,
            // layer 0 is siding, layer 1 framing and layer 2 wall board; without siding, layer 0
            // becomes wall board as well.
            if (layer < mainLayer) {
                category = noSiding ? kWallBoardCategory : kSidingCategory;
            } else if (layer == mainLayer) {
                category = kLayerFramingCategory;
            }
            int16_t number = type.getLayerMaterial(layer);
            // The default replaces the number of each layer, and it must do so before the test
            // below, or a layer that names no material would be skipped in an untyped foundation
            // wall.
            if (untypedFoundation && defaults != nullptr) {
                number = defaults->getDefaultMaterialNumber(kFoundationWallMaterial);
            }
            // A layer that names no material (the default build-up of a
            // wall without a wall type) has nothing to count.
            if (number == kNoLayerMaterial) {
                continue;
            }
            const double thickness = getLayerBoundaryOffset(c, part) - getLayerBoundaryOffset(c - 1, part);
            int32_t th = static_cast<int32_t>(std::lround(thickness * gLengthSubdivisions));
            // The category also decides which face is measured: wall board uses side 1, while
            // siding and the main layer use side 0.
            const double face = category == kWallBoardCategory ? side1 : side0;
            const matDesc* material = defaults != nullptr ? defaults->getDefaultMatDesc(number) : nullptr;
            // A number without a description still gets a row, with a null material and only the
            // platform openings subtracted.
            if (material == nullptr) {
                list.addMaterialRow(category, 1, nullptr, face - platformOpenings, th, th * gFineIncrement);
                continue;
            }
            const int kind = material->getMaterialType();
            // Framing is listed piece by piece, so no area row may follow for this layer.
            if (countsByFramingMembers(kind)) {
                addFramingRows(list, material);
                continue;
            }
            // For a face of 200 with 40 of openings, 10 of them from platforms, a kind 1 material
            // gives 160 and a kind 3 material 190.
            const double area = face - (subtractsAllOpenings(kind) ? allOpenings : platformOpenings);
            // These rows come in addition to the layer's own row below. The test has to see the
            // siding category before it may change to foundation.
            if (kind == 3 && category == kSidingCategory) {
                list.addAreaSpecRows(floorPlan, kWallAreaKind, area);
            }
            // Changing the category this late leaves the area alone, since the face was already
            // chosen from the old category.
            if (isFoundationWall() && isFoundationKind(kind)) {
                category = kLayerFoundationCategory;
            }
            // A layer whose thickness rounds to zero takes the thickness its material is sold or
            // counted by.
            if (th == 0) {
                th = material->getUnitThickness();
            }
            list.addMaterialRow(category, 1, material, area, th, th * gFineIncrement);
        }
    }
}

// --- Framing members ------------------------------------------------------------------------

void Wall::addFramingRows(matList& list, const matDesc* material)
{
    const matDesc* desc = material;
    VIX_ASSERT(desc != NULL);
    plan* floorPlan = getFloor();
    // The members are read from the drawn framing detail, so a wall whose plan has no linked
    // detail gets no framing rows.
    cadDetail* detail = material != nullptr && floorPlan != nullptr ? floorPlan->getLinkedCadDetail(*this) : nullptr;
    if (detail == nullptr) {
        return;
    }
    // Sums the widths of all doors in the wall, whatever the range. The sum is passed on by
    // reference and used up by the first plate that is listed.
    double carried = 0.0;
    for (const lobject* object : getOpeningList()) {
        if (const auto* door = dynamic_cast<const opening*>(object); door != nullptr && door->getRecordType() == kDoorOpening) {
            carried += door->getWidth();
        }
    }
    const auto range = list.getReferenceRange();
    for (const frameBox* member : framingMembersOf(detail->getPicture())) {
        if (!member->isWallFraming() || !member->isIncluded(list)) {
            continue;
        }
        double lengthOverride = 0.0;
        if (range) {
            const auto [from, to] = extentAlongWall(*member);
            // The 0.1 margin drops members that only touch the range: for 48 to 96, a stud from
            // 46.5 to 48 fails because 48 is below 48.1.
            if (to < range->first + 0.1 || from > range->second - 0.1) {
                continue;
            }
            // Only members that lie along the wall are cut to the range: a plate from 0 to 144
            // counts 48 within 48 to 96. Other members keep an override of 0, which means their
            // full box length.
            if (hasRole(*member, FramingRole::plate) || hasRole(*member, FramingRole::outerPlate) ||
                hasRole(*member, FramingRole::roughSill)) {
                lengthOverride = std::min(to, range->second) - std::max(from, range->first);
            }
        }
        addFramingMemberRow(list, carried, *member, lengthOverride);
    }
}

// One member gives one row. The tests below run in order of precedence: header, curved or plate,
// cripple or angled, blocking, and what is left is a stud. Studs and header pieces count as 1 with
// the length in their size text; the others count by length.
void Wall::addFramingMemberRow(matList& list, double& carried, const frameBox& member, double lengthOverride) const
{
    double length = lengthOverride > 0.0 ? lengthOverride : member.getBoxLength();
    // Sorting the two dimensions makes the size independent of how the member is turned: 3.5 by
    // 1.5 and 1.5 by 3.5 read the same.
    const double thickness = std::min(member.getWidth(), member.getDepth());
    const double width = std::max(member.getWidth(), member.getDepth());
    bool angled = false;
    for (int16_t end = 0; end < 2; ++end) {
        length += member.getWallEndShift(end) * gFineIncrement;
        if (const int16_t angle = member.getEndCutAngle(end); angle != 0) {
            // The cut angle is stored in sixtieths of a degree. A cut of 2700 is 45 degrees, and
            // on a thickness of 1.5 it adds 0.75 to the length; a negative angle shortens it.
            length += std::tan(angle / 60.0 * M_PI / 180.0) * thickness / 2.0;
            angled = true;
        }
    }
    long long t = 0;
    long long w = 0;
    if (gUseMetric != 0) {
        t = std::llround(thickness * gLengthSubdivisions);
        w = std::llround(width * gLengthSubdivisions);
    } else {
        // Member types 0 and 2 are named by the next whole size, the rest by the nearest: 1.5 by
        // 11.25 reads 2 by 12 for the former and 2 by 11 for the latter.
        const bool nominal = member.getMemberType() == 0 || member.getMemberType() == 2;
        t = std::llround(nominal ? std::ceil(thickness) : thickness);
        w = std::llround(nominal ? std::ceil(width) : width);
    }
    const std::string lengthText = formatLength(static_cast<int>(std::lround(length * gLengthSubdivisions)));
    const plan* floorPlan = getFloor();
    const genPlanInfo* defaults = floorPlan != nullptr ? floorPlan->getGenInfo() : nullptr;
    const wallFrameSpec* spec = defaults != nullptr ? defaults->getWallFrameSpec() : nullptr;
    int32_t entry = kStudEntry;
    int32_t amount = 1;
    std::vector<FormatArgument> size = {t, w};
    const bool plate = hasRole(member, FramingRole::plate) || hasRole(member, FramingRole::roughSill);
    // Tested first, so a header that also has a plate role neither becomes a plate nor takes the
    // door widths.
    if (member.getKind(frameBox::Kind::isHeader)) {
        if (spec != nullptr && spec->hasOption(wallFrameSpec::kFramingInMaterials)) {
            entry = kHeaderPieceEntry;
            size.emplace_back(lengthText);
        } else {
            entry = kHeaderRunEntry;
            amount = roundAmount(length);
        }
    } else if (hasRole(member, FramingRole::curved) || plate) {
        entry = hasRole(member, FramingRole::curved) ? kCurvedPlateEntry : kPlateEntry;
        // The first plate takes the door widths and clears them, so that later plates do not add
        // them again. With doors of 36 and 30 and two plates of 144, the rows get 210 and 144.
        amount = roundAmount(length + carried);
        carried = 0.0;
    } else if (hasRole(member, FramingRole::cripple) || hasRole(member, FramingRole::jackStud) || angled) {
        // A member with a cut end lands here even without the cripple or jack stud role, and is
        // then counted by length.
        entry = kCrippleEntry;
        amount = roundAmount(length);
    } else if (member.getKind(frameBox::Kind::isBlocking)) {
        entry = kBlockingEntry;
        amount = roundAmount(length);
    } else {
        size.emplace_back(lengthText);
    }
    const matEntryTexts texts = readGatheredEntry(kLayerFramingCategory, entry);
    matRecord row;
    row.setItemNumber(entry);
    row.setItemVariant(0);
    row.setDescription(texts.description);
    // The pattern is filled with thickness and width, and with the length only for entries that
    // count pieces.
    row.setSizeText(fillGatheredPattern(texts.pattern, size));
    int32_t ioCount = 0;
    list.addRecord(row, kLayerFramingCategory, ioCount, amount, false, false, false);
    if (floorPlan != nullptr) {
        list.addWallRecords(member, *floorPlan);
    }
}

// --- Foundations ------------------------------------------------------------------------------

void Wall::addFoundationRows(matList& list)
{
    if (!isFoundationWall() && !isBeam()) {
        return;
    }
    plan* floorPlan = getFloor();
    const auto getFloorPlanPtr = [floorPlan] { return floorPlan; };
    VIX_ASSERT(getFloorPlanPtr() != NULL);
    if (floorPlan == nullptr) {
        return;
    }
    // The stretch of the wall being gathered (all of it without a range).
    double length = getLength();
    const auto range = list.getReferenceRange();
    if (range) {
        // The range is clipped to the wall, and the outer max keeps a range beyond it from going
        // negative: a wall of 100 with a range of 80 to 130 leaves 20.
        length = std::max(0.0, std::min(range->second, length) - std::max(range->first, 0.0));
    }
    const foundation* settings = findDefaultFoundation(floorPlan);
    if (isFoundationWall()) {
        // Written as a negation so that a length that is not a number is rejected too. Without
        // settings a foundation wall has no rows at all, unlike a beam.
        if (settings == nullptr || !(length > 0.0)) {
            return;
        }
        const double window[2] = {range ? range->first : 0.0, range ? range->second : 0.0};
        double remainder = 0.0;
        const double area = getSideArea(nullptr, remainder, 1, 0, range ? window : nullptr);
        if (hasFooting()) {
            list.addFootingLengthRow(length);
        }
        // The last argument is 1 for a wall up to 6 units thick and 2 for a thicker one.
        list.addFoundationWallRows(*settings, length, area, *floorPlan, getFootingThickness(), mFootingHeight,
                                   getMainPart().getThickness() <= 6.0 ? 1 : 2);
    } else {
        // Adding a half before truncating rounds the thickness, so 7.5 gives 8; the length below
        // is cut off instead, so 100.9 counts as 100.
        long long size = static_cast<long long>(std::trunc(getMainPart().getThickness() + 0.5));
        if (gUseMetric != 0) {
            size *= 10;
        }
        addGatheredRow(list, kLayerFoundationCategory, kGradeBeamEntry, 0, static_cast<int32_t>(std::trunc(length)),
                       {size});
    }
    // A beam reaches this point without settings and keeps its own row, but the piers need the
    // depth and kind that the settings hold.
    if (settings == nullptr) {
        return;
    }
    addPierAndFireplaceRows(list, *this, *settings, range);
}

// --- Railings -------------------------------------------------------------------------------------

void Wall::addRailingRows(matList& list)
{
    railingSpec spec;
    fillRailingSpec(spec);
    spec.deck = isDeckRailing();
    RailingEnd ends[2];
    computeRailingEnds(ends);
    const double length = getLength();
    // Start of the run being built. Each opening closes a run and starts the next behind it, so
    // the runs are right only while the opening list is ordered along the wall.
    double previous = 0.0;
    int16_t startCode = ends[0].code;
    for (const lobject* object : getOpeningList()) {
        const auto* hole = dynamic_cast<const opening*>(object);
        if (hole == nullptr || hole->getRecordType() == kRailingHatchOpening || hole->getRecordType() == kRailingPlatformOpening) {
            continue;
        }
        // The position is the opening's centre: 60 with a width of 36 breaks the railing from 42
        // to 78.
        const double start = hole->getPositionAlong() - hole->getWidth() / 2.0;
        const double end = hole->getPositionAlong() + hole->getWidth() / 2.0;
        // Only the first run can start with the end post code, since each opening sets another
        // code below. An opening that starts half an inch from such an end leaves no run before
        // it.
        if (!(startCode == kEndPostCode && start < gRoundUnitsPerInch)) {
            list.addRailingRun(previous, start, spec);
        }
        // Moves on even when the run was left out, or the next run would reach back across the
        // opening.
        previous = end;
        startCode = kOpeningEndCode;
    }
    // The last run, from the last opening to the wall's end; without openings it is the whole
    // wall.
    if (!(ends[1].code == kEndPostCode && length - previous < gRoundUnitsPerInch)) {
        list.addRailingRun(previous, length, spec);
    }
    int32_t balusters = 0;
    int32_t newels = 0;
    int32_t endPosts = 0;
    countRailingParts(balusters, newels, endPosts);
    list.addRailingCounts(spec, balusters, newels, endPosts);
}
