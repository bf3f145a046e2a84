#pragma once
// The bytes of cabinet records as older versions stored them, built field by
// field for the readers of cabinets and of old plan files.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteBuilder.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/pvector.h"
#include "materials/matDesc.h"
#include "materials/materialListAPI.h"
#include "model/fillStyle.h"
#include "model/privilegedObject.h"
#include "shape/moldingObject.h"
#include "cabinets/cabinet.h"
#include "document/SparsePtrArray.h"

namespace old_cabinet_record {

using CabinetStreamBytes = testing_support::ByteBuilder;

// The bytes of a part written by today's writer, checked to be what a
// reader of the version takes whole.
template <class Write, class Read>
std::vector<uint8_t> partBytes(int32_t v, Write write, Read read, size_t trimmed = 0, size_t padded = 0,
                               bool allowShorter = false)
{
    memoryBufferIOStream out;
    write(out);
    std::vector<uint8_t> bytes = out.bytes();
    bytes.resize(bytes.size() - trimmed);
    bytes.resize(bytes.size() + padded, 0);
    memoryBufferIOStream in(bytes);
    in.setVersion(v);
    try {
        read(in);
    } catch (...) {
        ADD_FAILURE() << "part of " << bytes.size() << " bytes stopped at " << in.tell();
        throw;
    }
    if (!allowShorter) {
        EXPECT_EQ(in.tell(), bytes.size()) << "part of version " << v;
    }
    return bytes;
}

// A cabinet record of an older version (571 and later), field by field in
// the order the reader takes them.
struct OldCabinet {
    int32_t width = 384;
    int32_t top = 576;
    int32_t bottom = 0;
    std::array<int32_t, 4> againstSeq{-1, -1, -1, -1};
    std::array<int32_t, 2> sideNeighbourSeq{-1, -1};
    uint8_t kind = 0;
    int32_t sequence = -1;
    int32_t hardwareCount = 6; // written from version 941
    int32_t positionCount = 6;
    int32_t backsplashHeight = INT_MAX;
    bool doorSymbol = false;
    uint32_t options = 0;
    // Files of version 570 and older: the fixture and door symbol flags and
    // the sides whose faces follow in records of their own.
    int32_t fixtureFlag = 0;
    int32_t doorFlag = 0;
    std::array<int32_t, 4> faceMarkers{};
    // Files before version 939: the hardware slots whose symbols follow.
    std::array<int32_t, 6> hardwareFlags{};
    // The fixture's own data (none when empty), the offsets stored with it
    // from version 923 and its inset of versions 657 to 959.
    std::vector<uint8_t> fixture;
    std::array<double, 3> fixtureOffset{};
    int32_t fixtureInset = -1;
    // Files of version 309 and later: whether a molding list follows, and
    // (files of version 571 and later) the list's bytes, stored after the
    // front symbols.
    bool members = false;
    std::vector<uint8_t> memberList;
    std::array<int16_t, 7> materials{-32768, -32768, -32768, -32768, -32768, -32768, -32768};
    // Names of materials the record carries for slots 0, 1, ... (files of
    // version 501 and later).
    std::vector<std::string> carried;

    std::vector<uint8_t> bytes(int32_t v) const
    {
        CabinetStreamBytes b;
        // Before 300 every object began with 4 bytes of its own.
        if (v < kVersionObjectUnpadded) {
            b.zeros(4);
        }
        // The privileged part: name, description, size format, materials;
        // none before library objects had names.
        if (v >= kVersionLibraryName) {
            b.append(partBytes(
                v,
                [this](baseIOStream& s) {
                    privilegedObject part;
                    for (size_t i = 0; i < carried.size(); ++i) {
                        matDesc material;
                        material.setName(carried[i]);
                        material.setNumber(static_cast<int16_t>(i));
                        part.setPartMaterial(material);
                    }
                    part.writePrivileged(s);
                },
                [](baseIOStream& s) { privilegedObject().readPrivileged(s); },
                v < 1003 ? 8 : (v <= 1265 ? 4 : 0), v > 1041 && v <= 1265 ? 4 : 0));
        }
        auto depthLine = [&] {
            if (v < kVersionGeometryUnpadded) {
                // The point and the vector each after 4 bytes of their own.
                b.zeros(4).f64(0).f64(0).zeros(4).f64(0).f64(-1).f64(24).zeros(2);
                return;
            }
            b.append(partBytes(
                v, [](baseIOStream& s) { pvector(Location2(0, 0), Vector2(0, -1, 24)).write(s); },
                [](baseIOStream& s) { pvector().read(s); }, 0, v < kVersionVectorUnpadded ? 2 : 0));
        };
        if (v < kVersionCabinetDepthLineMoved) {
            depthLine();
        }
        std::vector<uint8_t> component;
        if (v >= kVersionMatComponentExtra) {
            component = partBytes(
                v, [](baseIOStream& s) { materialListComponentObj().write(s); },
                [](baseIOStream& s) { materialListComponentObj().read(s); },
                v < kVersionMatComponentRows ? 4 : 0, 0, true);
            // Older extra rows hold less of what an empty component writes.
            memoryBufferIOStream in(component);
            in.setVersion(v);
            materialListComponentObj().read(in);
            component.resize(in.tell());
        }
        b.append(component);
        if (v >= kVersionLabelSettings) {
            b.i16(0).str("").u8(1);
        }
        if (v >= kVersionCabinetIdentity) {
            b.i32(-1);
        }
        if (v >= kVersionCabinetDepthLineMoved) {
            depthLine();
        }
        v >= kVersionCabinetWidthWide ? b.i32(width) : b.i16(width);
        if (v >= kVersionCabinetHeightsWide) {
            b.i32(top).i32(bottom);
        } else {
            b.i16(top == INT_MAX ? 32766 : top).i16(bottom);
        }
        for (int32_t seq : againstSeq) {
            b.i32(seq);
        }
        b.i16(0).i16(0).i16(0).i16(0);
        b.i32(sideNeighbourSeq[0]).i32(sideNeighbourSeq[1]);
        for (int16_t number : materials) {
            b.i16(number);
        }
        const bool wide = v >= kVersionCabinetFieldsWide;
        if (v >= kVersionCabinetLabelOffset) {
            b.f64(0).f64(0);
        } else {
            b.u8(0);
        }
        b.u8(0).u8(kind);          // shape class, kind
        wide ? b.i16(16) : b.u8(16); // panel separation
        if (v < kVersionCabinetNoConversion) {
            b.i32(fixtureFlag);
        }
        wide ? b.i32(sequence) : b.i16(sequence);
        wide ? b.i32(0) : b.u8(0);  // door style
        if (v >= kVersionCabinetDrawerStyle) {
            b.i32(0);
        }
        if (v >= kVersionCabinetEndPanel) {
            b.i32(0);
        }
        if (wide) {
            b.i16(0).f32(0).u8(0); // bevel, corner size, corner
        } else {
            b.u8(0).u8(0);
        }
        b.i16(64).i16(48);         // toe kick
        b.u8(members ? 1 : 0);     // member objects
        wide ? b.i32(-1) : b.i16(-1); // extra index
        b.u32(options);
        if (v >= kVersionCabinetMoreFlag0) {
            b.u8(1);
        }
        wide ? b.i32(-1) : b.i16(-1); // room
        if (v < kVersionCabinetNoFloorPad) {
            b.i16(0);
        }
        if (v < kVersionCabinetNoConversion) {
            b.i32(doorFlag);
        }
        b.i16(0).i16(0);           // shape values
        b.i16(24).i16(16);         // countertop
        if (v >= kVersionCabinetHeightsWide) {
            b.i32(12).i32(backsplashHeight);
        } else {
            b.i16(12).i16(static_cast<int16_t>(backsplashHeight == INT_MAX ? 32766 : backsplashHeight));
        }
        if (v >= kVersionCabinetOutline) {
            b.u8(0);
        }
        const int32_t hardware = v < 537 ? 2 : (v < 937 ? 3 : (v < 941 ? 5 : hardwareCount));
        if (v >= kVersionCabinetHardwareCounts) {
            b.i32(hardwareCount);
        }
        for (int32_t i = 0; i < hardware; ++i) {
            b.i16(i + 1);
        }
        for (int32_t i = 0; i < hardware; ++i) {
            v >= kVersionCabinetSymbolsTagged ? b.u8(0) : b.i32(hardwareFlags[size_t(i)]);
        }
        const int32_t positions = v < 937 ? 3 : (v < 941 ? 5 : positionCount);
        if (v >= kVersionCabinetHardwareCounts) {
            b.i32(positionCount);
        }
        for (int32_t i = 0; i < positions; ++i) {
            b.i16(100 + i);
        }
        if (v >= kVersionCabinetDrawerThickness) {
            b.i16(12);
        }
        b.i16(12);                 // door thickness
        for (int side = 0; side < 4; ++side) {
            v >= kVersionCabinetSymbolsTagged ? b.u8(0) : b.i32(faceMarkers[size_t(side)]);
        }
        if (v >= kVersionCabinetNoConversion) {
            b.u8(fixture.empty() ? 0 : 1);
            b.append(fixture);
            if (!fixture.empty() && v >= kVersionCabinetFixtureOffset) {
                b.f64(fixtureOffset[0]).f64(fixtureOffset[1]).f64(fixtureOffset[2]);
            }
        }
        if (v >= kVersionCabinetFlatCorner) {
            b.i16(0);
        }
        b.u8(doorSymbol ? 1 : 0);
        if (v < kVersionCabinetDoorSymbol) {
            b.zeros(38);
        }
        if (v >= kVersionCabinetDrawerStyle) {
            b.u8(0);
        }
        if (v >= kVersionCabinetEndPanel) {
            b.u8(0);
        }
        if (members && v >= kVersionCabinetNoConversion) {
            b.append(memberList);
        }
        if (v >= kVersionCabinetFieldsWide) {
            v >= kVersionLayerIdFourBytes ? b.i32(-55) : b.i16(-55);
        } else if (v >= kVersionCabinetLayer) {
            b.i32(5);
        }
        if (v >= kVersionCabinetScheduleRef) {
            b.i32(-1);
        } else {
            if (v >= kVersionCabinetScheduleId) {
                b.i16(-1);
            }
            if (v >= kVersionCabinetScheduleName) {
                b.str("");
            }
        }
        if (v >= kVersionCabinetFillStyle) {
            b.append(partBytes(
                v, [](baseIOStream& s) { fillStyle().write(s); }, [](baseIOStream& s) { fillStyle().read(s); }));
        } else if (v >= kVersionCabinetFillColor) {
            b.u8(1).u8(2).u8(3);
            if (v < kVersionColorThreeBytes) {
                b.u8(0);
            }
        }
        if (v >= kVersionCabinetFixtureInset && v < kVersionCabinetFixtureInsetGone) {
            b.i32(fixtureInset);
        }
        if (v >= kVersionCabinetAuxValue) {
            b.u8(0);
        }
        if (v >= kVersionCabinetMoreFlag1) {
            b.u8(0);
        }
        if (v >= kVersionCabinetMoreFlag2) {
            b.u8(0);
        }
        if (v >= kVersionCabinetMoreFlags3to6) {
            b.u8(1).u8(1).u8(1).u8(1);
        }
        if (v >= kVersionCabinetEndPanel) {
            b.u8(0);
        }
        return b.get();
    }
};

// A molding as a cabinet's old molding list holds it, field by field.
struct OldListMolding {
    double width = 0.0;
    double height = 0.0;
    double offset = 0.0;
    int16_t fromBottom = 0;
    int16_t kind = -1;
    uint8_t inside = 1;

    void appendTo(CabinetStreamBytes& b, int32_t v) const
    {
        if (v < kVersionMoldingLegacyLink) {
            b.i32(0); // no profile record follows
        }
        if (v < kVersionMoldingSizesAsDoubles) {
            // Sixteenths of an inch.
            b.i16(int16_t(width * 16)).i16(int16_t(height * 16)).i16(int16_t(offset * 16));
        } else {
            b.f64(width).f64(height).f64(offset);
        }
        b.i16(fromBottom);
        if (v >= kVersionMoldingKind) {
            b.i16(kind);
        }
        if (v >= kVersionMoldingInside) {
            b.u8(inside);
        }
        if (v >= kVersionMoldingMaterialNumber) {
            b.i16(7); // the profile's material number
        }
        if (v >= kVersionMoldingLegacyLink) {
            b.u8(0); // no profile of its own
        }
    }
    std::vector<uint8_t> bytes(int32_t v) const
    {
        CabinetStreamBytes b;
        appendTo(b, v);
        return b.get();
    }
};

// The molding list of a cabinet of files before version 1210: the lobject
// part (none here), capacity, size, last slot and count, the slot indexes
// (-1: empty) and the moldings of the used slots in slot order.
inline std::vector<uint8_t> oldMoldingList(int32_t v, const std::vector<int32_t>& slots,
                                    const std::vector<OldListMolding>& moldings)
{
    CabinetStreamBytes b;
    const auto count = int32_t(moldings.size());
    b.i32(10).i32(count).i32(int32_t(slots.size()) - 1).i32(count);
    for (const int32_t slot : slots) {
        b.i32(slot);
    }
    for (const OldListMolding& molding : moldings) {
        molding.appendTo(b, v);
    }
    return b.get();
}

// Two moldings of an old list, every stored value away from its default.
inline const OldListMolding kCrown{2.5, 3.75, 1.25, 1, 2, 0};
inline const OldListMolding kBase{0.5, 4.0, 0.0, 0, 0, 1};

inline void expectMolding(const lobject* member, const OldListMolding& want, int32_t slot)
{
    const auto* molding = dynamic_cast<const moldingObject*>(member);
    ASSERT_NE(molding, nullptr) << slot;
    EXPECT_DOUBLE_EQ(molding->getProjection(), want.width) << slot;
    EXPECT_DOUBLE_EQ(molding->getHeight(), want.height) << slot;
    EXPECT_DOUBLE_EQ(molding->getElevation(), want.offset) << slot;
    EXPECT_EQ(molding->getElevationReference(), want.fromBottom) << slot;
    EXPECT_EQ(molding->getIndex(), want.kind) << slot;
    EXPECT_EQ(molding->getSideFlag(), want.inside) << slot;
}

// The two moldings above, in slots 0 and 2 of the cabinet's members.
inline void expectTheTwoOldMoldings(const cabinet& box)
{
    EXPECT_EQ(box.getMemberCount(), 2);
    const SparsePtrArray<lobject*>* members = box.getMemberArray();
    ASSERT_NE(members, nullptr);
    expectMolding(members->getAt(0), kCrown, 0);
    EXPECT_EQ(members->getAt(1), nullptr);
    expectMolding(members->getAt(2), kBase, 2);
}

} // namespace old_cabinet_record
