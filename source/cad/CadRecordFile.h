#pragma once
// The CAD objects of old record files: plans of version 484 and older kept a
// floor's CAD objects in a companion record file beside the plan file (a
// picture record, then one record per object, each in its own stored
// layout), and CAD blocks stored their contents the same way. These files
// are only read.
#include <cstdint>
#include <string>

class lobject;
class pictIO;
class picture;
class plan;

// The newest record file version whose pictures are followed by their
// objects as records of their own.
constexpr int32_t kLastVersionOfCadRecords = 484;

// Turns the next record of the file into a CAD object by its record type.
// True when a record was taken (object may still be null: a retired or
// empty record); false at the end of a block, at a record type it does not
// handle, at the end of the file and at a damaged record (reported; the
// object is not made). The picture (null for block contents) is the one
// the new object will belong to.
bool readCadRecord(pictIO& file, lobject*& object, picture* owner);

// Reads the picture record that leads a record file into the picture, and
// the object records that follow it for files of version 484 and older.
// False, with a message, when the file holds no picture record or the
// record is damaged; objects read before damage are kept.
bool readPictureRecordFile(picture& target, pictIO& file);

// Reads the CAD objects of an old plan file's floor from its companion
// record file (house.pl0: house.CA0; the layout sheet.la1: sheet.TA1, else
// sheet.CA1). The companion is looked for only in the plan file's own
// folder, by that derived name in any letter case. A missing companion
// leaves the floor without CAD objects and says nothing. True when a
// companion was read.
bool readLegacyCadFile(plan& floor, const std::string& planPath);
