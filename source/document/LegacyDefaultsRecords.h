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
// The record kind of a 3D symbol mesh.
constexpr int16_t kLegacySymbolMeshRecord = 116;

// The record that starts the run of the document's layer records; a run
// may also start with its first layer set (77).
constexpr int16_t kLegacyLayerGroupRecord = 256;

// The newest record file version whose CAD blocks keep their contents in
// records of their own after the block.
constexpr int32_t kLastVersionOfCadBlockContentRecords = 484;

// A CAD block from the current record, read at the version it starts with;
// it joins the document defaults' blocks at the number it was stored with
// (the first free one when that is taken or none). Null when the record is
// damaged (told by the record reader) or the document has no defaults to
// keep it.
cadBlock* readLegacyCadBlockRecord(pictIO& file, plan& floor);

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
