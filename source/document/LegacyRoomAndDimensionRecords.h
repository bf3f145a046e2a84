#pragma once
// The rooms and dimension lines among the object records of the oldest
// designs, one record file per floor.

#include <cstdint>

class dimenLine;
class pictIO;
class plan;
class room;

// The record type of a dimension line.
constexpr int16_t kLegacyDimensionRecord = 24;

// A room from its record (type 23) at the file's version. The room names the
// slot it takes in the floor's rooms; one without a slot takes the first free
// one. It is not valid: the room rebuild after reading finds the loop of
// walls at its label point and keeps the room, with its type, name and
// parameters, for it. A room whose record brought no parameters is given
// empty ones (every value falls back to the floor's room defaults) until its
// room type record comes. takesLabel tells whether a text record after it
// becomes its label. A damaged record is told by the record reader and the
// room left out (null); the records after it stand on their own.
room* readLegacyRoomRecord(pictIO& file, plan& floor, bool& takesLabel);

// The room type parameters (record 59) of the room read before them: they
// replace the room's. A negative ceiling height turns display option 37 of
// the document defaults on. A damaged record is told by the record reader and
// leaves the room as it was.
void readLegacyRoomTypeRecordOfRoom(pictIO& file, room& waiting);

// A dimension line from its record (type 24) at the file's version, its
// marks with it, joined to the floor's dimensions. A damaged record is told by
// the record reader and left out, as is a line of fewer than two marks (it
// measures nothing). Null when none was kept.
dimenLine* readLegacyDimensionRecord(pictIO& file, plan& floor);

// After the floor's records: the marks of its old dimension lines name their
// objects by kind and slot (a wall, an opening by its place among its wall's
// openings, a cabinet); each mark is put on the object it names. A mark that
// names nothing on the floor stays where it is, on no object.
void attachLegacyDimensionMarks(plan& floor, int32_t version);
