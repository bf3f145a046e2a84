// Moving the per-floor settings of old bodies into the document defaults.
#include <memory>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/legacyPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "roof/roofParms.h"

void plan::convertLegacyInfo(int32_t version)
{
    genPlanInfo* info = getGenInfo();
    if (info == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "gInfo != NULL");
        return;
    }
    // Only the first floor's settings speak for the document.
    if (mFloorNumber != 1 || !mLegacyInfo) {
        return;
    }
    const legacyPlanInfo& legacy = *mLegacyInfo;
    info->setLegacyPlanBytes(legacy.lpiPlanByte1, legacy.lpiPlanByte2);
    if (mPendingRoofParms && mDocument != nullptr) {
        mDocument->setRoofParms(std::move(mPendingRoofParms));
    }
    if (version < kVersionBodySettingsGone) {
        genPlanInfo::LegacySettings settings{};
        settings.countSetting = legacy.lpiCountSetting;
        settings.autoDimensionRoomArea = legacy.lpiAutoDimensionRoomArea;
        settings.arrowScrollDistance = legacy.lpiArrowScrollDistance;
        settings.defaultLengthA = legacy.lpiDefaultLengthA;
        settings.defaultLengthB = legacy.lpiDefaultLengthB;
        settings.defaultLengthC = legacy.lpiDefaultLengthC;
        settings.defaultLengthD = legacy.lpiDefaultLengthD;
        settings.defaultLengthE = legacy.lpiDefaultLengthE;
        settings.planByteSetting = legacy.lpiPlanByteSetting;
        settings.openingSetting = legacy.lpiOpeningSetting;
        settings.openingFlags = legacy.lpiOpeningFlags;
        settings.creatorProduct = legacy.lpiCreatorProduct;
        settings.creatorVersion = legacy.lpiCreatorVersion;
        info->takeLegacySettings(settings);
        std::array<uint32_t, 4> words{};
        for (size_t n = 0; n < 128; ++n) {
            if (legacy.lpiFlags.test(n)) {
                words[n / 32] |= 1u << (n % 32);
            }
        }
        info->setDisplayOptions(words);
        info->fixDisplayOptions(version);
    }
    if (version < kVersionBodyHeaderGone) {
        info->assign(legacy.lpiHeader);
        info->setPickDistance(legacy.lpiPickDistance);
        info->setDimensionLength(legacy.lpiDimensionLength);
    }
    // The old default objects were not taken by the defaults: they go.
    std::vector<lobject*> objects;
    objects.swap(mLegacyDefaultObjects);
    for (lobject* object : objects) {
        delete object;
    }
}
