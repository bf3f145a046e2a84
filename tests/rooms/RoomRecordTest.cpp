// The stored forms of rooms and room parameters: the newest layout read
// back, older layouts read field by field, damaged records refused, and a
// floor's rooms kept through saving and reopening.
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "shape/moldingObject.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

using Bytes = testing_support::ByteBuilder;

std::vector<uint8_t> written(lobject& object)
{
    memoryBufferIOStream out;
    object.write(out);
    return out.bytes();
}

std::vector<uint8_t> emptyMoldingList()
{
    memoryBufferIOStream out;
    SparsePtrArray<moldingObject*> none;
    none.write(out);
    return out.bytes();
}

// --- Room parameters ---------------------------------------------------------------------

TEST(RoomParameters, FloorDefaultsAndUnsetRoomValues)
{
    UnitSystemGuard units(false);
    const roomParam floorDefaults(true);
    EXPECT_EQ(floorDefaults.getCeilingHeight(), 1554);
    EXPECT_EQ(floorDefaults.getFloorHeight(), 0);
    EXPECT_EQ(floorDefaults.getStemWallHeight(), 384);
    EXPECT_EQ(floorDefaults.getMoldingHeight(0), 88);
    EXPECT_EQ(floorDefaults.getMoldingElevation(1), 576);
    EXPECT_EQ(floorDefaults.getMoldingElevation(2), 1536);
    EXPECT_EQ(floorDefaults.getAltCeilingHeight(), roomParam::kUnset);
    EXPECT_EQ(floorDefaults.getSubfloorThickness(), 0);
    EXPECT_EQ(floorDefaults.getFloorStructureThickness(), roomParam::kUnset16);
    EXPECT_EQ(floorDefaults.getCeilingMaterials()[1], roomParam::kNextLayerMaterial);
    EXPECT_EQ(floorDefaults.getCeilingMaterials()[3], roomParam::kUnsetMaterial);
    EXPECT_EQ(floorDefaults.getFloorMaterials()[2][4], roomParam::kNextLayerMaterial);
    EXPECT_EQ(floorDefaults.getFloorMaterials()[2][5], roomParam::kUnset16);
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_NE(floorDefaults.getMolding(slot), nullptr);
        EXPECT_EQ(floorDefaults.getMolding(slot)->getKindValue(), slot);
    }
    const roomParam own(false);
    EXPECT_EQ(own.getCeilingHeight(), roomParam::kUnset);
    EXPECT_EQ(own.getFloorHeight(), roomParam::kUnset);
    EXPECT_EQ(own.getMoldingHeight(0), roomParam::kUnset16);
    EXPECT_EQ(own.getFloorMaterials()[0][1], roomParam::kUnsetMaterial);
    EXPECT_EQ(own.getMoldingHeight(3), 0);
    // A floor starts with the floor defaults.
    Document document;
    plan floorPlan(&document);
    EXPECT_EQ(floorPlan.getRoomPar().getCeilingHeight(), 1554);
}

TEST(RoomParameters, DeckValuesFallBackToTheirDefaultsAndSettersNeedADeckPart)
{
    UnitSystemGuard units(false);
    roomParam par(false);
    auto values = [&] {
        return std::vector<double>{double(par.getPlankOverhang()),   double(par.getPlankWidth()),
                                   double(par.getPlankGap()),        double(par.getBorderPlankCount()),
                                   double(par.getDeckFrameDepth()),  double(par.getDeckFrameWidth()),
                                   double(par.getDeckFrameSpacing()), double(par.getDeckFrameStyle()),
                                   par.getDeckFrameDirection(),      double(par.getDeckSupportDepth()),
                                   double(par.getDeckSupportWidth()), double(par.getDeckSupportSpacing()),
                                   double(par.getDeckSupportStyle()), par.getPlankDirection()};
    };
    const std::vector<double> defaults{8, 88, 3, 0, 120, 24, 256, 0, 0.0, 116, 56, 1536, 0, 0.0};
    EXPECT_EQ(values(), defaults);
    par.setPlankWidth(99);
    par.setPlankDirection(45.0);
    EXPECT_EQ(par.getDeck(), nullptr);
    EXPECT_EQ(values(), defaults);
    par.ensureDeck();
    EXPECT_EQ(values(), defaults) << "a new deck part is unset";
    par.setPlankWidth(99);
    par.setPlankDirection(45.0);
    EXPECT_EQ(par.getPlankWidth(), 99);
    EXPECT_EQ(par.getPlankDirection(), 45.0);
    EXPECT_FALSE(par.isPlankDirectionDefault());
    EXPECT_TRUE(par.isDeckFrameDirectionDefault());
}

TEST(RoomParameters, TheNewestRecordReadsBackEveryField)
{
    roomParam par(true);
    par.setFlags(0x20425);
    par.setAltCeilingHeight(1400);
    par.setLoweredCeilingFramingThickness(40);
    par.setMoldingHeight(2, 50);
    par.getFloorMaterials()[3][2] = 17;
    par.getWallMaterials()[3] = 21;
    par.getExtraMaterials()[1] = 23;
    par.setOptionByte(1, 7);
    par.ensureDeck();
    par.setPlankWidth(90);
    par.setDeckFrameDirection(30.0);
    par.getDeck()->deckSupportStyle = 2;
    const std::vector<uint8_t> bytes = written(par);
    memoryBufferIOStream in(bytes);
    roomParam back(false);
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(written(back), bytes);
    EXPECT_EQ(back.getFlags(), 0x20425u);
    EXPECT_EQ(back.getCeilingHeight(), par.getCeilingHeight());
    EXPECT_EQ(back.getFloorMaterials()[3][2], 17);
    EXPECT_EQ(back.getDeckFrameDirection(), 30.0);
    EXPECT_EQ(back.getDeckSupportStyle(), 2);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        memoryBufferIOStream shortIn(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
        roomParam probe(false);
        EXPECT_THROW(probe.read(shortIn), baseIOStream::exception) << cut;
    }
}

// A room parameter record of an old version, in the order the reader takes
// its fields.
std::vector<uint8_t> oldParams(int32_t v, int32_t heights, int16_t stem)
{
    Bytes b;
    if (v < 300) {
        b.zeros(4);
    }
    b.u32(0x11);
    for (int i = 0; i < 5; ++i) {
        const int32_t value = i == 4 ? stem : heights;
        v >= 900 ? b.i32(value) : b.i16(value);
    }
    if (v > 406) {
        b.i16(11).i16(12).i16(13);
        if (v > 1298) {
            b.i16(14);
        }
    }
    for (int i = 0; i < 6; ++i) {
        b.i16(100 + i);
    }
    if (v < 300) {
        b.zeros(12);
    }
    const int ceilings = v < 409 ? 1 : v < 411 ? 3 : 4;
    for (int i = 0; i < ceilings; ++i) {
        b.i16(200 + i);
    }
    if (v > 432) {
        for (int i = 0; i < 24 + 8; ++i) {
            b.i16(300 + i);
        }
    } else {
        const int floors = v <= 406 ? 1 : v <= 410 ? 4 : 6;
        for (int i = 0; i < floors; ++i) {
            b.i16(300 + i);
        }
        b.i16(400).i16(500);
    }
    if (v < 300) {
        b.zeros(20);
    }
    if (v >= 616) {
        b.u8(3).u8(4);
    }
    if (v >= 1337) {
        b.u8(1);
        for (int i = 0; i < 7; ++i) {
            b.i32(10 + i);
        }
        if (v > 1337) {
            b.f64(12.5).u8(0);
        }
        b.i32(20).i32(21).i32(22).f64(7.5).u8(0);
        if (v > 1512) {
            b.i16(1).i16(2);
        } else {
            b.zeros(40);
        }
    }
    if (v > 1093) {
        b.append(emptyMoldingList());
    } else if (v >= 653) {
        b.u8(0);
    }
    return b.data;
}

TEST(RoomParameters, OlderRecordsReadTheFieldsTheirVersionStored)
{
    UnitSystemGuard units(false);
    struct Case {
        int32_t v;
        int32_t heights;
        int16_t stem;
        int32_t ceiling;      // the ceiling height read
        int32_t stemRead;
        int16_t thickness;    // the subfloor thickness read
        int16_t lastCeilingMaterial;
        int16_t floorRow0Last; // row 0 entry 5
        int16_t row3First;
        int16_t wall3;
        uint8_t option;
        bool deck;
        double frameDirection;
        int16_t frameStyle;
    };
    const Case cases[] = {
        {250, 32766, -400, roomParam::kUnset, 208, roomParam::kUnset16, 200, roomParam::kUnset16, roomParam::kUnsetMaterial,
         roomParam::kUnsetMaterial, 0, false, 0.0, 0},
        {320, 1500, 500, 1500, 308, roomParam::kUnset16, 200, roomParam::kUnset16, roomParam::kUnsetMaterial,
         roomParam::kUnsetMaterial, 0, false, 0.0, 0},
        {321, 1500, 500, 1500, 500, roomParam::kUnset16, 200, roomParam::kUnset16, roomParam::kUnsetMaterial,
         roomParam::kUnsetMaterial, 0, false, 0.0, 0},
        {406, 1500, 500, 1500, 500, roomParam::kUnset16, 200, roomParam::kUnset16, roomParam::kUnsetMaterial,
         roomParam::kUnsetMaterial, 0, false, 0.0, 0},
        {410, 1500, 500, 1500, 500, 11, 202, roomParam::kUnset16, roomParam::kUnsetMaterial, roomParam::kUnsetMaterial, 0,
         false, 0.0, 0},
        {432, 1500, 500, 1500, 500, 11, 203, 305, roomParam::kUnsetMaterial, roomParam::kUnsetMaterial, 0, false, 0.0, 0},
        {700, 1500, 500, 1500, 500, 11, 203, 305, 318, 331, 4, false, 0.0, 0},
        {899, 32766, 500, roomParam::kUnset, 500, 11, 203, 305, 318, 331, 4, false, 0.0, 0},
        {1337, 1500, 500, 1500, 500, 11, 203, 305, 318, 331, 4, true, 0.0, 0},
        {1512, 1500, 500, 1500, 500, 11, 203, 305, 318, 331, 4, true, 12.5, 0},
        {1513, 1500, 500, 1500, 500, 11, 203, 305, 318, 331, 4, true, 12.5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        const std::vector<uint8_t> bytes = oldParams(c.v, c.heights, c.stem);
        memoryBufferIOStream in(bytes);
        in.setVersion(c.v);
        roomParam par(false);
        par.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(par.getFlags(), 0x11u);
        EXPECT_EQ(par.getCeilingHeight(), c.ceiling);
        EXPECT_EQ(par.getStemWallHeight(), c.stemRead);
        EXPECT_EQ(par.getSubfloorThickness(), c.thickness);
        EXPECT_EQ(par.getMoldingHeight(2), 104);
        EXPECT_EQ(par.getCeilingMaterials()[size_t(c.v < 409 ? 0 : c.v < 411 ? 2 : 3)], c.lastCeilingMaterial);
        EXPECT_EQ(par.getFloorMaterials()[0][0], 300);
        EXPECT_EQ(par.getFloorMaterials()[0][5], c.floorRow0Last);
        EXPECT_EQ(par.getFloorMaterials()[3][0], c.row3First);
        EXPECT_EQ(par.getWallMaterials()[3], c.wall3);
        EXPECT_EQ(par.getOptionByte(1), c.option);
        EXPECT_EQ(par.getDeck() != nullptr, c.deck);
        EXPECT_EQ(par.getDeckFrameDirection(), c.frameDirection);
        EXPECT_EQ(par.getDeckFrameStyle(), c.frameStyle);
        ASSERT_NE(par.getMolding(2), nullptr);
    }
}

TEST(RoomParameters, TheLegacyRecordOfFilesBefore167TakesValue8ForValue14)
{
    // Value 8 (byte 12) is 9, value 14 (bytes 18-19) 1300.
    Bytes b;
    b.i16(1500).i16(32766).i16(500).i16(1400).u8(0).u8(60).u8(255).u8(70).u8(9).u8(9).u8(10).u8(255).u8(0).u8(12);
    b.i16(1300).zeros(10);
    ASSERT_EQ(b.size(), 30u);
    struct Case {
        int32_t version;
        int16_t value14;
    };
    for (const Case c : {Case{166, 9}, Case{100, 9}, Case{167, 1300}, Case{191, 1300}}) {
        std::vector<uint8_t> bytes = b.data;
        Dyn_BuffIOStream in(bytes, c.version, baseIOStream::kAccessRead);
        LegacyRoomParams legacy;
        legacy.read(in);
        EXPECT_EQ(legacy.int16At(18), c.value14) << c.version;
        EXPECT_EQ(legacy.bytes[12], 9) << c.version;
        EXPECT_EQ(legacy.int16At(0), 1500) << c.version;
    }
}

TEST(RoomParameters, TheLegacyRecordOfOldFilesBecomesParameters)
{
    LegacyRoomParams legacy;
    Bytes b;
    b.i16(1500).i16(32766).i16(500).i16(1400).u8(0).u8(60).u8(255).u8(70).u8(0).u8(9).u8(10).u8(255).u8(0).u8(12);
    b.u32(0x21).i16(1300).i16(32766).i16(384).zeros(2);
    ASSERT_EQ(b.size(), 30u);
    std::copy(b.data.begin(), b.data.end(), legacy.bytes.begin());
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        std::unique_ptr<roomParam> par = roomParam::fromLegacy(&legacy, flag);
        EXPECT_EQ(par->getCeilingHeight(), 1500);
        EXPECT_EQ(par->getFloorHeight(), roomParam::kUnset);
        EXPECT_EQ(par->getMoldingElevation(1), 500);
        EXPECT_EQ(par->getMoldingElevation(2), 1400);
        EXPECT_EQ(par->getMoldingHeight(0), 60);
        EXPECT_EQ(par->getMoldingHeight(1), roomParam::kUnset16);
        EXPECT_EQ(par->getCeilingMaterials()[0], 9);
        EXPECT_EQ(par->getFloorMaterials()[0][0], 10);
        EXPECT_EQ(par->getExtraMaterials()[0], flag ? roomParam::kUnsetMaterial : roomParam::kUnsetMaterial);
        EXPECT_EQ(par->getWallMaterials()[0], 12);
        EXPECT_EQ(par->getFlags(), 0x21u);
        EXPECT_EQ(par->getAltCeilingHeight(), 1300);
        EXPECT_EQ(par->getAltFloorHeight(), roomParam::kUnset);
        EXPECT_EQ(par->getStemWallHeight(), 384);
        EXPECT_EQ(par->getMoldingElevation(0), flag ? 0 : roomParam::kUnset16);
        EXPECT_EQ(par->getFloorMaterials()[1][3], flag ? roomParam::kNextLayerMaterial : roomParam::kUnsetMaterial);
        EXPECT_EQ(par->getFloorMaterials()[2][5], roomParam::kUnset16);
    }
}

// --- Rooms ---------------------------------------------------------------------------------

// A room record of an old version, in the order the reader takes it.
struct OldRoom {
    int type = 11;
    double area = 1234.5;
    double interior = 1000.25;
    Location2 label{60, 48};
    int32_t sequence = -1;
    int roofGroup = 200;
    uint32_t flagWord = 0x30;
    // From 1361: valid, inherit pending, two reserved, deck level, railing.
    std::array<uint8_t, 6> flagBytes = {1, 1, 1, 1, 1, 0};
    std::string name = "Galley";
    int32_t coverings = 0;
    std::vector<uint8_t> bytes(int32_t v) const
    {
        Bytes b;
        const bool wide = v >= 900;
        const bool padded = v < 300;
        if (v >= 1068) {
            b.i32(-1);
        }
        if (padded) {
            b.zeros(4 + 6);
        }
        b.u8(type);
        if (padded) {
            b.zeros(4);
        }
        wide ? b.f64(area).f64(interior) : b.f32(float(area)).f32(float(interior));
        if (padded) {
            b.zeros(4);
        }
        b.f64(label.x).f64(label.y);
        wide ? b.i32(7) : b.i16(7);
        b.i16(1);
        if (padded) {
            b.zeros(2);
        }
        wide ? b.i32(sequence) : b.i16(sequence);
        wide ? b.i16(roofGroup) : b.u8(roofGroup);
        if (padded) {
            b.zeros(1 + 2);
        }
        if (v < 939) {
            b.i32(1);
        }
        if (v < 192) {
            // Byte 15 (the first extra material) unset: the colour bytes fill it.
            b.i16(1500).zeros(13).u8(255).zeros(14);
        } else {
            if (padded) {
                b.zeros(4);
            }
            b.i32(640);
            if (padded) {
                b.zeros(22);
            }
        }
        if (v < 523) {
            b.u8(5).u8(255).u8(255).u8(255);
        }
        if (padded) {
            b.zeros(16);
        }
        wide ? b.i32(114).i32(90) : b.i16(114).i16(90);
        if (padded) {
            b.zeros(8);
        }
        if (v >= 929) {
            b.i16(128).i16(45).i16(3).u8(0).u8(1).u8(2).u8(3);
            if (v < 1028) {
                b.u8(0);
            }
            b.u8(1);
            if (v >= 1103) {
                b.i16(1);
            }
        } else if (v >= 613) {
            b.i16(45).i16(128).i16(3).u8(1).u8(1).u8(2).u8(3).u8(0);
        }
        if (v >= 1361) {
            for (uint8_t flag : flagBytes) {
                b.u8(flag);
            }
        } else if (v >= 819) {
            b.u32(flagWord);
        }
        if (v >= 939) {
            b.u8(0);
        }
        if (v >= 1236) {
            b.i32(-1).i32(-1);
        } else if (v >= 1068) {
            b.i32(-1);
        } else if (v >= 939) {
            b.u8(0);
        }
        if (v >= 1070) {
            b.i32(coverings);
        }
        if (v >= 1528) {
            b.str(name).u8(0);
        }
        return b.data;
    }
};

TEST(RoomRecord, OlderRecordsReadWithTheirWidthsAndDefaults)
{
    struct Case {
        int32_t v;
        bool floats;
        uint8_t deckLevel;
        uint8_t railingBound;
        bool named;
        int16_t angle;
    };
    const Case cases[] = {{180, true, 0, 0, false, 0},     {250, true, 0, 0, false, 0},
                          {600, true, 0, 0, false, 0},     {700, true, 0, 0, false, 45},
                          {850, true, 1, 1, false, 45},    {930, false, 1, 1, false, 45},
                          {1100, false, 1, 1, false, 45},  {1300, false, 1, 1, false, 45},
                          {1400, false, 1, 0, false, 45},  {1527, false, 1, 0, false, 45},
                          {1528, false, 1, 0, true, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        OldRoom record;
        const std::vector<uint8_t> bytes = record.bytes(c.v);
        memoryBufferIOStream in(bytes);
        in.setVersion(c.v);
        room back;
        back.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(back.getRoomType(), 11);
        EXPECT_EQ(back.getSignedArea(), c.floats ? double(float(record.area)) : record.area);
        EXPECT_EQ(back.getInteriorArea(), c.floats ? double(float(record.interior)) : record.interior);
        EXPECT_EQ(back.getLabelPoint(), record.label);
        EXPECT_EQ(back.getReservedValue(), 7);
        EXPECT_EQ(back.getArcAreaCorrected(), 1);
        EXPECT_EQ(back.getRoofGroup(), 200);
        EXPECT_EQ(back.getRoundedDimensions()[0], 114);
        EXPECT_EQ(back.getLegacyFlag(), c.v < 939);
        EXPECT_EQ(back.getLivingArea(), c.v < 192 ? 0 : 640);
        EXPECT_EQ(back.getDeckLevelFlag(), c.deckLevel);
        EXPECT_EQ(back.getRailingBound(), c.railingBound);
        EXPECT_EQ(back.getFill().getAngle(), c.angle);
        // The rebuild makes a read room valid again.
        EXPECT_FALSE(back.isValid());
        EXPECT_FALSE(back.isInheritPending());
        EXPECT_EQ(back.getName(), c.named ? "Galley" : "");
        EXPECT_EQ(back.usesDefaultName(), !c.named);
        if (c.v < 192) {
            ASSERT_NE(back.getRoomPar(), nullptr);
            EXPECT_EQ(back.getRoomPar()->getCeilingHeight(), 1500);
            EXPECT_EQ(back.getRoomPar()->getExtraMaterials()[0], 5);
        } else if (c.v >= 939) {
            EXPECT_EQ(back.getRoomPar(), nullptr);
        }
    }
}

TEST(RoomRecord, TheNewestRecordReadsBackAndEveryCutIsAStreamError)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    room kitchen;
    kitchen.setRoomType(11);
    kitchen.setSignedArea(12852.0);
    kitchen.setInteriorArea(10260.0);
    kitchen.setLabelPoint({60, 48});
    kitchen.setRoofGroup(3);
    kitchen.setName("Galley");
    kitchen.setUseDefaultName(false);
    kitchen.getRoomPar()->setCeilingHeight(1600);
    kitchen.getWallCoverings().resize(2);
    fillStyle fill = kitchen.getFill();
    fill.setAngle(30);
    kitchen.setFill(fill);
    const std::vector<uint8_t> bytes = written(kitchen);
    memoryBufferIOStream in(bytes);
    room back;
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getRoomType(), 11);
    EXPECT_EQ(back.getSignedArea(), 12852.0);
    EXPECT_EQ(back.getInteriorArea(), 10260.0);
    EXPECT_EQ(back.getLabelPoint(), Location2(60, 48));
    EXPECT_EQ(back.getRoofGroup(), 3);
    EXPECT_EQ(back.getName(), "Galley");
    EXPECT_FALSE(back.usesDefaultName());
    ASSERT_NE(back.getRoomPar(), nullptr);
    EXPECT_EQ(back.getRoomPar()->getCeilingHeight(), 1600);
    EXPECT_EQ(back.getWallCoverings().size(), 2u);
    EXPECT_EQ(back.getWallCoverings()[1].getOwnerRoom(), &back);
    EXPECT_EQ(back.getFill().getAngle(), 30);
    EXPECT_EQ(back.getFill().getSpacing(), 128);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        memoryBufferIOStream shortIn(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
        room probe;
        EXPECT_THROW(probe.read(shortIn), baseIOStream::exception) << cut;
    }
}

// Read from the newest layout and written again, a room gives back the bytes
// it was read from: every field is read where it is written. The valid and
// inherit-pending bytes (and the two reserved ones) are written as the
// room's state and read as 0, so the source holds 0 there.
TEST(RoomRecord, EveryFieldOfTheNewestRecordIsWrittenBackAsItWasRead)
{
    OldRoom record;
    record.type = 24;
    record.area = 23288.125;
    record.interior = 20001.5;
    record.label = {61.25, -48.5};
    record.sequence = 7;
    record.roofGroup = 513;
    record.flagBytes = {0, 0, 0, 0, 1, 1};
    record.name = "Scullery";
    const std::vector<uint8_t> source = record.bytes(1537);
    memoryBufferIOStream in(source);
    in.setVersion(1537);
    room back;
    back.read(in);
    ASSERT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getDeckLevelFlag(), 1);
    EXPECT_EQ(back.getRailingBound(), 1);
    EXPECT_EQ(back.getSequence(), 7);
    EXPECT_EQ(written(back), source);
}

// The type group of every type: the table for 0 to 29, super rooms 11, an
// untyped room 6 (0 for the materials list when its parameters say it is
// roofless), and any other type 0 after the assertion, never a read past
// the table.
TEST(RoomRecord, EveryRoomTypeHasItsGroupAndTypesPastTheTableAreReported)
{
    const int16_t groups[30] = {0, 0, 0, 0, 0, 0, 0, 2, 6, 6, 6, 6, 6, 5, 5,
                                6, 6, 6, 6, 4, 4, 3, 3, 3, 7, 7, 1, 1, 9, 0};
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    room r;
    for (int16_t type = 0; type < 30; ++type) {
        r.setRoomType(type);
        EXPECT_EQ(r.getRoomTypeGroup(false), groups[type]) << type;
        EXPECT_EQ(r.getRoomTypeGroup(true), groups[type]) << type;
    }
    for (int16_t type : {200, 201}) {
        r.setRoomType(type);
        EXPECT_EQ(r.getRoomTypeGroup(false), 11) << type;
    }
    r.setRoomType(255);
    r.setRoomFlags(0);
    EXPECT_EQ(r.getRoomTypeGroup(false), 6);
    EXPECT_EQ(r.getRoomTypeGroup(true), 6);
    r.setRoomFlags(roomParam::kSuppressRoof);
    EXPECT_EQ(r.getRoomTypeGroup(false), 6);
    EXPECT_EQ(r.getRoomTypeGroup(true), 0);
    for (int16_t type : {30, 32, 33, 199, 254, -1}) {
        SCOPED_TRACE(type);
        r.setRoomType(type);
        testing_support::ReportWatch watch;
        EXPECT_EQ(r.getRoomTypeGroup(false), 0);
        EXPECT_EQ(watch.count("getRoomType() >= 0 && getRoomType() < sizeof(rmap)"), 1);
    }
}

// A room's flags are the flags of its parameter record, so they are stored
// with it; a room that has no record (one read from a file without it) reads
// none, and marking it gives it a record of unset values first.
TEST(RoomRecord, TheRoomsFlagsAreItsParameterRecordsAndAreStoredWithIt)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    room marked;
    marked.setRoomFlags(0x121);
    ASSERT_NE(marked.getRoomPar(), nullptr);
    EXPECT_EQ(marked.getRoomPar()->getFlags(), 0x121u);
    marked.getRoomPar()->setFlags(0x302);
    EXPECT_EQ(marked.getRoomFlags(), 0x302u);

    room bare;
    bare.setRoomPar(nullptr);
    EXPECT_EQ(bare.getRoomFlags(), 0u);
    bare.setRoomFlags(0);
    EXPECT_EQ(bare.getRoomPar(), nullptr);
    bare.setRoomFlags(0x21);
    ASSERT_NE(bare.getRoomPar(), nullptr);
    EXPECT_EQ(bare.getRoomPar()->getFlags(), 0x21u);
    EXPECT_EQ(bare.getRoomPar()->getCeilingHeight(), roomParam::kUnset);
    EXPECT_EQ(bare.getRoomPar()->getFloorHeight(), roomParam::kUnset);

    for (room* r : {&marked, &bare}) {
        const std::vector<uint8_t> bytes = written(*r);
        memoryBufferIOStream in(bytes);
        room back;
        back.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(back.getRoomFlags(), r->getRoomFlags());
    }
}

TEST(RoomRecord, DamagedCountsAndSlotsAreRefusedBeforeAnythingIsMade)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(1);
    struct Case {
        const char* what;
        int32_t v;
        OldRoom record;
    };
    OldRoom longName;
    longName.name = "Hall";
    std::vector<uint8_t> nameBytes = longName.bytes(1537);
    // The name's length field: 4 + 1 bytes before the end.
    const size_t nameAt = nameBytes.size() - (4 + 4 + 1 + 1);
    nameBytes[nameAt + 3] = 0x7F;
    OldRoom manyCoverings;
    manyCoverings.coverings = 0x7FFFFFF0;
    OldRoom farSlot;
    farSlot.sequence = 0x7FFFFFF0;
    const std::vector<std::pair<int32_t, std::vector<uint8_t>>> damaged = {
        {1537, nameBytes}, {1537, manyCoverings.bytes(1537)}, {935, farSlot.bytes(935)}};
    for (const auto& [v, bytes] : damaged) {
        SCOPED_TRACE(v);
        memoryBufferIOStream in(bytes);
        in.setVersion(v);
        in.setCurrentPlan(floor);
        room probe;
        try {
            probe.read(in);
            ADD_FAILURE() << "a damaged record was read";
        } catch (const baseIOStream::exception& error) {
            EXPECT_EQ(error.getCode(), baseIOStream::kBadData);
        }
        EXPECT_TRUE(probe.getWallCoverings().empty());
        EXPECT_EQ(floor->getRooms().size(), 0);
    }
    // An old record naming a slot in range takes that slot.
    OldRoom slotted;
    slotted.sequence = 2;
    const std::vector<uint8_t> bytes = slotted.bytes(935);
    memoryBufferIOStream in(bytes);
    in.setVersion(935);
    in.setCurrentPlan(floor);
    auto* taken = new room;
    taken->read(in);
    EXPECT_EQ(floor->getRooms().getAt(2), taken);
}

TEST(RoomRecord, ARoomOfTwoSidesIsStoredOnlyWithACurvedWall)
{
    Wall straightA;
    straightA.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    Wall straightB;
    straightB.setReferenceLine(pvector(Location2(100, 0), Location2(0, 0)));
    Wall curved;
    curved.setReferenceLine(cirArc());
    room two;
    two.addWallSide(&straightA, 0, nullptr, nullptr);
    two.addWallSide(&straightB, 0, nullptr, nullptr);
    EXPECT_FALSE(two.isWrittenAsRecord());
    room withArc;
    withArc.addWallSide(&straightA, 0, nullptr, nullptr);
    withArc.addWallSide(&curved, 0, nullptr, nullptr);
    EXPECT_TRUE(withArc.isWrittenAsRecord());
    room three;
    for (Wall* w : {&straightA, &straightB, &straightA}) {
        three.addWallSide(w, 0, nullptr, nullptr);
    }
    EXPECT_TRUE(three.isWrittenAsRecord());
    for (room* r : {&two, &withArc, &three}) {
        r->unlinkFromWalls();
    }
}

TEST(RoomRecord, AFloorsRoomsSurviveSavingAndReopening)
{
    UnitSystemGuard units(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    plan source(&document);
    std::vector<WallVertexPtr> corners;
    for (Location2 p : {Location2(0, 0), Location2(120, 0), Location2(120, 96), Location2(0, 96)}) {
        corners.push_back(std::make_shared<WallVertex>(p));
    }
    for (size_t i = 0; i < 4; ++i) {
        auto* w = new Wall;
        w->setReferenceLine(pvector(corners[i]->getLocation(), corners[(i + 1) % 4]->getLocation()));
        w->setThickness(6.0);
        w->getVertices() = {corners[i], corners[(i + 1) % 4]};
        for (const WallVertexPtr& vertex : w->getVertices()) {
            vertex->addWall(w, false);
        }
        w->moveToPlan(&source, nullptr);
        w->update();
    }
    room* kitchen = source.findRoomAt({60, 48}, -1, nullptr);
    ASSERT_NE(kitchen, nullptr);
    kitchen->setRoomTypeChecked(11);
    kitchen->setName("Galley");
    kitchen->setUseDefaultName(false);
    kitchen->getRoomPar()->setCeilingHeight(1600);

    memoryBufferIOStream out;
    source.write(out);
    plan copy(&document);
    memoryBufferIOStream in(out.bytes());
    in.setDocument(&document);
    copy.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    copy.rebuildRooms(0, kVersionNewest);
    room* back = copy.findRoomAt({60, 48}, -1, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isValid());
    EXPECT_EQ(back->getRoomType(), 11);
    EXPECT_EQ(back->getLabelText(), "Galley");
    EXPECT_EQ(back->getRoomPar()->getCeilingHeight(), 1600);
    EXPECT_EQ(back->getWallSides().size(), 4u);
    EXPECT_DOUBLE_EQ(back->getSignedArea(), 126.0 * 102.0);
    int exterior = 0;
    int all = 0;
    for (int32_t i = 0; i < copy.getRooms().size(); ++i) {
        if (const room* r = copy.getRooms().getAt(i)) {
            ++all;
            exterior += r->getRoomType() == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(all, 2);
    EXPECT_EQ(exterior, 1);
    EXPECT_TRUE(copy.getParkedRooms().empty());
}


// A new record's three default moldings, whichever way it is first met:
// looked at, copied, written, or one slot changed before any was looked at.
TEST(RoomRecord, ANewRecordHasItsDefaultMoldingsHoweverItIsFirstUsed)
{
    auto expectDefaults = [](const roomParam& par, int cleared) {
        for (int slot = 0; slot < roomParam::kMoldingSlots; ++slot) {
            const moldingObject* molding = par.getMolding(slot);
            if (slot == cleared) {
                EXPECT_EQ(molding, nullptr) << slot;
                continue;
            }
            ASSERT_NE(molding, nullptr) << slot;
            EXPECT_EQ(molding->getKindValue(), slot);
        }
    };
    roomParam looked(false);
    expectDefaults(looked, -1);
    EXPECT_EQ(looked.getMoldings().countObjects(), 3);

    const roomParam fresh(true);
    const roomParam copy(fresh);
    expectDefaults(copy, -1);
    expectDefaults(fresh, -1);
    for (int slot = 0; slot < roomParam::kMoldingSlots; ++slot) {
        EXPECT_NE(copy.getMolding(slot), fresh.getMolding(slot));
    }

    // The bytes of a record written before its moldings were looked at are
    // those of one whose moldings were.
    roomParam unseen(false);
    EXPECT_EQ(written(unseen), written(looked));

    // A slot cleared first stays clear; the others keep their defaults.
    roomParam cleared(false);
    cleared.setMolding(1, nullptr);
    expectDefaults(cleared, 1);
    roomParam clearedCopy(cleared);
    expectDefaults(clearedCopy, 1);
}

TEST(RoomRecord, ARecordFilledFromItsFloorTakesTheDefaultsWhereItHasNoneAndMoldingsAreCopied)
{
    UnitSystemGuard units(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    plan floor(&document);
    const genPlanInfo& info = *document.getGenInfo();
    roomParam par(false);
    par.getWallMaterials()[0] = 77;
    par.setOptionByte(0, 5);
    par.ensureDeck();
    par.fillFromPlan(&floor);
    EXPECT_EQ(par.getWallMaterials()[0], 77);
    EXPECT_EQ(par.getWallMaterials()[1], info.getDefaultMaterialNumber(3));
    EXPECT_EQ(par.getCeilingMaterials()[0], info.getDefaultMaterialNumber(2));
    EXPECT_EQ(par.getFloorMaterials()[0][0], info.getDefaultMaterialNumber(1));
    EXPECT_EQ(par.getFloorMaterials()[0][1], int16_t(0x8001));
    EXPECT_EQ(par.getFloorMaterials()[1][0], info.getDefaultMaterialNumber(29));
    EXPECT_EQ(par.getFloorMaterials()[3][0], int16_t(0x8001));
    EXPECT_EQ(par.getFloorMaterials()[3][5], info.getDefaultMaterialNumber(7));
    EXPECT_EQ(par.getFloorMaterials()[0][5], 0);
    EXPECT_EQ(par.getOptionByte(0), 0);
    EXPECT_EQ(par.getDeck(), nullptr);
    {
        testing_support::ReportWatch watch;
        par.fillFromPlan(nullptr);
        EXPECT_FALSE(watch.added().empty());
    }

    // Moldings: one slot set from a description, then a whole list copied.
    moldingObject crown(nullptr);
    crown.setKindValue(2);
    par.setMolding(1, &crown);
    ASSERT_NE(par.getMolding(1), nullptr);
    EXPECT_NE(par.getMolding(1), &crown);
    EXPECT_EQ(par.getMolding(1)->getKindValue(), 2);
    par.setMolding(1, nullptr);
    EXPECT_EQ(par.getMolding(1), nullptr);
    roomParam other(false);
    other.resetMoldings();
    par.setMoldingList(other.getMoldings());
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_NE(par.getMolding(slot), nullptr);
        EXPECT_NE(par.getMolding(slot), other.getMolding(slot));
        EXPECT_EQ(par.getMolding(slot)->getKindValue(), slot);
    }
    par.setMoldingList(par.getMoldings());
    EXPECT_NE(par.getMolding(0), nullptr);
}


// Rooms and their wall-side links are kept in blocks of their own. Made,
// copied and dropped in any order, over several blocks' worth and back down
// to none, every live room and link keeps storage that no other shares, and
// its own values.
TEST(RoomRecord, RoomsMadeAndDroppedInAnyOrderEachKeepTheirOwnStorage)
{
    struct Kept {
        std::unique_ptr<room> made;
        std::unique_ptr<RoomWallSide> link;
        std::string name;
        int16_t group = 0;
    };
    std::vector<Kept> rooms;
    int count = 0;
    auto make = [&](const room* from) {
        auto made = from != nullptr ? std::make_unique<room>(*from) : std::make_unique<room>();
        const std::string name = "R" + std::to_string(count);
        const auto group = int16_t(count % 1000);
        ++count;
        made->setName(name);
        made->setRoofGroup(group);
        auto link = std::make_unique<RoomWallSide>();
        link->set(nullptr, group, nullptr, nullptr);
        rooms.push_back({std::move(made), std::move(link), name, group});
    };
    auto drop = [&](auto&& chosen) {
        std::vector<Kept> left;
        for (size_t i = 0; i < rooms.size(); ++i) {
            if (!chosen(i)) {
                left.push_back(std::move(rooms[i]));
            }
        }
        rooms = std::move(left);
    };
    auto expectOwnStorage = [&](const char* when) {
        // Each record's start and end; sorted, each must end before the next
        // begins.
        std::vector<std::pair<const std::byte*, const std::byte*>> spans;
        for (const Kept& each : rooms) {
            EXPECT_EQ(each.made->getName(), each.name) << when;
            EXPECT_EQ(each.made->getRoofGroup(), each.group) << when;
            EXPECT_EQ(each.link->side, each.group) << when;
            const auto* r = reinterpret_cast<const std::byte*>(each.made.get());
            const auto* l = reinterpret_cast<const std::byte*>(each.link.get());
            spans.emplace_back(r, r + sizeof(room));
            spans.emplace_back(l, l + sizeof(RoomWallSide));
        }
        std::sort(spans.begin(), spans.end());
        for (size_t k = 1; k < spans.size(); ++k) {
            ASSERT_LE(spans[k - 1].second, spans[k].first) << when << ": two records overlap";
        }
    };

    for (int i = 0; i < 200; ++i) {
        make(nullptr);
    }
    expectOwnStorage("made");
    drop([](size_t i) { return i % 3 == 0; });
    expectOwnStorage("every third dropped");
    for (int i = 0; i < 90; ++i) {
        make(i % 2 == 0 ? rooms[size_t(i)].made.get() : nullptr);
    }
    expectOwnStorage("made again, half of them copies");
    drop([&](size_t i) { return (rooms.size() - i) % 7 != 0; });
    expectOwnStorage("all but every seventh from the end dropped");
    for (int i = 0; i < 300; ++i) {
        make(nullptr);
    }
    expectOwnStorage("made after the drop");
    rooms.clear();
    // The storage of rooms gone goes back to the heap: what is made there
    // next is not written over by the rooms made after it.
    std::vector<std::vector<uint8_t>> others;
    for (int i = 0; i < 16; ++i) {
        others.emplace_back(60000, uint8_t(0xA5));
    }
    for (int i = 0; i < 70; ++i) {
        make(nullptr);
    }
    expectOwnStorage("made after every room went");
    for (const std::vector<uint8_t>& other : others) {
        EXPECT_EQ(std::count(other.begin(), other.end(), uint8_t(0xA5)), std::ptrdiff_t(other.size()));
    }
}

} // namespace
