#pragma once
// The roof defaults among the object records of the oldest designs, one
// record file per floor.

#include <cstdint>

class pictIO;
class plan;

// The record type of the roof defaults.
constexpr int16_t kLegacyRoofDefaultsRecord = 211;

// The roof defaults from their record at the file's version, given to the
// floor: the document's roof defaults from then on (the floor holds them
// until the document has defaults). A damaged record is told by the record
// reader and leaves the roof defaults as they were; false then.
bool readLegacyRoofDefaultsRecord(pictIO& file, plan& floor);
