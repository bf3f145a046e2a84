#pragma once
// The program's version and build, as shown in messages and reports.
#include <string>

std::string getProgramVersionText(); // "9.6"
std::string getProgramBuildText();   // "1.1"
