#pragma once
// The bytes of a schedule record after the text object part's header, in
// the layout of a file version, for tests of the readers of old files.
#include <cstdint>
#include <vector>

#include "common/ByteBuilder.h"
#include "common/EmptyPartBytes.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "text/textObj.h"

namespace schedule_bytes {

// The fields after the text object part in the layout of a version (from
// 1430 with the kind, from 1445 with 64 columns).
inline testing_support::ByteBuilder scheduleFields(int32_t version, int32_t kind, const std::vector<uint8_t>& columns,
                                                  uint32_t mask)
{
    testing_support::ByteBuilder bytes;
    bytes.append(testing_support::emptyPartAt(version, [](baseIOStream& s) {
        textObj text(nullptr);
        text.read(s);
    }));
    if (version >= kVersionScheduleKindCode) {
        bytes.i32(kind);
    } else {
        bytes.i16(int16_t(kind));
    }
    bytes.i16(3);
    const size_t count = version >= kVersionSchedule64Columns ? 64 : 32;
    for (size_t i = 0; i < count; ++i) {
        bytes.i16(int16_t(i + 1));
    }
    for (size_t i = 0; i < count; ++i) {
        bytes.u8(i < columns.size() ? columns[i] : 255);
    }
    bytes.i32(0);  // no names
    bytes.i32(1);  // state: the text was current
    if (version > 590) {
        bytes.u32(mask);
    }
    if (version > 592 && version <= 604) {
        bytes.str("Q");
    }
    if (version > 594) {
        bytes.str("Title");
    }
    if (version > 602) {
        // The label: its prefix as a letter and two spare bytes before 605,
        // its size a float before 900.
        if (version >= kVersionLabelPrefixString) {
            bytes.str("L");
        } else {
            bytes.u8('L').i16(0);
        }
        bytes.u8(0).i16(30);
        if (version >= kVersionLabelSizeDouble) {
            bytes.f64(4.0);
        } else {
            bytes.f32(4.0f);
        }
        bytes.i16(0).i16(-192);
        bytes.u8(1);
    }
    return bytes;
}

} // namespace schedule_bytes
