#pragma once
// Helpers shared by the readers of layer ids, specs, sets and groups.
#include <cstddef>
#include <cstdint>
#include <string>

class baseIOStream;

// Reports that part of a file holding layers could not be read.
void reportDamagedLayerData(const char* file, int line);

// A count read from a stream sizes nothing beyond what the rest of the stream
// can hold: a count of items that cannot all follow is reported and the read
// stops with the stream error kBadData.
void checkLayerCount(baseIOStream& stream, int64_t count, size_t itemSize, const char* file, int line);

// The 32-byte name field of old files, ending at its first zero byte. File
// streams read it one byte at a time, other streams as one block.
std::string readFixedLayerName(baseIOStream& stream);
constexpr size_t kFixedLayerNameSize = 32;
