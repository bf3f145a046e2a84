// A cabinet's material slots, their defaults, and what its countertop adds
// to the materials list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "shell/TovelView.h"
#include "cabinets/CabinetFloor.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/CopyManager.h"
#include "edit/edit.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "materials/MaterialPartOptions.h"
#include "shape/moldingObject.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"
#include "cad/cadBlock.h"
#include "error/VixException.h"
#include "symbols/SymbolBlockFixture.h"

namespace {

// A library symbol with three material slots of its own.
class ThreeMaterialSymbol : public baseSymbol {
public:
    explicit ThreeMaterialSymbol(std::array<int16_t, 3> numbers) : baseSymbol(nullptr), mNumbers(numbers) {}
    int32_t numMaterialParts() const override { return 3; }
    int16_t getMaterialNumber(int32_t part) const override { return mNumbers[size_t(part)]; }
    void setMaterialNumber(int32_t part, int16_t number) override { mNumbers[size_t(part)] = number; }
    std::array<int16_t, 3> mNumbers;
};

} // namespace

// Single-material kinds keep everything in slot 1.
TEST(CabinetMaterials, ASoffitKeepsOneSlot)
{
    UnitSystemGuard units(false);
    cabinet soffit(4, nullptr);
    soffit.setMaterialNumber(4, 17);
    EXPECT_EQ(soffit.getMaterialNumber(0), 17);
    EXPECT_EQ(soffit.getMaterialNumber(1), 17);
    EXPECT_EQ(soffit.numMaterialParts(), 1);
    cabinet base(0, nullptr);
    base.setMaterialNumber(4, 17);
    EXPECT_EQ(base.getMaterialNumber(4), 17);
    EXPECT_NE(base.getMaterialNumber(1), 17);
    EXPECT_EQ(base.numMaterialParts(), 7);
    EXPECT_EQ(base.getMaterialNumber(7), cabinet::kDefaultMaterial);
    testing_support::ReportWatch watch(true);
    base.setMaterialNumber(7, 3);
    EXPECT_EQ(watch.count("which >= 0 && which < cabNumberOfMaterials"), 1);
}

// Unset slots follow the default cabinet, then the plan's default
// materials by slot.
TEST(CabinetMaterials, UnsetSlotsResolveThroughThePlanDefaults)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    doc.info->setDefaultMaterialNumber(9, 41);
    doc.info->setDefaultMaterialNumber(22, 42);
    doc.info->setDefaultMaterialNumber(10, 43);
    cabinet& defaults = doc.defaultOf(2);
    for (int slot = 0; slot < 7; ++slot) {
        defaults.setMaterialNumber(slot, cabinet::kDefaultMaterial);
    }
    cabinet wall(2, nullptr);
    wall.setPlan(doc.floor);
    wall.setMaterialNumber(4, cabinet::kDefaultMaterial);
    wall.setMaterialNumber(5, cabinet::kDefaultMaterial);
    wall.setMaterialNumber(1, cabinet::kDefaultMaterial);
    EXPECT_EQ(wall.getMaterialNumber(4, true), 41) << "backsplash: default kind 9";
    EXPECT_EQ(wall.getMaterialNumber(5, true), 42) << "glass: default kind 22";
    EXPECT_EQ(wall.getMaterialNumber(4, false), cabinet::kDefaultMaterial);
    defaults.setMaterialNumber(5, 7);
    EXPECT_EQ(wall.getMaterialNumber(5, true), 7);
    // Closet shelves fall back on default kind 10.
    cabinet shelf(3, nullptr);
    shelf.setPlan(doc.floor);
    shelf.setMaterialNumber(1, cabinet::kDefaultMaterial);
    doc.defaultOf(3).setMaterialNumber(1, cabinet::kDefaultMaterial);
    EXPECT_EQ(shelf.getMaterialNumber(1, true), 43);
    testing_support::ReportWatch watch(true);
    cabinet loose(0, nullptr);
    loose.setMaterialNumber(0, cabinet::kDefaultMaterial);
    EXPECT_EQ(loose.getMaterialNumber(0, true), cabinet::kDefaultMaterial);
    EXPECT_EQ(watch.count("planPtr != NULL"), 1);
    // In no plan, with a front view: the default cabinet of the view's plan.
    doc.defaultOf(cabinet::kBase).setMaterialNumber(0, 12);
    TovelView view;
    view.setDocument(&doc.document);
    view.setBasePlanPtr(doc.floor);
    TovelView* const saved = getFrontView();
    setFrontView(&view);
    EXPECT_EQ(loose.getMaterialNumber(0, true), 12);
    setFrontView(saved);
    EXPECT_EQ(watch.count("planPtr != NULL"), 1);
}

TEST(CabinetMaterials, NumbersBeyondThePlansMaterialsAreCleared)
{
    UnitSystemGuard units(false);
    cabinet box(0, nullptr);
    box.setMaterialNumber(0, 20);
    box.setMaterialNumber(1, 19);
    box.setMaterialNumber(2, 64);
    box.setMaterialNumber(3, 65);
    box.clearUndefinedMaterials(20);
    EXPECT_EQ(box.getMaterialNumber(0), cabinet::kDefaultMaterial);
    EXPECT_EQ(box.getMaterialNumber(1), 19);
    EXPECT_EQ(box.getMaterialNumber(2), cabinet::kDefaultMaterial);
    box.setMaterialNumber(2, 64);
    box.clearUndefinedMaterials(-1);
    EXPECT_EQ(box.getMaterialNumber(2), 64) << "65 materials without a table";
    EXPECT_EQ(box.getMaterialNumber(3), cabinet::kDefaultMaterial);
}

TEST(CabinetMaterials, MoldingsTakeTheMoldingsSlot)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    cabinet box(0, nullptr);
    box.setPlan(doc.floor);
    auto members = std::make_unique<SparsePtrArray<lobject*>>();
    auto* first = new moldingObject();
    auto* second = new moldingObject();
    members->setAt(0, first);
    members->setAt(2, second);
    box.setSubObjects(std::move(members));
    box.setMaterialNumber(3, 12);
    box.applyMoldingMaterial();
    EXPECT_EQ(first->getMaterialNumber(0), 12);
    EXPECT_EQ(second->getMaterialNumber(0), 12);
    box.setMaterialNumber(3, cabinet::kDefaultMaterial);
    doc.defaultOf(0).setMaterialNumber(3, 5);
    box.applyMoldingMaterial();
    EXPECT_EQ(second->getMaterialNumber(0), 5);
    doc.defaultOf(0).setMaterialNumber(3, cabinet::kDefaultMaterial);
    box.applyMoldingMaterial();
    EXPECT_EQ(second->getMaterialNumber(0), -10);
}

// A 30 x 24 base cabinet with 1 inch of overhang and its back
// against a wall.
TEST(CabinetMaterials, TheCountertopListsItsAreaEdgeAndBacksplash)
{
    UnitSystemGuard units(false);
    Wall wall;
    cabinet box(0, nullptr);
    box.setWidth(30 * 16);
    box.setDepthLine(pvector(Location2(0, 0), Vector2(0.0, 1.0, 24.0)));
    box.setCountertopOverhang(16);
    box.setNearWall(2, &wall);
    const cabinet::CountertopQuantities q = box.getCountertopQuantities();
    EXPECT_DOUBLE_EQ(q.area, 750.0);
    EXPECT_DOUBLE_EQ(q.edge, 80.0);
    EXPECT_DOUBLE_EQ(q.backsplash, 30.0);
    // Against walls on the back and the right: the right side is no edge and
    // carries a backsplash only with backsplashes at the sides.
    box.setNearWall(0, &wall);
    EXPECT_DOUBLE_EQ(box.getCountertopQuantities().edge, 55.0);
    EXPECT_DOUBLE_EQ(box.getCountertopQuantities().backsplash, 30.0);
    box.setCabinetFlags(box.getCabinetFlags() | cabinet::kBacksplashAtSides);
    EXPECT_DOUBLE_EQ(box.getCountertopQuantities().backsplash, 54.0);
    // A cabinet joined at the left adds half a square of depth.
    cabinet neighbour(0, nullptr);
    box.setSideNeighbour(1, &neighbour);
    EXPECT_DOUBLE_EQ(box.getCountertopQuantities().area, 750.0 + 288.0);
    EXPECT_DOUBLE_EQ(box.getCountertopQuantities().backsplash, 78.0);
    box.setSideNeighbour(1, nullptr);
    box.setNearWall(0, nullptr);
    box.setNearWall(2, nullptr);
}

TEST(CabinetMaterials, ACornerCountertopCutsItsInnerSquare)
{
    UnitSystemGuard units(false);
    cabinet box(0, nullptr);
    box.setWidth(36 * 16);
    box.setDepthLine(pvector(Location2(0, 0), Vector2(0.0, 1.0, 36.0)));
    box.setCountertopOverhang(16);
    box.setCorner(true);
    box.setCornerSize(24.0F);
    box.setCabinetFlags(box.getCabinetFlags() & ~cabinet::kDiagonalCornerFace);
    cabinet::CountertopQuantities q = box.getCountertopQuantities();
    // The inner square less the overhang: 11 x 11.
    EXPECT_DOUBLE_EQ(q.area, 36.0 * 36.0 - 121.0);
    // Inner edges 11 + 11, the front leg 24, the back 36, the right side
    // with its overhang 25, the left side the leg 24.
    EXPECT_DOUBLE_EQ(q.edge, 22.0 + 24.0 + 36.0 + 25.0 + 24.0);
    box.setCabinetFlags(box.getCabinetFlags() | cabinet::kDiagonalCornerFace);
    q = box.getCountertopQuantities();
    EXPECT_DOUBLE_EQ(q.area, 36.0 * 36.0 - 60.5);
    EXPECT_NEAR(q.edge, std::sqrt(242.0) + 24.0 + 36.0 + 25.0 + 24.0, 1e-12);
}

// Clearing reaches the symbols of the slots and of the front's items.
TEST(CabinetMaterials, ClearingUndefinedMaterialsReachesFacesAndSymbols)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    auto* box = new cabinet(cabinet::kBase, doc.info);
    box->setPlan(doc.floor);
    doc.floor->addCabinet(box);
    auto* door = new ThreeMaterialSymbol({19, 20, cabinet::kDefaultMaterial});
    box->setSymbol(1, door);
    auto* hinge = new ThreeMaterialSymbol({64, 21, 3});
    box->setSymbol(9, hinge);
    box->setWidth(24 * 16);
    box->setTopHeight(36 * 16);
    box->buildStandardFront();
    cabFaceSpec* front = box->getCabFace(3);
    ASSERT_NE(front, nullptr);
    int32_t item = -1;
    for (int32_t i = 0; i < front->numSections(); ++i) {
        if (cabSectionSpec::hasSymbolKind(front->getSectionKind(i))) {
            item = i;
        }
    }
    ASSERT_GE(item, 0);
    auto* pull = new ThreeMaterialSymbol({2, 40, 20});
    front->setSectionSymbol(pull, item);
    ASSERT_EQ(front->getSectionSymbol(item), pull);
    box->clearUndefinedMaterials(20);
    EXPECT_EQ(door->mNumbers, (std::array<int16_t, 3>{19, cabinet::kDefaultMaterial, cabinet::kDefaultMaterial}));
    EXPECT_EQ(hinge->mNumbers, (std::array<int16_t, 3>{cabinet::kDefaultMaterial, cabinet::kDefaultMaterial, 3}));
    EXPECT_EQ(pull->mNumbers, (std::array<int16_t, 3>{2, cabinet::kDefaultMaterial, cabinet::kDefaultMaterial}));
}

// A library door's placeholders take the door material, or the glass with
// glass doors, and the glass.
TEST(CabinetMaterials, ALibraryDoorTakesTheDoorAndGlassMaterials)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    auto* box = new cabinet(cabinet::kBase, doc.info);
    box->setPlan(doc.floor);
    doc.floor->addCabinet(box);
    box->setMaterialNumber(2, 7);
    box->setMaterialNumber(5, 8);
    auto* door = new ThreeMaterialSymbol({-11, -22, 4});
    box->setSymbol(1, door);
    box->applyDoorMaterials();
    EXPECT_EQ(door->mNumbers, (std::array<int16_t, 3>{7, 8, 4}));
    door->mNumbers = {-11, -22, -11};
    box->setCabinetFlags(box->getCabinetFlags() | cabinet::kGlassDoors);
    box->applyDoorMaterials();
    EXPECT_EQ(door->mNumbers, (std::array<int16_t, 3>{8, 8, 8}));
    // An unset glass slot resolves through the plan's default glass.
    doc.info->setDefaultMaterialNumber(22, 12);
    box->setMaterialNumber(5, cabinet::kDefaultMaterial);
    door->mNumbers = {-11, -22, 1};
    box->applyDoorMaterials();
    EXPECT_EQ(door->mNumbers, (std::array<int16_t, 3>{12, 12, 1}));
}

// Material children are the symbols, then the member objects; the door,
// drawer and end panel surfaces name their symbols.
TEST(CabinetMaterials, MaterialChildrenAndPartObjects)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    testing_support::ReportWatch watch(true);
    cabinet box(cabinet::kBase, nullptr);
    box.setPlan(doc.floor);
    auto* fixture = new baseSymbol(nullptr);
    auto* door = new baseSymbol(nullptr);
    auto* drawer = new baseSymbol(nullptr);
    auto* panel = new baseSymbol(nullptr);
    box.setSymbol(0, fixture);
    box.setSymbol(1, door);
    box.setSymbol(2, drawer);
    box.setSymbol(3, panel);
    EXPECT_EQ(box.getMaterialChild(0), fixture);
    EXPECT_EQ(box.getMaterialChild(1), door);
    const int32_t symbols = box.numSymbols();
    EXPECT_EQ(box.getMaterialChild(symbols), nullptr);
    EXPECT_EQ(watch.count("314010026"), 1);
    auto members = std::make_unique<SparsePtrArray<lobject*>>();
    auto* molding = new moldingObject();
    members->setAt(2, molding);
    box.setSubObjects(std::move(members));
    const cabinet& seen = box;
    EXPECT_EQ(seen.getMaterialChild(box.numSymbols()), molding);
    EXPECT_EQ(seen.getMaterialChild(box.numSymbols() + 1), nullptr);
    EXPECT_EQ(box.getPartObject(29), panel);
    EXPECT_EQ(box.getPartObject(32), door);
    EXPECT_EQ(box.getPartObject(67), drawer);
    EXPECT_EQ(box.getPartObject(31), nullptr);
}

// A cabinet in a plan settles its door's placeholders before it writes the
// door; one outside a plan leaves them.
TEST(CabinetMaterials, TheWriterSettlesTheDoorPlaceholdersInAPlan)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    auto* box = new cabinet(cabinet::kBase, doc.info);
    box->setPlan(doc.floor);
    doc.floor->addCabinet(box);
    box->setMaterialNumber(2, 7);
    box->setMaterialNumber(5, 8);
    auto* door = new ThreeMaterialSymbol({-11, -22, 4});
    box->setSymbol(1, door);
    {
        memoryBufferIOStream stream;
        box->write(stream);
    }
    EXPECT_EQ(door->mNumbers, (std::array<int16_t, 3>{7, 8, 4}));

    cabinet loose(cabinet::kBase, doc.info);
    auto* looseDoor = new ThreeMaterialSymbol({-11, -22, 4});
    loose.setSymbol(1, looseDoor);
    memoryBufferIOStream stream;
    loose.write(stream);
    EXPECT_EQ(looseDoor->mNumbers, (std::array<int16_t, 3>{-11, -22, 4}));
}

namespace {

// An object built on the cabinet with a material of its own, as a
// fireplace keeps one.
class ExtraMaterialCabinet : public cabinet {
public:
    ExtraMaterialCabinet() : cabinet(cabinet::kBase, nullptr) {}
    int16_t* getExtraMaterialSlot() override { return &extra; }
    int16_t extra = 0;
};

} // namespace

// The extra material is cleared with the slots: at or beyond the count it
// becomes unset, below it stays.
TEST(CabinetMaterials, AnExtraMaterialIsClearedWithTheSlots)
{
    ExtraMaterialCabinet box;
    box.extra = 20;
    box.clearUndefinedMaterials(21);
    EXPECT_EQ(box.extra, 20);
    box.clearUndefinedMaterials(20);
    EXPECT_EQ(box.extra, cabinet::kDefaultMaterial);
    box.extra = 64;
    box.clearUndefinedMaterials(-1);
    EXPECT_EQ(box.extra, 64) << "65 materials without a table";
    box.extra = 65;
    box.clearUndefinedMaterials(-1);
    EXPECT_EQ(box.extra, cabinet::kDefaultMaterial);
}

namespace {

// A cabinet document whose material table holds the named materials, in
// order from number 0.
struct NamedMaterialsFloor : CabinetFloor {
    explicit NamedMaterialsFloor(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            auto material = std::make_shared<matDesc>();
            material->setName(name);
            EXPECT_TRUE(info->addSharedMaterial(material));
        }
    }
    // The name the number stands for here; "" for none.
    std::string nameOf(int16_t number) const
    {
        const matDesc* material = info->getMatDesc(number);
        return material != nullptr ? material->getName() : std::string();
    }
};

// Eight parts (what a symbol keeps at least), the first three as given,
// the rest unset.
std::vector<int32_t> eightParts(int32_t a, int32_t b, int32_t c)
{
    std::vector<int32_t> parts(8, cabinet::kDefaultMaterial);
    parts[0] = a;
    parts[1] = b;
    parts[2] = c;
    return parts;
}

baseSymbol* symbolWithMaterials(int32_t a, int32_t b, int32_t c)
{
    auto* symbol = new baseSymbol(nullptr);
    symbol->setMaterials(eightParts(a, b, c));
    return symbol;
}

// The symbol of the front's first item that takes one.
baseSymbol* firstFrontItemSymbol(const cabinet& box)
{
    const cabFaceSpec* front = box.getCabFace(3);
    for (int32_t i = 0; front != nullptr && i < front->numSections(); ++i) {
        if (baseSymbol* symbol = front->getSectionSymbol(i)) {
            return symbol;
        }
    }
    return nullptr;
}

} // namespace

// A cabinet copied into a plan of another document keeps its materials by
// name: each slot, its slot symbols and its front items' symbols take the
// target's numbers of the same names; a slot left to its default stays
// so, even when a name was recorded for it before it was reset; a name the
// target lacks is added to the target's table. Nothing stays recorded, and
// the original keeps its numbers.
// Copy and paste between documents: the pasted cabinet's slots name the
// target's entries for the same materials; pasted back into its own
// document it keeps its numbers, whatever duplicates the table holds.
TEST(CabinetMaterials, ACabinetPastedIntoAnotherDocumentKeepsItsMaterialNames)
{
    UnitSystemGuard units(false);
    NamedMaterialsFloor from({"Oak", "Granite", "Oak"});
    NamedMaterialsFloor to({"Glass", "Steel", "Granite", "Oak"});
    auto* box = new cabinet(cabinet::kBase, from.info);
    box->setPlan(from.floor);
    box->setSequenceNumber(from.floor->addCabinet(box));
    box->setWidth(24 * 16);
    box->setTopHeight(36 * 16);
    box->setMaterialNumber(0, 1);
    box->setMaterialNumber(1, 2);
    TovelView view;
    view.setBasePlanPtr(from.floor);
    CopyManager& manager = CopyManager::getInstance();
    manager.clear();
    {
        edit controller(view);
        controller.selectObjects({box});
        ASSERT_TRUE(manager.copy(controller));
    }
    // The original is left as it was.
    EXPECT_TRUE(box->hasNoMaterials());
    for (NamedMaterialsFloor* target : {&to, &from}) {
        const bool home = target == &from;
        SCOPED_TRACE(home ? "into its own document" : "into another document");
        pasteInfo info;
        info.destPlan = target->floor;
        std::vector<lobject*> pasted;
        ASSERT_TRUE(manager.paste(info, pasted));
        ASSERT_EQ(pasted.size(), 1u);
        auto* copy = dynamic_cast<cabinet*>(pasted.front());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(target->nameOf(copy->getMaterialNumber(0)), "Granite");
        EXPECT_EQ(target->nameOf(copy->getMaterialNumber(1)), "Oak");
        EXPECT_EQ(copy->getMaterialNumber(0), home ? 1 : 2);
        // At home the second of the two Oaks stays the one it was.
        EXPECT_EQ(copy->getMaterialNumber(1), home ? 2 : 3);
        EXPECT_TRUE(copy->hasNoMaterials());
    }
    manager.clear();
}

TEST(CabinetMaterials, ACabinetCopiedIntoAnotherDocumentKeepsItsMaterialNames)
{
    UnitSystemGuard units(false);
    NamedMaterialsFloor from({"Oak", "Granite", "Brick", "Glass"});
    NamedMaterialsFloor to({"Glass", "Steel", "Oak", "Granite"});
    auto* box = new cabinet(cabinet::kBase, from.info);
    box->setPlan(from.floor);
    from.floor->addCabinet(box);
    box->setWidth(24 * 16);
    box->setTopHeight(36 * 16);
    box->buildStandardFront();
    const int32_t item = [&] {
        const cabFaceSpec* front = box->getCabFace(3);
        for (int32_t i = 0; front != nullptr && i < front->numSections(); ++i) {
            if (cabSectionSpec::hasSymbolKind(front->getSectionKind(i))) {
                return i;
            }
        }
        return -1;
    }();
    ASSERT_GE(item, 0);
    box->getCabFace(3)->setSectionSymbol(symbolWithMaterials(2, cabinet::kDefaultMaterial, cabinet::kDefaultMaterial), item);
    box->setSymbol(1, symbolWithMaterials(3, cabinet::kDefaultMaterial, 0));
    box->setMaterialNumber(0, 1);
    box->setMaterialNumber(1, 0);
    box->setMaterialNumber(2, 0);
    box->setMaterialNumber(5, 2);
    // Slot 2 is recorded as Oak, then reset to its default.
    box->recordMaterials(nullptr);
    ASSERT_GE(box->findMaterialIndex(2), 0);
    box->setMaterialNumber(2, cabinet::kDefaultMaterial);
    const int32_t tableBefore = to.info->getMaterialCount();

    std::unique_ptr<lobject> made(box->copyToPlan(to.floor, Location2(0, 0), false));
    auto* copy = dynamic_cast<cabinet*>(made.get());
    ASSERT_NE(copy, nullptr);

    EXPECT_EQ(to.nameOf(copy->getMaterialNumber(0)), "Granite");
    EXPECT_EQ(copy->getMaterialNumber(0), 3);
    EXPECT_EQ(to.nameOf(copy->getMaterialNumber(1)), "Oak");
    EXPECT_EQ(copy->getMaterialNumber(1), 2);
    EXPECT_EQ(copy->getMaterialNumber(2), cabinet::kDefaultMaterial);
    EXPECT_EQ(copy->getMaterialNumber(3), cabinet::kDefaultMaterial);
    // Brick was not in the target: it arrives there as a new entry.
    EXPECT_EQ(to.info->getMaterialCount(), tableBefore + 1);
    EXPECT_EQ(copy->getMaterialNumber(5), tableBefore);
    EXPECT_EQ(to.nameOf(copy->getMaterialNumber(5)), "Brick");
    ASSERT_NE(copy->getDoorSymbol(), nullptr);
    EXPECT_EQ(copy->getDoorSymbol()->getMaterials(), eightParts(0, cabinet::kDefaultMaterial, 2));
    ASSERT_NE(firstFrontItemSymbol(*copy), nullptr);
    EXPECT_EQ(firstFrontItemSymbol(*copy)->getMaterials(),
              eightParts(tableBefore, cabinet::kDefaultMaterial, cabinet::kDefaultMaterial));
    EXPECT_TRUE(copy->hasNoMaterials());
    EXPECT_TRUE(copy->getDoorSymbol()->hasNoMaterials());
    EXPECT_TRUE(firstFrontItemSymbol(*copy)->hasNoMaterials());
    EXPECT_EQ(copy->getPlan(), to.floor);

    EXPECT_EQ(box->getMaterialNumber(0), 1);
    EXPECT_EQ(box->getMaterialNumber(5), 2);
    EXPECT_EQ(box->getDoorSymbol()->getMaterials(), eightParts(3, cabinet::kDefaultMaterial, 0));
    // What the original recorded is dropped with its faces' and symbols'.
    EXPECT_FALSE(box->hasNoMaterials());
    EXPECT_FALSE(firstFrontItemSymbol(*box)->hasNoMaterials());
    box->dropRecordedMaterials();
    EXPECT_TRUE(box->hasNoMaterials());
    EXPECT_TRUE(box->getDoorSymbol()->hasNoMaterials());
    EXPECT_TRUE(firstFrontItemSymbol(*box)->hasNoMaterials());
    copy->detach();
}

// Copied to another floor of its own document, a cabinet keeps its numbers
// and the table gains nothing.
TEST(CabinetMaterials, ACabinetCopiedWithinItsDocumentKeepsItsNumbers)
{
    UnitSystemGuard units(false);
    NamedMaterialsFloor doc({"Oak", "Oak", "Brick"});
    doc.document.setFloorPlan(2, std::make_unique<plan>(&doc.document));
    plan* upper = doc.document.getFloorPlan(2);
    auto* box = new cabinet(cabinet::kBase, doc.info);
    box->setPlan(doc.floor);
    doc.floor->addCabinet(box);
    box->setMaterialNumber(1, 1);
    std::unique_ptr<lobject> made(box->copyToPlan(upper, Location2(0, 0), false));
    auto* copy = dynamic_cast<cabinet*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getMaterialNumber(1), 1);
    EXPECT_EQ(doc.info->getMaterialCount(), 3);
    EXPECT_TRUE(copy->hasNoMaterials());
    copy->detach();
}

// A cabinet that leaves its document takes the names of its materials and
// leaves its plan and the document's identities; joining a plan of another
// document it takes that document's numbers of those names.
TEST(CabinetMaterials, ACabinetLeavingItsDocumentTakesItsMaterialNames)
{
    UnitSystemGuard units(false);
    NamedMaterialsFloor from({"Oak", "Granite"});
    NamedMaterialsFloor to({"Granite"});
    auto box = std::make_unique<cabinet>(cabinet::kBase, from.info);
    box->setPlan(from.floor);
    const int32_t slot = from.floor->addCabinet(box.get());
    box->setSequenceNumber(slot);
    if (!box->hasManager()) {
        box->setDocument(from.document);
    }
    const simpleID id = box->getID();
    box->setMaterialNumber(1, 1);

    box->detachFromDocument();
    EXPECT_FALSE(box->hasManager());
    EXPECT_FALSE(from.document.getIDManager().holdsObject(id, box.get()));
    EXPECT_EQ(box->getPlan(), nullptr);
    EXPECT_EQ(from.floor->getCabinets().getAt(slot), nullptr);
    ASSERT_GE(box->findMaterialIndex(1), 0);
    EXPECT_EQ(box->getPartMaterial(box->findMaterialIndex(1))->getName(), "Granite");

    box->moveToPlan(to.floor, nullptr);
    EXPECT_EQ(box->getMaterialNumber(1), 0);
    EXPECT_TRUE(box->hasNoMaterials());
    box->detach();
}

namespace {

// A symbol of the document showing its first block and a one-triangle mesh.
baseSymbol* blockSymbolOf(Document& document, int32_t meshId)
{
    auto* symbol = new baseSymbol(&document);
    symbol->setStoreIndices(0, meshId);
    return symbol;
}

} // namespace

// A cabinet copied into a plan of another document takes its symbols along:
// its door symbol and its front item's symbol belong to the target, find a
// copy of their plan block in the target's block list (not the block the
// target already held at that slot) and their mesh in its table. Copied to
// another floor of its own document, nothing moves; the original keeps its
// symbols where they were.
TEST(CabinetMaterials, ACabinetCopiedIntoAnotherDocumentTakesItsSymbolsAlong)
{
    UnitSystemGuard units(false);
    symbol_test::SymbolBlockDocument blocks;
    Document& sourceDocument = blocks.document;
    sourceDocument.setFloorPlan(1, std::make_unique<plan>(&sourceDocument));
    sourceDocument.setFloorPlan(2, std::make_unique<plan>(&sourceDocument));
    plan* source = sourceDocument.getFloorPlan(1);
    genPlanInfo& sourceInfo = *sourceDocument.getGenInfo();
    const cadBlock* sourceBlock = sourceInfo.getCadBlocks().getAt(0);
    const int32_t meshId = sourceInfo.addSymbolDxf(symbol_test::oneTriangleMesh());
    CabinetFloor to;
    auto* held = new cadBlock(&to.document);
    held->setName("held");
    to.info->getCadBlocks().setAt(0, held);

    auto* box = new cabinet(cabinet::kBase, &sourceInfo);
    box->setPlan(source);
    box->setSequenceNumber(source->addCabinet(box));
    box->setWidth(24 * 16);
    box->setTopHeight(36 * 16);
    box->buildStandardFront();
    box->setDoorSymbol(blockSymbolOf(sourceDocument, meshId));
    baseSymbol* item = nullptr;
    cabFaceSpec* front = box->getCabFace(3);
    for (int32_t i = 0; front != nullptr && i < front->numSections() && item == nullptr; ++i) {
        if (cabSectionSpec::hasSymbolKind(front->getSectionKind(i))) {
            item = blockSymbolOf(sourceDocument, meshId);
            front->setSectionSymbol(item, i);
        }
    }
    ASSERT_NE(item, nullptr);

    std::unique_ptr<lobject> made(box->copyToPlan(to.floor, Location2(0, 0), false));
    auto* copy = dynamic_cast<cabinet*>(made.get());
    ASSERT_NE(copy, nullptr);
    const baseSymbol* copiedItem = firstFrontItemSymbol(*copy);
    for (const baseSymbol* symbol : {static_cast<const baseSymbol*>(copy->getDoorSymbol()), copiedItem}) {
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->getDocument(), &to.document);
        const cadBlock* block = symbol->getPlanBlock();
        ASSERT_NE(block, nullptr);
        EXPECT_NE(block, held);
        EXPECT_NE(block, sourceBlock);
        EXPECT_EQ(to.info->getCadBlocks().getAt(symbol->getBlockIndex()), block);
        EXPECT_EQ(block->getBlockList().countObjects(), 1);
        EXPECT_TRUE(symbol->isMeshRegistered(*to.info));
    }
    EXPECT_EQ(box->getDoorSymbol()->getDocument(), &sourceDocument);
    EXPECT_EQ(box->getDoorSymbol()->getPlanBlock(), sourceBlock);
    EXPECT_EQ(item->getDocument(), &sourceDocument);
    copy->detach();

    const int32_t blocksBefore = sourceInfo.getCadBlocks().countObjects();
    std::unique_ptr<lobject> upstairs(box->copyToPlan(sourceDocument.getFloorPlan(2), Location2(0, 0), false));
    auto* sameDocument = dynamic_cast<cabinet*>(upstairs.get());
    ASSERT_NE(sameDocument, nullptr);
    ASSERT_NE(sameDocument->getDoorSymbol(), nullptr);
    EXPECT_EQ(sameDocument->getDoorSymbol()->getDocument(), &sourceDocument);
    EXPECT_EQ(sameDocument->getDoorSymbol()->getPlanBlock(), sourceBlock);
    EXPECT_EQ(sourceInfo.getCadBlocks().countObjects(), blocksBefore);
    sameDocument->detach();
}

// Both documents must be given; within one nothing happens.
TEST(CabinetMaterials, MovingSymbolsNeedsBothDocuments)
{
    symbol_test::SymbolBlockDocument blocks;
    cabinet box(cabinet::kBase, blocks.document.getGenInfo());
    box.setDoorSymbol(blockSymbolOf(blocks.document, -1));
    EXPECT_THROW(box.transferSymbols(nullptr, &blocks.document), VixException);
    EXPECT_THROW(box.transferSymbols(&blocks.document, nullptr), VixException);
    box.transferSymbols(&blocks.document, &blocks.document);
    EXPECT_EQ(box.getDoorSymbol()->getDocument(), &blocks.document);
    EXPECT_EQ(blocks.document.getGenInfo()->getCadBlocks().countObjects(), 1);
}

// The names of a cabinet's material parts, as the material dialog's tree
// lists them: the seven parts of a base cabinet, the doors, drawers and
// panels only as far as no library symbol stands for them, the glass only
// with glass doors; the one named part of a soffit (its ground cover with
// that option), a closet shelf and a partition.
TEST(CabinetMaterials, APartIsNamedForWhatTheCabinetMakesOfItsMaterial)
{
    CabinetFloor doc;
    struct Case {
        uint8_t kind;
        uint32_t options;
        bool door, drawer, panel;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {cabinet::kBase, 0, false, false, false,
         {"Countertop", "Cabinet", "Doors/Drawers/Panels", "", "Backsplash", "", "Hardware"}},
        {cabinet::kBase, cabinet::kGlassDoors, true, false, false,
         {"Countertop", "Cabinet", "Drawers/Panels", "", "Backsplash", "Cab Glass", "Hardware"}},
        {cabinet::kWall, 0, false, true, true, {"Countertop", "Cabinet", "Doors", "", "Backsplash", "", "Hardware"}},
        {cabinet::kFullHeight, 0, true, true, true, {"Countertop", "Cabinet", "", "", "Backsplash", "", "Hardware"}},
        {cabinet::kSoffit, 0, false, false, false, {"", "Soffit"}},
        {cabinet::kSoffit, cabinet::kStileOrGroundCover, false, false, false, {"", "Ground cover"}},
        {cabinet::kShelf, 0, false, false, false, {"Shelf"}},
        {cabinet::kPartition, 0, false, false, false, {"Partition"}},
    };
    for (const Case& c : cases) {
        cabinet box(c.kind, doc.info);
        box.setPlan(doc.floor);
        box.setCabinetFlags(box.getCabinetFlags() | c.options);
        if (c.door) {
            box.setDoorSymbol(new baseSymbol(nullptr));
        }
        if (c.drawer) {
            box.setSymbol(2, new baseSymbol(nullptr));
        }
        if (c.panel) {
            box.setSymbol(3, new baseSymbol(nullptr));
        }
        EXPECT_EQ(getMaterialPartNames(box), c.names) << int(c.kind) << " options " << c.options;
    }
}

// The member objects follow the symbols among a cabinet's material
// children, so that a molding's material can be chosen too.
TEST(CabinetMaterials, AMoldingIsAMaterialChildAfterTheSymbols)
{
    CabinetFloor doc;
    cabinet box(cabinet::kBase, doc.info);
    box.setPlan(doc.floor);
    auto members = std::make_unique<SparsePtrArray<lobject*>>();
    auto* molding = new moldingObject();
    members->setAt(0, molding);
    box.setSubObjects(std::move(members));
    ASSERT_EQ(box.getMemberCount(), 1);
    bool found = false;
    for (int32_t i = 0; i < box.numMaterialChildren(); ++i) {
        found = found || box.getMaterialChild(i) == molding;
    }
    EXPECT_TRUE(found);
}

// The texture files a cabinet's materials need are those of the parts it
// uses: a base cabinet's countertop and cabinet materials, not a material of
// the table no part uses.
TEST(CabinetMaterials, ACabinetNeedsTheImagesOfTheMaterialsOfItsParts)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    auto textured = [&](const char* file) {
        auto material = std::make_shared<matDesc>();
        material->setTexture(file, false);
        return doc.info->addMatDesc(material);
    };
    const int16_t granite = textured("granite.jpg");
    const int16_t oak = textured("oak.jpg");
    textured("brick.jpg");
    auto* box = new cabinet(cabinet::kBase, doc.info);
    box->setPlan(doc.floor);
    box->setSequenceNumber(doc.floor->addCabinet(box));
    box->setMaterialNumber(0, granite);
    box->setMaterialNumber(1, oak);
    std::vector<std::string> files;
    box->getMaterialImageFiles(files);
    EXPECT_NE(std::find(files.begin(), files.end(), "granite.jpg"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), "oak.jpg"), files.end());
    EXPECT_EQ(std::find(files.begin(), files.end(), "brick.jpg"), files.end());
    std::set<int16_t> ids;
    box->collectMaterialIds(ids);
    EXPECT_EQ(ids.count(granite), 1u);
    EXPECT_EQ(ids.count(oak), 1u);
}
