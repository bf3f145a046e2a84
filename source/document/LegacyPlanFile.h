#pragma once
// Reading one floor of a design of older releases, stored as a record file
// per floor: the floor record (a short header and the floor body) and, for
// files older than version 939, the object records after it.
#include <cstdint>
#include <vector>

#include "foundation/transform.h"

class Document;
class baseIOStream;
class devTrans;
class pictIO;
class plan;
class room;
class WallVertex;

// The header of an old floor record.
struct legacyPlanHeader {
    int16_t version = 0;
    // The drawing scale the file was saved with.
    double scale = 0.0;
    // The plan-to-view transform, identity until read.
    transform viewTransform;
    // The screen's pixel aspect when the file was saved (negative: y grows
    // downwards).
    double aspect = 0.0;
};

void readLegacyHeader(baseIOStream& stream, legacyPlanHeader& header);
// Turns the header into the device transform of a document shown on a
// screen of the running aspect: a view whose y grows upwards is mirrored, a
// file saved on a screen of another aspect is stretched vertically, and a
// transform that is not usable is replaced by a plain one.
void applyLegacyHeader(const legacyPlanHeader& header, devTrans& device, double runningAspect);

// Reads the next record of the file; for a floor record, a floor of the
// document, stored as its floor floorNumber and answered. Null (with a
// message) for any other record, a refused version, or a floor other than
// the first before the first exists.
plan* readPlanRecord(pictIO& file, Document& document, int32_t floorNumber);

// The next record of the file into its buffer, and its type: 0 for none, a
// damaged one, or one too short to have a type. found, when given, tells a
// record of type 0 from none.
int16_t nextRecordType(pictIO& file, bool* found = nullptr);

// The object records after the floor record of files older than 939, and
// the conversions after them; 0 at once for newer files. Answers how many
// objects the pass took in.
int32_t readLegacyPlanRecords(plan& floor, pictIO& file, int32_t floorNumber, bool isLayout);

// The wall vertex records that follow the floor record: count records of
// type 4, each a vertex appended to the table (which must be empty) and
// naming its own place in it. A record of another kind ends the vertices
// (272011610; it is left for the object records); a vertex that names
// another place is set to its place (272011611) and the rest are read but
// not kept. Either leaves the table empty and answers false.
bool readLegacyVertexRecords(pictIO& file, int32_t count, std::vector<WallVertex*>& table);

// A room type parameter record (type 59) of the object records: with
// forRoom the parameters of that room (the one read before it), otherwise the
// floor's room defaults, replacing any it has. A damaged record is told by the
// record reader and leaves the room or floor as it was. Always answers true:
// the records after it stand on their own.
bool readLegacyRoomTypeRecord(pictIO& file, plan& floor, room* forRoom);

// A floor whose file brought no room defaults takes those a new floor is
// made with: its heights, and every floor copied from it, need them.
void giveMissingRoomDefaults(plan& floor);
