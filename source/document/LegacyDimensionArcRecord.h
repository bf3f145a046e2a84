#pragma once
// The angular dimensions among the object records of the oldest designs,
// one record file per floor.

#include <cstdint>

class dimenArc;
class pictIO;
class plan;

// The record type of an angular dimension.
constexpr int16_t kLegacyDimensionArcRecord = 65;

// An angular dimension from its record at the file's version, tied to the
// floor and joined to its drawing objects. A damaged record is told by the
// record reader and left out (null); the records after it stand on their
// own.
dimenArc* readLegacyDimensionArcRecord(pictIO& file, plan& floor);
