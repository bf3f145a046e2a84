// The completion and conversion steps of the per-plan defaults that the
// document runs when it makes new defaults and after it read a file.
#include "document/StepTrace.h"
#include "document/WallType.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/userInfo.h"
#include "shell/PrefMgr.h"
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
    // The user's own contact record, kept in the preferences as its stream
    // version and its stored body; a damaged one gives an empty record.
    auto own = std::make_unique<userInfo>();
    const std::vector<uint8_t>& stored = getPrefMgr().getRecord(kPrefDefaultDesignerInformation);
    if (stored.size() >= 4) {
        const int32_t version = int32_t(uint32_t(stored[0]) | uint32_t(stored[1]) << 8 | uint32_t(stored[2]) << 16 |
                                        uint32_t(stored[3]) << 24);
        std::vector<uint8_t> body(stored.begin() + 4, stored.end());
        Dyn_BuffIOStream stream(body, version, baseIOStream::kAccessRead);
        try {
            own->read(stream);
        } catch (const baseIOStream::exception&) {
            own = std::make_unique<userInfo>();
        }
    }
    gpiUserInfo = std::move(own);
    gpiSecondUserInfo = std::make_unique<userInfo>();
}
