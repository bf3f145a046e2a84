// The materials a document uses: the plan defaults' numbers, the default
// objects, the wall types, and the objects on the floors with their material
// children; codes such as "use the default" are no table numbers.
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"

namespace {

// An object with material parts and, optionally, one material child.
class MaterialUser : public lobject {
public:
    explicit MaterialUser(std::vector<int16_t> numbers) : mNumbers(std::move(numbers)) {}
    int32_t numMaterialParts() const override { return static_cast<int32_t>(mNumbers.size()); }
    int16_t getMaterialNumber(int32_t part) const override { return mNumbers[static_cast<size_t>(part)]; }
    int32_t numMaterialChildren() const override { return mChild ? 1 : 0; }
    lobject* getMaterialChild(int32_t) override { return mChild.get(); }
    const lobject* getMaterialChild(int32_t) const override { return mChild.get(); }
    void setChild(std::unique_ptr<MaterialUser> child) { mChild = std::move(child); }

private:
    std::vector<int16_t> mNumbers;
    std::unique_ptr<MaterialUser> mChild;
};

TEST(UsedMaterials, DefaultsWallTypesAndFloorObjectsWithTheirChildrenCount)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    genPlanInfo& info = *document.getGenInfo();
    for (int kind = 0; kind < genPlanInfo::kDefaultMaterialCount; ++kind) {
        info.setDefaultMaterialNumber(kind, genPlanInfo::kNoMaterial);
    }
    info.setDefaultMaterialNumber(5, 70);
    info.clearWallTypes();
    auto type = std::make_shared<WallType>();
    WallTypeLayer layer;
    layer.wloMaterialID = 71;
    type->addLine(layer);
    info.addWallType(type);
    // Objects on the second floor: a code (0x8001, no material) is left out.
    auto* user = new MaterialUser({72, static_cast<int16_t>(0x8001)});
    user->setChild(std::make_unique<MaterialUser>(std::vector<int16_t>{73}));
    document.getFloorPlan(1)->addObject(user);

    std::set<int16_t> used;
    info.collectUsedMaterials(document, used);
    for (const int16_t number : {70, 71, 72, 73}) {
        EXPECT_EQ(used.count(number), 1u) << number;
    }
    for (const int16_t number : {int16_t(0x8001), int16_t(0x8000), int16_t(74)}) {
        EXPECT_EQ(used.count(number), 0u) << number;
    }
}

} // namespace
