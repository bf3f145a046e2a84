// The completion and conversion steps of the per-plan defaults that the
// document runs when it makes new defaults and after it read a file.
#include <memory>
#include <string>
#include <vector>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>

#include "document/StepTrace.h"
#include "document/legacyPlanInfo.h"
#include "document/plan.h"
#include "foundation/Clr2Matl.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "materials/matCategory.h"
#include "materials/matDesc.h"
#include "shell/StringTable.h"
#include "shell/fileString.h"
#include "document/WallType.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "text/fontObj.h"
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

fontTable& genPlanInfo::ensureLegacyFontTable()
{
    if (!gpiLegacyFontTable) {
        gpiLegacyFontTable = std::make_unique<fontTable>();
    }
    return *gpiLegacyFontTable;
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
        trussFrameSpec::setDocumentDefaults(gpiTrussFrameSpecs[0], gpiTrussFrameSpecs[1]);
    }
}

namespace {

constexpr int kCategoryNamesString = 2756;
constexpr int kCategoryNameCount = 23;
constexpr long long kCategoryRefused = 314007734;

// The default category of plan materials 0 to 64.
constexpr int16_t kDefaultCategoryOfMaterial[] = {
    7,  7,  7,  7,  7,  9,  9,  15, 15, 15, 11, 17, 4,  18, 18, 13, 13, 16, 16, 16, 16, 16,
    16, 1,  1,  1,  0,  0,  0,  0,  17, 3,  4,  4,  2,  2,  6,  6,  6,  18, 5,  5,  14, 14,
    14, 14, 14, 14, 14, 10, 10, 10, 10, 10, 10, 11, 11, 11, 8,  8,  8,  16, 16, 17, 21,
};
static_assert(std::size(kDefaultCategoryOfMaterial) == 65);

} // namespace

bool genPlanInfo::addMaterialCategory(matCategory* category)
{
    if (category == nullptr) {
        return false;
    }
    SparsePtrArray<lobject*>& categories = ensureMaterialCategories();
    categories.setAt(categories.getFirstFree(), category);
    return true;
}

int32_t genPlanInfo::findMaterialCategory(const char* name) const
{
    if (!gpiMaterialCategories || name == nullptr) {
        return -1;
    }
    for (int32_t i = 0; i < gpiMaterialCategories->size(); ++i) {
        const auto* category = dynamic_cast<const matCategory*>(gpiMaterialCategories->getAt(i));
        if (category != nullptr && category->hasName() && equalNoCase(category->getName(), name)) {
            return i;
        }
    }
    return -1;
}

bool genPlanInfo::createDefaultMaterialCategories()
{
    noteStep("genPlanInfo::createDefaultMaterialCategories");
    if (gpiMaterialCategories) {
        return false;
    }
    ensureMaterialCategories();
    std::vector<std::string> names;
    loadStringList(kCategoryNamesString, kCategoryNameCount, ',', names);
    for (const std::string& name : names) {
        if (name.empty()) {
            continue;
        }
        auto category = std::make_unique<matCategory>(name.c_str());
        if (!addMaterialCategory(category.get())) {
            reportInternalError("genPlanInfo", __LINE__, kCategoryRefused);
            return false;
        }
        category.release();
    }
    for (int16_t n = 0; n < static_cast<int16_t>(std::size(kDefaultCategoryOfMaterial)); ++n) {
        matDesc* material = getMatDesc(n);
        if (material != nullptr && material->getCategory() < 0) {
            material->setCategory(kDefaultCategoryOfMaterial[n]);
        }
    }
    return true;
}

namespace {

constexpr int kLegacyColourCategoryString = 2759;
constexpr int kMaterialKindNamesString = 2761;

// Default kinds whose materials keep their names.
constexpr int kKindsKeepingNames[] = {7, 29, 30, 31, 33, 34, 36, 37, 38, 39, 40, 41};

} // namespace

void genPlanInfo::buildLegacyDefaultMaterials(plan* floorPlan)
{
    noteStep("genPlanInfo::buildLegacyDefaultMaterials");
    auto& e = gpiDefaultMaterialNumbers;
    e.fill(-1);
    const std::string categoryName = loadResourceString(kLegacyColourCategoryString);
    const auto category = static_cast<int16_t>(findMaterialCategory(categoryName.c_str()));
    const legacyPlanInfo* legacy = floorPlan != nullptr ? floorPlan->getLegacyInfo() : nullptr;
    if (legacy != nullptr) {
        Clr2Matl::Table numbers{};
        for (int i = 0; i < legacyPlanInfo::kNumLegacyColors; ++i) {
            auto material = std::make_shared<matDesc>(i, category, floorPlan);
            matDesc* added = material.get();
            numbers[static_cast<size_t>(i)] = addSharedMaterial(std::move(material)) ? added->getNumber() : -1;
        }
        gpiLegacyColourMaterials = numbers;
        gpiLegacyColourMaterialsMade = true;
        getClr2Matl().setTable(numbers);
        for (int j = 0; j < legacyPlanInfo::kNumLegacyDefaultColors; ++j) {
            const uint8_t index = legacy->getDefaultColorIndex(j);
            if (index < legacyPlanInfo::kNumLegacyColors) {
                e[static_cast<size_t>(j)] = numbers[index];
            }
        }
    }
    // Kinds the old colour table did not name take fixed materials or the
    // material of a related kind, in this order.
    e[27] = e[2];
    e[28] = e[20];
    e[7] = 31;
    e[29] = 36;
    e[32] = e[0];
    e[30] = 41;
    e[31] = 4;
    e[37] = 31;
    e[34] = 31;
    e[38] = e[22];
    e[35] = e[14];
    e[39] = e[3];
    e[36] = e[5];
    e[8] = e[0];
    e[42] = e[0];
    e[40] = 41;
    e[41] = e[17];
    std::vector<std::string> kindNames;
    loadStringList(kMaterialKindNamesString, kDefaultMaterialCount, ',', kindNames);
    for (int kind = 0; kind < kDefaultMaterialCount; ++kind) {
        if (std::find(std::begin(kKindsKeepingNames), std::end(kKindsKeepingNames), kind) !=
            std::end(kKindsKeepingNames)) {
            continue;
        }
        if (matDesc* material = getMatDesc(e[static_cast<size_t>(kind)])) {
            material->setName(material->getName() + "' " + kindNames[static_cast<size_t>(kind)]);
        }
    }
    gpiDefaultMaterialsRead = 1;
}

bool genPlanInfo::updateClr2Matl() const
{
    if (!gpiLegacyColourMaterialsMade) {
        return false;
    }
    getClr2Matl().setTable(gpiLegacyColourMaterials);
    return true;
}

void genPlanInfo::normalizeMaterialKinds()
{
    noteStep("genPlanInfo::normalizeMaterialKinds");
    // Custom material types draw their own pattern; without one they fall
    // back on the plain area type.
    for (int16_t n = 0; n < getMaterialCount(); ++n) {
        matDesc* material = getMatDesc(n);
        if (material != nullptr && !material->isVacant() && material->getMaterialType() > matDesc::kLastBuiltInType &&
            material->getCustomPattern() == nullptr) {
            material->setMaterialType(matDesc::kTypeArea);
        }
    }
}

void genPlanInfo::makeMaterialNamesUnique()
{
    noteStep("genPlanInfo::makeMaterialNamesUnique");
    constexpr int kDuplicateMaterialRenamed = 272032212;
    auto upper = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return text;
    };
    const int32_t count = getMaterialCount();
    for (int16_t a = 0; a < count; ++a) {
        const matDesc* first = getMatDesc(a);
        if (first == nullptr || first->isVacant()) {
            continue;
        }
        for (int16_t b = static_cast<int16_t>(a + 1); b < count; ++b) {
            matDesc* second = getMatDesc(b);
            if (second == nullptr || second->isVacant() || !second->isEqual(*first)) {
                continue;
            }
            std::set<std::string> names;
            for (int16_t n = 0; n < count; ++n) {
                if (const matDesc* material = getMatDesc(n)) {
                    names.insert(upper(material->getName()));
                }
            }
            // The first of name_1, name_2, ... that no material has, letter
            // case aside.
            const std::string base = second->getName();
            std::string candidate;
            for (int n = 1;; ++n) {
                candidate = base + "_" + std::to_string(n);
                if (names.count(upper(candidate)) == 0) {
                    break;
                }
            }
            second->setName(candidate);
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kDuplicateMaterialRenamed, nullptr,
                                        {}, MessageValues{first->getName(), candidate});
        }
    }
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
