#pragma once
// The CAD blocks, 3D symbol meshes and layer sets among the object records
// of the oldest designs, one record file per floor: they belong to the
// document defaults, where the plan's block copies and symbols find blocks
// and meshes by number and every floor finds its layers.

#include <cstdint>

class cadBlock;
class pictIO;
class plan;

// The record kind of a CAD block, which starts with the block's version.
constexpr int16_t kLegacyCadBlockRecord = 97;
// The record kind of the oldest CAD blocks, whose version word stands after
// their box part.
constexpr int16_t kOldestCadBlockRecord = 81;
// Where that version word stands in the record, its 4-byte header counted:
// after the 92 bytes the box part of such a block takes.
constexpr int32_t kOldestCadBlockVersionAt = 96;
// The record kind of a 3D symbol mesh.
constexpr int16_t kLegacySymbolMeshRecord = 116;

// The record that starts the run of the document's layer records; a run
// may also start with its first layer set (77).
constexpr int16_t kLegacyLayerGroupRecord = 256;

// The newest record file version whose CAD blocks keep their contents in
// records of their own after the block.
constexpr int32_t kLastVersionOfCadBlockContentRecords = 484;

// A CAD block from the current record (of either block kind), read at the
// version it carries, and in files up to 484 its contents from the records
// after it; it joins the document defaults' blocks at the number it was
// stored with (the first free one when that is taken or none). Null when
// the record is damaged (told) or the document has no defaults to keep it;
// the contents of a damaged block are still taken from the file, so that
// they are not met as objects of the floor.
cadBlock* readLegacyCadBlockRecord(pictIO& file, plan& floor, int16_t type);

// The contents of a block of a file up to 484, in the records after the
// block's own: its texts, angular dimensions and dimension lines, then its
// drawing objects up to the end-of-block record. The first record of
// another kind is left for the next reader. False when a record of the
// drawing objects was damaged (told by the record reader).
bool readLegacyCadBlockContents(pictIO& file, cadBlock& block);

// A 3D symbol mesh from the current record; the document defaults keep a
// copy under its own number. False, told, when the record is damaged, the
// mesh has no number or the document has no defaults.
bool readLegacySymbolMeshRecord(pictIO& file, plan& floor);

// The run of layer records that starts with the current record (a layer set,
// its named layers, the name of the current set) into the document
// defaults' layer group; the first record of another kind is left for the
// next reader. A damaged record is told once and the rest of the run read.
// The number of layer records read.
int32_t readLegacyLayerRecords(pictIO& file, plan& floor, int16_t type);
