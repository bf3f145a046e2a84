// An old wall record built field by field in the order the wall's reader
// takes them, for the tests of the wall's own reader and of the readers of
// the old files that hold walls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "electrical/Electrical.h"
#include "foundation/Angles.h"
#include "foundation/pvector.h"
#include "materials/materialListAPI.h"
#include "model/TaggedObjectStream.h"

namespace old_wall_record {

using testing_support::LittleEndianBytes;

struct Bytes : LittleEndianBytes<Bytes> {
    Bytes& f64(double value)
    {
        testing_support::appendDouble(data, value);
        return *this;
    }
    Bytes& raw(const std::vector<uint8_t>& more)
    {
        data.insert(data.end(), more.begin(), more.end());
        return *this;
    }
    // A count (4 bytes from version 900, else 2).
    Bytes& count(int32_t value, int32_t v) { return v >= 900 ? i32(value) : i16(value); }
};

// What an object writes as a tagged object on a memory stream.
inline std::vector<uint8_t> taggedBytes(lobject& object)
{
    memoryBufferIOStream stream;
    object.writeObject(stream);
    return stream.bytes();
}

// The bytes of an empty materials-list component as a stream of the
// version reads them (the newest writer's, checked to be read whole).
inline std::vector<uint8_t> componentBytes(int32_t v)
{
    memoryBufferIOStream out;
    materialListComponentObj().write(out);
    std::vector<uint8_t> bytes = out.bytes();
    // The empty row vector (a count) came with version 1519.
    if (v < kVersionMatComponentRows) {
        bytes.resize(bytes.size() - 4);
    }
    memoryBufferIOStream in(bytes);
    in.setVersion(v);
    materialListComponentObj().read(in);
    if (in.tell() != bytes.size()) {
        // Older layouts of the extra rows differ: an empty component in the
        // version's own layout, the zeros its reader takes.
        memoryBufferIOStream zeros(std::vector<uint8_t>(4096, 0));
        zeros.setVersion(v);
        materialListComponentObj().read(zeros);
        bytes.assign(static_cast<size_t>(zeros.tell()), 0);
        memoryBufferIOStream again(bytes);
        again.setVersion(v);
        materialListComponentObj().read(again);
        EXPECT_EQ(again.tell(), bytes.size()) << "component of version " << v;
    }
    return bytes;
}

// A tagged default outlet as a stream of the version reads it: the newest
// record without the parts that came later (the label settings with 1477,
// the flag set with 1350) and with the component of the version.
inline std::vector<uint8_t> outletBytes(int32_t v)
{
    Electrical outlet(nullptr);
    const std::vector<uint8_t> tagged = taggedBytes(outlet);
    memoryBufferIOStream data;
    outlet.write(data);
    memoryBufferIOStream label;
    outlet.writeLabelInfo(label);
    const std::vector<uint8_t>& newest = data.bytes();
    const size_t head = componentBytes(kVersionNewest).size() + 4;
    std::vector<uint8_t> bytes(tagged.begin(), tagged.end() - static_cast<std::ptrdiff_t>(newest.size()));
    const std::vector<uint8_t> component = componentBytes(v);
    bytes.insert(bytes.end(), component.begin(), component.end());
    bytes.insert(bytes.end(), newest.begin() + static_cast<std::ptrdiff_t>(head - 4),
                 newest.begin() + static_cast<std::ptrdiff_t>(head));
    if (v >= kVersionElectricalLabelSettings) {
        bytes.insert(bytes.end(), label.bytes().begin(), label.bytes().end());
    }
    const size_t middle = head + label.bytes().size();
    bytes.insert(bytes.end(), newest.begin() + static_cast<std::ptrdiff_t>(middle), newest.end() - 4);
    if (v >= kVersionElectricalFlags) {
        bytes.insert(bytes.end(), newest.end() - 4, newest.end());
    }
    return bytes;
}

// A wall record of an old version, built field by field in the order the
// reader takes them.
struct OldRecord {
    pvector line{Location2(0, 0), Vector2(1.0, 0.0, 100.0)};
    int16_t mainThickness = 96; // units, old layouts
    int16_t halfUnitOffset = 0;
    double offset = 0.0;
    uint32_t wallFlags = 1;
    int16_t mainType = 0;
    uint32_t legacyWord = 0;
    std::array<uint8_t, 25> flagBytes{};
    std::array<uint8_t, 2> lastFlags{};
    std::array<uint16_t, 4> materials{0x8000, 0x8000, 0x8000, 0x8000};
    // Before version 200: a colour byte and a material byte per material.
    std::array<uint8_t, 3> oldColours{0, 0, 0};
    std::array<uint8_t, 3> oldNumbers{0, 0, 0};
    uint32_t railingFlags = 8;
    int16_t newelWidth = 0;
    int32_t railingHeight = 0;
    // Versions 489 to 938: a non-zero value per railing symbol announces
    // an old symbol record after the wall's.
    std::array<int32_t, 3> announcedSymbols{};
    std::vector<int32_t> vertices;
    // The wall's slot in its floor's list; -1 for none.
    int32_t planSlot = -1;
    std::vector<bool> electricals;
    // A damaged count of electrical objects, written instead of the list.
    int32_t electricalCount = -1;

    std::vector<uint8_t> bytes(int32_t v) const
    {
        Bytes b;
        if (v >= kVersionWallLineTagged) {
            b.i16(0xABCD).i16(-1);
        } else {
            b.f64(line.getStart().x).f64(line.getStart().y).f64(line.getVector().dx).f64(line.getVector().dy);
            b.f64(line.getVector().length);
        }
        if (v < 1214) {
            b.i16(mainThickness);
        }
        if (v < 300) {
            b.zeros(4);
        }
        b.count(0, v); // height segment count
        if (v >= 1334) {
            b.f64(0.0).f64(0.0);
        } else if (v >= 1315) {
            b.f64(offset);
        } else if (v >= 1216 || v < 1214) {
            b.i16(halfUnitOffset);
        }
        if (v < 300) {
            b.zeros(12);
        }
        if (v >= 314) {
            b.i32(static_cast<int32_t>(wallFlags));
        } else {
            b.i16(static_cast<int16_t>(wallFlags));
        }
        if (v >= 1366) {
            b.u8(1);
        }
        if (v >= 939) {
            b.i32(0);
        }
        if (v >= 1214) {
            for (int part = 0; part < (v >= 1254 ? 3 : 2); ++part) {
                b.i16(0);
                if (v >= 1312) {
                    b.f64(part == 0 ? mainThickness / 16.0 : 0.0);
                } else {
                    b.i16(part == 0 ? mainThickness : 0);
                }
                if (v >= 1316) {
                    b.f64(0.0);
                } else {
                    b.i16(part == 0 ? halfUnitOffset : 0);
                }
                if (v == 1448) {
                    b.i16(0);
                }
                if (v >= 1462) {
                    b.i32(0);
                }
            }
        }
        if (v >= 505) {
            b.raw(componentBytes(v));
        }
        if (v >= 1077) {
            b.u8(1);
        }
        if (v >= 1234) {
            b.i32(-1);
        }
        if (v < 300) {
            b.zeros(4);
        }
        if (v < 314) {
            b.zeros(4);
        }
        b.count(planSlot, v); // plan slot
        if (v < 300) {
            b.zeros(16);
        }
        if (v >= 1424) {
            for (size_t i = 0; i < 18; ++i) {
                b.u8(flagBytes[i]);
            }
            if (v < 1516) {
                b.u8(1).u8(1);
            }
            for (size_t i = 18; i < 25; ++i) {
                b.u8(flagBytes[i]);
            }
            if (v >= 1515) {
                b.i32(0);
            }
            b.u8(lastFlags[0]).u8(lastFlags[1]);
        } else if (v >= 314) {
            b.i32(static_cast<int32_t>(legacyWord));
        } else {
            b.i16(static_cast<int16_t>(legacyWord));
        }
        if (v < 300) {
            b.u8(0);
        }
        if (v < 313) {
            b.u8(static_cast<uint8_t>(mainType));
        } else if (v < 1214) {
            b.i16(mainType);
        }
        b.i16(-1).i16(-1).count(-1, v).count(-1, v).i16(0).count(railingHeight, v);
        if (v < 1254) {
            b.i16(0); // footing thickness
        }
        if (v >= 1367) {
            b.f64(8.0);
        } else {
            b.i16(128);
        }
        if (v < 300) {
            b.zeros(4);
        }
        if (v >= 447) {
            for (uint16_t m : materials) {
                b.u16(m);
            }
        } else if (v < 200) {
            for (uint8_t colour : oldColours) {
                b.u8(colour);
            }
            for (uint8_t number : oldNumbers) {
                b.u8(number);
            }
        } else {
            for (size_t i = 0; i < 3; ++i) {
                b.u16(materials[i]);
            }
        }
        if (v < 313) {
            b.i16(0).i16(0).u8(0); // no lower part
        } else if (v < 1214) {
            b.i16(0).i16(0).i16(0); // no lower part
        }
        if (v < 1276) {
            b.u8(0);
        }
        if (v < 300) {
            b.zeros(8);
        }
        b.i16(96 * 16).i16(5 * 16);
        if (v >= 511) {
            b.i16(0);
            if (v < 1235) {
                b.i16(0).i16(0);
            }
        }
        if (v >= 621) {
            b.count(36 * 16, v).i16(newelWidth).i16(24);
        }
        if (v >= 314) {
            b.i32(static_cast<int32_t>(railingFlags));
        } else {
            b.i16(static_cast<int16_t>(railingFlags));
        }
        b.i16(0); // lower type for split
        if (v >= 489) {
            b.i16(0).i16(0).i16(0);
            if (v < 939) {
                b.i32(announcedSymbols[0]).i32(announcedSymbols[1]).i32(announcedSymbols[2]);
            }
        }
        if (v >= 647) {
            b.i32(0);
        } else if (v >= 577) {
            b.u8(0);
        }
        if (v < 1235) {
            b.i16(0).i16(0);
        }
        if (v >= 965) {
            b.i32(-55);
        } else if (v >= 925) {
            b.i16(-55);
        }
        if (v >= 939) {
            b.u8(0).u8(0).u8(0).i32(0);
        }
        if (v >= 300) {
            b.count(static_cast<int32_t>(vertices.size()), v);
            for (int32_t index : vertices) {
                b.count(index, v);
            }
        }
        if (v >= 1073) {
            b.i32(0);
        }
        if (v >= 1075) {
            b.i32(576).i32(0).i32(0).u8(0);
        }
        if (v >= 1230 && v <= 1514) {
            b.i16(0);
        }
        if (v >= 1319 && electricalCount >= 0) {
            b.i32(electricalCount);
        } else if (v >= 1319) {
            b.i32(static_cast<int32_t>(electricals.size()));
            for (bool present : electricals) {
                if (present) {
                    b.u8(1).raw(outletBytes(v));
                } else {
                    b.u8(0);
                }
            }
        }
        if (v >= 1444) {
            b.i32(0);
        }
        if (v >= 1449) {
            b.i32(-1);
        }
        return b.get();
    }
};

} // namespace old_wall_record
