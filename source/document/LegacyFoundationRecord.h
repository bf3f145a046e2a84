#pragma once
// The foundation settings among the object records of the oldest designs,
// one record file per floor.

#include <cstdint>

class pictIO;
class plan;

// The record type of the floor's foundation settings.
constexpr int16_t kLegacyFoundationRecord = 29;

// The foundation settings from their record at the file's version: they
// become the floor's old foundation settings, which the conversion after
// reading makes the document's foundation defaults. A damaged record is told
// by the record reader and leaves the floor's settings as they were; false
// then.
bool readLegacyFoundationRecord(pictIO& file, plan& floor);
