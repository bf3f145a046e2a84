#pragma once
// The free-standing fireplaces among the object records of the oldest
// designs, one record file per floor.

#include <cstdint>

class firePlaceC;
class pictIO;
class plan;

// The record type of a free-standing fireplace.
constexpr int16_t kLegacyFireplaceRecord = 17;

// A free-standing fireplace from its record at the file's version, joined to
// the floor's cabinets at its stored slot (the first free one when another
// cabinet holds it or it names none). A damaged record is told by the record
// reader and left out (null); the records after it stand on their own.
firePlaceC* readLegacyFireplaceRecord(pictIO& file, plan& floor);
