// The completion and conversion steps of the per-plan defaults that the
// document runs when it makes new defaults and after it read a file.
#include "document/StepTrace.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "roof/trussFrameSpec.h"
#include "wall/wallFrameSpec.h"

WallType* genPlanInfo::getWallType(int32_t i) const
{
    if (i < 0 || i >= getWallTypeCount()) {
        return nullptr;
    }
    return gpiWallTypes[static_cast<size_t>(i)].get();
}

void genPlanInfo::buildLegacyWallLayerMaterials(plan*)
{
    noteStep("genPlanInfo::buildLegacyWallLayerMaterials");
}

void genPlanInfo::ensureWallFrameSpec()
{
    noteStep("genPlanInfo::ensureWallFrameSpec");
    if (!gpiWallFrameSpec) {
        gpiWallFrameSpec = std::make_unique<wallFrameSpec>();
    }
}

void genPlanInfo::ensureTrussFrameSpecs()
{
    noteStep("genPlanInfo::ensureTrussFrameSpecs");
    if (!gpiTrussFrameSpecs) {
        gpiTrussFrameSpecs = std::make_unique<trussFrameSpec[]>(2);
    }
}

void genPlanInfo::createDefaultMaterialCategories()
{
    noteStep("genPlanInfo::createDefaultMaterialCategories");
}

void genPlanInfo::buildLegacyDefaultMaterials(plan*)
{
    noteStep("genPlanInfo::buildLegacyDefaultMaterials");
}

void genPlanInfo::ensureWallTypes(int32_t version)
{
    noteStep("genPlanInfo::ensureWallTypes " + std::to_string(version));
}

void genPlanInfo::ensureDefaultObjects()
{
    noteStep("genPlanInfo::ensureDefaultObjects");
    // The slots; the objects of each kind come with their own code.
    gpiDefaultObjects.resize(kDefaultObjectCount, nullptr);
}

void genPlanInfo::purgeSymbolDxfMap()
{
    noteStep("genPlanInfo::purgeSymbolDxfMap");
}

void genPlanInfo::normalizeMaterialKinds()
{
    noteStep("genPlanInfo::normalizeMaterialKinds");
}

void genPlanInfo::makeMaterialNamesUnique()
{
    noteStep("genPlanInfo::makeMaterialNamesUnique");
}

void genPlanInfo::initUserInfoFromPreferences()
{
    noteStep("genPlanInfo::initUserInfoFromPreferences");
    gpiSecondUserInfo = std::make_unique<userInfo>();
}
