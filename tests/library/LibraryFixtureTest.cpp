// A library database made by these tests and kept with them: every build
// reads it back, so a change that can no longer read what this program wrote
// shows at once. OLVARO_WRITE_LIBRARY_FIXTURE=1 writes it anew.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "common/TestSupport.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryView.h"
#include "library/SQL.h"
#include "library/libSymbolElement.h"
#include "materials/matDesc.h"
#include "symbols/plantImage.h"
#include "view3d/plight.h"

namespace fs = std::filesystem;

namespace {

// Built from the source directory macro, so a rewrite changes the kept file in the source tree.
const fs::path kFixture = fs::path(OLVARO_TEST_SOURCE_DIR) / "library" / "data" / "Fixture.brolt";

// Stores three elements first and the view last, because the view refers to them by the ids that
// storing returns.
void writeFixture(const fs::path& path)
{
    // Removing a missing file is no error, so a first write works too. Starting without a file
    // keeps the element count at the three the test expects.
    fs::remove(path);
    LibraryDatabase database(path.string());
    // Declared after the database, so it is destroyed before the connection it works on.
    LibraryDatabaseTransaction transaction(database);
    auto material = std::make_shared<matDesc>();
    material->setName("Oak floor");
    material->setKeywords({"Oak", "Floor"});
    material->setStyleIds({10001, 10004});
    libObjectElement materialElement(material, true);
    materialElement.setName("Oak floor");
    materialElement.setKind(8);
    materialElement.setCopyright("Olvaro samples");
    const int64_t materialId = database.storeLibraryObject(materialElement);

    auto plant = std::make_shared<plantImage>(nullptr);
    plant->setCommonName("English oak");
    plant->setScientificName("Quercus robur");
    plant->setVarietyName("Fastigiata");
    plant->setPackedAttributes(0x2A);
    plant->setMatureHeight(600.0);
    libObjectElement plantElement(plant, true);
    plantElement.setName("English oak");
    plantElement.setKind(21);
    // Differs only in case from the material's "Oak" stored above; the test expects this keyword
    // back as "Oak".
    plantElement.setKeywords({"Tree", "oak"});
    const int64_t plantId = database.storeLibraryObject(plantElement);

    libSymbolElement lamp(std::make_shared<Line>(pvector(Location2(0, 0), Vector2(12, 0))));
    lamp.setName("Lamp!Lampe");
    lamp.setKind(libSymbolElement::kElectricalKind);
    libSymbolDrawInfo info;
    info.lineCount = 4;
    info.plotScale = 1.5f;
    lamp.applyDrawInfo(info);
    std::vector<std::unique_ptr<plight>> lights;
    lights.push_back(std::make_unique<plight>(0));
    lamp.setLightSources(std::move(lights));
    const int64_t lampId = database.storeLibraryObject(lamp);

    LibraryView view;
    view.setDatabase("Fixture.brolt");
    view.addItem(materialId, {"Materials"});
    view.addItem(plantId, {"Garden", "Trees"});
    // The empty path puts the lamp in no folder. Added last, it is still expected first in the
    // view's item ids.
    view.addItem(lampId, {});
    // An UPDATE that matches no row succeeds and changes nothing, so this relies on view 1 already
    // existing in a new database.
    SQL::Command(database.getConnection(), "UPDATE LibraryViews SET LibraryView = ? WHERE LibraryViewId = 1;",
                 {SQL::Value(SQL::query_string_quote(view.toXml()))});
    // Comes last, so the elements and the view that names their ids are committed together.
    transaction.commit();
}

} // namespace

TEST(LibraryFixture, StoredLibraryReadsBack)
{
    // getenv gives null for an unset variable, and a std::string must not be built from null,
    // hence the order of the two checks.
    const char* write = std::getenv("OLVARO_WRITE_LIBRARY_FIXTURE");
    if (write != nullptr && std::string(write) == "1") {
        writeFixture(kFixture);
    }
    ASSERT_TRUE(fs::exists(kFixture)) << kFixture;
    // A copy is read: the kept file never changes.
    const fs::path copy = testing_support::makeTempFolder("library_fixture") / "Fixture.brolt";
    // Without options copy_file throws if the destination exists, so the temporary folder must not
    // already hold this name.
    fs::copy_file(kFixture, copy);
    LibraryDatabase database(copy.string());
    ASSERT_EQ(database.getConnection()->get_user_version(), 15);
    const auto names = database.getElementNames();
    // Must stop the test on a mismatch: the iterator below is advanced twice and dereferenced
    // without comparing it to the end.
    ASSERT_EQ(names.size(), 3u);
    auto name = names.begin();
    // The ids are taken from the file, as a run that only reads never calls writeFixture. The
    // names are expected in the order they were stored.
    const int64_t materialId = name->first;
    EXPECT_EQ(name->second, "Oak floor");
    const int64_t plantId = (++name)->first;
    EXPECT_EQ(name->second, "English oak");
    const int64_t lampId = (++name)->first;
    EXPECT_EQ(name->second, "Lamp!Lampe");

    const auto material = database.loadLibraryElement(materialId);
    ASSERT_NE(material, nullptr);
    EXPECT_NE(dynamic_cast<matDesc*>(material->getObject().get()), nullptr);
    EXPECT_EQ(material->getKeywords(), (std::set<std::string>{"Floor", "Oak"}));
    EXPECT_EQ(database.getElementStyles(materialId), (std::set<int>{10001, 10004}));
    EXPECT_EQ(material->getCopyright(), "Olvaro samples");

    const PlantDataRecord plant = database.loadPlantDataRecord(plantId);
    ASSERT_TRUE(plant.present);
    // The value given to setPackedAttributes, 0x2A, is expected back unchanged as the flower
    // colour.
    EXPECT_EQ(plant.flowerColor, 0x2A);
    EXPECT_EQ(plant.varietyName, "Fastigiata");
    EXPECT_EQ(plant.matureHeight, 600.0);
    EXPECT_EQ(database.getElementKeywords(plantId), (std::set<std::string>{"Oak", "Tree"}));

    // The cast yields null both for a failed load and for an element of another type, so one
    // assertion covers both.
    const auto lamp = std::dynamic_pointer_cast<libSymbolElement>(database.loadLibraryElement(lampId));
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->getLightSources().size(), 1u);
    EXPECT_EQ(lamp->getDrawInfo().lineCount, 4);

    LibraryView view;
    view.fromXml(database.loadLibraryViewText(1));
    EXPECT_EQ(view.getItemIds(), (std::vector<int64_t>{lampId, materialId, plantId}));
    // Folders count as entries: three items plus Materials, Garden and Trees make 6.
    EXPECT_EQ(view.getEntryCount(), 6);
}
