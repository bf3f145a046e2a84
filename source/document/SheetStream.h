#pragma once
// Stream parts that the sheets with their own settings (CAD plans and CAD
// details) store alike.
#include <bitset>
#include <vector>

class baseIOStream;
class lobject;

namespace sheet_stream {

// 128 display options as 16 bytes: option n in byte n / 8 at bit n % 8.
void writeOptions(baseIOStream& stream, const std::bitset<128>& options);
std::bitset<128> readOptions(baseIOStream& stream);

// A count, then every object of the list as a tagged object (a null entry
// as the null object).
void writeObjects(baseIOStream& stream, const std::vector<lobject*>& list);

} // namespace sheet_stream
