#pragma once
// The reading of an integer length field as dialogs take it: blanks, an
// optional minus sign, then feet, inches and fractions (or millimetres), or
// the default marker (a D or d anywhere after the leading blanks).
#include <cstdint>
#include <string>

// The value in integer length steps; status receives 1 for a value, 0 for an
// empty text, -1 for a text that is no length (value 0) and -2 for the
// default marker (value 0). Only the first 20 characters are read.
int32_t parseItemLengthText(const std::string& field, int16_t& status);
