#pragma once
// The callouts among the object records of the oldest designs, one record
// file per floor.

#include <cstdint>

class calloutBase;
class pictIO;
class plan;

// The record types of callouts: a plain one and one that shows a value.
constexpr int16_t kLegacyCalloutRecord = 27;
constexpr int16_t kLegacyValueCalloutRecord = 67;

// A callout from its record (type 27, or 67 for one that shows a value) at
// the file's version, joined to the floor's drawing objects; the old leader
// record that follows it in these files is read with it, its leaders becoming arrow lines of the floor. A damaged
// record is told by the record reader and the callout left out (null); the
// records after it stand on their own.
calloutBase* readLegacyCalloutRecord(pictIO& file, plan& floor, int16_t type);
