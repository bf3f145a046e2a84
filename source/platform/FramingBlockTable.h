#pragma once
// The table of framing blocks that framing members share, emptied when the
// program ends.
#include <string>

void noteFramingBlock(const std::string& name);
int countFramingBlocks();
void clearFramingBlockTable();
