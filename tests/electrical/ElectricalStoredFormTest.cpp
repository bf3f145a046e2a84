// The stored form of electrical items: the newest layout field by field, a
// round trip of every stored value, the layouts of older versions, and
// damaged or cut-short records.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "common/ElectricalFloor.h"
#include "common/StateGuards.h"
#include "common/OldSymbolBytes.h"
#include "common/OldElectricalBytes.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "foundation/Angles.h"
#include "foundation/Units.h"
#include "materials/materialListAPI.h"
#include "model/SmartID.h"
#include "view3d/plight.h"
#include "wall/Wall.h"
#include "common/TestSupport.h"
#include "document/pictIO.h"

namespace {

using ElecBytes = testing_support::ByteBuilder;
using testing_support::ReportWatch;

std::vector<uint8_t> elecWritten(Electrical& item)
{
    memoryBufferIOStream stream;
    item.write(stream);
    return stream.bytes();
}

// Reads the bytes at the version and checks that the whole record was read.
void elecReadAt(Electrical& item, const std::vector<uint8_t>& bytes, int32_t version, basePlan* floor = nullptr)
{
    memoryBufferIOStream stream(bytes);
    stream.setVersion(version);
    stream.setCurrentPlan(floor);
    item.read(stream);
    EXPECT_EQ(stream.tell(), bytes.size()) << "read whole at version " << version;
}

// The bytes of the parts an item stores through their own writers: its
// materials-list component, an unmanaged identity and the label settings.
std::vector<uint8_t> elecHead()
{
    memoryBufferIOStream stream;
    materialListComponentObj().write(stream);
    Electrical(nullptr).writeIdentity(stream);
    Electrical(nullptr).writeLabelInfo(stream);
    return stream.bytes();
}

std::vector<uint8_t> emptyReference()
{
    memoryBufferIOStream stream;
    SmartID().writeIdentity(stream);
    return stream.bytes();
}

TEST(ElectricalStoredForm, AnItemWithoutSymbolWritesEachFieldInItsPlace)
{
    Electrical item(nullptr);
    item.setWallSide(1);
    item.setStoredPosition({12.5, -3.25});
    item.setHeight(768);
    item.setNumber(7);
    item.setKindValue(3);
    item.setAutoSwitchType(true);
    item.setLayer(LayerID(-10));
    item.setArc(0.25f, 12.0f, -1.5f);
    item.setLinkValue(5);
    item.setScheduleId(42);
    item.setLabelOffset({1.0, 2.0});
    item.setOptionBit(0x1 | 0x200, true);

    ElecBytes b;
    b.append(elecHead());
    b.i16(1).f64(12.5).f64(-3.25).i32(768).append(emptyReference());
    b.u8(1).u8(1).f64(angleCodeToRadians(-2)).i32(7);
    b.i32(0);                    // no lights
    b.u8(0).u8(1).i16(3);        // no symbol; the type is the kind
    b.u8(1).i32(-10);            // automatic switch type, layer
    b.f32(0.25f).f32(12.0f).f32(-1.5f).i16(5);
    b.i32(42).f64(1.0).f64(2.0).append(emptyReference());
    b.u8(0x01).u8(0x02).u8(0x00).u8(0x00); // bits 0 and 9, lowest bit first
    EXPECT_EQ(elecWritten(item), b.get());

    // An item of a legacy type writes the legacy code instead of the kind.
    item.setLegacyType(12);
    const std::vector<uint8_t> legacy = elecWritten(item);
    const size_t typeAt = elecHead().size() + 2 + 16 + 4 + emptyReference().size() + 2 + 8 + 4 + 4;
    ASSERT_GT(legacy.size(), typeAt + 4);
    EXPECT_EQ(std::vector<uint8_t>(legacy.begin() + long(typeAt), legacy.begin() + long(typeAt) + 4),
              (std::vector<uint8_t>{0x00, 0x00, 12, 0}));
}

TEST(ElectricalStoredForm, ARoundTripKeepsEveryStoredValueAndTheLights)
{
    Electrical item(nullptr);
    item.setWallSide(0);
    item.setStoredPosition({-40.0, 7.75});
    item.setHeight(-96);
    item.setNumber(3);
    item.setLegacyType(17);
    item.setKindValue(9);
    item.setAngle(1.25);
    item.setChainStart(false);
    item.setLinkConverted(false);
    item.setLayer(LayerID(-48));
    item.setArc(0.75f, -8.0f, 2.0f);
    item.setLinkValue(-2);
    item.setScheduleId(11);
    item.setLabelOffset({-5.5, 6.5});
    item.setFlags(std::bitset<32>(0x80000005u));
    plight lamp(0);
    lamp.setPosition({3.0, 4.0});
    lamp.setFlags(plight::kLightOn | plight::kLightOwnedByObject | plight::kLightCameraViewOnly);
    lamp.setHeight(-6.0);
    item.addLight(lamp);
    lamp.setLightKind(plight::kSpotLight);
    item.addLight(lamp);

    const std::vector<uint8_t> bytes = elecWritten(item);
    Electrical back(nullptr);
    elecReadAt(back, bytes, kVersionNewest);
    EXPECT_EQ(back.getWallSide(), 0);
    EXPECT_EQ(back.getStoredPosition(), Location2(-40.0, 7.75));
    EXPECT_EQ(back.getHeight(), -96);
    EXPECT_EQ(back.getNumber(), 3);
    EXPECT_EQ(back.getLegacyType(), 17);
    EXPECT_DOUBLE_EQ(back.getAngle(), 1.25);
    EXPECT_FALSE(back.isChainStart());
    EXPECT_FALSE(back.isLinkConverted());
    EXPECT_EQ(back.getLayer().value(), -48);
    EXPECT_FLOAT_EQ(back.getArcPosition(), 0.75f);
    EXPECT_FLOAT_EQ(back.getArcBulge(), -8.0f);
    EXPECT_FLOAT_EQ(back.getArcShift(), 2.0f);
    EXPECT_EQ(back.getLinkValue(), -2);
    EXPECT_EQ(back.getScheduleId(), 11);
    EXPECT_TRUE(back.isScheduleResolved());
    EXPECT_EQ(back.getLabelOffset(), Location2(-5.5, 6.5));
    EXPECT_EQ(back.getFlags().to_ulong(), 0x80000005u);
    ASSERT_EQ(back.lightCount(), 2);
    EXPECT_EQ(back.getLightAt(1)->getLightKind(), plight::kSpotLight);
    EXPECT_EQ(back.getLightAt(0)->getFlags(), lamp.getFlags());
    EXPECT_DOUBLE_EQ(back.getLightAt(0)->getHeight(), -6.0);
    EXPECT_EQ(elecWritten(back), bytes);
}

// --- Older versions ------------------------------------------------------------------

// A whole record of version v (up to 1318, where walls are still numbers):
// side 1 at (30, 2), the height, the wall number, no link, angle code -2 or
// the angle 0.5, number 4, no lights, no symbol and the legacy type 100 with
// kind 2, the default layer, arc and schedule.
ElecBytes oldItem(int32_t v, int16_t height, int32_t wallNumber, int32_t lightNumber = 0,
                  const std::vector<uint8_t>& symbol = {})
{
    return testing_support::oldElectricalItem(v, height, wallNumber, lightNumber, symbol);
}

struct OldHeightCase {
    int32_t v;
    int16_t stored;
    int32_t expected;
};

class ElectricalOldHeights : public testing::TestWithParam<OldHeightCase> {};

TEST_P(ElectricalOldHeights, HeightsTakeTodaysFineUnits)
{
    const OldHeightCase c = GetParam();
    Electrical item(nullptr);
    elecReadAt(item, oldItem(c.v, c.stored, 0).get(), c.v);
    EXPECT_EQ(item.getHeight(), c.expected) << c.v;
    EXPECT_EQ(item.getNumber(), 4);
    EXPECT_EQ(item.getWallSide(), 1);
    EXPECT_EQ(item.getStoredPosition(), Location2(30.0, 2.0));
    EXPECT_EQ(item.getAttachedWall(), nullptr);
    EXPECT_EQ(item.lightCount(), 0);
}

// 901 stores 2-byte heights, 902 4-byte ones; 32766 marks "no height".
// Before 400 only items of floor-relative symbols kept a height, and these
// files carry no symbol.
INSTANTIATE_TEST_SUITE_P(Versions, ElectricalOldHeights,
                         testing::Values(OldHeightCase{901, 48, 48}, OldHeightCase{901, 32766, INT_MAX},
                                         OldHeightCase{902, 32766, 32766}, OldHeightCase{902, -12, -12},
                                         OldHeightCase{1318, 96, 96}, OldHeightCase{400, 48, 48},
                                         OldHeightCase{399, 48, 0}, OldHeightCase{186, 3, 0}));

// Files up to 186 stored whole units: 16 fine units each in imperial plans,
// 10 in metric ones; the marker of "no height" stays the marker.
TEST(ElectricalStoredForm, WholeUnitHeightsScaleButTheMarkerStays)
{
    EXPECT_EQ(Electrical::heightFromWholeUnits(3), 48);
    EXPECT_EQ(Electrical::heightFromWholeUnits(-2), -32);
    {
        // The marker is no length: scaling it would overflow and be reported.
        ReportWatch watch(true);
        EXPECT_EQ(Electrical::heightFromWholeUnits(INT_MAX), INT_MAX);
        EXPECT_TRUE(watch.added().empty());
    }
    setMetricUnits(true);
    EXPECT_EQ(Electrical::heightFromWholeUnits(3), 30);
    setMetricUnits(false);
}

TEST(ElectricalStoredForm, OldVersionsReadTheirTypesAndAngles)
{
    struct Case {
        int32_t v;
        int32_t kind;
        int32_t legacyType;
        double angle;
    };
    const double down = angleCodeToRadians(-2);
    for (const Case c : {Case{1318, 2, 100, 0.5}, Case{1294, 2, 100, down}, Case{358, 0, 100, down},
                         Case{359, 2, 100, down}, Case{342, 0, 100, down}}) {
        Electrical item(nullptr);
        elecReadAt(item, oldItem(c.v, 0, 0).get(), c.v);
        EXPECT_EQ(item.getKind(), c.kind) << c.v;
        EXPECT_EQ(item.getLegacyType(), c.legacyType) << c.v;
        EXPECT_DOUBLE_EQ(item.getAngle(), c.angle) << c.v;
    }
}

TEST(ElectricalStoredForm, Version1318NamesItsWallByNumber)
{
    ElectricalFloor f;
    for (const int32_t number : {1, 0, -3}) {
        Electrical item(nullptr);
        elecReadAt(item, oldItem(1318, 0, number).get(), 1318, f.floor);
        EXPECT_EQ(item.getAttachedWall(), number == 1 ? f.wall : nullptr) << number;
    }
    // Up to 1021 an item on a wall faces out of the wall on its side.
    Electrical item(nullptr);
    elecReadAt(item, oldItem(1000, 0, 1).get(), 1000, f.floor);
    EXPECT_EQ(item.getAttachedWall(), f.wall);
    EXPECT_DOUBLE_EQ(item.getAngle(), std::atan2(-1.0, 0.0));
}

TEST(ElectricalStoredForm, AWallNumberTheFloorDoesNotHoldRefusesTheItem)
{
    ElectricalFloor f;
    for (const int32_t number : {2, 1000, INT_MAX}) {
        memoryBufferIOStream stream(oldItem(1000, 0, number).get());
        stream.setVersion(1000);
        stream.setCurrentPlan(f.floor);
        Electrical item(nullptr);
        EXPECT_THROW(item.read(stream), baseIOStream::exception) << number;
    }
}

TEST(ElectricalStoredForm, ALightCountTheRecordCannotHoldIsRefused)
{
    Electrical item(nullptr);
    std::vector<uint8_t> bytes = elecWritten(item);
    const size_t countAt = elecHead().size() + 2 + 16 + 4 + emptyReference().size() + 2 + 8 + 4;
    for (const int32_t count : {-1, 1, 1000000, INT_MAX}) {
        std::vector<uint8_t> damaged = bytes;
        for (int i = 0; i < 4; ++i) {
            damaged[countAt + size_t(i)] = uint8_t(uint32_t(count) >> (8 * i));
        }
        memoryBufferIOStream stream(damaged);
        Electrical back(nullptr);
        EXPECT_THROW(back.read(stream), baseIOStream::exception) << count;
        EXPECT_EQ(back.lightCount(), 0);
    }
}

TEST(ElectricalStoredForm, ARecordCutShortAnywhereIsRefused)
{
    Electrical item(nullptr);
    item.addLight(plight(0));
    const std::vector<uint8_t> bytes = elecWritten(item);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        memoryBufferIOStream stream(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
        Electrical back(nullptr);
        EXPECT_THROW(back.read(stream), baseIOStream::exception) << cut;
    }
}

TEST(ElectricalStoredForm, ACopyOwnsItsLightsAndHasNoNumber)
{
    Electrical item(nullptr);
    item.setNumber(12);
    item.setHeight(200);
    item.setOptionBit(0x4, true);
    item.addLight(plight(0));
    Electrical copy(item);
    EXPECT_EQ(copy.getNumber(), -1);
    EXPECT_EQ(copy.getHeight(), 200);
    EXPECT_EQ(copy.getOptionBits(), 0u);
    ASSERT_EQ(copy.lightCount(), 1);
    EXPECT_NE(copy.getLightAt(0), item.getLightAt(0));
}

} // namespace

namespace {

// Old labels: up to 625 a label starts 16 units in front of the anchor
// whatever was stored; from 626 to 1487 the stored offset counted from the
// symbol's centre; later ones count from the anchor. (The records of this
// file's helper hold whole records at 400 and from 900.)
TEST(ElectricalStoredForm, OldLabelOffsetsAreSettledOnTheAnchor)
{
    UnitSystemGuard imperial(false);
    ElectricalFloor f;
    for (const int32_t v : {400, 1000, 1318}) {
        SCOPED_TRACE(v);
        Electrical item(nullptr);
        elecReadAt(item, oldItem(v, 0, 1).get(), v, f.floor);
        ASSERT_EQ(item.getAttachedWall(), f.wall) << v;
        const Electrical::PlacementFrame frame = item.getPlacementFrame();
        const Location2 label = item.getLabelPosition();
        if (v < 626) {
            EXPECT_NEAR(label.x - frame.anchor.x, frame.facing.dx * 16.0, 1e-9) << v;
            EXPECT_NEAR(label.y - frame.anchor.y, frame.facing.dy * 16.0, 1e-9) << v;
        } else {
            // Stored as no offset from the centre: the label stands there.
            EXPECT_NEAR(label.x, frame.centre.x, 1e-9) << v;
            EXPECT_NEAR(label.y, frame.centre.y, 1e-9) << v;
        }
        item.removeFromContainer();
    }
    // Today's files keep the stored offset.
    Electrical saved(nullptr);
    saved.setLabelOffset(Location2(1.0, 2.0));
    Electrical read(nullptr);
    elecReadAt(read, elecWritten(saved), kVersionNewest);
    EXPECT_EQ(read.getLabelOffset(), Location2(1.0, 2.0));
}

} // namespace

#include "electrical/LegacyElectricalLists.h"

namespace {

// Old lists link their items into rings by the chain-start flags: 1, 0, 1
// give (A -> B -> A) and (C -> C); an item before any chain starts links
// to itself, told each time.
TEST(LegacyElectricalLists, ChainStartFlagsMakeRingsInReadingOrder)
{
    ElectricalFloor f;
    auto make = [&](bool start) {
        auto* item = new Electrical(nullptr, Location2(0, 0), f.floor, Electrical::skNONE);
        item->setChainStart(start);
        return item;
    };
    Electrical* a = make(true);
    Electrical* b = make(false);
    Electrical* c = make(true);
    ReportWatch watch;
    linkLegacyChains({a, b, c});
    EXPECT_EQ(a->getLinkNext().getTargetID(), b->getID());
    EXPECT_EQ(b->getLinkNext().getTargetID(), a->getID());
    EXPECT_EQ(c->getLinkNext().getTargetID(), c->getID());
    EXPECT_EQ(watch.countCode(272004607), 0);

    Electrical* lone1 = make(false);
    Electrical* lone2 = make(false);
    Electrical* d = make(true);
    Electrical* e = make(false);
    linkLegacyChains({lone1, lone2, d, e});
    EXPECT_EQ(lone1->getLinkNext().getTargetID(), lone1->getID());
    EXPECT_EQ(lone2->getLinkNext().getTargetID(), lone2->getID());
    EXPECT_EQ(d->getLinkNext().getTargetID(), e->getID());
    EXPECT_EQ(e->getLinkNext().getTargetID(), d->getID());
    EXPECT_EQ(watch.countCode(272004607), 2);
}

// A list of version 1000: items on a wall go into the wall's list, the
// others into the plan's; a count the list cannot hold is refused.
TEST(LegacyElectricalLists, AnOldListPutsItsItemsOnTheirWallsOrInThePlan)
{
    ElectricalFloor f;
    ElecBytes bytes;
    bytes.i32(2);
    bytes.append(oldItem(1000, 0, 1).get());
    bytes.append(oldItem(1000, 0, 0).get());
    memoryBufferIOStream stream(bytes.get());
    stream.setVersion(1000);
    stream.setCurrentPlan(f.floor);
    readLegacyElectricalList(stream, *f.floor);
    EXPECT_EQ(stream.tell(), bytes.get().size());
    ASSERT_EQ(f.wall->getMountedObjects().size(), 1u);
    ASSERT_EQ(f.floor->getElectricals().size(), 1u);
    auto* onWall = dynamic_cast<Electrical*>(f.wall->getMountedObjects().front());
    ASSERT_NE(onWall, nullptr);
    EXPECT_EQ(onWall->getAttachedWall(), f.wall);
    // Each starts its own chain: a ring of one.
    EXPECT_EQ(onWall->getLinkNext().getTargetID(), onWall->getID());

    ElecBytes tooMany;
    tooMany.i32(1000);
    tooMany.append(oldItem(1000, 0, 0).get());
    memoryBufferIOStream damaged(tooMany.get());
    damaged.setVersion(1000);
    damaged.setCurrentPlan(f.floor);
    EXPECT_THROW(readLegacyElectricalList(damaged, *f.floor), baseIOStream::exception);
    EXPECT_EQ(f.floor->getElectricals().size(), 1u) << "nothing of the damaged list was added";
}

} // namespace

namespace {

// A light of the document's list for the old records below.
plight* listLight(Document& document, double height, double offset1, double offset2)
{
    auto* light = new plight(0);
    light->setHeight(height);
    light->setFlags(plight::kLightOn | plight::kLightOwnedByObject);
    light->setLegacyFixtureLight(1);
    plight::FixtureSettings settings;
    settings.fixtureOffset1 = offset1;
    settings.fixtureOffset2 = offset2;
    light->setFixtureSettings(settings);
    EXPECT_TRUE(light->attachToDocument(document));
    return light;
}

// From 187 to 488 an item names a light of the document's list by its
// number from 1; it keeps a copy, and the light is no longer waiting for
// its fixture. Before 514 those lights kept no place on the fixture: the
// height they hang from it is the symbol's light length, none without a
// symbol, along the wall's face for a wall item.
TEST(ElectricalStoredForm, OldItemsTakeTheListLightTheyNameWithItsHeightOnTheFixtureSettled)
{
    ElectricalFloor f;
    listLight(f.document, 10.0, 7.0, 5.0);
    plight* second = listLight(f.document, 20.0, 7.0, 5.0);
    struct Case {
        int32_t number;
        int32_t wallNumber;
        double expectedHeight; // the copy's own height; 0 when it takes none
        double offset1;
        double offset2;
    };
    for (const Case c : {Case{2, 0, 20.0, 7.0, 0.0}, Case{1, 1, 10.0, 0.0, 5.0}, Case{0, 0, 0.0, 0.0, 0.0},
                         Case{3, 0, 0.0, 0.0, 0.0}, Case{-4, 0, 0.0, 0.0, 0.0}}) {
        SCOPED_TRACE(c.number);
        ReportWatch watch(true);
        Electrical item(nullptr);
        elecReadAt(item, oldItem(400, 0, c.wallNumber, c.number).get(), 400, f.floor);
        EXPECT_TRUE(watch.added().empty()) << "a number naming no light is no fault";
        if (c.expectedHeight == 0.0) {
            EXPECT_EQ(item.lightCount(), 0);
            continue;
        }
        ASSERT_EQ(item.lightCount(), 1);
        const plight* copy = item.getLightAt(0);
        EXPECT_NE(copy, second);
        EXPECT_DOUBLE_EQ(copy->getHeight(), c.expectedHeight);
        EXPECT_EQ(copy->isLegacyFixtureLight(), 0);
        EXPECT_DOUBLE_EQ(copy->getFixtureSettings().fixtureOffset1, c.offset1);
        EXPECT_DOUBLE_EQ(copy->getFixtureSettings().fixtureOffset2, c.offset2);
        item.removeFromContainer();
    }
    EXPECT_EQ(second->isLegacyFixtureLight(), 0) << "the named light was taken";
}

// An old fixture's symbol gives its lights the length they hang from it, in
// today's units: along the wall's face on a wall, below it elsewhere.
TEST(ElectricalStoredForm, OldFixtureLightsHangTheSymbolsLightLength)
{
    for (const bool metric : {false, true}) {
        // A metric plan changes the pick distance with the units.
        testing_support::PickDistanceGuard pick;
        UnitSystemGuard units(metric);
        const double scale = metric ? 2.5 : 1.0;
        for (const int32_t wallNumber : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "metric " << metric << " wall " << wallNumber);
            ElectricalFloor f;
            listLight(f.document, 30.0, 3.0, 9.0);
            testing_support::OldSymbol symbol{400};
            symbol.flags = 0x80;
            symbol.lightLength = 12.0;
            Electrical item(nullptr);
            elecReadAt(item, oldItem(400, 0, wallNumber, 1, symbol.bytes()).get(), 400, f.floor);
            ASSERT_NE(item.getSymbol(), nullptr);
            ASSERT_EQ(item.lightCount(), 1);
            const plight::FixtureSettings& settings = item.getLightAt(0)->getFixtureSettings();
            EXPECT_DOUBLE_EQ(settings.fixtureOffset1, wallNumber == 1 ? 12.0 * scale : 3.0);
            EXPECT_DOUBLE_EQ(settings.fixtureOffset2, wallNumber == 1 ? 9.0 : 12.0 * scale);
            item.removeFromContainer();
        }
    }
}

// An old record cut short anywhere is refused with the stream's error, and
// the list's light it names stays waiting for its fixture.
TEST(ElectricalStoredForm, AnOldRecordCutShortAnywhereIsRefused)
{
    for (const int32_t v : {186, 400, 1000, 1318}) {
        ElectricalFloor f;
        plight* waiting = listLight(f.document, 30.0, 3.0, 9.0);
        const std::vector<uint8_t> bytes = oldItem(v, 48, 0, 1).get();
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << "version " << v << " cut " << cut);
            memoryBufferIOStream stream(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
            stream.setVersion(v);
            stream.setCurrentPlan(f.floor);
            Electrical item(nullptr);
            try {
                item.read(stream);
                ADD_FAILURE() << "a cut record was read";
            } catch (const baseIOStream::exception& e) {
                EXPECT_NE(e.getCode(), baseIOStream::kCancelled);
                EXPECT_STRNE(e.what(), "") << "the error says what went wrong";
            }
            EXPECT_EQ(waiting->isLegacyFixtureLight(), 1);
            item.removeFromContainer();
        }
    }
}

// What an old item read, its light with its height on the fixture settled,
// stays with a save and a reopen.
TEST(ElectricalStoredForm, AnOldItemAndItsLightKeepTheirValuesThroughASaveAndReopen)
{
    ElectricalFloor f;
    listLight(f.document, 30.0, 3.0, 9.0);
    Electrical item(nullptr);
    elecReadAt(item, oldItem(400, 48, 1, 1).get(), 400, f.floor);
    ASSERT_EQ(item.lightCount(), 1);
    ASSERT_EQ(item.getAttachedWall(), f.wall);
    memoryBufferIOStream saved;
    item.write(saved);
    Electrical reopened(nullptr);
    elecReadAt(reopened, saved.bytes(), kVersionNewest, f.floor);
    ASSERT_EQ(reopened.lightCount(), 1);
    const plight* light = reopened.getLightAt(0);
    EXPECT_DOUBLE_EQ(light->getHeight(), 30.0);
    EXPECT_DOUBLE_EQ(light->getFixtureSettings().fixtureOffset1, 0.0);
    EXPECT_DOUBLE_EQ(light->getFixtureSettings().fixtureOffset2, 9.0);
    EXPECT_EQ(light->getFlags(), plight::kLightOn | plight::kLightOwnedByObject);
    EXPECT_EQ(reopened.getHeight(), 48);
    EXPECT_EQ(reopened.getNumber(), 4);
    EXPECT_EQ(reopened.getWallSide(), 1);
    EXPECT_EQ(reopened.getStoredPosition(), Location2(30.0, 2.0));
    EXPECT_EQ(reopened.getKind(), item.getKind());
    EXPECT_EQ(reopened.getLabelOffset(), item.getLabelOffset());
    reopened.removeFromContainer();
    item.removeFromContainer();
}

// A light of an old plan's record file joins the document's list, marked
// for its fixture when a fixture owned it; a damaged record keeps nothing.
TEST(LegacyLightRecords, ALightRecordJoinsTheListAndADamagedOneIsRefused)
{
    ElectricalFloor f;
    plight stored(0);
    stored.setHeight(44.0);
    stored.setFlags(plight::kLightOn | plight::kLightOwnedByObject);
    memoryBufferIOStream bytes;
    stored.write(bytes);
    const std::vector<uint8_t> payload = bytes.bytes();
    const auto folder = testing_support::makeTempFolder("legacylights");
    struct Case {
        size_t keep; // payload bytes kept in the record
        bool read;
    };
    for (const Case c : {Case{payload.size(), true}, Case{payload.size() - 5, false}, Case{3, false}}) {
        SCOPED_TRACE(c.keep);
        ElecBytes record;
        record.i16(int16_t(c.keep + 4)).i16(70);
        record.append(std::vector<uint8_t>(payload.begin(), payload.begin() + long(c.keep)));
        const auto path = folder / "lights.pl1";
        testing_support::writeFile(path, std::string(record.get().begin(), record.get().end()));
        pictIO in;
        ASSERT_GE(in.open(path.string(), 0), 0);
        in.setVersion(kVersionNewest);
        int16_t length = 0;
        ASSERT_NE(in.readRecord(length, false), nullptr);
        ReportWatch watch(true);
        plight* light = readLegacyLight(in, *f.floor);
        in.close();
        if (!c.read) {
            EXPECT_EQ(light, nullptr);
            EXPECT_FALSE(watch.added().empty()) << "the damage is reported";
            continue;
        }
        ASSERT_NE(light, nullptr);
        EXPECT_DOUBLE_EQ(light->getHeight(), 44.0);
        EXPECT_EQ(light->isLegacyFixtureLight(), 1);
        EXPECT_EQ(getDocumentLight(0, f.floor), light);
    }
    // Only the whole record joined the list.
    EXPECT_EQ(getDocumentLight(1, f.floor), nullptr);
}

} // namespace
