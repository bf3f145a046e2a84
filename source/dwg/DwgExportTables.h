#pragma once
// The tables the DWG export fills while it writes (layer and block names in
// use), cleared when the program ends.
#include <string>

void noteDwgExportName(const std::string& name);
int countDwgExportNames();
void clearDwgExportTables();
