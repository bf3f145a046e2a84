#pragma once
// The files that could not be found while a document was read (pictures,
// symbols, referenced plans): collected by the readers, shown once the
// document is open.
#include <string>
#include <vector>

void addMissingFile(const std::string& path);
const std::vector<std::string>& getMissingFiles();
// The text of the report: the first 20 names one per line, then, when there
// were more, "Plus another " n " files.".
std::string formatMissingFiles(const std::vector<std::string>& files);
// Shows the collected names (message 272032301) when there are any, and
// clears the list.
void reportMissingFiles();
