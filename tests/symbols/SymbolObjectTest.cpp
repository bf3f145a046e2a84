// Placed library symbols: sizes that follow the symbol, resizing in and out
// of a floor plan, kinds and names, the stored form at the versions where it
// changed, the placement of the mesh in 3D and the defaults that answer for
// an object without a symbol.
#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "cabinets/CabinetFloor.h"
#include "common/PlainDrawingContext.h"
#include "common/StateGuards.h"
#include "dimensions/dimenLine.h"
#include "draw/DrawFixture.h"
#include "edit/edit.h"
#include "shell/TovelView.h"
#include "error/VixException.h"
#include "foundation/devTrans.h"
#include "common/ReportWatch.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/BoundingBox.h"
#include "model/FindInfo.h"
#include "foundation/Units.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "foundation/transform.h"
#include "foundation/transform3.h"
#include "model/TaggedObjectStream.h"
#include "shell/StringTable.h"
#include "symbols/SymbolBlockFixture.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"
#include "symbols/plantSymbol.h"
#include "symbols/sym3DDxf.h"
#include "text/schedule.h"
#include "materials/MaterialImageCollector.h"
#include "materials/matDesc.h"
#include "materials/MaterialPartOptions.h"
#include "shape/ManufacturerTable.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "shape/OrientedBox3.h"

namespace {

constexpr uint32_t kTerrainFlag = 0x10000;

baseSymbol makeSymbol(double w, double d, double h, int32_t kind = 0)
{
    baseSymbol symbol(nullptr);
    symbol.setDimension(0, w);
    symbol.setDimension(1, d);
    symbol.setDimension(2, h);
    symbol.setSymbolKind(kind);
    return symbol;
}

size_t bytesReadFromZerosAt(int32_t version, const std::function<void(baseIOStream&)>& read)
{
    memoryBufferIOStream in(std::vector<uint8_t>(8192, 0));
    in.setVersion(version);
    read(in);
    return 8192 - size_t(in.remaining());
}

// The zeros a part reads at a version, with 32-bit words put at the places
// where the reader takes them: each place is found by trying them in turn
// until the part reads the value with the same length.
template <class Part>
std::vector<uint8_t> zerosWithWords(int32_t version, const std::function<Part()>& make,
                                    const std::vector<std::pair<uint32_t, std::function<bool(const Part&)>>>& words)
{
    const size_t size = bytesReadFromZerosAt(version, [&](baseIOStream& in) { make().read(in); });
    std::vector<uint8_t> bytes(size, 0);
    for (const auto& [value, isRead] : words) {
        bool found = false;
        for (size_t at = 0; at + 4 <= size && !found; ++at) {
            std::vector<uint8_t> trial = bytes;
            if (trial[at] != 0 || trial[at + 1] != 0 || trial[at + 2] != 0 || trial[at + 3] != 0) {
                continue;
            }
            for (int i = 0; i < 4; ++i) {
                trial[at + size_t(i)] = uint8_t(value >> (8 * i));
            }
            trial.resize(size + 64, 0);
            memoryBufferIOStream in(trial);
            in.setVersion(version);
            Part part = make();
            try {
                part.read(in);
            } catch (const std::exception&) {
                continue;
            }
            if (isRead(part) && trial.size() - in.remaining() == size) {
                trial.resize(size);
                bytes = trial;
                found = true;
            }
        }
        EXPECT_TRUE(found) << "no place for " << value << " at version " << version;
    }
    return bytes;
}

// A stored symbol at a version with its flags and kind.
std::vector<uint8_t> storedSymbol(int32_t version, uint32_t flags, int32_t kind)
{
    using Words = std::vector<std::pair<uint32_t, std::function<bool(const baseSymbol&)>>>;
    Words words;
    if (flags != 0) {
        words.emplace_back(flags, [flags](const baseSymbol& s) { return s.getSymbolFlags() == flags; });
    }
    words.emplace_back(uint32_t(kind), [flags, kind](const baseSymbol& s) {
        return s.getSymbolKind() == kind && s.getSymbolFlags() == flags;
    });
    return zerosWithWords<baseSymbol>(version, [] { return baseSymbol(nullptr); }, words);
}

// A stored cabinet part at a version, with the given option flags.
std::vector<uint8_t> storedCabinet(int32_t version, uint32_t flags)
{
    using Words = std::vector<std::pair<uint32_t, std::function<bool(const cabinet&)>>>;
    Words words;
    if (flags != 0) {
        words.emplace_back(flags, [flags](const cabinet& c) { return c.getCabinetFlags() == flags; });
    }
    return zerosWithWords<cabinet>(version, [] { return cabinet(); }, words);
}

// A stored symbol object: the cabinet part, then the symbol, tagged or not.
std::vector<uint8_t> storedObject(int32_t version, uint32_t cabinetFlags, uint32_t symbolFlags, int32_t kind,
                                  bool tagged)
{
    std::vector<uint8_t> bytes = storedCabinet(version, cabinetFlags);
    if (tagged) {
        bytes.insert(bytes.end(), {0xCD, 0xAB, 114, 0});
    }
    const std::vector<uint8_t> symbol = storedSymbol(version, symbolFlags, kind);
    bytes.insert(bytes.end(), symbol.begin(), symbol.end());
    return bytes;
}

std::unique_ptr<SymbolObject> readObjectAt(int32_t version, const std::vector<uint8_t>& bytes)
{
    auto object = std::make_unique<SymbolObject>();
    memoryBufferIOStream in(bytes);
    in.setVersion(version);
    object->read(in);
    EXPECT_EQ(in.remaining(), 0u) << "version " << version;
    return object;
}

} // namespace

TEST(SymbolObject, TheCabinetPartTakesTheSymbolsScaledSize)
{
    UnitSystemGuard imperial(false);
    const baseSymbol symbol = makeSymbol(36, 18, 30);
    SymbolObject object(symbol, nullptr);
    EXPECT_EQ(object.getWidth(), 576);
    EXPECT_DOUBLE_EQ(object.getDepthLine().getLength(), 18.0);
    EXPECT_EQ(object.getBottomHeight(), 0);
    EXPECT_EQ(object.getTopHeight(), 480);
    EXPECT_EQ(object.which(), 123);
    // The object owns a copy, not the caller's symbol.
    ASSERT_NE(object.getLinkedSymbol(), nullptr);
    EXPECT_NE(object.getLinkedSymbol(), &symbol);
    EXPECT_EQ(object.getLinkedSymbol()->getOwner(), &object);

    baseSymbol scaled = makeSymbol(36, 18, 30);
    scaled.setScale(0, 2.0);
    scaled.setElevationSteps(160);
    SymbolObject raised(scaled, nullptr);
    EXPECT_EQ(raised.getWidth(), 1152);
    EXPECT_EQ(raised.getBottomHeight(), 160);
    EXPECT_EQ(raised.getTopHeight(), 640);
}

TEST(SymbolObject, ResizingSetsTheScalesThatKeepTheSizes)
{
    UnitSystemGuard imperial(false);
    SymbolObject object(makeSymbol(36, 18, 30), nullptr);
    ASSERT_TRUE(object.resizeSymbolWidth(640));
    EXPECT_EQ(object.getWidth(), 640);
    EXPECT_DOUBLE_EQ(object.getLinkedSymbol()->getScale(0), double(float(640 * 0.0625 / 36)));
    ASSERT_TRUE(object.resizeSymbolDepth(27.0));
    EXPECT_DOUBLE_EQ(object.getDepthLine().getLength(), 27.0);
    EXPECT_DOUBLE_EQ(object.getLinkedSymbol()->getScale(1), 1.5);
    object.resizeSymbolHeights(480, 0);
    EXPECT_DOUBLE_EQ(object.getLinkedSymbol()->getScale(2), 1.0);
    object.resizeSymbolHeights(1000, 40);
    EXPECT_EQ(object.getTopHeight(), 1000);
    EXPECT_EQ(object.getBottomHeight(), 40);
    EXPECT_DOUBLE_EQ(object.getLinkedSymbol()->getScale(2), 2.0);
    double low = -1;
    double high = -1;
    EXPECT_TRUE(object.getSizeLimits(low, high));
    EXPECT_DOUBLE_EQ(low, 1.0);
    EXPECT_DOUBLE_EQ(high, 2047.5);
}

// Turning a placed symbol turns its placement about the centre; a turn that
// also scales scales its width, its depth and the symbol's scales with it,
// so that the sizes still match. The plan's rotate drags turn it through
// its transform. A floor plan that forbids resizing refuses both.
TEST(SymbolObject, TurningMovesThePlacementAndKeepsTheSizesMatched)
{
    UnitSystemGuard imperial(false);
    SymbolObject object(makeSymbol(36, 18, 30), nullptr);
    object.setDepthLine(pvector(Location2(100.0, 50.0), Vector2(0.0, 1.0, 18.0)));
    ASSERT_TRUE(object.rotateSymbol(Location2(100.0, 40.0), 1.0, M_PI / 2.0));
    EXPECT_NEAR(object.getDepthLine().getStart().x, 90.0, 1e-9);
    EXPECT_NEAR(object.getDepthLine().getStart().y, 40.0, 1e-9);
    EXPECT_NEAR(object.getDepthLine().getVector().dx, -1.0, 1e-12);
    EXPECT_NEAR(object.getDepthLine().getVector().dy, 0.0, 1e-12);
    EXPECT_EQ(object.getWidth(), 576);

    ASSERT_TRUE(object.rotateSymbol(Location2(90.0, 40.0), 2.0, 0.0));
    EXPECT_EQ(object.getWidth(), 1152);
    EXPECT_NEAR(object.getDepthLine().getLength(), 36.0, 1e-9);
    const baseSymbol& symbol = *object.getLinkedSymbol();
    EXPECT_EQ(object.getWidth(), std::lround(symbol.getDimension(0) * symbol.getScale(0) * 16.0));
    EXPECT_NEAR(object.getDepthLine().getLength(), symbol.getDimension(1) * symbol.getScale(1), 1e-9);
    EXPECT_DOUBLE_EQ(symbol.getScale(2), 1.0) << "the height stays";

    // A rotate drag's quarter turn about the origin.
    ::transform quarter;
    quarter.setRotationAbout(Location2(0.0, 0.0), 0.0, 1.0);
    object.transform(quarter);
    EXPECT_NEAR(object.getDepthLine().getStart().x, -40.0, 1e-9);
    EXPECT_NEAR(object.getDepthLine().getStart().y, 90.0, 1e-9);
    EXPECT_NEAR(object.getDepthLine().getVector().dy, -1.0, 1e-12);
    EXPECT_EQ(object.getWidth(), 1152);
    // Picked where it stands now.
    FindInfo info(1.0);
    info.mPoint = Location2(-40.0, 90.0 - 18.0);
    FindInfoResult hit(&object);
    object.findHit(info, hit);
    EXPECT_EQ(hit.mDistance, 0.0);

    CabinetFloor doc;
    SymbolObject kept(makeSymbol(36, 18, 30), doc.floor);
    doc.floor->setDisplayOption(54, false);
    const pvector before = kept.getDepthLine();
    EXPECT_FALSE(kept.rotateSymbol(Location2(0.0, 0.0), 2.0, M_PI / 2.0));
    kept.transform(quarter);
    EXPECT_EQ(kept.getDepthLine().getStart(), before.getStart());
    EXPECT_EQ(kept.getDepthLine().getVector().dx, before.getVector().dx);
    EXPECT_EQ(kept.getDepthLine().getVector().dy, before.getVector().dy);
    EXPECT_EQ(kept.getWidth(), 576);
}

TEST(SymbolObject, AFloorPlanThatForbidsResizingKeepsTheSize)
{
    UnitSystemGuard imperial(false);
    CabinetFloor doc;
    SymbolObject object(makeSymbol(36, 18, 30), doc.floor);
    doc.floor->setDisplayOption(54, false);
    EXPECT_FALSE(object.resizeSymbolWidth(640));
    EXPECT_FALSE(object.resizeSymbolDepth(30.0));
    EXPECT_EQ(object.getWidth(), 576);
    EXPECT_DOUBLE_EQ(object.getLinkedSymbol()->getScale(0), 1.0);
    EXPECT_DOUBLE_EQ(object.getDepthLine().getLength(), 18.0);
    double low = -1;
    double high = -1;
    EXPECT_FALSE(object.getSizeLimits(low, high));
    EXPECT_DOUBLE_EQ(low, 0.0);
    EXPECT_DOUBLE_EQ(high, 2047.5);
    // Heights always follow.
    object.resizeSymbolHeights(960, 0);
    EXPECT_DOUBLE_EQ(object.getLinkedSymbol()->getScale(2), 2.0);

    doc.floor->setDisplayOption(54, true);
    EXPECT_TRUE(object.resizeSymbolWidth(640));
    EXPECT_EQ(object.getWidth(), 640);
}

// The symbol's manufacturer is the object's: a locked manufacturer keeps
// the object's size and every one of its materials, an open one or none
// leaves both free; the materials list names it.
TEST(SymbolObject, ItsSymbolsManufacturerLocksItsSizeAndItsMaterials)
{
    UnitSystemGuard imperial(false);
    constexpr int32_t kOpenMaker = 991201;
    constexpr int32_t kLockingMaker = 991202;
    ManufacturerTable::instance().setRecord(kOpenMaker, ManufacturerRecord{.name = "Open Mills", .materialLock = false});
    ManufacturerTable::instance().setRecord(kLockingMaker, ManufacturerRecord{.name = "Sealed Works", .materialLock = true});
    struct Case {
        int32_t maker;
        const char* name;
        bool locked;
    };
    const Case cases[] = {
        {ManufacturerRef::kNone, "", false},
        {kOpenMaker, "Open Mills", false},
        {kLockingMaker, "Sealed Works", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "manufacturer " << c.maker);
        baseSymbol chair = makeSymbol(36, 18, 30, 1);
        chair.setPartNames({"Seat", "Legs"});
        if (c.maker != ManufacturerRef::kNone) {
            chair.setManufacturerId(c.maker);
        }
        SymbolObject object(chair, nullptr);
        const ManufacturerRef* reference = object.getManufacturerRef();
        ASSERT_EQ(reference != nullptr, c.maker != ManufacturerRef::kNone);
        EXPECT_EQ(object.getManufacturerRefOrDefault().getId(), c.maker);
        EXPECT_EQ(object.getManufacturerRefOrDefault().getRecord().name, c.name);
        EXPECT_EQ(object.getManufacturerFlag(), c.locked);
        EXPECT_EQ(isMaterialLocked(object), c.locked);
        for (int32_t part : {0, 1, 5}) {
            EXPECT_EQ(isPartMaterialLocked(object, part), c.locked) << "part " << part;
        }
        EXPECT_EQ(object.canResize(), !c.locked);
        EXPECT_EQ(object.resizeSymbolWidth(640), !c.locked);
        EXPECT_EQ(object.getWidth(), c.locked ? 576 : 640);
    }
    // Without a symbol there is no manufacturer, and nothing is locked.
    SymbolObject bare;
    EXPECT_EQ(bare.getManufacturerRef(), nullptr);
    EXPECT_FALSE(isMaterialLocked(bare));
}

// An object from a library of the other unit system keeps its real size: its
// width, depth and heights come out as those of the same fixture placed
// afresh in the plan (an inch is 2.5 cm: 30 in is 75 cm), its drawn footprint
// stays as it was, and the symbol is left alone. In the plan's own units
// nothing changes.
TEST(SymbolObject, AnObjectFromALibraryOfOtherUnitsKeepsItsRealSize)
{
    struct Case {
        bool libraryMetric;
        bool planMetric;
        int32_t width, bottom, top;
        double depth;
    };
    // The library's fixture: 30 x 22 x 36 inches (75 x 55 x 90 cm) standing
    // 16 inches (40 cm) up.
    const Case cases[] = {
        {false, true, 750, 400, 1300, 55.0},
        {true, false, 480, 256, 832, 22.0},
        {false, false, 480, 256, 832, 22.0},
        {true, true, 750, 400, 1300, 55.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "library metric " << c.libraryMetric << ", plan metric " << c.planMetric);
        std::unique_ptr<SymbolObject> stored;
        {
            UnitSystemGuard library(c.libraryMetric);
            const double inch = c.libraryMetric ? 2.5 : 1.0;
            baseSymbol sink = makeSymbol(30 * inch, 22 * inch, 36 * inch, 16);
            sink.setElevationSteps(c.libraryMetric ? 400 : 256);
            stored = std::make_unique<SymbolObject>(sink, nullptr);
            stored->setDepthLine(pvector(Location2(100.0, 50.0), Vector2(0.0, 1.0, stored->getDepthLine().getLength())));
        }
        UnitSystemGuard planUnits(c.planMetric);
        std::unique_ptr<SymbolObject> placed(static_cast<SymbolObject*>(stored->clone()));
        BoundingBox before(1);
        placed->addToBounds(nullptr, before);
        placed->adaptToUnits(c.libraryMetric, false);
        EXPECT_EQ(placed->getWidth(), c.width);
        EXPECT_EQ(placed->getBottomHeight(), c.bottom);
        EXPECT_EQ(placed->getTopHeight(), c.top);
        EXPECT_NEAR(placed->getDepthLine().getLength(), c.depth, 1e-9);
        EXPECT_EQ(placed->getDepthLine().getStart(), Location2(100.0, 50.0));
        // The same as the fixture placed afresh from its symbol.
        SymbolObject fresh(*placed->getLinkedSymbol(), nullptr);
        EXPECT_EQ(placed->getWidth(), fresh.getWidth());
        EXPECT_EQ(placed->getTopHeight() - placed->getBottomHeight(), fresh.getTopHeight() - fresh.getBottomHeight());
        EXPECT_NEAR(placed->getDepthLine().getLength(), fresh.getDepthLine().getLength(), 1e-9);
        // The symbol and what it draws keep their size.
        EXPECT_DOUBLE_EQ(placed->getLinkedSymbol()->getScale(0), 1.0);
        EXPECT_DOUBLE_EQ(placed->getLinkedSymbol()->getScale(1), 1.0);
        BoundingBox after(1);
        placed->addToBounds(nullptr, after);
        EXPECT_EQ(after.minX, before.minX);
        EXPECT_EQ(after.maxX, before.maxX);
        EXPECT_EQ(after.minY, before.minY);
        EXPECT_EQ(after.maxY, before.maxY);
    }
}

TEST(SymbolObject, TheCabinetEditHandlesAndScalingRescaleTheSymbol)
{
    UnitSystemGuard imperial(false);
    CabinetFloor doc;
    doc.floor->setDisplayOption(54, true);
    SymbolObject object(makeSymbol(36, 18, 30), doc.floor);
    object.setDepthLine(pvector(Location2(100, 50), Vector2(0.0, -1.0, 18.0)));
    // Through the cabinet's edit path, as the handles drive it.
    cabinet& edited = object;
    edited.offsetEdge(0, 4.0);
    EXPECT_EQ(object.getWidth(), 640);
    EXPECT_DOUBLE_EQ(object.getLinkedSymbol()->getScale(0), double(float(40.0 / 36.0)));
    edited.offsetEdge(3, 9.0);
    EXPECT_DOUBLE_EQ(object.getDepthLine().getLength(), 27.0);
    EXPECT_DOUBLE_EQ(object.getLinkedSymbol()->getScale(1), 1.5);
    edited.offsetEdge(7, 30.0);
    EXPECT_EQ(object.getTopHeight(), 960);
    EXPECT_DOUBLE_EQ(object.getLinkedSymbol()->getScale(2), 2.0);
    // Scaling, as the resize behaviour does it through any object.
    lobject& scaled = object;
    scaled.scale(Location2(100, 50), 0.5, 0.0);
    EXPECT_EQ(object.getWidth(), 320);
    EXPECT_DOUBLE_EQ(object.getLinkedSymbol()->getScale(0), double(float(20.0 / 36.0)));
    EXPECT_NEAR(object.getLinkedSymbol()->getScale(1), 13.5 / 18.0, 1e-6);

    // A plan that forbids resizing: the handles change nothing, the resize
    // behaviour is refused, the limits are the closed ones.
    doc.floor->setDisplayOption(54, false);
    EXPECT_FALSE(scaled.canResize());
    edited.offsetEdge(1, 10.0);
    edited.offsetEdge(2, 10.0);
    EXPECT_EQ(object.getWidth(), 320);
    EXPECT_NEAR(object.getDepthLine().getLength(), 13.5, 1e-9);
    EXPECT_DOUBLE_EQ(object.getLinkedSymbol()->getScale(0), double(float(20.0 / 36.0)));
    EXPECT_EQ(edited.getWidthLimits(), std::make_pair(0.0, 2047.5));
    EXPECT_EQ(edited.getDepthLimits(), std::make_pair(0.0, 2047.5));
}

TEST(SymbolObject, KindsGiveNamesScheduleKindsAndDeleteBits)
{
    struct Case {
        int32_t kind;
        int32_t nameId;
        const char* name;
        int32_t schedule;
        uint32_t deleteBit;
    };
    const Case cases[] = {
        {0, 6270, "Interior Fixture", 20, 0x2},  {1, 6271, "Interior Furniture", 21, 0x4},
        {5, 6280, "Cabinet Door/Drawer", 19, 0}, {11, 6279, "Molding", 19, 0},
        {14, 6272, "Hardware", 19, 0x8},         {15, 6273, "Millwork", 19, 0x8},
        {16, 6274, "Exterior Fixture", 20, 0x2}, {17, 6275, "Exterior Furniture", 21, 0x4},
        {18, 6276, "Geometric Shape", 19, 0x8},  {21, 6121, "Plant", 34, 0},
        {22, 6277, "Sprinkler", 19, 0},          {7, 6278, "Unknown Library Object", 19, 0},
    };
    for (const Case& c : cases) {
        SymbolObject object(makeSymbol(10, 10, 10, c.kind), nullptr);
        EXPECT_EQ(object.getTypeNameStringId(), c.nameId) << c.kind;
        EXPECT_EQ(loadResourceString(object.getTypeNameStringId()), c.name) << c.kind;
        EXPECT_EQ(object.getSymbolScheduleKind(), c.schedule) << c.kind;
        for (uint32_t bit : {0x2u, 0x4u, 0x8u}) {
            EXPECT_EQ(object.matchesDeleteFilter(bit), bit == c.deleteBit) << c.kind << " bit " << bit;
        }
    }
    SymbolObject plant(makeSymbol(10, 10, 10, 21), nullptr);
    EXPECT_EQ(plant.getGroupNameId(), 6121);
    SymbolObject fixture(makeSymbol(10, 10, 10, 0), nullptr);
    EXPECT_EQ(loadResourceString(fixture.getGroupNameId()), "");
}

TEST(SymbolObject, WritingAndReadingKeepsTheSymbol)
{
    UnitSystemGuard imperial(false);
    baseSymbol symbol = makeSymbol(36, 18, 30, 16);
    symbol.setSymbolName("Bench");
    SymbolObject object(symbol, nullptr);
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    object.writeObject(out);
    memoryBufferIOStream in(out.bytes());
    std::unique_ptr<SymbolObject> read(readTypedObject<SymbolObject>(in));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->getLinkedSymbol(), nullptr);
    EXPECT_EQ(read->getLinkedSymbol()->getSymbolName(), "Bench");
    EXPECT_EQ(read->getSymbolKind(), 16);
    EXPECT_EQ(read->getWidth(), 576);
    EXPECT_EQ(read->getTopHeight(), 480);
    EXPECT_EQ(read->getLinkedSymbol()->getOwner(), read.get());
}

TEST(SymbolObject, OlderStreamsHoldTheSymbolUntagged)
{
    UnitSystemGuard imperial(false);
    const auto untagged = readObjectAt(1243, storedObject(1243, 0, 0, 17, false));
    ASSERT_NE(untagged->getLinkedSymbol(), nullptr);
    EXPECT_EQ(untagged->getSymbolKind(), 17);
    EXPECT_EQ(untagged->getLinkedSymbol()->getOwner(), untagged.get());
    const auto tagged = readObjectAt(1244, storedObject(1244, 0, 0, 17, true));
    ASSERT_NE(tagged->getLinkedSymbol(), nullptr);
    EXPECT_EQ(tagged->getSymbolKind(), 17);
    // Untagged data where a tag is expected is refused.
    memoryBufferIOStream wrong(storedObject(1244, 0, 0, 17, false));
    wrong.setVersion(1244);
    SymbolObject refused;
    EXPECT_THROW(refused.read(wrong), std::exception);
}

namespace {

// The stored cabinet part at a version with the terrain flag set: zeros
// but for the flag word, found by trying each place for it.
std::vector<uint8_t> cabinetPartWithTerrainFlag(int32_t version)
{
    const size_t size = bytesReadFromZerosAt(version, [](baseIOStream& in) {
        cabinet part;
        part.read(in);
    });
    for (size_t at = 0; at + 4 <= size; ++at) {
        std::vector<uint8_t> bytes(size + 64, 0);
        bytes[at + 2] = 0x01;
        memoryBufferIOStream in(bytes);
        in.setVersion(version);
        cabinet part;
        try {
            part.read(in);
        } catch (const std::exception&) {
            continue;
        }
        if (part.getCabinetFlags() == kTerrainFlag && bytes.size() - in.remaining() == size) {
            bytes.resize(size);
            return bytes;
        }
    }
    ADD_FAILURE() << "no flag word at version " << version;
    return {};
}

} // namespace

TEST(SymbolObject, StreamsBefore1400DropTheTerrainFlagOfSymbolsThatFollowTheTerrain)
{
    UnitSystemGuard imperial(false);
    struct Case {
        int32_t version;
        uint32_t symbolFlags;
        int32_t kind;
        bool keeps;
    };
    for (const Case c : {Case{1399, 0x200, 16, false}, Case{1399, 0x200, 5, true}, Case{1399, 0x200, 14, true},
                         Case{1400, 0x200, 16, true}, Case{1399, 0x200, 0, false}, Case{1399, 0, 16, true}}) {
        const auto object = readObjectAt(c.version, storedObject(c.version, kTerrainFlag, c.symbolFlags, c.kind, true));
        EXPECT_EQ(object->hasOption(kTerrainFlag), c.keeps) << c.version << " kind " << c.kind;
    }
}

TEST(SymbolObject, ATaggedObjectThatIsNoSymbolIsReportedAndTheObjectReadsOn)
{
    UnitSystemGuard imperial(false);
    testing_support::ReportWatch watch;
    std::vector<uint8_t> bytes(bytesReadFromZerosAt(kVersionNewest, [](baseIOStream& in) {
        cabinet part;
        part.read(in);
    }));
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    cabinet notASymbol;
    notASymbol.writeObject(out);
    out.writeInt32(0x5A5A5A5A);
    bytes.insert(bytes.end(), out.bytes().begin(), out.bytes().end());
    memoryBufferIOStream in(bytes);
    SymbolObject object;
    object.read(in);
    EXPECT_EQ(object.getLinkedSymbol(), nullptr);
    EXPECT_EQ(watch.count("tobj != NULL"), 1);
    EXPECT_EQ(in.readInt32(), 0x5A5A5A5A) << "the stream is where the next object starts";
    // It answers through the default symbol.
    EXPECT_EQ(object.getSymbolKind(), 0);
    EXPECT_EQ(object.getTypeNameStringId(), 6270);
}

TEST(SymbolObject, TheMeshFacesTheObjectsDirection)
{
    SymbolObject object(makeSymbol(10, 10, 10), nullptr);
    const auto mapped = [&](double dx, double dy, const Location3& p) {
        object.setDepthLine(pvector(Location2(100, 50), Vector2(dx, dy, 10.0)));
        return object.getMeshPlacement().transformPoint(p);
    };
    // Facing -y: the symbol's own front; the placement only moves it.
    Location3 p = mapped(0, -1, Location3(1, 0, 2));
    EXPECT_NEAR(p.x, 101, 1e-12);
    EXPECT_NEAR(p.y, 50, 1e-12);
    EXPECT_NEAR(p.z, 2, 1e-12);
    // Facing +x: turned 90 degrees counter-clockwise.
    p = mapped(1, 0, Location3(1, 0, 2));
    EXPECT_NEAR(p.x, 100, 1e-12);
    EXPECT_NEAR(p.y, 51, 1e-12);
    p = mapped(1, 0, Location3(0, -1, 0));
    EXPECT_NEAR(p.x, 101, 1e-12) << "the symbol's front turns to +x";
    EXPECT_NEAR(p.y, 50, 1e-12);
}

TEST(SymbolObject, AChangeWithoutASymbolNeverShowsOnAnotherObject)
{
    SymbolObject first;
    SymbolObject second;
    ASSERT_EQ(first.getLinkedSymbol(), nullptr);
    first.setSymbolKind(22);
    EXPECT_EQ(second.getSymbolKind(), 0);
    EXPECT_EQ(first.getSymbolKind(), 0) << "queries keep the plain default";
    second.changeSymbol().setScale(0, 3.0);
    EXPECT_DOUBLE_EQ(first.changeSymbol().getScale(0), 1.0) << "each change starts from a fresh default";
    EXPECT_DOUBLE_EQ(first.querySymbol().getDimension(0), 40.0 * gRoundUnitsPerInch);
}

TEST(SymbolObject, CopiesOwnTheirSymbolsAndPlantsStayPlants)
{
    plantSymbol plant(nullptr);
    plant.setScientificName("Acer rubrum");
    plant.setSymbolKind(21);
    SymbolObject object(plant, nullptr);
    EXPECT_TRUE(object.isPlant());
    std::unique_ptr<lobject> copy(object.clone());
    auto* symbolCopy = static_cast<SymbolObject&>(*copy).getLinkedSymbol();
    ASSERT_NE(symbolCopy, nullptr);
    EXPECT_NE(symbolCopy, object.getLinkedSymbol());
    const auto* copiedPlant = dynamic_cast<const plantSymbol*>(symbolCopy);
    ASSERT_NE(copiedPlant, nullptr);
    EXPECT_EQ(copiedPlant->getScientificName(), "Acer rubrum");
    SymbolObject fixture(makeSymbol(10, 10, 10), nullptr);
    EXPECT_FALSE(fixture.isPlant());
}

TEST(SymbolObject, ItsFacesStandAtItsPlaceTurnedToItsDirection)
{
    UnitSystemGuard imperial(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    plan3D model(nullptr, document.getGenInfo());
    baseSymbol symbol = makeSymbol(4, 2, 1);
    auto mesh = std::make_unique<sym3DDxf>();
    sym3DFace face;
    face.vertCount = 3;
    face.mVertices[0] = Location3(0, 0, 0);
    face.mVertices[1] = Location3(4, 0, 0);
    face.mVertices[2] = Location3(0, 2, 1);
    mesh->mFaces.push_back(face);
    symbol.setGeometry3D(std::move(mesh));
    SymbolObject object(symbol, nullptr);
    object.setDepthLine(pvector(Location2(100, 50), Vector2(1.0, 0.0, 2.0)));
    object.setBottomHeight(160);
    object.build3DFaces(model);
    ASSERT_EQ(model.getFaces().size(), 1u);
    const Face& built = *model.getFaces()[0];
    ASSERT_EQ(built.getVertexCount(), 3);
    const auto expectAt = [&](int i, double x, double y, double z) {
        EXPECT_NEAR(built.getVertex(i).x, x, 1e-9) << i;
        EXPECT_NEAR(built.getVertex(i).y, y, 1e-9) << i;
        EXPECT_NEAR(built.getVertex(i).z, z, 1e-9) << i;
    };
    // Turned a quarter counter-clockwise about the insertion point, lifted
    // to the bottom height.
    expectAt(0, 100, 50, 10);
    expectAt(1, 100, 54, 10);
    expectAt(2, 98, 50, 11);
}

TEST(SymbolObject, TheBlockBoxNeedsAViewAndShowsWhereTheBlockLies)
{
    UnitSystemGuard imperial(false);
    symbol_test::SymbolBlockDocument doc;
    Document& document = doc.document;
    baseSymbol symbol(&document);
    symbol.setDimension(0, 10.0);
    symbol.setDimension(1, 10.0);
    symbol.setDimension(2, 10.0);
    symbol.setStoreIndices(0, -1);
    symbol.setPlanRotation(180.0);
    // A symbol of no document knows no block: its object's box shows nothing.
    std::unique_ptr<baseSymbol> loose(symbol.clone(false, nullptr));
    SymbolObject lostObject(*loose, nullptr);
    lostObject.setDepthLine(pvector(Location2(40.0, 30.0), Vector2(0.0, 1.0, 10.0)));
    draw_test::Scene lost(120, 80);
    lost.context.setTransform(devTrans());
    lostObject.drawBlockBox(lost.context);
    EXPECT_TRUE(lost.target.painted().empty());
    // The object's copy of a symbol stays in the symbol's document, and
    // finds its block there.
    SymbolObject object(symbol, nullptr);
    object.setDepthLine(pvector(Location2(40.0, 30.0), Vector2(0.0, 1.0, 10.0)));
    ASSERT_NE(object.getLinkedSymbol(), nullptr);
    EXPECT_EQ(object.getLinkedSymbol()->getDocument(), &document);

    draw_test::Scene scene(120, 80);
    scene.context.setTransform(devTrans());
    testing_support::PlainDrawingContext noView(&scene.layers.mGroup);
    ASSERT_TRUE(noView.isLayerDisplayed(object.getEffectiveLayerId()));
    EXPECT_THROW(object.drawBlockBox(noView), VixException);

    object.drawBlockBox(scene.context);
    const auto pixels = scene.target.painted();
    ASSERT_FALSE(pixels.empty());
    // The box of the placed block: 10 wide about x = 40, from y 30 to 40.
    for (const auto& [x, y] : pixels) {
        EXPECT_TRUE(x >= 34 && x <= 46 && y >= 29 && y <= 41) << x << "," << y;
    }
}

// A placed symbol draws nothing while its layer is hidden; drawn in one
// colour it shows the face indicator at its front as a cabinet does.
TEST(SymbolObject, ItDrawsOnlyOnAShownLayerAndShowsItsFrontInOneColour)
{
    UnitSystemGuard imperial(false);
    const auto drawn = [](bool layerShown, bool oneColour) {
        SymbolObject object(makeSymbol(30, 20, 30), nullptr);
        object.setDepthLine(pvector(Location2(60.0, 30.0), Vector2(0.0, 1.0, 20.0)));
        draw_test::Scene scene(120, 80);
        scene.context.setTransform(devTrans());
        scene.layers.layer(object.getEffectiveLayerId())->setDisplayed(layerShown);
        scene.context.setSingleColorMode(oneColour);
        object.drawObject(scene.context);
        return scene.target.painted();
    };
    const auto shown = drawn(true, false);
    ASSERT_FALSE(shown.empty()) << "the fallback outline";
    // The outline and the label just behind it.
    for (const auto& [x, y] : shown) {
        EXPECT_TRUE(x >= 44 && x <= 76 && y >= 25 && y <= 51) << x << "," << y;
    }
    EXPECT_TRUE(drawn(false, false).empty()) << "drawn on a hidden layer";
    // The indicator's chevron stands at the middle of the front side,
    // where the outline draws nothing of its own.
    const auto oneColour = drawn(true, true);
    std::vector<std::pair<int32_t, int32_t>> added;
    std::set_difference(oneColour.begin(), oneColour.end(), shown.begin(), shown.end(), std::back_inserter(added));
    ASSERT_FALSE(added.empty()) << "no face indicator in one colour";
    for (const auto& [x, y] : added) {
        EXPECT_NEAR(x, 60, 6) << x << "," << y;
    }
}

// A placed symbol's label belongs to its symbol's label layer, which decides
// whether it shows; the pictures of the symbol's own materials are listed
// with the object's.
TEST(SymbolObject, ItsLabelLayerAndMaterialPicturesAreItsSymbols)
{
    plantSymbol plant(nullptr);
    plant.setSymbolKind(21);
    SymbolObject placedPlant(plant, nullptr);
    EXPECT_EQ(placedPlant.getLabelLayer(), LayerID(plantSymbol::kPlantLabelLayer));
    SymbolObject fixture(makeSymbol(10, 10, 10, 0), nullptr);
    EXPECT_EQ(fixture.getLabelLayer(), LayerID(baseSymbol::getKindLabelLayer(0)));
    draw_test::Scene scene(10, 10);
    scene.context.setLayerDisplayed(LayerID(0), true);
    for (const bool shown : {true, false}) {
        scene.context.setLayerDisplayed(LayerID(plantSymbol::kPlantLabelLayer), shown);
        EXPECT_EQ(placedPlant.isLabelDisplayed(scene.context), shown);
    }

    baseSymbol symbol = makeSymbol(10, 10, 10);
    matDesc walnut;
    walnut.setTexture("walnut.jpg", false);
    symbol.setPartMaterial(walnut);
    SymbolObject table(symbol, nullptr);
    MaterialImageCollector collector;
    table.collectMaterialImages(collector, 0);
    EXPECT_EQ(collector.getFiles(), (std::vector<std::string>{"walnut.jpg"}));
}

// A placed fixture's automatic label names the fixture as the materials list
// does, not with a base cabinet's code of its box sizes; the label text the
// user types still wins.
TEST(SymbolObject, ItsLabelNamesItsSymbolNotACabinetCode)
{
    UnitSystemGuard imperial(false);
    CabinetFloor doc;
    struct Case {
        const char* name;
        int32_t kind;
        const char* label;
    } cases[] = {{"Double@Bowl Sink", 0, "Double Bowl Sink"}, {"Arm@Chair", 1, "Arm Chair"}, {"Crown-@Block", 15, "CrownBlock"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        baseSymbol symbol = makeSymbol(75, 55, 90, c.kind);
        symbol.setSymbolName(c.name);
        SymbolObject placed(symbol, doc.floor);
        placed.setDepthLine(pvector(Location2(0, 0), Vector2(0.0, 1.0, 55.0)));
        placed.setMode(0);
        EXPECT_EQ(placed.getLabel(), c.label);
        EXPECT_NE(placed.getLabel(), placed.getLabelCode());
        placed.setMode(2);
        placed.setText("Sink 1");
        EXPECT_EQ(placed.getLabel(), "Sink 1");
    }
}

// A placed chair is listed as the chair it is, among the furnishings, once
// per chair, and never as a cabinet; its materials are its symbol's.
TEST(SymbolObject, TheMaterialsListShowsTheSymbolsRowAndMaterials)
{
    UnitSystemGuard imperial(false);
    CabinetFloor doc;
    baseSymbol chair = makeSymbol(24, 20, 36, 1);
    chair.setSymbolName("Arm@Chair");
    chair.setMaterials({7});
    chair.setPartNames({"Main color"});
    for (double x : {0.0, 40.0}) {
        auto* object = new SymbolObject(chair, doc.floor);
        object->setDepthLine(pvector(Location2(x, 0), Vector2(0.0, 1.0, 20.0)));
        doc.floor->addCabinet(object);
    }
    matList list(matColumnSet::reportDefaults(), &doc.document, false);
    list.calculate(nullptr, doc.floor, nullptr, false);
    ASSERT_EQ(list.rows(17).size(), 1u);
    EXPECT_EQ(list.rows(17)[0].getDescription(), "Arm Chair");
    EXPECT_EQ(list.rows(17)[0].getSize(), "24\"x20\"");
    EXPECT_EQ(list.rows(17)[0].getCount(), 2);
    EXPECT_TRUE(list.rows(15).empty()) << "no cabinet row";

    SymbolObject single(chair, doc.floor);
    EXPECT_EQ(single.getMaterialCategory(), 17);
    std::set<int16_t> ids;
    single.collectMaterialIds(ids);
    EXPECT_EQ(ids, std::set<int16_t>{7});
}

// The description a label or schedule shows of a placed symbol is its row in
// the materials list, kept between asks; once the object is updated after
// its symbol was renamed it shows the new name, not the kept one.
TEST(SymbolObject, ItsListedDescriptionFollowsTheSymbolOnceTheObjectIsUpdated)
{
    UnitSystemGuard imperial(false);
    CabinetFloor doc;
    baseSymbol chair = makeSymbol(24, 20, 36, 1);
    chair.setSymbolName("Arm@Chair");
    auto* object = new SymbolObject(chair, doc.floor);
    object->setDepthLine(pvector(Location2(0.0, 0), Vector2(0.0, 1.0, 20.0)));
    doc.floor->addCabinet(object);
    constexpr int32_t kDescription = 5;
    EXPECT_EQ(object->getMaterialListValue(kDescription), "Arm Chair");

    ASSERT_NE(object->getLinkedSymbol(), nullptr);
    object->getLinkedSymbol()->setSymbolName("Side@Chair");
    object->update();
    EXPECT_EQ(object->getMaterialListValue(kDescription), "Side Chair");
    // The list calculated now holds the renamed row only.
    matList list(matColumnSet::reportDefaults(), &doc.document, false);
    list.calculate(nullptr, doc.floor, nullptr, false);
    ASSERT_EQ(list.rows(17).size(), 1u);
    EXPECT_EQ(list.rows(17)[0].getDescription(), "Side Chair");
    EXPECT_EQ(list.rows(17)[0].getCount(), 1);
}

// A placed symbol's material parts, type layer and keywords are its
// symbol's: the material dialog edits the symbol's parts, never cabinet
// slots, and an object without a symbol keeps no change it was given.
TEST(SymbolObject, ItsMaterialPartsLayerAndKeywordsAreItsSymbols)
{
    baseSymbol chair = makeSymbol(24, 20, 36, 1);
    chair.setMaterials({7, -32768});
    chair.setPartNames({"Main color", "Trim or second"});
    chair.setKeywords({"chair"});
    SymbolObject object(chair, nullptr);
    EXPECT_EQ(object.numMaterialParts(), 2);
    EXPECT_EQ(object.getMaterialNumber(0), 7);
    EXPECT_EQ(object.getMaterialPartName(1), "Trim or second");
    object.setMaterialNumber(1, 9);
    object.setMaterialPartName(1, "Legs");
    EXPECT_EQ(object.getLinkedSymbol()->getMaterialNumber(1), 9);
    EXPECT_EQ(object.getLinkedSymbol()->getMaterialPartName(1), "Legs");
    EXPECT_EQ(object.getDefaultMaterialNumber(1), 9);
    ASSERT_NE(object.getPrivilegedObject(), nullptr);
    EXPECT_EQ(object.getPrivilegedObject()->getKeywords(), std::set<std::string>{"chair"});

    for (const int32_t kind : {0, 1, 14, 16, 21}) {
        SymbolObject placed(makeSymbol(10, 10, 10, kind), nullptr);
        LayerID layer;
        placed.getTypeLayerId(layer);
        EXPECT_EQ(layer, LayerID(baseSymbol::getKindDefaultLayer(kind))) << kind;
    }

    SymbolObject bare;
    bare.setMaterialNumber(0, 12);
    bare.setMaterialPartName(0, "Seen");
    EXPECT_EQ(bare.numMaterialParts(), baseSymbol(nullptr).numMaterialParts());
    EXPECT_EQ(bare.getMaterialPartName(0), baseSymbol(nullptr).getMaterialPartName(0));
    EXPECT_EQ(bare.getPrivilegedObject(), nullptr);
}

// A sink set into a countertop has the floor's countertops made again when
// it is resized or deleted; other symbols leave them alone.
TEST(SymbolObject, ASymbolInTheCountertopMarksTheCountertopsWhenItChanges)
{
    CabinetFloor doc;
    for (const uint32_t flags : {0x400u, 0u}) {
        baseSymbol sink = makeSymbol(30, 22, 8, 0);
        sink.setSymbolFlags(flags);
        auto object = std::make_unique<SymbolObject>(sink, doc.floor);
        doc.floor->setCounterTopsDirty(false);
        object->resizeSymbolHeights(400, 256);
        EXPECT_EQ(doc.floor->areCounterTopsDirty(), flags != 0) << flags;
        doc.floor->setCounterTopsDirty(false);
        object.reset();
        EXPECT_EQ(doc.floor->areCounterTopsDirty(), flags != 0) << flags;
    }
}

// One symbol object's dialog does not open for several selected objects:
// an internal error is reported and nothing is opened.
TEST(SymbolObject, ItsDialogRefusesSeveralSelectedObjects)
{
    SymbolObject first(makeSymbol(10, 10, 10), nullptr);
    SymbolObject second(makeSymbol(10, 10, 10), nullptr);
    TovelView view;
    edit controller(view);
    controller.selectObjects({&first, &second});
    ASSERT_EQ(controller.getSelection().size(), 2u);
    testing_support::ReportWatch watch(true);
    EXPECT_EQ(first.openDialog(controller), 0);
    EXPECT_EQ(watch.count("314067747"), 1);
}

// A placed symbol's bounds are the footprint it takes at its place, turned
// to its direction, and in 3D its height from its bottom up: a selected
// chair's box lies around the chair, not at the plan's origin.
TEST(SymbolObject, ItsBoundsAreTheSymbolsFootprintAtItsPlace)
{
    UnitSystemGuard imperial(false);
    struct Case {
        Vector2 direction;
        double minX, maxX, minY, maxY;
    };
    const Case cases[] = {
        {Vector2(0.0, 1.0, 18.0), 82.0, 118.0, 50.0, 68.0},
        {Vector2(1.0, 0.0, 18.0), 100.0, 118.0, 32.0, 68.0},
        {Vector2(0.0, -1.0, 18.0), 82.0, 118.0, 32.0, 50.0},
    };
    for (const Case& c : cases) {
        SymbolObject object(makeSymbol(36, 18, 30), nullptr);
        object.setDepthLine(pvector(Location2(100.0, 50.0), c.direction));
        object.resizeSymbolHeights(640, 160);
        BoundingBox plan(1);
        object.addToBounds(nullptr, plan);
        EXPECT_NEAR(plan.minX, c.minX, 1e-9);
        EXPECT_NEAR(plan.maxX, c.maxX, 1e-9);
        EXPECT_NEAR(plan.minY, c.minY, 1e-9);
        EXPECT_NEAR(plan.maxY, c.maxY, 1e-9);
        BoundingBox solid(BoundingBox::kAllAxes);
        object.addToBounds(nullptr, solid);
        EXPECT_NEAR(solid.minZ, 10.0, 1e-9);
        EXPECT_NEAR(solid.maxZ, 40.0, 1e-9);
    }
}

// A click on a placed symbol picks it as a click on a cabinet does: inside
// its box it is hit at distance 0, beside it at its distance from the box,
// whichever way it faces, and after a move where it was moved to.
TEST(SymbolObject, AClickInsideItsBoxHitsIt)
{
    UnitSystemGuard imperial(false);
    for (const Vector2& direction : {Vector2(0.0, 1.0, 18.0), Vector2(1.0, 0.0, 18.0)}) {
        SymbolObject object(makeSymbol(36, 18, 30), nullptr);
        object.setDepthLine(pvector(Location2(100.0, 50.0), direction));
        BoundingBox plan(1);
        object.addToBounds(nullptr, plan);
        const Location2 middle((plan.minX + plan.maxX) / 2.0, (plan.minY + plan.maxY) / 2.0);
        const auto distanceAt = [&](const Location2& point) {
            FindInfo info(1.0);
            info.mPoint = point;
            FindInfoResult result(&object);
            object.findHit(info, result);
            return result.mDistance;
        };
        EXPECT_EQ(distanceAt(middle), 0.0) << direction.dx;
        EXPECT_NEAR(distanceAt(Location2(plan.maxX + 5.0, middle.y)), 5.0, 1e-9) << direction.dx;
        EXPECT_NEAR(distanceAt(Location2(middle.x, plan.minY - 2.0)), 2.0, 1e-9) << direction.dx;
        // Moved, it is hit where it stands now, no longer where it stood.
        object.move(Location3(100.0, 0.0, 0.0));
        EXPECT_EQ(distanceAt(Location2(middle.x + 100.0, middle.y)), 0.0) << direction.dx;
        EXPECT_GT(distanceAt(middle), 10.0) << direction.dx;
    }
}

// The copies of materials a placed symbol carries are its symbol's: placing
// it in a document gives the symbol's parts the table's numbers, and taking
// them from a table copies them into the symbol.
TEST(SymbolObject, ItsSymbolsMaterialCopiesJoinAndLeaveTheDocumentsTable)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    genPlanInfo& table = *document.getGenInfo();
    baseSymbol chair = makeSymbol(24, 20, 36, 1);
    chair.setMaterials({-32768});
    chair.setPartNames({"Main color"});
    matDesc walnut;
    walnut.setName("Walnut");
    walnut.setNumber(0);
    chair.setPartMaterial(walnut);
    SymbolObject object(chair, nullptr);
    object.registerMaterials(table);
    const int16_t number = object.getLinkedSymbol()->getMaterialNumber(0);
    ASSERT_GE(number, 0);
    ASSERT_NE(table.getMatDesc(number), nullptr);
    EXPECT_EQ(table.getMatDesc(number)->getName(), "Walnut");
    EXPECT_TRUE(object.getLinkedSymbol()->hasNoMaterials());

    object.captureMaterials(table);
    ASSERT_NE(object.getLinkedSymbol()->getOwnMaterialDesc(0), nullptr);
    EXPECT_EQ(object.getLinkedSymbol()->getOwnMaterialDesc(0)->getName(), "Walnut");
    EXPECT_TRUE(object.hasNoMaterials()) << "the cabinet part keeps none";
}

// A placed symbol's frame stands in its object's box: the width across the
// object's direction, the depth back from the box's far end, from the
// object's bottom up.
TEST(SymbolObject, ItsSymbolsAxesStandInTheObjectsBox)
{
    UnitSystemGuard imperial(false);
    SymbolObject object(makeSymbol(36, 18, 30), nullptr);
    object.setDepthLine(pvector(Location2(100.0, 50.0), Vector2(0.0, 1.0, 18.0)));
    object.resizeSymbolHeights(640, 160);
    Location3 origin;
    Location3 x;
    Location3 y;
    Location3 z;
    OrientedBox3 frame{origin, x, y, z};
    object.getLinkedSymbol()->getAxes(frame);
    origin = frame.origin;
    x = frame.x;
    y = frame.y;
    z = frame.z;
    auto coordinates = [](const Location3& p) { return std::array<double, 3>{p.x, p.y, p.z}; };
    EXPECT_EQ(coordinates(origin), (std::array<double, 3>{118.0, 68.0, 10.0}));
    EXPECT_EQ(coordinates(x), (std::array<double, 3>{-36.0, 0.0, 0.0}));
    EXPECT_EQ(coordinates(y), (std::array<double, 3>{0.0, -18.0, 0.0}));
    EXPECT_EQ(coordinates(z), (std::array<double, 3>{0.0, 0.0, 30.0}));
}

// A symbol's label items: its object's number, its placed sizes with inch
// marks only in an imperial plan, its name; the items it has no text for
// are internal errors, and a plant symbol answers the same items.
TEST(SymbolObject, ItsSymbolsLabelItemsGiveTheNumberTheSizesAndTheName)
{
    UnitSystemGuard imperial(false);
    baseSymbol chair = makeSymbol(36, 18, 30);
    chair.setName("Chair");
    SymbolObject object(chair, nullptr);
    const baseSymbol& symbol = *object.getLinkedSymbol();
    EXPECT_EQ(symbol.getLabelText(2), std::string()) << "an object without a number";
    object.setScheduleNumber(7);
    EXPECT_EQ(symbol.getLabelText(2), "7");
    EXPECT_EQ(chair.getLabelText(2), std::string()) << "a symbol without an owner";
    object.resizeWidth(640);
    EXPECT_EQ(symbol.getLabelText(5), "40\"x18\"x30\"");
    EXPECT_EQ(symbol.getLabelText(9), "Chair");
    EXPECT_EQ(symbol.getLabelText(60), std::nullopt) << "left to the object's own texts";
    for (const int32_t code : {3, 4, 6, 7, 8}) {
        testing_support::ReportWatch watch(true);
        EXPECT_EQ(symbol.getLabelText(code), std::string()) << code;
        EXPECT_EQ(watch.count("314002298"), 1) << code;
    }
    plantSymbol plant(nullptr);
    plant.setDimension(0, 24);
    plant.setDimension(1, 24);
    plant.setDimension(2, 60);
    schedule sizes(nullptr, nullptr);
    sizes.setColumnCodes({61, 5});
    EXPECT_EQ(plant.getLabelText(sizes, 1), "24\"x24\"x60\"");
    {
        UnitSystemGuard metric(true);
        // 36 x 18 x 30 stored units read as centimetres, given in millimetres.
        EXPECT_EQ(chair.getLabelText(5), "900x450x750") << "no unit marks in a metric plan";
    }
}

// Automatic dimensions take a placed symbol of kind 0 at its position
// (point 400) with the plan's display option 88; with option 82 it offers
// what a cabinet offers (here no fixture, so nothing: the plan's sides and
// tops options, on in a new plan, are turned off); other kinds offer nothing
// of their own.
TEST(SymbolObject, AutomaticDimensionsTakeItsPositionByThePlansOptions)
{
    UnitSystemGuard imperial(false);
    CabinetFloor floor;
    TovelView view;
    view.setDocument(&floor.document);
    view.setBasePlanPtr(floor.floor);
    view.setPickTolerance(0.5);
    constexpr int kCabinetPoints = 82;
    constexpr int kSymbolPoints = 88;
    floor.info->setDisplayOption(4, false);
    floor.info->setDisplayOption(5, false);
    struct Case {
        int32_t kind;
        bool cabinetPoints;
        bool symbolPoints;
        bool offered;
    };
    const Case cases[] = {{0, false, true, true},  {0, false, false, false}, {5, false, true, false},
                          {0, true, true, false}};
    for (const Case& c : cases) {
        SymbolObject object(makeSymbol(36, 18, 30, c.kind), nullptr);
        object.setDepthLine(pvector(Location2(100.0, 50.0), Vector2(0.0, 1.0, 18.0)));
        floor.info->setDisplayOption(kCabinetPoints, c.cabinetPoints);
        floor.info->setDisplayOption(kSymbolPoints, c.symbolPoints);
        dimenLine across(&floor.document, nullptr);
        across.setBaseSegment(pvector(Location2(50, 90), Location2(150, 90)));
        object.addDimensionPoints(across, view);
        const std::string what = std::to_string(c.kind) + (c.cabinetPoints ? " 82" : "") + (c.symbolPoints ? " 88" : "");
        ASSERT_EQ(across.getPointCount(), c.offered ? 1 : 0) << what;
        if (c.offered) {
            EXPECT_EQ(across.getPoint(0).pointId, 400);
            EXPECT_NEAR(across.getPoint(0).point.x, 100.0, 1e-12);
            EXPECT_NEAR(across.getPoint(0).point.y, 50.0, 1e-12);
        }
        // The sides stay the cabinet's.
        EXPECT_NEAR(object.getDimensionPoint(7).y, 68.0, 1e-9) << what;
    }
}

TEST(SymbolObject, ScalingASymbolMultipliesItsPlanScalesAndAZeroYTakesX)
{
    baseSymbol symbol = makeSymbol(36, 18, 30);
    symbol.setScale(0, 1.5);
    symbol.setScale(1, 2.0);
    symbol.setScale(2, 3.0);
    lobject& scaled = symbol;
    scaled.scale(Location2(7, 9), 2.0, 0.0);
    EXPECT_DOUBLE_EQ(symbol.getScale(0), 3.0);
    EXPECT_DOUBLE_EQ(symbol.getScale(1), 4.0);
    EXPECT_DOUBLE_EQ(symbol.getScale(2), 3.0) << "the height is no plan axis";
    scaled.scale(Location2(0, 0), 0.5, 0.25);
    EXPECT_DOUBLE_EQ(symbol.getScale(0), 1.5);
    EXPECT_DOUBLE_EQ(symbol.getScale(1), 1.0);
    // Products beyond a float's range are reported and held at its edge.
    testing_support::ReportWatch watch;
    scaled.scale(Location2(0, 0), 1e300, 1.0);
    EXPECT_DOUBLE_EQ(symbol.getScale(0), double(std::numeric_limits<float>::max()));
    EXPECT_EQ(symbol.getScale(1), 1.0);
}
