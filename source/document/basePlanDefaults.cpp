// A sheet's way to the default objects of its document.
#include <cmath>
#include <iterator>

#include "document/basePlan.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/legacyPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "dimensions/DimensionDefaults.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "roof/dormerBox.h"
#include "roof/roofParms.h"
#include "text/DefaultTextObject.h"
#include "terrain/Road.h"
#include "terrain/Terrain.h"
#include "text/callout.h"
#include "wall/ponyWallDefaults.h"

namespace {

// Reported by getDefaultCabinet for a kind outside its table, apart from the two kinds it accepts
// as having no default.
constexpr long long kNoCabinetDefault = 314007989;
constexpr int kCalloutKind = 28;
constexpr int kSidewalkKind = 12;
constexpr int kPonyWallKind = 16;

// The default kinds of the cabinet kinds 0 to 5; 0 where none exists.
constexpr int kCabinetDefaultKinds[] = {5, 6, 7, 8, 37, 9};

} // namespace

// The other getters of this group come through here, and most cast the result. Null means either
// that there is no genPlanInfo, which is also reported as a failed assertion, or that getDefault
// itself answered null, so callers have to test for it.
lobject* basePlan::getDefaultObject(int kind) const
{
    genPlanInfo* info = getGenInfo();
    if (info == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "gp != NULL");
        return nullptr;
    }
    return info->getDefault(kind);
}

// A missing default and a default of another class both come back as null, because dynamic_cast
// answers null for either.
dormerBox* basePlan::getDefaultDormer() const
{
    return dynamic_cast<dormerBox*>(getDefaultObject(31));
}

// The range test comes before the table is indexed. Kind 4, for instance, looks up default kind
// 37; kinds 6 and 10 answer null quietly; kind 7 reports an internal error and then answers null.
lobject* basePlan::getDefaultCabinet(int cabinetKind) const
{
    if (cabinetKind >= 0 && cabinetKind < static_cast<int>(std::size(kCabinetDefaultKinds))) {
        return getDefaultObject(kCabinetDefaultKinds[cabinetKind]);
    }
    if (cabinetKind != 6 && cabinetKind != 10) {
        reportInternalError(__FILE_NAME__, __LINE__, kNoCabinetDefault);
    }
    return nullptr;
}

// Answers the address of the road's own data, not a copy, so the caller must not delete it. Null
// when the default is missing or is not a Road.
TerrainSpace::RoadData* basePlan::getDefaultRoadData() const
{
    auto* road = dynamic_cast<TerrainSpace::Road*>(getDefaultObject(kSidewalkKind));
    return road != nullptr ? &road->getRoadData() : nullptr;
}

// The stored length counts subdivisions. Dividing by a double keeps the fraction: with 16
// subdivisions a stored 40 would give 2.5. A missing default gives 0.0.
double plan::getPonyWallDefaultLength() const
{
    const auto* defaults = dynamic_cast<const ponyWallDefaults*>(getDefaultObject(kPonyWallKind));
    return defaults != nullptr ? defaults->getLength() / static_cast<double>(gLengthSubdivisions) : 0.0;
}

// --- Roof defaults and terrain ----------------------------------------------------

roofParms* basePlan::getRoofDefaults()
{
    Document* document = getDocument();
    if (document == nullptr) {
        return nullptr;
    }
    plan* floor = getPlanPtr();
    genPlanInfo* info = document->getGenInfo();
    // Until the document has a genPlanInfo, roof defaults wait on the floor as pending parms, so
    // the answer here may be those or null.
    if (info == nullptr) {
        return floor != nullptr ? floor->getPendingRoofParms() : nullptr;
    }
    // Pending parms replace the roof defaults of the genPlanInfo before its address is answered.
    // This getter can therefore change the document, and without the step values set early would
    // stay unseen.
    if (floor != nullptr && floor->getPendingRoofParms() != nullptr) {
        info->setRoofDefaults(floor->takePendingRoofParms());
    }
    return &info->getRoofDefaults();
}

// Takes ownership of the parms. If they have to wait on the floor, getRoofDefaults or
// plan::setGenInfo hands them over later; with neither a genPlanInfo nor a floor they are
// destroyed on return.
void basePlan::setRoofDefaults(std::unique_ptr<roofParms> parms)
{
    Document* document = getDocument();
    if (document == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "docPtr != NULL");
        return;
    }
    if (genPlanInfo* info = document->getGenInfo()) {
        info->setRoofDefaults(std::move(parms));
    } else if (plan* floor = getPlanPtr()) {
        floor->setPendingRoofParms(std::move(parms));
    }
}

TerrainSpace::Terrain* basePlan::getTerrain() const
{
    const genPlanInfo* info = getGenInfo();
    return info != nullptr ? info->getTerrain() : nullptr;
}

// The caller may pass null for found. It separates a real height of 0.0 from the 0.0 answered
// without a terrain, and does not tell whether the point lies on the terrain.
double basePlan::getTerrainElevation(const Location2& point, bool* found) const
{
    const TerrainSpace::Terrain* terrain = getTerrain();
    if (found != nullptr) {
        *found = terrain != nullptr;
    }
    return terrain != nullptr ? terrain->getHeightAt(point) : 0.0;
}

// The sheets reach one terrain through the genPlanInfo, but it names a single sheet as its own;
// any other sheet gets null here.
TerrainSpace::Terrain* basePlan::getOwnTerrain() const
{
    TerrainSpace::Terrain* terrain = getTerrain();
    return terrain != nullptr && terrain->getBasePlanPtr() == this ? terrain : nullptr;
}

// Floor 1 stands in both when there is no terrain and when the terrain names no sheet.
int16_t basePlan::getTerrainFloor() const
{
    const TerrainSpace::Terrain* terrain = getTerrain();
    const basePlan* owner = terrain != nullptr ? terrain->getBasePlanPtr() : nullptr;
    return owner != nullptr ? owner->getFloorNumber() : int16_t(1);
}

void basePlan::markDocumentChanged() const
{
    if (Document* document = getDocument()) {
        document->noteChange();
    }
}

// The option is kept on the floor that getPlanPtr answers, so a sheet that is not a floor shares
// the setting of its floor.
bool basePlan::hasOption81() const
{
    const plan* floor = getPlanPtr();
    return floor != nullptr && floor->hasDisplayOption(genPlanInfo::kOptionUnitPens);
}

void basePlan::setOption81(bool on)
{
    if (plan* floor = getPlanPtr()) {
        floor->setDisplayOption(genPlanInfo::kOptionUnitPens, on);
    }
}

// An index out of range or a document without legacy info gives yellow, so callers need no check
// of their own.
rgbColor basePlan::getLegacyColor(int i) const
{
    if (i >= 0 && i < legacyPlanInfo::kNumLegacyColors && getLegacyInfo() != nullptr) {
        return getLegacyInfo()->getColor(i);
    }
    return rgbColor(255, 255, 0);
}

// --- Text and dimension defaults ----------------------------------------------------

LayerID basePlan::getDefaultLayer() const
{
    const DefaultTextObject* defaults = getSheetTextDefaults();
    return defaults != nullptr ? defaults->getEffectiveLayerId() : LayerID(kTypeDefaultLayer);
}

void basePlan::setDefaultLayer(LayerID layer)
{
    if (DefaultTextObject* defaults = getSheetTextDefaults()) {
        defaults->assignLayerId(layer);
    }
}

const fontObj& subDocument::getDimensionFont() const
{
    return getDimensionDefaults().getFont();
}

// getTextDefaults answers a reference, which cannot express absence, so the genPlanInfo is tested
// first. The default layer getter and setter rely on the null.
DefaultTextObject* plan::getSheetTextDefaults() const
{
    return getGenInfo() != nullptr ? &getTextDefaults() : nullptr;
}

const fontObj& plan::getDimensionFont() const
{
    // A floor without defaults answers the font of new dimension defaults.
    const genPlanInfo* info = getGenInfo();
    if (info == nullptr) {
        // Static because the font is answered by reference and must outlive the call.
        static const DimensionDefaults kNoDefaults;
        return kNoDefaults.getFont();
    }
    return info->getDimensionDefaults().getFont();
}

void plan::getDimensionAttributes(uint8_t& byteAttribute, int16_t& shortAttribute, byLayerColor& colour) const
{
    const DimensionDefaults defaults = getDimensionDefaults();
    byteAttribute = defaults.mArrowStyle;
    shortAttribute = static_cast<int16_t>(defaults.mArrowSize);
    colour = defaults.mArrowColor;
}

// --- Callout defaults --------------------------------------------------------------------

int32_t plan::getDefaultCalloutSize() const
{
    const auto* defaults = dynamic_cast<const callout*>(getDefaultObject(kCalloutKind));
    return defaults != nullptr ? defaults->getMarkerSize() : 0;
}

void plan::setDefaultCalloutSize(int16_t size)
{
    if (auto* defaults = dynamic_cast<callout*>(getDefaultObject(kCalloutKind))) {
        defaults->setMarkerSize(size);
    }
}

// A missing callout default reads as 0, the same as one whose size is not fixed.
uint8_t plan::getDefaultCalloutFlag() const
{
    const auto* defaults = dynamic_cast<const callout*>(getDefaultObject(kCalloutKind));
    return uint8_t(defaults != nullptr && defaults->isFixedSize() ? 1 : 0);
}

void plan::setDefaultCalloutFlag(uint8_t flag)
{
    if (auto* defaults = dynamic_cast<callout*>(getDefaultObject(kCalloutKind))) {
        defaults->setFixedSize(flag != 0);
    }
}

void plan::applyLayoutDefaults()
{
    const double L = gRoundUnitsPerInch;
    const bool metric = gUseMetric != 0;
    // Rounds to the nearest step where a bare cast would cut off: with 16 subdivisions 4.8 becomes
    // 5, not 4.
    setDefaultCalloutSize(static_cast<int16_t>(std::lround(gLengthSubdivisions * 0.3)));
    // The changes are made on a local copy and take effect only through setDimensionDefaults
    // below. The lengths are an eighth and a quarter of an inch in round units.
    DimensionDefaults dimensions = getDimensionDefaults();
    dimensions.setLength(1, 0.125 * L);
    dimensions.setLength(2, 0.25 * L);
    dimensions.setLength(3, 0.25 * L);
    dimensions.mArrowSize = metric ? 3 : 2;
    setDimensionDefaults(dimensions);
    if (genPlanInfo* info = getGenInfo()) {
        info->setDefaultLengthB(L);
        info->setDimensionLength(metric ? 3 : 2);
    }
}

// --- Taking new defaults -------------------------------------------------------------------

void plan::setGenInfo(std::unique_ptr<genPlanInfo> info)
{
    if (!info) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "info != NULL");
        return;
    }
    Document* document = getDocument();
    if (document == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "docPtr != NULL");
        return;
    }
    // This has to come first, so that getGenInfo below answers the new object.
    document->setGenPlanInfo(std::move(info));
    // Roof defaults set before the document had a genPlanInfo win over those the new one brings.
    if (mPendingRoofParms) {
        document->getGenInfo()->setRoofDefaults(std::move(mPendingRoofParms));
    }
}
