#pragma once
// Material numbers stored by old program versions use an older numbering;
// every reader that loads a material number from a file converts it here.
#include <cstdint>

// The number a material number read from a file of the given version has
// today: in files before version 144 the numbers 46 to 199 sit 19 lower;
// otherwise, in files before version 200, 255 meant "the default material",
// which is now 0x8000.
void upgradeMaterialIndex(uint16_t& material, int32_t fileVersion);

// An old record's material byte with its colour byte: a material of 255 with
// a colour other than 255 takes that colour's material from the document's
// colour table (when it arrives); any other byte is upgraded by the version.
void upgradeLegacyMaterialByte(uint8_t material, uint8_t colour, int32_t fileVersion, int16_t* field);
