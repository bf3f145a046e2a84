// The stored cabinet: the newest layout written and read back, the layouts
// of older versions read, and damaged or cut records refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cabinets/CabinetFloor.h"
#include "cabinets/OldCabinetRecord.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/pictIO.h"
#include "document/FileVersions.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "materials/materialListAPI.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "model/fillStyle.h"
#include "model/privilegedObject.h"
#include "shape/firePlaceC.h"
#include "shape/moldingObject.h"
#include "symbols/OldSymbolRecord.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"

namespace {

using old_cabinet_record::CabinetStreamBytes;
using old_cabinet_record::OldCabinet;
using old_cabinet_record::partBytes;
using old_cabinet_record::oldMoldingList;
using old_cabinet_record::kCrown;
using old_cabinet_record::kBase;
using old_cabinet_record::expectTheTwoOldMoldings;

std::vector<uint8_t> cabinetBytes(cabinet& box)
{
    memoryBufferIOStream stream;
    box.write(stream);
    return stream.bytes();
}

void readCabinet(cabinet& box, const std::vector<uint8_t>& bytes, int32_t v)
{
    memoryBufferIOStream stream(bytes);
    stream.setVersion(v);
    try {
        box.read(stream);
    } catch (...) {
        ADD_FAILURE() << "stopped at " << stream.tell() << " of " << bytes.size();
        throw;
    }
    EXPECT_EQ(stream.tell(), bytes.size()) << "read whole at version " << v;
}

// A cabinet with every stored member away from its initial value.
std::unique_ptr<cabinet> makeFullCabinet()
{
    auto box = std::make_unique<cabinet>(0, nullptr);
    box->setName("Sink base");
    box->setDepthLine(pvector(Location2(3, 4), Vector2(1.0, 0.0, 22.5)));
    box->setWidth(555);
    box->setTopHeight(577);
    box->setBottomHeight(11);
    box->setRoomIndex(2);
    for (int16_t side = 0; side < cabinet::ALLSIDES; ++side) {
        box->setAgainstSide(static_cast<int16_t>(side % 2), side);
    }
    for (int slot = 0; slot < cabinet::cabNumberOfMaterials; ++slot) {
        box->setMaterialNumber(slot, static_cast<int16_t>(10 + slot));
    }
    box->setLabelPosition(Location2(5.5, 6.5));
    box->setShapeClass(4);
    box->setPanelSeparation(20);
    box->setSequenceNumber(3);
    box->setDoorStyle(1);
    box->setDrawerStyle(2);
    box->setEndPanelStyle(INT_MAX);
    box->setBevelAmount(7);
    box->setCornerSize(12.5F);
    box->setCorner(true);
    box->setToeKickHeight(60);
    box->setToeKickDepth(45);
    box->setExtraIndex(77);
    box->setCabinetFlags(0x00200145);
    box->setOptionByte(0xA5);
    box->setShapeParam(-30, 0);
    box->setShapeParam(40, 1);
    box->setCounterTopThickness(25);
    box->setCountertopOverhang(17);
    box->setBacksplashThickness(13);
    box->setBacksplashHeight(64);
    for (int i = 0; i < cabinet::cPullCount; ++i) {
        box->setPullKind(i, static_cast<int16_t>(0x1111 * (i + 1)));
        box->setPullPosition(i, static_cast<int16_t>(0x0101 * (i + 1)));
    }
    box->setPullSymbol(1, new baseSymbol(nullptr));
    box->setDrawerThickness(14);
    box->setDoorThickness(15);
    cabFaceSpec& front = box->getOrMakeCabFace(3);
    front.setFaceType(7);
    front.appendSection(cabFaceSpec::cfDRAWER, 96);
    front.appendSection(cabFaceSpec::cfSEPARATION, INT_MAX);
    front.appendSection(cabFaceSpec::cfDOUBLEDOOR, 400);
    box->getOrMakeCabFace(0).setFaceType(2);
    box->setFixtureSymbol(new baseSymbol(nullptr));
    box->setFixtureOffset({1.5, -2.5, 90.0});
    box->setFlatCornerWidth(33);
    box->setDoorSymbol(new baseSymbol(nullptr));
    auto members = std::make_unique<SparsePtrArray<lobject*>>();
    members->setAt(1, new cabFaceSpec(nullptr));
    box->setSubObjects(std::move(members));
    box->setLayer(LayerID(40));
    box->setScheduleId(9);
    fillStyle fill;
    fill.setPattern(3);
    fill.setAngle(1);
    box->setFill(fill);
    box->setAuxValue(-5);
    box->getListComponent();
    return box;
}

void expectSameStoredMembers(const cabinet& a, const cabinet& b)
{
    EXPECT_EQ(a.getName(), b.getName());
    EXPECT_EQ(a.getDepthLine().getStart(), b.getDepthLine().getStart());
    EXPECT_EQ(a.getDepthLine().getVector().dx, b.getDepthLine().getVector().dx);
    EXPECT_EQ(a.getDepthLine().getLength(), b.getDepthLine().getLength());
    EXPECT_EQ(a.getWidth(), b.getWidth());
    EXPECT_EQ(a.getTopHeight(), b.getTopHeight());
    EXPECT_EQ(a.getBottomHeight(), b.getBottomHeight());
    EXPECT_EQ(a.getRoomIndex(), b.getRoomIndex());
    for (int16_t side = 0; side < cabinet::ALLSIDES; ++side) {
        EXPECT_EQ(a.getAgainstSeq(side), b.getAgainstSeq(side)) << side;
        EXPECT_EQ(a.getAgainstSide(side), b.getAgainstSide(side)) << side;
        const cabFaceSpec* fa = a.getCabFace(side);
        const cabFaceSpec* fb = b.getCabFace(side);
        ASSERT_EQ(fa == nullptr, fb == nullptr) << side;
        if (fa != nullptr) {
            EXPECT_TRUE(fa->equals(*fb)) << side;
            EXPECT_EQ(fb->getOwnerCabinet(), &b);
        }
    }
    for (int16_t side = 0; side < cabinet::SIDES; ++side) {
        EXPECT_EQ(a.getSideNeighbourSeq(side), b.getSideNeighbourSeq(side));
    }
    for (int slot = 0; slot < cabinet::cabNumberOfMaterials; ++slot) {
        EXPECT_EQ(a.getMaterialNumber(slot), b.getMaterialNumber(slot)) << slot;
    }
    EXPECT_EQ(a.getLabelOffset(), b.getLabelOffset());
    EXPECT_EQ(a.getShapeClass(), b.getShapeClass());
    EXPECT_EQ(a.getKind(), b.getKind());
    EXPECT_EQ(a.getPanelSeparation(), b.getPanelSeparation());
    EXPECT_EQ(a.getSequenceNumber(), b.getSequenceNumber());
    EXPECT_EQ(a.getDoorStyle(), b.getDoorStyle());
    EXPECT_EQ(a.getDrawerStyle(), b.getDrawerStyle());
    EXPECT_EQ(a.getEndPanelStyle(), b.getEndPanelStyle());
    EXPECT_EQ(a.getBevelAmount(), b.getBevelAmount());
    EXPECT_EQ(a.getCornerSize(), b.getCornerSize());
    EXPECT_EQ(a.isCorner(), b.isCorner());
    EXPECT_EQ(a.getToeKickHeight(), b.getToeKickHeight());
    EXPECT_EQ(a.getToeKickDepth(), b.getToeKickDepth());
    EXPECT_EQ(a.getExtraIndex(), b.getExtraIndex());
    EXPECT_EQ(a.getCabinetFlags() & ~cabinet::kOutlineStale, b.getCabinetFlags() & ~cabinet::kOutlineStale);
    EXPECT_EQ(a.getOptionByte(), b.getOptionByte());
    EXPECT_EQ(a.getShapeParam(0), b.getShapeParam(0));
    EXPECT_EQ(a.getShapeParam(1), b.getShapeParam(1));
    EXPECT_EQ(a.getCounterTopThickness(), b.getCounterTopThickness());
    EXPECT_EQ(a.getCountertopOverhang(), b.getCountertopOverhang());
    EXPECT_EQ(a.getBacksplashThickness(), b.getBacksplashThickness());
    EXPECT_EQ(a.getBacksplashHeight(), b.getBacksplashHeight());
    for (int i = 0; i < cabinet::cPullCount; ++i) {
        EXPECT_EQ(a.getPullKind(i), b.getPullKind(i)) << i;
        EXPECT_EQ(a.getPullPosition(i), b.getPullPosition(i)) << i;
        EXPECT_EQ(a.getPullSymbol(i) == nullptr, b.getPullSymbol(i) == nullptr) << i;
    }
    EXPECT_EQ(a.getDrawerThickness(), b.getDrawerThickness());
    EXPECT_EQ(a.getDoorThickness(), b.getDoorThickness());
    EXPECT_EQ(a.getFixtureSymbol() == nullptr, b.getFixtureSymbol() == nullptr);
    EXPECT_EQ(a.getFixtureOffset(), b.getFixtureOffset());
    EXPECT_EQ(a.getFlatCornerWidth(), b.getFlatCornerWidth());
    EXPECT_EQ(a.getDoorSymbol() == nullptr, b.getDoorSymbol() == nullptr);
    EXPECT_EQ(a.getLayer(), b.getLayer());
    EXPECT_EQ(a.getScheduleId(), b.getScheduleId());
    EXPECT_EQ(a.getFill(), b.getFill());
    ASSERT_EQ(a.getAuxValue() == nullptr, b.getAuxValue() == nullptr);
    if (a.getAuxValue() != nullptr) {
        EXPECT_EQ(*a.getAuxValue(), *b.getAuxValue());
    }
    auto* ma = const_cast<cabinet&>(a).getSubObjects();
    auto* mb = const_cast<cabinet&>(b).getSubObjects();
    ASSERT_EQ(ma == nullptr, mb == nullptr);
    if (ma != nullptr) {
        ASSERT_EQ(ma->size(), mb->size());
        for (int32_t i = 0; i < ma->size(); ++i) {
            EXPECT_EQ(ma->getAt(i) == nullptr, mb->getAt(i) == nullptr) << i;
        }
    }
}

TEST(CabinetStream, TheNewestLayoutReadsBackEveryStoredMember)
{
    auto box = makeFullCabinet();
    const std::vector<uint8_t> bytes = cabinetBytes(*box);
    cabinet back;
    readCabinet(back, bytes, kVersionNewest);
    expectSameStoredMembers(*box, back);
    const std::vector<uint8_t> again = cabinetBytes(back);
    ASSERT_EQ(again.size(), bytes.size());
    const auto differ = std::mismatch(again.begin(), again.end(), bytes.begin());
    EXPECT_EQ(differ.first, again.end()) << "first difference at " << (differ.first - again.begin()) << ": "
                                   << int(*differ.first) << " for " << int(*differ.second);
}

TEST(CabinetStream, AKindConstructedCabinetReadsBackAsWritten)
{
    for (uint8_t kind = 0; kind <= 5; ++kind) {
        cabinet box(kind, nullptr);
        cabinet back;
        readCabinet(back, cabinetBytes(box), kVersionNewest);
        expectSameStoredMembers(box, back);
    }
}

// The plan outline a cabinet keeps is built from its box when first asked
// for and thrown away once the box changes: a stale one is not stored, so
// a plan saves the same bytes whether or not its cabinets were drawn since
// the box last changed (an Undo reads the whole plan back from a snapshot
// and drops such outlines). A current one is stored and reads back.
TEST(CabinetStream, AStaleOutlineIsNotStoredAndACurrentOneIs)
{
    cabinet box(Location2(60, 120), 36 * 16, 24 * 16, 36 * 16, 0, nullptr);
    box.invalidateOutline();
    ASSERT_EQ(box.getOutline(), nullptr);
    const std::vector<uint8_t> withoutOutline = cabinetBytes(box);

    ASSERT_NE(box.getPlanOutline(), nullptr);
    ASSERT_FALSE(box.isOutlineStale());
    const std::vector<uint8_t> current = cabinetBytes(box);
    EXPECT_TRUE(current != withoutOutline);
    cabinet back;
    readCabinet(back, current, kVersionNewest);
    EXPECT_NE(back.getOutline(), nullptr) << "a current outline did not read back";
    EXPECT_FALSE(back.isOutlineStale());

    box.invalidateOutline();
    ASSERT_NE(box.getOutline(), nullptr) << "the stale outline is expected to stay until its next use";
    EXPECT_TRUE(cabinetBytes(box) == withoutOutline) << "a stale outline went into the stored cabinet";

    // Read back marked stale and without its outline, a cabinet stands
    // where the one that kept it stands (its centre is its outline's: a
    // corner cabinet's and a shaped one's lie off the middle of its box).
    for (const uint8_t shape : {uint8_t(0), uint8_t(4)}) {
        for (const bool corner : {false, true}) {
            cabinet shaped(Location2(60, 120), 36 * 16, 24 * 16, 36 * 16, 0, nullptr);
            shaped.setShapeClass(shape);
            shaped.setCorner(corner);
            shaped.setCornerSize(12.0f);
            ASSERT_NE(shaped.getPlanOutline(), nullptr);
            shaped.invalidateOutline();
            cabinet stale;
            readCabinet(stale, cabinetBytes(shaped), kVersionNewest);
            ASSERT_TRUE(stale.isOutlineStale());
            const Location2 kept = shaped.getCentre();
            const Location2 read = stale.getCentre();
            EXPECT_NEAR(read.x, kept.x, 1e-9) << "shape " << int(shape) << (corner ? ", corner" : "");
            EXPECT_NEAR(read.y, kept.y, 1e-9) << "shape " << int(shape) << (corner ? ", corner" : "");
        }
    }
}

TEST(CabinetStream, ABacksplashHeightOfTenThousandOrMoreIsStoredAsTheDefault)
{
    cabinet box(0, nullptr);
    box.setBacksplashHeight(12000);
    const std::vector<uint8_t> bytes = cabinetBytes(box);
    EXPECT_EQ(box.getBacksplashHeight(), INT_MAX);
    cabinet back;
    readCabinet(back, bytes, kVersionNewest);
    EXPECT_EQ(back.getBacksplashHeight(), INT_MAX);
    box.setBacksplashHeight(9999);
    readCabinet(back, cabinetBytes(box), kVersionNewest);
    EXPECT_EQ(back.getBacksplashHeight(), 9999);
}

TEST(CabinetStream, TheLinksAreStoredAsNumbers)
{
    cabinet box;
    cabinet other;
    other.setSequenceNumber(4);
    box.setNearWall(1, &other);
    box.setSideNeighbour(0, &other);
    cabinet back;
    readCabinet(back, cabinetBytes(box), kVersionNewest);
    EXPECT_EQ(back.getAgainstSeq(1), 10004);
    EXPECT_EQ(back.getAgainstSeq(0), -1);
    EXPECT_EQ(back.getSideNeighbourSeq(0), 4);
    EXPECT_EQ(back.getSideNeighbourSeq(1), -1);
    EXPECT_EQ(back.getNearWall(1), nullptr);
}

TEST(CabinetStream, ObjectsWithoutAFrontDropTheirDoorSymbol)
{
    cabinet source(0, nullptr);
    source.setDoorSymbol(new baseSymbol(nullptr));
    source.setDoorStyle(2);
    source.setPullSymbol(0, new baseSymbol(nullptr));
    source.setPullKind(0, 3);
    const std::vector<uint8_t> bytes = cabinetBytes(source);
    {
        // The same bytes read as a plain cabinet keep the symbol.
        cabinet plain;
        readCabinet(plain, bytes, kVersionNewest);
        EXPECT_NE(plain.getDoorSymbol(), nullptr);
        EXPECT_EQ(plain.getDoorStyle(), 2);
    }
    SymbolObject symbolObject;
    firePlaceC fireplace;
    cabinet shelf;
    for (cabinet* target : std::initializer_list<cabinet*>{&symbolObject, &fireplace, &shelf}) {
        memoryBufferIOStream stream(bytes);
        target->cabinet::read(stream);
        if (target == &shelf) {
            continue;
        }
        EXPECT_EQ(target->getDoorSymbol(), nullptr);
        EXPECT_EQ(target->getDoorStyle(), 0);
        EXPECT_EQ(target->getPullSymbol(0), nullptr);
        EXPECT_EQ(target->getPullKind(0), 0);
    }
    // A closet shelf has one material and no front either.
    cabinet closet(3, nullptr);
    closet.setDoorSymbol(new baseSymbol(nullptr));
    closet.setDoorStyle(2);
    cabinet back;
    readCabinet(back, cabinetBytes(closet), kVersionNewest);
    EXPECT_EQ(back.getDoorSymbol(), nullptr);
    EXPECT_EQ(back.getDoorStyle(), 0);
}

// --- Older layouts ---------------------------------------------------------------------------


// A corner fixture 10 deep as the untagged data of a version from 900 to
// 1027: today's data without the identity in front and the manufacturer
// at the end (and the insertion offset before 944), with the older base
// parts and a colour of four bytes.
std::vector<uint8_t> cornerFixtureBytes(int32_t v)
{
    baseSymbol symbol(nullptr);
    symbol.setSymbolFlags(0x400);
    symbol.setDimension(1, 10.0);
    memoryBufferIOStream today;
    symbol.write(today);
    memoryBufferIOStream identity;
    symbol.writeIdentity(identity);
    memoryBufferIOStream attributes;
    privilegedObject().writePrivileged(attributes);
    memoryBufferIOStream component;
    materialListComponentObj().write(component);
    const size_t ownStart = identity.bytes().size() + attributes.bytes().size() + component.bytes().size();
    std::vector<uint8_t> own(today.bytes().begin() + long(ownStart), today.bytes().end() - 1);
    // Flags, subtype, kind, block, mesh, elevation and light length come
    // before the colour.
    constexpr size_t kColourAt = 4 + 2 + 4 + 4 + 4 + 4 + 8;
    own.insert(own.begin() + long(kColourAt + 3), uint8_t(0));
    if (v < kVersionSymbolInsertOffset) {
        own.resize(own.size() - (1 + 3 * 8)); // no insertion offset
    }
    CabinetStreamBytes b;
    b.append(partBytes(
        v, [](baseIOStream& s) { privilegedObject().writePrivileged(s); },
        [](baseIOStream& s) { privilegedObject().readPrivileged(s); }, 8));
    std::vector<uint8_t> oldComponent = partBytes(
        v, [](baseIOStream& s) { materialListComponentObj().write(s); },
        [](baseIOStream& s) { materialListComponentObj().read(s); }, 0, 0, true);
    memoryBufferIOStream in(oldComponent);
    in.setVersion(v);
    materialListComponentObj().read(in);
    oldComponent.resize(in.tell());
    b.append(oldComponent);
    b.append(own);
    return partBytes(
        v, [&b](baseIOStream& s) { s.writeBytes(b.get().data(), b.get().size()); },
        [](baseIOStream& s) { std::unique_ptr<baseSymbol> back(baseSymbol::readUntagged(s)); });
}

struct VersionCase {
    const char* name;
    int32_t version;
    std::function<void(OldCabinet&)> prepare;
    std::function<void(const cabinet&)> check;
};

class CabinetVersions : public testing::TestWithParam<VersionCase> {};

TEST_P(CabinetVersions, AnOldRecordReadsWhole)
{
    const VersionCase& c = GetParam();
    OldCabinet record;
    if (c.prepare) {
        c.prepare(record);
    }
    cabinet box;
    readCabinet(box, record.bytes(c.version), c.version);
    c.check(box);
}

std::string versionCaseName(const testing::TestParamInfo<VersionCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cabinet, CabinetVersions,
    testing::Values(
        VersionCase{"V900HeightsAndWidthInTwoBytes", 900,
                    [](OldCabinet& r) {
                        r.width = 400;
                        r.top = INT_MAX; // written as 32766
                        r.bottom = 32;
                    },
                    [](const cabinet& box) {
                        EXPECT_EQ(box.getWidth(), 400);
                        EXPECT_EQ(box.getTopHeight(), INT_MAX);
                        EXPECT_EQ(box.getBottomHeight(), 32);
                        EXPECT_EQ(box.getBacksplashHeight(), INT_MAX);
                        EXPECT_EQ(box.getPullPosition(2), 102);
                        EXPECT_EQ(box.getPullPosition(3), cabinet::kDefault16);
                    }},
        VersionCase{"V940FiveHardwareEntriesAndPositions", 940, nullptr,
                    [](const cabinet& box) {
                        EXPECT_EQ(box.getPullKind(4), 5);
                        EXPECT_EQ(box.getPullKind(5), 0);
                        EXPECT_EQ(box.getPullPosition(4), 104);
                        EXPECT_EQ(box.getPullPosition(5), cabinet::kDefault16);
                    }},
        VersionCase{"V941CountsFromTheStream", 941, nullptr,
                    [](const cabinet& box) {
                        EXPECT_EQ(box.getPullKind(5), 6);
                        EXPECT_EQ(box.getPullPosition(5), 105);
                    }},
        VersionCase{"V941ExtraEntriesAreReadAndDropped", 941,
                    [](OldCabinet& r) {
                        r.hardwareCount = 8;
                        r.positionCount = 9;
                    },
                    [](const cabinet& box) {
                        EXPECT_EQ(box.getPullKind(5), 6);
                        EXPECT_EQ(box.getPullPosition(5), 105);
                    }},
        VersionCase{"V630AgainstNumbersOneHigher", 630,
                    [](OldCabinet& r) { r.againstSeq = {0, 5, 10003, -1}; },
                    [](const cabinet& box) {
                        EXPECT_EQ(box.getAgainstSeq(0), -1);
                        EXPECT_EQ(box.getAgainstSeq(1), 4);
                        EXPECT_EQ(box.getAgainstSeq(2), 10002);
                        EXPECT_EQ(box.getAgainstSeq(3), -2);
                    }},
        // A damaged number, the smallest there is, names no object either
        // way: it is not moved below the smallest.
        VersionCase{"V584DamagedNumbersStayTheSmallest", 584,
                    [](OldCabinet& r) {
                        r.againstSeq = {INT_MIN, 5, -1, -1};
                        r.sideNeighbourSeq = {INT_MIN, 7};
                    },
                    [](const cabinet& box) {
                        EXPECT_EQ(box.getAgainstSeq(0), INT_MIN);
                        EXPECT_EQ(box.getAgainstSeq(1), 4);
                        EXPECT_EQ(box.getSideNeighbourSeq(0), INT_MIN);
                        EXPECT_EQ(box.getSideNeighbourSeq(1), 6);
                    }},
        VersionCase{"V631AgainstNumbersAsStored", 631,
                    [](OldCabinet& r) { r.againstSeq = {0, 5, 10003, -1}; },
                    [](const cabinet& box) {
                        EXPECT_EQ(box.getAgainstSeq(0), 0);
                        EXPECT_EQ(box.getAgainstSeq(1), 5);
                    }},
        VersionCase{"V1240BacksplashGivesTheBackFlags", 1240,
                    [](OldCabinet& r) { r.backsplashHeight = 64; },
                    [](const cabinet& box) {
                        EXPECT_TRUE(box.getMoreFlag(1));
                        EXPECT_TRUE(box.getMoreFlag(2));
                    }},
        VersionCase{"V1460OldBackDrawersBecomeAFaceType", 1460,
                    [](OldCabinet& r) { r.options = 0x4 | 0x1000; },
                    [](const cabinet& box) {
                        ASSERT_NE(box.getCabFace(2), nullptr);
                        EXPECT_EQ(box.getCabFace(2)->getFaceType(), cabFaceSpec::kMatchFront);
                        EXPECT_EQ(box.getCabinetFlags() & (0x4 | 0x1000), 0u);
                        EXPECT_EQ(box.getFill().getAngle(), -1);
                    }},
        VersionCase{"V600SoffitFillAndLegacyLayer", 600,
                    [](OldCabinet& r) { r.kind = 4; },
                    [](const cabinet& box) {
                        EXPECT_EQ(box.getKind(), 4);
                        EXPECT_EQ(box.getFill().getAngle(), 0);
                    }},
        // Old built-in hardware codes that meant the default become markers
        // (the record stores kinds 1, 2 and 3 in the first three slots).
        VersionCase{"V600OldHardwareDefaults", 600, nullptr,
                    [](const cabinet& box) {
                        EXPECT_EQ(box.getPullKind(0), 1);
                        EXPECT_EQ(box.getPullKind(1), 2);
                        EXPECT_EQ(box.getPullKind(2), cabinet::kDefault16);
                    }},
        VersionCase{"V623HardwareAsStored", 623, nullptr,
                    [](const cabinet& box) { EXPECT_EQ(box.getPullKind(2), 3); }},
        // A corner fixture of a cabinet 24 deep stands its inset (one inch)
        // back from the front: 24 - 10 - 1.
        VersionCase{"V950CornerFixtureStandsItsInsetBackFromTheFront", 950,
                    [](OldCabinet& r) {
                        r.fixture = cornerFixtureBytes(950);
                        r.fixtureOffset = {5.0, 2.0, 0.0};
                        r.fixtureInset = 16;
                    },
                    [](const cabinet& box) {
                        ASSERT_NE(box.getFixtureSymbol(), nullptr);
                        EXPECT_DOUBLE_EQ(box.getFixtureOffset()[0], 13.0);
                        EXPECT_DOUBLE_EQ(box.getFixtureOffset()[1], 2.0);
                    }},
        VersionCase{"V950NoInsetKeepsTheStoredOffset", 950,
                    [](OldCabinet& r) {
                        r.fixture = cornerFixtureBytes(950);
                        r.fixtureOffset = {5.0, 0.0, 0.0};
                    },
                    [](const cabinet& box) { EXPECT_DOUBLE_EQ(box.getFixtureOffset()[0], 5.0); }},
        // Without stored offsets a corner fixture takes a new one's place:
        // 3 inches back from the front, or centred in the free depth when
        // that is further back: the smaller of 24 - 10 - 3 and (24 - 10) / 2.
        VersionCase{"V922CornerFixtureTakesTheDefaultPlace", 922,
                    [](OldCabinet& r) { r.fixture = cornerFixtureBytes(922); },
                    [](const cabinet& box) {
                        ASSERT_NE(box.getFixtureSymbol(), nullptr);
                        EXPECT_DOUBLE_EQ(box.getFixtureOffset()[0], 7.0);
                    }},
        VersionCase{"V1536", 1536, nullptr, [](const cabinet& box) { EXPECT_EQ(box.getWidth(), 384); }}),
    versionCaseName);

// --- Old record files ------------------------------------------------------------------------

// A record: its length (header included), its type and the payload.
void addRecord(CabinetStreamBytes& file, int16_t type, const std::vector<uint8_t>& payload)
{
    file.i16(static_cast<int>(payload.size() + 4)).i16(type).append(payload);
}

// An old record file of the bytes, opened at its first record.
struct CabinetRecordFile {
    std::filesystem::path folder;
    pictIO file;

    CabinetRecordFile(int32_t v, const std::vector<uint8_t>& bytes, const std::string& name)
        : folder(testing_support::makeTempFolder(name))
    {
        const auto path = folder / "cabinets.pl1";
        testing_support::writeFile(path, std::string(bytes.begin(), bytes.end()));
        EXPECT_GE(file.open(path.string(), 0), 0);
        file.setVersion(v);
        EXPECT_NE(nextType(), 0);
    }
    CabinetRecordFile(int32_t v, const std::vector<OldCabinet>& records, const std::string& name)
        : CabinetRecordFile(v, cabinetRecords(v, records), name)
    {
    }
    ~CabinetRecordFile() { file.close(); }
    // Moves on to the next record; its type, 0 at the end.
    int16_t nextType()
    {
        int16_t length = 0;
        const uint8_t* record = file.readRecord(length, false);
        return record != nullptr ? static_cast<int16_t>(record[2] | (record[3] << 8)) : 0;
    }
    static std::vector<uint8_t> cabinetRecords(int32_t v, const std::vector<OldCabinet>& records)
    {
        CabinetStreamBytes bytes;
        for (const OldCabinet& record : records) {
            addRecord(bytes, cabinet::kType, record.bytes(v));
        }
        return bytes.get();
    }
};

TEST(CabinetStream, ARecordFileCabinetTakesItsSymbolsAndFacesFromTheRecordsAfterIt)
{
    constexpr int32_t v = 560;
    OldCabinet record;
    record.fixtureFlag = 1;
    record.doorFlag = 1;
    record.faceMarkers = {0, 0, 0, 1};
    CabinetStreamBytes file;
    addRecord(file, cabinet::kType, record.bytes(v));
    addRecord(file, 114, {}); // the fixture symbol
    addRecord(file, 114, {}); // the door symbol
    CabinetStreamBytes face;
    face.i16(7).i16(0).i16(16).i16(16).i16(32766).i16(32766).i16(32766).u8(0);
    addRecord(file, cabFaceSpec::kType, face.get());
    addRecord(file, 57, {1, 2, 3}); // the next object's record
    CabinetRecordFile in(v, file.get(), "cabinetrecords");
    cabinet box;
    ASSERT_TRUE(in.file.readObject(box));
    EXPECT_NE(box.getFixtureSymbol(), nullptr);
    EXPECT_NE(box.getDoorSymbol(), nullptr);
    EXPECT_EQ(box.getDoorStyle(), 2);
    ASSERT_NE(box.getCabFace(3), nullptr);
    EXPECT_EQ(box.getCabFace(3)->getFaceType(), 7);
    EXPECT_EQ(box.getCabFace(3)->getOwnerCabinet(), &box);
    // The record after the cabinet's own is left for the next reader.
    EXPECT_EQ(in.nextType(), 57);
}

TEST(CabinetStream, ARecordFileCabinetMarksItsLibraryHardwareAndFitsItsFront)
{
    constexpr int32_t v = 560;
    OldCabinet record;
    record.hardwareFlags = {1, 0, 1}; // a door handle and hinges
    record.faceMarkers = {0, 0, 0, 1};
    CabinetStreamBytes file;
    addRecord(file, cabinet::kType, record.bytes(v));
    addRecord(file, 114, {}); // the door handle
    addRecord(file, 114, {}); // the hinges
    CabinetStreamBytes face;
    face.i16(7).i16(0).i16(16).i16(16).i16(32766).i16(32766).i16(32766).u8(1);
    addRecord(file, cabFaceSpec::kType, face.get());
    // The face's items: two taken slots, a drawer of 96 over a door of 100.
    CabinetStreamBytes items;
    items.i32(4).i32(2).i32(1).i32(2).i32(0).i32(1);
    items.i16(cabFaceSpec::cfDRAWER).i16(96).i16(0).i16(0).i16(0).i16(0).u8(0).u8(0);
    items.i16(cabFaceSpec::cfRIGHTDOOR).i16(100).i16(0).i16(0).i16(0).i16(0).u8(0).u8(0);
    addRecord(file, 60, items.get());
    CabinetRecordFile in(v, file.get(), "cabinethardware");
    cabinet box;
    ASSERT_TRUE(in.file.readObject(box));
    // The symbols read from records are library hardware; the slot without
    // one keeps its stored style.
    ASSERT_NE(box.getPullSymbol(0), nullptr);
    ASSERT_NE(box.getPullSymbol(2), nullptr);
    EXPECT_EQ(box.getPullSymbol(1), nullptr);
    EXPECT_EQ(box.getPullKind(0), cabinet::getLibraryPullKind(0));
    EXPECT_EQ(box.getPullKind(2), cabinet::getLibraryPullKind(2));
    EXPECT_EQ(box.getPullKind(1), 2);
    // The front fills the face height: 576 less the countertop of 24 and
    // the toe kick of 64, taken up by the bottom item.
    ASSERT_NE(box.getCabFace(3), nullptr);
    const cabFaceSpec& front = *box.getCabFace(3);
    ASSERT_EQ(front.numSections(), 2);
    EXPECT_EQ(front.getSections()[0].getSize(), 96);
    EXPECT_EQ(front.getSections()[1].getSize(), 488 - 96);
}

TEST(CabinetStream, ARecordFileCabinetJoinsThePlanAtItsNumberWhenThatSlotIsFree)
{
    CabinetFloor home;
    OldCabinet numbered;
    numbered.sequence = 3;
    OldCabinet sameNumber = numbered;
    OldCabinet wall;
    wall.kind = cabinet::kWall;
    // The last record is cut short.
    std::vector<uint8_t> bytes = CabinetRecordFile::cabinetRecords(560, {numbered, sameNumber, wall, numbered});
    std::vector<uint8_t> cut = numbered.bytes(560);
    cut.resize(cut.size() / 2);
    CabinetStreamBytes last;
    addRecord(last, cabinet::kType, cut);
    bytes.insert(bytes.end(), last.get().begin(), last.get().end());
    CabinetRecordFile records(560, bytes, "cabinetplanrecords");
    auto* first = new cabinet(records.file, home.floor, true);
    ASSERT_EQ(records.nextType(), cabinet::kType);
    auto* second = new cabinet(records.file, home.floor, true);
    ASSERT_EQ(records.nextType(), cabinet::kType);
    auto* third = new cabinet(records.file, home.floor, true);
    SparsePtrArray<cabinet*>& list = home.floor->getCabinets();
    EXPECT_EQ(list.getAt(3), first);
    EXPECT_EQ(first->getSequenceNumber(), 3);
    // The taken slot sends the second one to the first free slot.
    EXPECT_EQ(list.getAt(0), second);
    EXPECT_EQ(second->getSequenceNumber(), 0);
    EXPECT_EQ(list.getAt(1), third);
    EXPECT_EQ(third->getSequenceNumber(), 1);
    EXPECT_EQ(third->getPlan(), home.floor);
    // Files this old: the fill's second value is 0 and wall cabinets have
    // the diagonal corner face.
    EXPECT_EQ(first->getFill().getAngle(), 0);
    EXPECT_TRUE(third->hasOption(cabinet::kDiagonalCornerFace));
    EXPECT_FALSE(first->hasOption(cabinet::kDiagonalCornerFace));
    // Read for another use, a cabinet joins no list.
    ASSERT_EQ(records.nextType(), cabinet::kType);
    cabinet loose(records.file, home.floor, false);
    EXPECT_EQ(loose.getSequenceNumber(), cabinet::kUnplacedRecord);
    // A record that cannot be read whole gives a cabinet that joins no list.
    ASSERT_EQ(records.nextType(), cabinet::kType);
    {
        testing_support::ReportWatch watch;
        cabinet damaged(records.file, home.floor, true);
        EXPECT_EQ(damaged.getSequenceNumber(), cabinet::kUnplacedRecord);
        EXPECT_FALSE(watch.added().empty());
    }
    int32_t inList = 0;
    for (int32_t i = 0; i < list.size(); ++i) {
        inList += list.getAt(i) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(inList, 3);
    EXPECT_EQ(list.getAt(2), nullptr);
    EXPECT_EQ(list.getAt(4), nullptr);
}

// A cabinet read into its plan from a record file keeps none of the
// material names its record carried; read for another use it keeps them.
TEST(CabinetStream, ARecordFileCabinetReadIntoItsPlanKeepsNoMaterialNames)
{
    constexpr int32_t v = 1536;
    CabinetFloor home;
    OldCabinet carrying;
    carrying.carried = {"Granite", "Oak"};
    CabinetRecordFile records(v, {carrying, carrying}, "cabinetcarriednames");
    auto* placed = new cabinet(records.file, home.floor, true);
    EXPECT_EQ(placed->getSequenceNumber(), 0);
    EXPECT_TRUE(placed->hasNoMaterials());
    ASSERT_EQ(records.nextType(), cabinet::kType);
    cabinet loose(records.file, home.floor, false);
    ASSERT_EQ(loose.getMaterialListSize(), 2);
    EXPECT_EQ(loose.getPartMaterial(loose.findMaterialIndex(1))->getName(), "Oak");
}

// A cabinet of an old record file takes its molding list from the record
// after it and the moldings from the records after the list, each into the
// slot the list names; the object after them reads from its own record. A
// molding record missing after the list keeps the moldings read before it.
TEST(CabinetStream, ARecordFileCabinetKeepsTheMoldingsOfTheRecordsAfterIt)
{
    constexpr int32_t v = 550;
    UnitSystemGuard units(false);
    // Files of this version store no kind and no side of a molding.
    old_cabinet_record::OldListMolding crown = kCrown;
    old_cabinet_record::OldListMolding base = kBase;
    crown.kind = base.kind = moldingObject::kNoKind;
    crown.inside = base.inside = 1;
    OldCabinet record;
    record.members = true;
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole);
        CabinetStreamBytes file;
        addRecord(file, cabinet::kType, record.bytes(v));
        CabinetStreamBytes list;
        list.i32(10).i32(2).i32(2).i32(2).i32(0).i32(-1).i32(2);
        addRecord(file, 60, list.get());
        addRecord(file, 93, crown.bytes(v)); // the molding of slot 0
        if (whole) {
            addRecord(file, 93, base.bytes(v)); // the molding of slot 2
        }
        addRecord(file, 57, {1, 2, 3}); // the next object's record
        CabinetRecordFile in(v, file.get(), "cabinetmoldings");
        cabinet box;
        ASSERT_TRUE(in.file.readObject(box));
        ASSERT_EQ(box.getMemberCount(), whole ? 2 : 1);
        const SparsePtrArray<lobject*>* members = box.getMemberArray();
        ASSERT_NE(members, nullptr);
        old_cabinet_record::expectMolding(members->getAt(0), crown, 0);
        EXPECT_EQ(members->getAt(1), nullptr);
        if (whole) {
            old_cabinet_record::expectMolding(members->getAt(2), base, 2);
            EXPECT_EQ(in.nextType(), 57);
            // Saved in today's layout, the cabinet reads back with them.
            object_test::FileLikeStream out;
            box.writeObject(out);
            object_test::FileLikeStream again(out.bytes());
            std::unique_ptr<lobject> back(readObject(again));
            auto* saved = dynamic_cast<cabinet*>(back.get());
            ASSERT_NE(saved, nullptr);
            ASSERT_EQ(saved->getMemberCount(), 2);
            old_cabinet_record::expectMolding(saved->getMemberArray()->getAt(0), crown, 0);
            old_cabinet_record::expectMolding(saved->getMemberArray()->getAt(2), base, 2);
        }
    }
}

namespace {

// A tagged object as the files of version v frame it: the marker (from
// version 943), the type and (from version 972) the length word.
void appendTagged(CabinetStreamBytes& b, int32_t v, int16_t type, const std::vector<uint8_t>& body)
{
    if (v >= kVersionTaggedObjectMarker) {
        b.i16(kTaggedObjectMarker);
    }
    b.i16(type);
    if (v >= kVersionLengthWords) {
        b.i32(int32_t(body.size() + 4));
    }
    b.append(body);
}

// A cabinet with the two moldings above in slots 0 and 2 of its old list,
// then a wall cabinet 999 wide, as one stream of version v. The member
// list's first byte and its end are given back.
std::vector<uint8_t> cabinetWithOldMoldings(int32_t v, size_t* listStart = nullptr, size_t* listEnd = nullptr)
{
    OldCabinet plain;
    const std::vector<uint8_t> without = plain.bytes(v);
    OldCabinet withList;
    withList.members = true;
    withList.memberList = oldMoldingList(v, {0, -1, 2}, {kCrown, kBase});
    const std::vector<uint8_t> body = withList.bytes(v);
    // Where the list sits: the first byte in which the two bodies differ,
    // after the presence byte of the member list.
    size_t at = 0;
    size_t differing = 0;
    while (at < without.size() && body[at] == without[at]) {
        ++at;
    }
    differing = at + 1; // the presence byte itself
    while (differing < body.size() &&
           !std::equal(withList.memberList.begin(), withList.memberList.end(), body.begin() + long(differing))) {
        ++differing;
    }
    OldCabinet after;
    after.kind = 2;
    after.width = 999;
    CabinetStreamBytes b;
    appendTagged(b, v, cabinet::kType, body);
    const size_t bodyStart = b.get().size() - body.size();
    if (listStart != nullptr) {
        *listStart = bodyStart + differing;
    }
    if (listEnd != nullptr) {
        *listEnd = bodyStart + differing + withList.memberList.size();
    }
    appendTagged(b, v, cabinet::kType, after.bytes(v));
    return b.get();
}

} // namespace

// Files before version 1210 keep a cabinet's moldings in a list of their
// own inside the cabinet: the cabinet keeps them at their slots and the
// object after it reads, with or without length words; a save and a read
// of today's layout keep them.
TEST(CabinetStream, AnOldCabinetKeepsTheMoldingsOfItsListAndTheNextObjectReads)
{
    UnitSystemGuard units(false);
    for (const int32_t v : {700, 960, 1020}) {
        SCOPED_TRACE(v);
        const std::vector<uint8_t> bytes = cabinetWithOldMoldings(v);
        testing_support::ReportWatch watch;
        object_test::FileLikeStream in(bytes);
        in.setVersion(v);
        std::unique_ptr<lobject> first(readObject(in));
        std::unique_ptr<lobject> second(readObject(in));
        EXPECT_EQ(in.tell(), bytes.size());
        EXPECT_TRUE(watch.added().empty()) << watch.added().front().text;
        auto* box = dynamic_cast<cabinet*>(first.get());
        ASSERT_NE(box, nullptr);
        expectTheTwoOldMoldings(*box);
        auto* next = dynamic_cast<cabinet*>(second.get());
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getKind(), 2);
        EXPECT_EQ(next->getWidth(), 999);
        EXPECT_EQ(next->getMemberCount(), 0);

        object_test::FileLikeStream out;
        box->writeObject(out);
        object_test::FileLikeStream again(out.bytes());
        std::unique_ptr<lobject> back(readObject(again));
        auto* saved = dynamic_cast<cabinet*>(back.get());
        ASSERT_NE(saved, nullptr);
        expectTheTwoOldMoldings(*saved);
    }
}

// A molding list cut short or naming a slot beyond its slots is refused:
// without length words the read stops with an error; with them the damage
// is reported and the object after the cabinet still reads.
TEST(CabinetStream, ADamagedOldMoldingListIsRefusedAndWithLengthWordsTheNextObjectReads)
{
    UnitSystemGuard units(false);
    for (const int32_t v : {960, 1020}) {
        SCOPED_TRACE(v);
        size_t listStart = 0;
        size_t listEnd = 0;
        const std::vector<uint8_t> whole = cabinetWithOldMoldings(v, &listStart, &listEnd);
        ASSERT_LT(listStart, listEnd);
        std::vector<std::vector<uint8_t>> damaged;
        // The cabinet's record cut at every byte of its list (its length
        // word ending it there), the next object after it.
        const size_t nextStart = whole.size() - OldCabinet{}.bytes(v).size() - (v >= kVersionLengthWords ? 8 : 4);
        for (size_t end = listStart; end < listEnd; ++end) {
            std::vector<uint8_t> bytes(whole.begin(), whole.begin() + long(end));
            bytes.insert(bytes.end(), whole.begin() + long(nextStart), whole.end());
            if (v >= kVersionLengthWords) {
                const auto length = int32_t(end - 4);
                std::memcpy(bytes.data() + 4, &length, 4);
            }
            damaged.push_back(std::move(bytes));
        }
        // The last slot index (2) made 10, beyond the list's ten slots.
        std::vector<uint8_t> beyond = whole;
        beyond[listStart + 16 + 8] = 10;
        damaged.push_back(beyond);
        for (size_t i = 0; i < damaged.size(); ++i) {
            testing_support::ReportWatch watch;
            object_test::FileLikeStream in(damaged[i]);
            in.setVersion(v);
            if (v < kVersionLengthWords) {
                // Nothing tells where the list ends: the read goes on into
                // the bytes after it and stops at the next object's marker
                // at the latest.
                bool failed = false;
                try {
                    std::unique_ptr<lobject> read(readObject(in));
                    std::unique_ptr<lobject> after(readObject(in));
                } catch (const baseIOStream::exception&) {
                    failed = true;
                }
                EXPECT_TRUE(failed) << "case " << i;
                continue;
            }
            // What could be read of the cabinet may be kept; the damage is
            // told either way.
            std::unique_ptr<lobject> first(readObject(in));
            EXPECT_FALSE(watch.added().empty()) << "case " << i;
            if (i + 1 == damaged.size()) {
                // The list itself is refused: so is the cabinet.
                EXPECT_EQ(first, nullptr);
            }
            std::unique_ptr<lobject> after(readObject(in));
            auto* next = dynamic_cast<cabinet*>(after.get());
            ASSERT_NE(next, nullptr) << "case " << i;
            EXPECT_EQ(next->getWidth(), 999) << "case " << i;
            EXPECT_EQ(in.tell(), damaged[i].size()) << "case " << i;
        }
    }
}

// The fixture whose record follows a cabinet of the files from 200 to 299
// takes the cabinet's first four materials, unless it is a corner fixture
// or an appliance; a corner fixture takes the place of a new one: the
// smaller of 3 inches back from the front and the middle of the free depth,
// here 24 - 20 - 3 = 1.
TEST(CabinetStream, ARecordFileFixtureTakesTheCabinetMaterialsAndItsPlace)
{
    struct Case {
        int32_t version;
        int16_t symbolOptions;
        bool takesMaterials;
        double offset;
    };
    for (const Case c : {Case{250, 0x10, true, 0.0}, Case{200, 0x10, true, 0.0}, Case{300, 0x10, false, 0.0},
                         Case{250, 0x400, false, 1.0}, Case{250, 0x800, false, 0.0}}) {
        SCOPED_TRACE(testing::Message() << c.version << " options " << c.symbolOptions);
        OldCabinet record;
        record.fixtureFlag = 1;
        record.materials = {11, 12, 13, 14, 15, 16, 17};
        old_symbol_record::OldRecord fixture;
        fixture.version = c.version;
        fixture.fixture = false;
        fixture.options = c.symbolOptions;
        CabinetStreamBytes file;
        addRecord(file, cabinet::kType, record.bytes(c.version));
        addRecord(file, 114, fixture.bytes());
        if (c.version >= kVersionSymbolLibraryNameRecord) {
            // The name of the fixture's library file.
            addRecord(file, 245, {'K', 'I', 'T', 'C', 'H', 'E', 'N', 0});
        }
        addRecord(file, 57, {1, 2, 3}); // the next object's record
        CabinetFloor home;
        CabinetRecordFile in(c.version, file.get(), "cabinetfixture");
        in.file.setDocument(&home.document);
        testing_support::ReportWatch watch;
        cabinet box;
        ASSERT_TRUE(in.file.readObject(box));
        EXPECT_TRUE(watch.added().empty()) << "the fixture's record is read whole";
        const baseSymbol* symbol = box.getFixtureSymbol();
        ASSERT_NE(symbol, nullptr);
        ASSERT_GE(symbol->getMaterials().size(), 5u);
        for (size_t slot = 0; slot < 4; ++slot) {
            // The record's own numbers are 1 to 8.
            EXPECT_EQ(symbol->getMaterials()[slot], c.takesMaterials ? 11 + int(slot) : 1 + int(slot)) << slot;
        }
        EXPECT_EQ(symbol->getMaterials()[4], 5);
        EXPECT_DOUBLE_EQ(box.getFixtureOffset()[0], c.offset);
        EXPECT_EQ(in.nextType(), 57);
    }
}

// --- Damaged and cut records -----------------------------------------------------------------

// Where the bytes first hold the pattern.
size_t findBytes(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& pattern)
{
    const auto found = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    return found == bytes.end() ? std::string::npos : static_cast<size_t>(found - bytes.begin());
}

TEST(CabinetStream, ACutRecordFailsWithAStreamErrorAtEveryLength)
{
    auto box = makeFullCabinet();
    const std::vector<uint8_t> bytes = cabinetBytes(*box);
    for (size_t length = 0; length < bytes.size(); ++length) {
        memoryBufferIOStream stream(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(length)));
        cabinet back;
        EXPECT_THROW(back.read(stream), baseIOStream::exception) << "cut at " << length;
    }
}

TEST(CabinetStream, HugeCountsAreRefusedAndTheObjectAfterTheRecordStillReads)
{
    cabinet first(0, nullptr);
    for (int i = 0; i < cabinet::cPullCount; ++i) {
        first.setPullKind(i, static_cast<int16_t>(0x1111 * (i + 1)));
        first.setPullPosition(i, static_cast<int16_t>(0x0101 * (i + 1)));
    }
    cabinet second(2, nullptr);
    second.setWidth(999);
    object_test::FileLikeStream out;
    first.writeObject(out);
    const size_t firstEnd = out.bytes().size();
    second.writeObject(out);
    const std::vector<uint8_t> written = out.bytes();

    const std::vector<uint8_t> hardware = {6, 0, 0, 0, 0x11, 0x11, 0x22, 0x22};
    const std::vector<uint8_t> positions = {6, 0, 0, 0, 0x01, 0x01, 0x02, 0x02};
    for (const auto& pattern : {hardware, positions}) {
        std::vector<uint8_t> damaged = written;
        const size_t at = findBytes(damaged, pattern);
        ASSERT_NE(at, std::string::npos);
        ASSERT_LT(at, firstEnd);
        damaged[at] = 0xFF;
        damaged[at + 1] = 0xFF;
        damaged[at + 2] = 0xFF;
        damaged[at + 3] = 0x7F;
        testing_support::ReportWatch watch;
        object_test::FileLikeStream in(damaged);
        lobject* refused = readObject(in);
        EXPECT_EQ(refused, nullptr);
        EXPECT_FALSE(watch.added().empty()) << "the damage is reported";
        std::unique_ptr<lobject> after(readObject(in));
        auto* next = dynamic_cast<cabinet*>(after.get());
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getKind(), 2);
        EXPECT_EQ(next->getWidth(), 999);
    }
}

// A cabinet whose stored top or bottom lies beyond any plan (a damaged
// record: its sizes would not fit in 32 bits) is refused with a report and
// the cabinet after it still reads; one at the limit reads back.
TEST(CabinetStream, HeightsBeyondAnyPlanAreRefusedAndTheObjectAfterTheRecordStillReads)
{
    struct Case {
        const char* name;
        int32_t top;
        int32_t bottom;
        bool read;
    };
    const int32_t most = 1 << 29;
    const Case cases[] = {
        {"the largest top over a bottom below the floor", INT_MAX, -256, false},
        {"a top just beyond the limit", most + 1, 0, false},
        {"a bottom just below the lowest", 1600, -most - 1, false},
        {"top and bottom at the limits", most, -most, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cabinet first(0, nullptr);
        first.setTopHeight(c.top);
        first.setBottomHeight(c.bottom);
        cabinet second(2, nullptr);
        second.setWidth(999);
        object_test::FileLikeStream out;
        first.writeObject(out);
        second.writeObject(out);
        const std::vector<uint8_t> written = out.bytes();
        testing_support::ReportWatch watch;
        object_test::FileLikeStream in(written);
        std::unique_ptr<lobject> read(readObject(in));
        auto* back = dynamic_cast<cabinet*>(read.get());
        if (c.read) {
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->getTopHeight(), c.top);
            EXPECT_EQ(back->getBottomHeight(), c.bottom);
        } else {
            EXPECT_EQ(back, nullptr);
            EXPECT_GE(watch.count("could not be read correctly"), 1) << "refused without a report";
        }
        std::unique_ptr<lobject> after(readObject(in));
        auto* next = dynamic_cast<cabinet*>(after.get());
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getWidth(), 999);
        EXPECT_EQ(in.tell(), written.size());
    }
}

// What a read into a plan must leave as it was: everything the document
// stores and the identities it has handed out.
struct CabinetStreamPlanState {
    std::vector<uint8_t> stored;
    std::vector<int> ids;
    bool operator==(const CabinetStreamPlanState&) const = default;
};

CabinetStreamPlanState planStateOf(CabinetFloor& home)
{
    CabinetStreamPlanState state;
    memoryBufferIOStream out;
    home.document.write(out);
    state.stored = out.bytes();
    home.document.getIDManager().collectIDs(state.ids);
    return state;
}

TEST(CabinetStream, ADamagedRecordReadIntoAPlanLeavesThePlanAsItWas)
{
    CabinetFloor home;
    home.floor->addCabinet(new cabinet(0, home.info));
    auto box = makeFullCabinet();
    object_test::FileLikeStream out;
    box->writeObject(out);
    const std::vector<uint8_t> bytes = out.bytes();
    // The record cut at every length, and every four bytes in turn set to
    // the largest count.
    std::vector<std::vector<uint8_t>> cuts;
    for (size_t length = 0; length < bytes.size(); ++length) {
        cuts.emplace_back(bytes.begin(), bytes.begin() + long(length));
    }
    std::vector<std::vector<uint8_t>> huge;
    for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
        std::vector<uint8_t> damaged = bytes;
        damaged[at] = 0xFF;
        damaged[at + 1] = 0xFF;
        damaged[at + 2] = 0xFF;
        damaged[at + 3] = 0x7F;
        huge.push_back(std::move(damaged));
    }
    planStateOf(home); // the first write settles what writing settles
    const CabinetStreamPlanState before = planStateOf(home);
    testing_support::ReportWatch watch;
    for (const bool cut : {true, false}) {
        const auto& cases = cut ? cuts : huge;
        for (size_t i = 0; i < cases.size(); ++i) {
            object_test::FileLikeStream in(cases[i]);
            in.setDocument(&home.document);
            in.setCurrentPlan(home.floor);
            bool refused = false;
            std::unique_ptr<lobject> read;
            try {
                // A damaged type can name no object at all.
                lobject* object = readObject(in);
                if (!isNullObject(object)) {
                    read.reset(object);
                }
                refused = read == nullptr;
            } catch (const baseIOStream::exception&) {
                refused = true;
            }
            if (cut) {
                EXPECT_TRUE(refused) << "cut at " << i;
            }
            // A damaged value that still reads gives a cabinet of its own,
            // never one of the plan's.
            read.reset();
            EXPECT_TRUE(planStateOf(home) == before) << (cut ? "cut at " : "count at ") << i;
        }
    }
    EXPECT_EQ(home.floor->getCabinets().size(), 1);
}

TEST(CabinetStream, OnFilesTheLibraryDoorIsStoredAndTheCabinetReadsBack)
{
    cabinet box(0, nullptr);
    auto* door = new baseSymbol(nullptr);
    door->setSymbolKind(5);
    door->setDimension(0, 17.5);
    box.setDoorSymbol(door);
    box.setDoorStyle(2);
    object_test::FileLikeStream out;
    box.writeObject(out);
    object_test::FileLikeStream in(out.bytes());
    std::unique_ptr<lobject> back(readObject(in));
    auto* read = dynamic_cast<cabinet*>(back.get());
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->getDoorSymbol(), nullptr);
    EXPECT_EQ(read->getDoorSymbol()->getSymbolKind(), 5);
    EXPECT_EQ(read->getDoorSymbol()->getDimension(0), 17.5);
    EXPECT_EQ(read->getDoorStyle(), 2);
}

} // namespace
