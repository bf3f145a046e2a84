// Road markings, and which road pieces go together in a selection.
#include "terrain/Road.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"

namespace TerrainSpace {

namespace {

// The plan's default material of road paint.
constexpr int kRoadMarkingMaterialKind = 35;

bool isRoadPiece(const lobject& object)
{
    return dynamic_cast<const Road*>(&object) != nullptr || dynamic_cast<const RoadMarking*>(&object) != nullptr;
}

} // namespace

// The first object is no companion of itself, and the order of kinds does not matter: a marking
// picked first admits roads just as a road admits markings.
bool isRoadPolylineCompanion(const lobject& object, const lobject& first)
{
    return &object != &first && isRoadPiece(object) && isRoadPiece(first);
}


RoadMarking::RoadMarking(bool defaultsTemplate)
{
    setWidth(gUseMetric != 0 ? 15.0 : 6.0);
    if (defaultsTemplate) {
        setRoadFlags(getRoadFlags() | kDefaultsTemplateFlag);
    }
}

RoadMarking::RoadMarking(const RoadMarking& other, const polyLine& shape) : TypedObject(other, shape, false)
{
    // The next loops of a contained source are its siblings in the outer marking's chain, not
    // holes of its own, so only an outer marking brings loops along.
    if (!other.isContained()) {
        for (const RoadMarking* loop = other.getNextMarkingLoop(); loop != nullptr; loop = loop->getNextMarkingLoop()) {
            addContained(new RoadMarking(*loop), true);
        }
    }
    getDefiningLine().recalculate();
}

RoadPolyLine* RoadMarking::cloneWithShape(const polyLine& shape) const
{
    // The copy constructor leaves mInfo null, so the copy finds its default paint through its
    // plan.
    auto* copy = new RoadMarking(*this);
    copy->takeShape(shape);
    copy->setFillStyleNumber(0);
    return copy;
}

int16_t RoadMarking::getMaterialNumber(int32_t part) const
{
    // Compared while still unsigned, before the narrowing to int16_t can turn a large number
    // negative.
    const uint16_t stored = polyLineS2::getMaterialNumber();
    return stored == kDefaultMaterial ? getDefaultMaterialNumber(part) : int16_t(stored);
}

void RoadMarking::setMaterialNumber(int32_t, int16_t material)
{
    // The part is ignored. A material of -1 is stored as 65535, which the getter's cast turns back
    // into -1 unless that value is kDefaultMaterial.
    polyLineS2::setMaterialNumber(uint16_t(material));
}

int16_t RoadMarking::getDefaultMaterialNumber(int32_t) const
{
    const basePlan* plan = getBasePlanPtr();
    // Settings given through setPlanInfo win over the plan's; with neither, the failure is
    // reported and material 0 returned.
    const genPlanInfo* info = mInfo != nullptr ? mInfo : (plan != nullptr ? plan->getGenInfo() : nullptr);
    if (info == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "gInfo != NULL");
        return 0;
    }
    return info->getDefaultMaterialNumber(kRoadMarkingMaterialKind);
}

baseIOStream& RoadMarking::read(baseIOStream& stream)
{
    // Tested before the version, so an empty record of either layout leaves the marking unchanged.
    if (isEmptyRecord(stream)) {
        return stream;
    }
    if (stream.getVersion() >= kVersionRoadLayout) {
        return RoadPolyLine::read(stream);
    }
    TerrainFeature::read(stream);
    makeFreeOutline();
    return stream;
}

} // namespace TerrainSpace
