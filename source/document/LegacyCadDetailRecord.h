#pragma once
// The CAD details among the object records of the oldest designs, one
// record file per floor.

#include <cstdint>

class cadDetail;
class pictIO;
class plan;

// The record type of a CAD detail.
constexpr int16_t kLegacyCadDetailRecord = 79;

// A CAD detail from its record at the file's version, and in files up to
// 484 its drawing, texts and dimensions from the records after it. It joins the floor's
// details at the number it was stored with (the first free one when that is
// taken or none). An ordinary detail found on another floor than the first
// belongs to the first: it is moved there, and the user told. A wall's
// detail whose wall the floor does not have is let go. Null for a damaged
// record (told by the record reader) and for a detail let go.
cadDetail* readLegacyCadDetailRecord(pictIO& file, plan& floor);

// The records after a detail's own in files up to 484: its dimension lines,
// texts, callouts and angular dimensions, then its drawing with the records
// of its drawing objects, which end them. The first record of another kind
// is left for the next reader.
void readLegacyCadDetailRecords(pictIO& file, cadDetail& detail);
