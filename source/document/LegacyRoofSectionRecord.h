#pragma once
// The roof sections among the object records of the oldest designs, one
// record file per floor: the sections of the roof's last build, which the
// document's roof defaults keep in their roof master.

#include <cstdint>

class pictIO;
class plan;
class roofSec;

// The record type of a roof section.
constexpr int16_t kLegacyRoofSectionRecord = 53;

// A roof section from the current record at the file's version; with the
// slot it was stored in it joins the master of the document's roof
// defaults there (a master is made for defaults without one). Null when the
// record is damaged (told by the record reader), the section names no slot,
// or there are no roof defaults (told).
roofSec* readLegacyRoofSectionRecord(pictIO& file, plan& floor);
