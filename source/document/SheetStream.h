#pragma once
// Stream parts that the sheets with their own settings (CAD plans and CAD
// details) store alike.
#include <bitset>
#include <vector>

class baseIOStream;
class lobject;
class subDocument;

namespace sheet_stream {

// 128 display options as 16 bytes: option n in byte n / 8 at bit n % 8.
void writeOptions(baseIOStream& stream, const std::bitset<128>& options);
std::bitset<128> readOptions(baseIOStream& stream);

// A count, then every object of the list as a tagged object (a null entry
// as the null object).
void writeObjects(baseIOStream& stream, const std::vector<lobject*>& list);

// A count, then that many tagged dimension lines, which join the sheet:
// each goes to the front of its dimension list (so that a list written in
// order comes back reversed) or to the back. Objects of another class are
// refused and null objects skipped.
void readDimensionLines(baseIOStream& stream, subDocument& sheet, bool toFront);
// A count, then that many tagged objects for the sheet's annotation list.
void readAnnotations(baseIOStream& stream, subDocument& sheet);

} // namespace sheet_stream
