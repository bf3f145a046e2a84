#pragma once

// Which CAD blocks of a document are in use: every object that draws a block
// marks it, blocks pass their marks on to the blocks they nest, and the
// blocks nothing marks can be deleted.

#include <cstdint>
#include <vector>

class Document;

// Kinds of use, ORed into a block's usage word by the objects that draw it.
namespace blockUse {
constexpr int16_t kDefaultObject = 1;
constexpr int16_t kFloorCad = 2;
constexpr int16_t kSubDocument = 4;
constexpr int16_t kFloorObject = 9;
constexpr int16_t kMuntinPattern = 0x21;
} // namespace blockUse

// Computes a usage word for every slot of the document's block list. With
// marks given, they are handed there and the slot count is the answer. Else,
// with a negative index, the blocks nothing uses are deleted (their slots
// left empty so that the other blocks keep their numbers) and the answer is
// 1 when one was deleted, 0 otherwise. A document without block list
// answers 0.
int16_t collectBlockUsage(Document& document, int16_t index, std::vector<int16_t>* marks);
