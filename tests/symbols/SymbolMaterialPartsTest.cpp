// Material parts of library symbols: the parts built from meshes that name
// old material slots, how numbers resolve, and the materials-list row name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "foundation/Units.h"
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
