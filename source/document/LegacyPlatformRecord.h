#pragma once
// The platforms among the object records of the oldest designs, one record
// file per floor.

#include <cstdint>

class pictIO;
class plan;
class platForm;

// The record type of a platform.
constexpr int16_t kLegacyPlatformRecord = 52;

// A platform from its record at the file's version (its edges from the
// records after it where the version keeps them apart): it takes the
// floor's number and joins the floor's platforms at the slot it was stored
// in (the first free one when that is taken or beyond any list). The
// rebuild after opening makes every platform again from the rooms, so what
// is read stands only until then. Null for a damaged record (told by the
// record reader), for a hole (told: holes come with their outline) and for
// a platform naming no slot.
platForm* readLegacyPlatformRecord(pictIO& file, plan& floor);
