// Material parts of library symbols: the parts built from meshes that name
// old material slots, how numbers resolve, and the symbol's materials-list
// row: its category, entry, size, name, material and label.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "common/GroupOwner.h"
#include "common/MatDataFolder.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "library/libSymbolElement.h"
#include "materials/matDesc.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "shape/ManufacturerTable.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"

namespace {

// A mesh of one triangle per material name, each face naming its own.
sym3DDxf meshNamingSlots(const std::vector<std::string>& names)
{
    sym3DDxf mesh;
    mesh.mMaterialNames = names;
    for (size_t i = 0; i < names.size(); ++i) {
        sym3DFace face;
        face.vertCount = 3;
        face.mVertices[1] = Location3(1.0, double(i), 0.0);
        face.mVertices[2] = Location3(0.0, 1.0, double(i));
        face.mMaterialIndex = int32_t(i);
        mesh.mFaces.push_back(face);
    }
    return mesh;
}

std::vector<int32_t> faceIndexesOf(const baseSymbol& symbol)
{
    std::vector<int32_t> indexes;
    if (const sym3DDxf* mesh = symbol.getMesh(false); mesh != nullptr) {
        for (const sym3DFace& face : mesh->mFaces) {
            indexes.push_back(face.mMaterialIndex);
        }
    }
    return indexes;
}

} // namespace

TEST(SymbolMaterialParts, FixtureMeshSlotsBecomeNamedParts)
{
    struct Case {
        int16_t subtype;
        std::vector<std::string> faceNames;
        std::vector<std::string> parts;
        std::vector<int32_t> materials;
        std::vector<int32_t> faces;
    } cases[] = {
        {0, {"1", "2", "4"}, {"Main color", "Trim or second", "Glass"}, {-12, -13, -22}, {0, 1, 2}},
        {15, {"1", "2", "4"}, {"Main color", "Trim or second", "Glass"}, {-14, -15, -22}, {0, 1, 2}},
        {120, {"1", "2"}, {"Main color", "Trim or second"}, {-16, -17}, {0, 1}},
        // A repeated slot shares its part; slot 10 keeps its low three bits.
        {0, {"2", "2", "11"}, {"Trim or second", "Accent or hdwr"}, {-13, -6}, {0, 0, 1}},
        // A name that is no number keeps the face's own index as the slot.
        {0, {"Oak", "Steel"}, {"Main color", "Trim or second"}, {-12, -13}, {0, 1}},
        {0, {"7", "8", "0"}, {"Misc 3", "Misc 4", "Main color"}, {-23, -24, -12}, {0, 1, 2}},
        {30, {"7", "8"}, {"Roof", "Fascia"}, {-23, -24}, {0, 1}},
    };
    for (const Case& c : cases) {
        baseSymbol symbol(nullptr);
        symbol.setSubtype(c.subtype);
        symbol.setMaterials(std::vector<int32_t>(8, -32768));
        symbol.buildMaterialPartsFromMesh(nullptr, meshNamingSlots(c.faceNames));
        EXPECT_EQ(symbol.getPartNames(), c.parts) << c.subtype << " " << c.faceNames[0];
        EXPECT_EQ(symbol.getMaterials(), c.materials) << c.subtype << " " << c.faceNames[0];
        EXPECT_EQ(faceIndexesOf(symbol), c.faces) << c.subtype << " " << c.faceNames[0];
    }

    // A number of its own is kept; a slot past the numbers adds no part.
    baseSymbol own(nullptr);
    own.setMaterials({9, 4});
    own.buildMaterialPartsFromMesh(nullptr, meshNamingSlots({"2", "5"}));
    EXPECT_EQ(own.getMaterials(), std::vector<int32_t>{4});
    EXPECT_EQ(faceIndexesOf(own), (std::vector<int32_t>{0, 1}));

    baseSymbol window(nullptr);
    window.setSymbolKind(3);
    window.setMaterials(std::vector<int32_t>(8, -32768));
    window.buildMaterialPartsFromMesh(nullptr, meshNamingSlots({"1"}));
    EXPECT_TRUE(window.getPartNames().empty()) << "kind 3 builds no parts";
}

TEST(SymbolMaterialParts, DoorPanelMeshSlots)
{
    struct Case {
        std::vector<std::string> faceNames;
        std::vector<std::string> parts;
        std::vector<int32_t> faces;
    } cases[] = {
        {{"1", "2", "5"}, {"Door (Exterior)"}, {0, 0, 0}},
        {{"1", "4"}, {"Door (Exterior)", "Door Glass"}, {0, 1}},
        {{"3", "6", "1"}, {" Hardware", "Door (Interior)", "Door (Exterior)"}, {0, 1, 2}},
        {{"12"}, {"Door (Interior)"}, {0}},
    };
    for (const Case& c : cases) {
        baseSymbol door(nullptr);
        door.setSymbolKind(7);
        door.setMaterials({-32768, 31, -32768, -32768, -32768, -32768, -32768, -32768});
        door.buildDoorPanelParts(nullptr, meshNamingSlots(c.faceNames));
        EXPECT_EQ(door.getPartNames(), c.parts) << c.faceNames[0];
        EXPECT_EQ(faceIndexesOf(door), c.faces) << c.faceNames[0];
    }
    baseSymbol door(nullptr);
    door.setSymbolKind(7);
    door.setMaterials({-32768, -32768});
    door.buildDoorPanelParts(nullptr, meshNamingSlots({"4", "1", "3"}));
    EXPECT_EQ(door.getMaterials(), (std::vector<int32_t>{-22, -5, -6}));
}

TEST(SymbolMaterialParts, PartsAreBuiltOnceTheSymbolHasAMeshAndATable)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    baseSymbol symbol(&document);
    symbol.ensureMaterialParts(nullptr, nullptr);
    EXPECT_EQ(symbol.getMaterials(), std::vector<int32_t>(8, -32768)) << "eight unset numbers";
    EXPECT_TRUE(symbol.getPartNames().empty()) << "no mesh yet: tried again later";

    const sym3DDxf mesh = meshNamingSlots({"1", "4"});
    symbol.ensureMaterialParts(nullptr, &mesh);
    EXPECT_EQ(symbol.getPartNames(), (std::vector<std::string>{"Main color", "Glass"}));
    const sym3DDxf* registered = symbol.getMesh(false);
    ASSERT_NE(registered, nullptr) << "the renumbered mesh went to the document's table";
    EXPECT_EQ(registered->mFaces[1].mMaterialIndex, 1);
    EXPECT_EQ(document.getGenInfo()->getSymbolDxfMap().size(), 1u);

    // A library symbol shows its element's mesh: the renumbered mesh
    // replaces that one, and the document's table is left alone.
    libSymbolElement element(nullptr);
    element.setMesh(std::make_unique<sym3DDxf>(meshNamingSlots({"4", "1", "4"})));
    baseSymbol fromLibrary(&document);
    fromLibrary.setLibraryElement(&element);
    fromLibrary.ensureMaterialParts(nullptr, nullptr);
    EXPECT_EQ(fromLibrary.getPartNames(), (std::vector<std::string>{"Glass", "Main color"}));
    EXPECT_EQ(faceIndexesOf(fromLibrary), (std::vector<int32_t>{0, 1, 0})) << "the faces name the new parts";
    EXPECT_EQ(fromLibrary.getMesh(false), element.getMesh());
    EXPECT_EQ(document.getGenInfo()->getSymbolDxfMap().size(), 1u);
}

TEST(SymbolMaterialParts, NumbersAndTheirResolution)
{
    baseSymbol window(nullptr);
    window.setSymbolKind(3);
    window.setMaterialNumber(0, -32768);
    EXPECT_EQ(window.getMaterials(), std::vector<int32_t>{-4});
    window.setMaterialNumber(0, 12);
    window.setMaterialNumber(5, 13);
    EXPECT_EQ(window.getMaterials(), (std::vector<int32_t>{12, 13}));
    EXPECT_EQ(window.getMaterialNumber(2), -32768);

    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    const genPlanInfo& info = *document.getGenInfo();
    baseSymbol symbol(&document);
    symbol.setMaterials({-50, -7, -32768, 5, -32766, 0x12345});
    EXPECT_EQ(symbol.resolveMaterialNumber(&info, 0), 50);
    EXPECT_EQ(symbol.resolveMaterialNumber(&info, 1), info.getDefaultMaterialNumber(7));
    EXPECT_EQ(symbol.resolveMaterialNumber(&info, 2), int16_t(0x8000));
    EXPECT_EQ(symbol.resolveMaterialNumber(&info, 3), 5);
    EXPECT_EQ(symbol.resolveMaterialNumber(&info, 4), info.getDefaultMaterialNumber(0));
    EXPECT_EQ(symbol.getMaterialNumber(5), 0x2345) << "the low 16 bits";
    EXPECT_EQ(symbol.getDefaultMaterialNumber(1), info.getDefaultMaterialNumber(7)) << "through its document";

    symbol.clampMaterials(nullptr);
    EXPECT_EQ(symbol.getMaterials(), (std::vector<int32_t>{-50, -7, -32768, 5, -32766, -32768}));
    symbol.replaceNegativeMaterials(3);
    EXPECT_EQ(symbol.getMaterials(), (std::vector<int32_t>{3, 3, 3, 5, 3, 3}));
}

TEST(SymbolMaterialParts, RowNameAndListSizes)
{
    EXPECT_EQ(baseSymbol::makeRowName("Sink-@Double"), "SinkDouble");
    EXPECT_EQ(baseSymbol::makeRowName("Sink @Double"), "Sink  Double");
    EXPECT_EQ(baseSymbol::makeRowName("Sink- Double"), "SinkDouble");
    EXPECT_EQ(baseSymbol::makeRowName("A-B@"), "A-B ");
    EXPECT_EQ(baseSymbol::makeRowName("Ends-"), "Ends-");

    baseSymbol symbol(nullptr);
    symbol.setScale(0, 1.5);
    {
        UnitSystemGuard imperial(false);
        EXPECT_EQ(symbol.getListSize(0), 60.0);
        EXPECT_EQ(symbol.getListSize(1), 4.0);
    }
    UnitSystemGuard metric(true);
    EXPECT_EQ(symbol.getListSize(0), 1500.0);
}

// --- The symbol's row in the materials list ------------------------------------------

namespace {

const matRecord* onlyRow(const matList& list, int32_t category)
{
    return list.rows(category).size() == 1 ? &list.rows(category)[0] : nullptr;
}

} // namespace

TEST(SymbolListRows, ARowHasTheCategoryEntryAndPlacedSizeOfTheSymbolsKind)
{
    UnitSystemGuard imperial(false);
    struct Case {
        int32_t kind;
        int16_t subtype;
        int32_t category;
        std::string size;
    } cases[] = {
        // Width by depth at the placed size (the width is scaled by 1.5)...
        {0, 0, 17, "60\"x4\""},
        {0, 15, 18, "60\"x4\""},
        {1, 120, 19, "60\"x4\""},
        {14, 3, 21, "60\"x4\""},
        // ...fronts by width and height.
        {5, 2, 15, "60\"x40\""},
    };
    ManufacturerTable::instance().setRecord(7001, ManufacturerRecord{.name = "Acme Sinks", .materialLock = false});
    for (const Case& c : cases) {
        baseSymbol symbol(nullptr);
        symbol.setSymbolKind(c.kind);
        symbol.setSubtype(c.subtype);
        symbol.setScale(0, 1.5);
        symbol.setSymbolName("Sink-@Double");
        symbol.setManufacturerId(7001);
        matRecord row;
        symbol.fillMaterialRow(row);
        EXPECT_EQ(row.getCategory(), c.category) << c.kind << " " << c.subtype;
        EXPECT_EQ(symbol.getMaterialCategory(), c.category) << c.kind << " " << c.subtype;
        EXPECT_EQ(row.getItemNumber(), c.subtype) << c.kind;
        EXPECT_EQ(row.getItemVariant(), 0) << c.kind;
        EXPECT_EQ(row.getSize(), c.size) << c.kind << " " << c.subtype;
        EXPECT_EQ(row.getDescription(), "SinkDouble") << "no material: the row name alone";
        EXPECT_EQ(row.getManufacturer(), "Acme Sinks");
    }
    baseSymbol plain(nullptr);
    matRecord row;
    plain.fillMaterialRow(row);
    EXPECT_EQ(row.getManufacturer(), "") << "no manufacturer";
}

TEST(SymbolListRows, ElectricalItemsTakeTheServiceTextOfTheirMounting)
{
    testing_support::DataFolderGuard data("SERVICE1\nOn the wall,Under a cabinet,On a cabinet\n\n");
    struct Case {
        uint32_t flags;
        std::string size;
    } cases[] = {
        {0x10 | 0x4, "On the wall"},
        {0x4 | 0x8, "Under a cabinet"},
        {0x8, "On a cabinet"},
        {0x0, "kept"},
    };
    for (const Case& c : cases) {
        baseSymbol outlet(nullptr);
        outlet.setSymbolKind(2);
        outlet.setSubtype(9);
        outlet.setSymbolFlags(c.flags);
        matRecord row;
        row.setSizeText("kept");
        row.setItemNumber(44);
        int32_t category = 0;
        outlet.fillPrimaryRow(row, category);
        EXPECT_EQ(category, 20);
        EXPECT_EQ(row.getSize(), c.size) << c.flags;
        EXPECT_EQ(row.getItemNumber(), 0) << "electrical rows carry no entry";
    }
}

TEST(SymbolListRows, TheRowNamesTheFirstPartsMaterialAndEqualSymbolsShareOneRow)
{
    UnitSystemGuard imperial(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    genPlanInfo& info = *document.getGenInfo();
    matDesc porcelain;
    porcelain.setName("White Porcelain");
    info.setDefaultMaterialNumber(12, info.addMaterial(porcelain));

    // The first part stands for the plan default of kind 12.
    baseSymbol sink(&document);
    sink.setSymbolName("Sink");
    sink.setMaterials({-12});
    baseSymbol second(&document);
    second.setSymbolName("Sink");
    second.setMaterials({-12});
    matList list;
    static_cast<materialListAPI&>(sink).addMaterialListItems(list);
    static_cast<materialListAPI&>(second).addMaterialListItems(list);
    const matRecord* row = onlyRow(list, 17);
    ASSERT_NE(row, nullptr) << "equal symbols merge";
    EXPECT_EQ(row->getDescription(), "Sink - white porcelain");
    EXPECT_EQ(row->getCount(), 2);

    // A copy of its own names the material instead; a symbol of another
    // size is a row of its own.
    matDesc steel;
    steel.setName("Brushed Steel");
    steel.setNumber(0);
    second.setPartMaterial(steel);
    ASSERT_NE(second.getOwnMaterialDesc(0), nullptr);
    EXPECT_EQ(second.getOwnMaterialDesc(1), nullptr);
    second.setScale(0, 2.0);
    static_cast<materialListAPI&>(second).addMaterialListItems(list);
    ASSERT_EQ(list.rows(17).size(), 2u);
    EXPECT_EQ(list.rows(17)[1].getDescription(), "Sink - brushed steel");
    EXPECT_EQ(list.rows(17)[1].getSize(), "80\"x4\"");

    // Without a document there is no default to name.
    baseSymbol loose(nullptr);
    loose.setSymbolName("Tub");
    loose.setMaterials({-12});
    matRecord looseRow;
    loose.fillMaterialRow(looseRow);
    EXPECT_EQ(looseRow.getDescription(), "Tub");
}

TEST(SymbolListRows, CollectedMaterialsAreResolvedAndPartsWithoutNamesReported)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    genPlanInfo& info = *document.getGenInfo();
    matDesc oak;
    oak.setName("Oak");
    const int16_t oakNumber = info.addMaterial(oak);
    info.setDefaultMaterialNumber(12, oakNumber);

    baseSymbol symbol(&document);
    symbol.setMaterials({-12, 3, -50, -32768});
    symbol.setPartNames({"Main color", "Trim or second", "Accent or hdwr", "Glass"});
    std::set<int16_t> ids;
    {
        testing_support::ReportWatch watch(true);
        symbol.collectMaterialIds(ids);
        EXPECT_EQ(watch.count("314004593"), 0);
    }
    EXPECT_EQ(ids, (std::set<int16_t>{oakNumber, 3, 50})) << "a part that shows none adds nothing";

    baseSymbol unnamed(&document);
    unnamed.setMaterials({4});
    ids.clear();
    testing_support::ReportWatch watch(true);
    unnamed.collectMaterialIds(ids);
    EXPECT_EQ(watch.count("314004593"), 1);
    EXPECT_EQ(ids, std::set<int16_t>{4}) << "still collected";
    baseSymbol empty(&document);
    empty.collectMaterialIds(ids);
    EXPECT_EQ(watch.count("314004593"), 1) << "no numbers, nothing to report";
}

TEST(SymbolListRows, PartNamesAreBuiltWhenAskedForAndACodeOfTheRowLabelsTheSymbol)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    baseSymbol symbol(&document);
    const sym3DDxf mesh = meshNamingSlots({"1", "4"});
    symbol.registerMesh(&mesh, *document.getGenInfo());
    std::vector<std::string> names{"left over"};
    symbol.getMaterialPartNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Main color", "Glass"}));

    symbol.setSymbolName("Sink-@Double");
    EXPECT_EQ(symbol.getLabel(), "SinkDouble");
    matRecord coded;
    coded.setCategory(17);
    coded.setCode("  SK-1   left");
    matRecord otherCategory;
    otherCategory.setCategory(3);
    otherCategory.setCode("X");
    symbol.getListComponent().getComponentRows() = {otherCategory, coded};
    EXPECT_EQ(symbol.getLabel(), "SK-1 left");
}

namespace {

// An owner that keeps rows of its own and holds three of each child.
struct RowOwner : lobject, materialListComponentObj {
    int32_t countOfChild(const lobject*) const override { return 3; }
};

matRecord countedRow(const std::string& description, int32_t count)
{
    matRecord row;
    row.setDescription(description);
    row.setCount(count);
    return row;
}

} // namespace

TEST(SymbolListRows, AComponentSymbolsRowsAreTakenFromItsOwnersRows)
{
    baseSymbol sink(nullptr);
    int32_t count = 0;
    sink.getListComponent().getPrivateList()->addRecord(countedRow("Sink", 1), 17, count, 1, false, false, false);
    RowOwner owner;
    owner.getPrivateList()->addRecord(countedRow("Sink", 5), 17, count, 5, false, false, false);
    owner.getPrivateList()->addRecord(countedRow("Faucet", 2), 17, count, 2, false, false, false);

    matList handedDown;
    sink.addComponentRows(handedDown, &owner);
    const std::vector<matRecord>& rows = owner.getPrivateList()->rows(17);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].getCount(), 2) << "five less three sinks";
    EXPECT_EQ(rows[1].getCount(), 2) << "another row keeps its count";

    // An owner without rows of its own is a failed check and loses nothing.
    testing_support::ReportWatch watch(true);
    lobject plain;
    sink.addComponentRows(handedDown, &plain);
    EXPECT_EQ(watch.count("owner->isMaterialObj()"), 1);
}

// A symbol of a document marks the table materials of its parts as used,
// each under its part: in its document's table, or in the table given.
// Parts without a table material mark nothing, nor does a loose symbol.
TEST(SymbolMaterialParts, ASymbolMarksItsPartsTableMaterialsAsUsed)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    baseSymbol symbol(&document);
    symbol.setMaterials({5, -12, 0, 7, -32768, 5});
    symbol.markMaterialsUsed(nullptr);
    const std::set<std::pair<int16_t, int32_t>> expected{{5, 0}, {7, 3}, {5, 5}};
    EXPECT_EQ(document.getGenInfo()->getUsedMaterialMarks(), expected);
    genPlanInfo given(&document);
    symbol.markMaterialsUsed(&given);
    EXPECT_EQ(given.getUsedMaterialMarks(), expected);

    baseSymbol loose(nullptr);
    loose.setMaterials({9});
    genPlanInfo untouched(&document);
    loose.markMaterialsUsed(&untouched);
    EXPECT_TRUE(untouched.getUsedMaterialMarks().empty());
}

TEST(SymbolMaterialParts, ItsMaterialsGoWithItIntoAnotherPlansDocument)
{
    testing_support::GroupOwner layers;
    auto withMaterials = [&layers](const std::vector<std::string>& names) {
        auto document = std::make_unique<Document>();
        document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
        document->setPlanHolder(&layers);
        for (const std::string& name : names) {
            matDesc material;
            material.setName(name);
            document->getGenInfo()->addMaterial(material);
        }
        return document;
    };
    auto source = withMaterials({"Brick", "Glass", "Oak"});
    auto target = withMaterials({"Oak", "Slate"});
    plan first(source.get());
    plan second(source.get());
    plan other(target.get());
    baseSymbol symbol(source.get());
    symbol.setMaterials({2, 1, -12, -32768});

    symbol.moveToPlan(&second, &first);
    EXPECT_EQ(symbol.getMaterials(), (std::vector<int32_t>{2, 1, -12, -32768})) << "one document, one table";
    EXPECT_EQ(target->getGenInfo()->getMaterialCount(), 2);

    // Into another document each table material is found there by its
    // name, or added; the kinds' defaults stay defaults.
    symbol.moveToPlan(&other, &first);
    EXPECT_EQ(symbol.getMaterials(), (std::vector<int32_t>{0, 2, -12, -32768}));
    ASSERT_EQ(target->getGenInfo()->getMaterialCount(), 3);
    ASSERT_NE(target->getGenInfo()->getMatDesc(2), nullptr);
    EXPECT_EQ(target->getGenInfo()->getMatDesc(2)->getName(), "Glass");
    EXPECT_EQ(source->getGenInfo()->getMaterialCount(), 3) << "the old table keeps its own";
    EXPECT_TRUE(symbol.hasNoMaterials()) << "no copies stay behind";
}
