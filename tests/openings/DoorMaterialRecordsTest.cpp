// A door's materials recorded by name for a trip to another document, and
// found again by name in that document's table; and the leaf symbol named
// by the leaf's part codes.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OpeningWallFixture.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "openings/door.h"
#include "shape/ManufacturerTable.h"
#include "symbols/baseSymbol.h"

namespace {

// Appends materials of the names to the table; answers the first's number.
int16_t addNamedMaterials(genPlanInfo& info, const std::vector<std::string>& names)
{
    const auto first = static_cast<int16_t>(info.getMaterialCount());
    for (const std::string& name : names) {
        auto material = std::make_shared<matDesc>();
        material->setName(name);
        EXPECT_TRUE(info.addSharedMaterial(material));
    }
    return first;
}

std::string recordedName(const door& leaf, int32_t part)
{
    const matDesc* material = leaf.getPartMaterial(leaf.findMaterialIndex(part));
    return material != nullptr ? material->getName() : std::string("(none)");
}

std::string nameIn(const genPlanInfo& info, int16_t number)
{
    const matDesc* material = info.getMatDesc(number);
    return material != nullptr ? material->getName() : std::string("(none)");
}

// A door in the fixture's wall with its five materials set to numbers of
// the plan's table named after the parts.
struct MaterialDoor {
    MaterialDoor() : units(false)
    {
        first = addNamedMaterials(*home.document->getGenInfo(), {"Oak", "Frosted", "Brass", "Pine", "Cedar"});
        leaf = std::make_unique<door>(home.document.get());
        leaf->setDoorKind(door::kKindHinged);
        home.place(*leaf, 60.0, 36.0);
        leaf->setDoorMaterial(first);
        leaf->setGlassMaterial(static_cast<int16_t>(first + 1));
        leaf->setHandleMaterial(static_cast<int16_t>(first + 2));
        leaf->setCasingMaterial(0, static_cast<int16_t>(first + 3));
        leaf->setCasingMaterial(1, static_cast<int16_t>(first + 4));
    }
    ~MaterialDoor()
    {
        home.takeOut(*leaf);
        leaf.reset();
    }

    UnitSystemGuard units;
    opening3d_test::WallFixture home;
    std::unique_ptr<door> leaf;
    int16_t first = 0;
};

} // namespace

TEST(DoorMaterialRecords, ADoorRecordsItsFivePartsByNameAndFindsThemAgainInAnotherTable)
{
    MaterialDoor scene;
    door& leaf = *scene.leaf;
    leaf.recordMaterials(nullptr);
    EXPECT_EQ(leaf.getMaterialListSize(), 5);
    const char* const names[] = {"Oak", "Frosted", "Brass", "Pine", "Cedar"};
    for (int32_t part = 0; part < 5; ++part) {
        EXPECT_EQ(recordedName(leaf, part), names[part]) << "part " << part;
    }
    // An unset number records nothing for its part, and takes back what it
    // had recorded.
    leaf.setGlassMaterial(door::kNoMaterial);
    leaf.recordMaterials(nullptr);
    EXPECT_EQ(leaf.findMaterialIndex(door::kPartGlass), -1);
    EXPECT_EQ(leaf.getMaterialListSize(), 4);

    // In another document the names find their own numbers; a name the
    // table lacks is added to it.
    Document there;
    there.setGenInfo(std::make_unique<genPlanInfo>(&there));
    genPlanInfo& table = *there.getGenInfo();
    const int16_t cedar = addNamedMaterials(table, {"Cedar", "Pine", "Oak"});
    const int32_t before = table.getMaterialCount();
    leaf.registerMaterials(table);
    EXPECT_TRUE(leaf.hasNoMaterials());
    EXPECT_EQ(leaf.getDoorMaterial(), cedar + 2);
    EXPECT_EQ(leaf.getCasingMaterial(0), cedar + 1);
    EXPECT_EQ(leaf.getCasingMaterial(1), cedar);
    EXPECT_EQ(table.getMaterialCount(), before + 1);
    EXPECT_EQ(nameIn(table, leaf.getHandleMaterial()), "Brass");
    EXPECT_EQ(leaf.getGlassMaterial(), door::kNoMaterial);
}

TEST(DoorMaterialRecords, ALeafSymbolKeepsTheLeafsOwnAndADoorWithoutAPlanRecordsNothing)
{
    MaterialDoor scene;
    door& leaf = *scene.leaf;
    leaf.setDoorSymbol(new baseSymbol(scene.home.document.get()));
    leaf.recordMaterials(nullptr);
    EXPECT_EQ(leaf.findMaterialIndex(door::kPartLeaf), -1);
    EXPECT_EQ(leaf.findMaterialIndex(door::kPartGlass), -1);
    EXPECT_EQ(recordedName(leaf, door::kPartHardware), "Brass");
    EXPECT_EQ(recordedName(leaf, door::kPartInteriorTrim), "Pine");
    leaf.dropRecordedMaterials();
    EXPECT_TRUE(leaf.hasNoMaterials());
    // A copy carries what was recorded.
    leaf.recordMaterials(nullptr);
    const door copy(leaf);
    EXPECT_EQ(copy.getMaterialListSize(), leaf.getMaterialListSize());

    const testing_support::ReportWatch watch(true);
    door loose(nullptr);
    loose.setDoorMaterial(scene.first);
    loose.recordMaterials(nullptr);
    EXPECT_TRUE(loose.hasNoMaterials());
    EXPECT_EQ(watch.count("gInfo != NULL"), 1);
}

TEST(DoorLock, TheLeafsPartCodesNameItsLeafSymbolAndALockedDoorIsLockedForThemAlone)
{
    ManufacturerRecord locked;
    locked.name = "Locked leaves";
    locked.materialLock = true;
    ManufacturerTable::instance().setRecord(990179, locked);
    Document document;
    door made(&document);
    EXPECT_EQ(made.getPartObjectForCode('*'), nullptr);
    auto* symbol = new baseSymbol(&document);
    made.setDoorSymbol(symbol);
    EXPECT_EQ(made.getPartObjectForCode('*'), symbol);
    EXPECT_EQ(made.getPartObjectForCode('o'), symbol);
    EXPECT_EQ(made.getPartObjectForCode('2'), nullptr);
    EXPECT_EQ(made.getPartObjectForCode('('), nullptr);
    for (const char code : {'*', 'o', '2', 'U'}) {
        EXPECT_FALSE(made.isLockedForPart(code)) << code;
    }
    symbol->setManufacturerRef(990179);
    EXPECT_TRUE(made.isLockedForPart('*'));
    EXPECT_TRUE(made.isLockedForPart('o'));
    EXPECT_FALSE(made.isLockedForPart('2'));
    EXPECT_FALSE(made.isLockedForPart('U'));
}
