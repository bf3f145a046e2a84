// The rows of countertops, slabs and foundations: their surface or concrete,
// a countertop's edges, and the footings along a foundation slab.
#include <cmath>
#include <string>
#include <vector>

#include "cabinets/CounterTop.h"
#include "cabinets/cabinet.h"
#include "cad/PolyLineSolid.h"
#include "cad/PolygonBoolean.h"
#include "cad/Slab.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "materials/matGatheredRow.h"
#include "materials/matList.h"
#include "roof/roofParms.h"
#include "rooms/room.h"
#include "wall/foundation.h"

namespace {

constexpr const char* kMatGatherSlabsSourceFile = "MatList";
constexpr int kNoMaterialDescriptor = 314007815;
// As a 16-bit number this is -32768. It stands for "no material chosen", and materialOf replaces
// it with the plan's default of the wanted kind.
constexpr int16_t kMatGatherSlabsUnsetMaterial = static_cast<int16_t>(0x8000);
constexpr int32_t kMatGatherSlabsFoundationCategory = 3;
constexpr int32_t kCabinetCategory = 15;
constexpr int32_t kInteriorCategory = 16;
constexpr int32_t kExteriorCategory = 8;
constexpr int kCountertopMaterialKind = 9;
constexpr int kSlabMaterialKind = 7;
constexpr int16_t kPolyLineSolidType = 119;
// The smallest slab area that is counted at all.
constexpr double kSmallestSlabArea = 0.001;
// Slab rows are left out up to this many counted area units.
constexpr double kSmallestSlabCount = 4.0;

// Which rooms a countertop's rows are told apart by: 1 baths (room types
// 11 and 12), 4 kitchens (type groups 1 and 7), 2 utility rooms (group 5),
// 0 any other place.
int32_t countertopRoomKind(const room* around)
{
    if (around == nullptr) {
        return 0;
    }
    if (around->getRoomType() == 11 || around->getRoomType() == 12) {
        return 1;
    }
    switch (around->getRoomTypeGroup()) {
    case 1:
    case 7:
        return 4;
    case 5:
        return 2;
    default:
        return 0;
    }
}

// The number is changed in place: an unset one becomes the plan's default for the kind, so that
// addCountertopRows can give the resolved material to its edge rows. The result is null when the
// plan has no genPlanInfo, and the callers then report an error and add no rows.
const matDesc* materialOf(const plan& floor, int16_t& number, int defaultKind)
{
    const genPlanInfo* gen = floor.getGenInfo();
    if (gen == nullptr) {
        return nullptr;
    }
    if (number == kMatGatherSlabsUnsetMaterial) {
        number = gen->getDefaultMaterialNumber(defaultKind);
    }
    return gen->getDefaultMatDesc(number);
}

std::string lengthTextInMatGatherSlabs(double steps)
{
    return formatLength(static_cast<int>(std::lround(steps)));
}

} // namespace

// With an area set, each piece that the cut leaves goes through addSlabRows by itself, so the
// smallest area tested there applies to the piece and not to the whole slab.
void Slab::addMaterialListItems(matList& list)
{
    polyLineS* area = list.getAreaPolyline();
    if (area == nullptr) {
        list.addSlabRows(*this);
        return;
    }
    // Only the part of the slab inside the list's area counts.
    std::vector<polyLine*> pieces;
    mergePolyLines(this, area, pieces, 1);
    for (polyLine* piece : pieces) {
        // A Slab is also a polyLineS, so this test has to come first; in the other order a
        // complete slab piece would be rebuilt from its outline.
        if (const auto* part = dynamic_cast<const Slab*>(piece)) {
            list.addSlabRows(*part);
        } else if (const auto* outline = dynamic_cast<const polyLineS*>(piece)) {
            // The polygon engine answers plain closed polylines: the piece
            // becomes a slab of this slab's heights, kind and material.
            Slab part(*outline, true);
            // addSlabRows reads the thickness, mode and material from the piece, so they have to
            // be copied before that call.
            part.copyTypeFields(*this);
            list.addSlabRows(part);
        } else {
            getMessagingSystem().assertionFailed("Slab.cpp", __LINE__, -1, "ps2");
        }
        // The pieces belong to this function, so one of an unexpected type is released here too.
        delete piece;
    }
}

// Unlike a slab, a solid is not cut by the area: it counts whole or not at all, by the position of
// mVertical. With an area set and no mVertical it is left out.
void PolyLineSolid::addMaterialListItems(matList& list)
{
    const polyLineS* area = list.getAreaPolyline();
    if (area != nullptr && (mVertical == nullptr || !area->isInside(mVertical->getPosition()))) {
        return;
    }
    list.addSlabRows(*this);
}

void matList::addCountertopRows(const CounterTop& top)
{
    plan* floor = findCollectedFloor();
    if (floor == nullptr) {
        return;
    }
    const cabinet* base = floor->getCabinets().getAt(top.getCabinetIndex());
    const room* around = room::findAt(*floor, base != nullptr ? base->getPosition() : top.getPosition());
    const int32_t kind = countertopRoomKind(around);
    // The cabinet's countertop material comes first, then the top's own number; if that is unset
    // as well, materialOf puts in the plan's default.
    int16_t number = base != nullptr && base->getCounterTopMaterial() != kMatGatherSlabsUnsetMaterial
                         ? base->getCounterTopMaterial()
                         : static_cast<int16_t>(top.getMaterialNumber());
    const matDesc* material = materialOf(*floor, number, kCountertopMaterialKind);
    if (material == nullptr) {
        getMessagingSystem().report(kMatGatherSlabsSourceFile, 1042, kError, kNoMaterialDescriptor);
        return;
    }
    const double depth = base != nullptr ? base->getCounterTopThickness() * gFineIncrement : top.getThickness();
    // The room kind is added to the item number, so a kitchen's surface is item 144 and a bath's
    // is 141.
    addSurfaceRow(kCabinetCategory, 140 + kind, material, std::fabs(top.getArea()), 0.0, depth, "");

    double edgeLength = 0.0;
    double backsplashLength = 0.0;
    for (int32_t i = 0; i < top.numEdges(); ++i) {
        if (top.isEdgeSlotEmpty(i)) {
            continue;
        }
        // A skipped edge has no length that counts.
        const double length = top.getLine(i).getEffectiveLength();
        const uint8_t flags = top.getEdgeFlags(i);
        // The backsplash flag is tested first, so an edge with both flags counts as backsplash. An
        // edge with just the unfinished flag enters neither sum.
        if ((flags & CounterTop::kBacksplashEdge) != 0) {
            backsplashLength += length;
        } else if ((flags & CounterTop::kUnfinishedEdge) == 0) {
            edgeLength += length;
        }
    }
    // A kitchen's lengths go to items 154 and 164. A length that rounds to zero may be passed on
    // too, since addRecord adds no row for an amount of 0.
    for (const auto& [item, length] : {std::pair{150, edgeLength}, std::pair{160, backsplashLength}}) {
        addCountertopPieceRow(item + kind, number, length, 11);
    }
}

// The material number becomes the item variant here, where addGatheredRow would set 0, so the row
// is put together without that function.
int matList::addCountertopPieceRow(int32_t itemNumber, int16_t materialNumber, double amount, int8_t unitType)
{
    matRecord row;
    row.setItemNumber(itemNumber);
    row.setItemVariant(materialNumber);
    row.setDescription(readGatheredEntry(kCabinetCategory, itemNumber).description);
    row.setUnitType(unitType);
    int32_t ioCount = 0;
    return addRecord(row, kCabinetCategory, ioCount, roundAmount(amount), false, false, false);
}

void matList::addSlabRows(const Slab& slab)
{
    plan* floor = findCollectedFloor();
    if (floor == nullptr) {
        return;
    }
    double area = 0.0;
    double outline = 0.0;
    // A hole is taken off the area, but its perimeter is added to the outline if it is a Slab with
    // a footing: a loop of area 100 with a hole of 10 gives 90, while both perimeters count.
    for (const polyLineS* piece = &slab; piece != nullptr; piece = piece->getNextLoop()) {
        const double pieceArea = std::fabs(piece->getArea());
        area += piece->isHole() ? -pieceArea : pieceArea;
        const auto* part = dynamic_cast<const Slab*>(piece);
        if (part != nullptr && part->hasFooting()) {
            outline += piece->getPerimeter();
        }
    }
    // The footing runs between the outline and its inner outline.
    double footingOutline = 0.0;
    if (slab.hasFooting()) {
        if (const Slab* inner = const_cast<Slab&>(slab).getFootingOutline()) {
            for (const polyLineS* loop = inner; loop != nullptr; loop = loop->getNextLoop()) {
                footingOutline += loop->getPerimeter();
            }
        }
    }
    if (area < kSmallestSlabArea) {
        return;
    }
    const double volume = area * slab.getThickness();
    int16_t number = static_cast<int16_t>(slab.getMaterialNumber());
    const matDesc* material = materialOf(*floor, number, kSlabMaterialKind);
    if (material == nullptr) {
        getMessagingSystem().report(kMatGatherSlabsSourceFile, 1124, kError, kNoMaterialDescriptor);
        return;
    }
    const auto* solid = dynamic_cast<const PolyLineSolid*>(&slab);
    const bool sweptSolid = solid != nullptr && solid->getRecordType() == kPolyLineSolidType;
    // This point decides the room, and with it the category further down. A swept solid with a
    // path is located by its path, anything else by its own position.
    const Location2 reference = sweptSolid && solid->hasPath() ? solid->getPathPosition() : slab.getPosition();
    const room* around = room::findAt(*floor, reference);

    // A slab with a footing gets volume and footing rows and leaves before the surface row.
    // Without a default foundation the volume row is the only one.
    if (slab.hasFooting()) {
        addSlabVolumeRow(area, volume);
        if (const foundation* footing = findDefaultFoundation(floor)) {
            addFootingLengthRow(outline);
            // The mean of both outlines is the length along the middle of the footing: 400 outside
            // and 360 inside give 380.
            addFootingRow(*footing, (outline + footingOutline) / 2.0, slab.getFootingWidth() * gFineIncrement,
                          slab.getFootingDepth() * gFineIncrement);
        }
        return;
    }
    const bool footingMode = slab.getSlabMode() == Slab::kModeFooting || slab.getSlabMode() == Slab::kModeFootingPad;
    const int32_t category = footingMode                                              ? kMatGatherSlabsFoundationCategory
                             : around != nullptr && around->getRoomTypeGroup() != 0 ? kInteriorCategory
                                                                                     : kExteriorCategory;
    // The description is looked up in the foundation category under this number, even when the row
    // itself goes to the interior or exterior category.
    const int32_t item = category == kMatGatherSlabsFoundationCategory ? 150 : sweptSolid ? 190 : 180;
    // The size shows the thickness in length steps; the volume takes it in
    // base units.
    addSurfaceRow(category, item, material, area, slab.getThickness() / gFineIncrement, slab.getThickness(),
                  readGatheredEntry(kMatGatherSlabsFoundationCategory, item).description);

    if (slab.getSlabMode() == Slab::kModeFooting) {
        const roofParms::MaterialListValues& values = floor->getDocument() != nullptr
                                                          ? floor->getDocument()->getRoofParms().getMaterialListValues()
                                                          : roofParms::MaterialListValues{};
        // A quarter of the perimeter is the side of a square: 80 feet give 20, less 3 leaves 17
        // feet, which is then multiplied by footingCount.
        addGatheredRow(*this, kMatGatherSlabsFoundationCategory, 230, 11,
                       roundAmount((slab.getPerimeter() * 0.25 - 3.0 * gUnitsPerFoot) * values.footingCount),
                       {lengthTextInMatGatherSlabs(values.footingSize)});
    }
}

void matList::addFootingLengthRow(double length)
{
    matEntryTexts texts = readGatheredEntry(kMatGatherSlabsFoundationCategory, 70);
    texts.pattern.clear();
    // A length of 600 inches gives (600 + 120) / 72 = 10. An exact half goes to the even number,
    // so 636 inches give 10.5 and again 10.
    addGatheredRow(*this, kMatGatherSlabsFoundationCategory, 70, texts, 0,
                   roundAmount((length + 120.0 * gRoundUnitsPerInch) / (72.0 * gRoundUnitsPerInch)), {});
}

void matList::addFootingRow(const foundation& footing, double length, double width, double depth)
{
    if (footing.getKind() != 0 && footing.getKind() != foundation::kSlab) {
        return;
    }
    // Width stands before depth because fillGatheredPattern drops surplus arguments from the end:
    // a pattern with one place shows the width.
    addGatheredRow(*this, kMatGatherSlabsFoundationCategory, 40, 8, roundAmount(depth * width * length / gAreaDivisor),
                   {lengthTextInMatGatherSlabs(width * gLengthSubdivisions), lengthTextInMatGatherSlabs(depth * gLengthSubdivisions)});
}
