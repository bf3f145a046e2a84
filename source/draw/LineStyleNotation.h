#pragma once
// Line styles in linetype notation: a header line "*NAME,description" and a
// pattern line "A,dash,gap,...", with text items ["text",font,S=..,R=..,X=..,Y=..];
// and files of such definitions.
#include <string>
#include <vector>

#include "draw/lineStyle.h"

// The style of a header and a pattern line; throws std::invalid_argument
// with the text of what is wrong.
lineStyle makeLineStyle(const std::string& header, const std::string& pattern);

// The styles of a file, in file order: lines before one reading "LINESTYLES"
// are left out and an empty line after it ends the section. A file that does
// not open gives a warning and no styles; a bad definition is reported and
// the others are kept.
std::vector<lineStyle> readLineStyleFile(const std::string& path);

// The styles of lines already read: comments (";") and empty lines are left
// out, and each header takes the line after it as its pattern.
std::vector<lineStyle> parseLineStyleLines(const std::vector<std::string>& lines);
