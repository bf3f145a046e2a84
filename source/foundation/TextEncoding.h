#pragma once
// Text inside the program is UTF-8. Files and data written by older programs
// hold Windows-1252 bytes, which are converted when they are read.
#include <cstdint>
#include <string>

bool isValidUtf8(const std::string& bytes);
std::string windows1252ToUtf8(const std::string& bytes);
// The text itself when it is valid UTF-8, else its Windows-1252 conversion.
std::string toUtf8FromStored(const std::string& bytes);
// Keeps every valid UTF-8 sequence of the text and converts each other byte
// as Windows-1252: text mixing both (a name typed on an old system and
// extended on a new one) comes out whole, and converting again changes
// nothing.
std::string convertToUtf8(const std::string& bytes);
// Appends a code point of the Basic Multilingual Plane as UTF-8.
void appendUtf8(std::string& out, uint32_t code);
