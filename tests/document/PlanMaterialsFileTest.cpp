// The materials and material categories of a new plan travel through the
// plan file and come back the same.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "StreamTestSupport.h"
#include "common/GroupOwner.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"

using stream_test::FileBytesStream;
using stream_test::fileBytesOf;

TEST(PlanMaterialsFile, ANewPlansMaterialsAndCategoriesComeBack)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    testing_support::ReportWatch watch;
    Document source;
    source.createGenPlanInfo(nullptr);
    source.setFloorPlan(1, std::make_unique<plan>(&source));
    auto oak = std::make_shared<matDesc>();
    oak->setName("Oak");
    oak->setCategory(static_cast<int16_t>(source.getGenInfo()->findMaterialCategory("Wood")));
    oak->setTexture("textures/oak.jpg", false);
    oak->setLighting(70, 71, 10, 20, 0, 5);
    source.getGenInfo()->setDefaultMaterial(4, oak);
    const std::vector<uint8_t> first = fileBytesOf(source);

    Document copy;
    FileBytesStream in(first);
    copy.read(in);
    genPlanInfo* info = copy.getGenInfo();
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->getMaterialCategories(), nullptr);
    EXPECT_EQ(info->getMaterialCategories()->size(), 23);
    EXPECT_EQ(info->findMaterialCategory("wood"), 20);
    ASSERT_EQ(info->getMaterialCount(), 5);
    const matDesc* read = info->getMatDesc(4);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isEqual(*oak));
    EXPECT_EQ(read->getCategory(), 20);
    EXPECT_EQ(info->getMatDesc(3), nullptr);
    EXPECT_EQ(info->getDefaultMaterialNumber(7), 31);
    // Reading completes new defaults once; from then on the bytes stay.
    const std::vector<uint8_t> second = fileBytesOf(copy);
    Document again;
    FileBytesStream secondIn(second);
    again.read(secondIn);
    EXPECT_EQ(fileBytesOf(again), second);
    ASSERT_NE(again.getGenInfo()->getMatDesc(4), nullptr);
    EXPECT_TRUE(again.getGenInfo()->getMatDesc(4)->isEqual(*oak));
    EXPECT_TRUE(watch.added().empty());
}
