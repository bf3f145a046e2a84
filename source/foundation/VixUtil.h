#pragma once
// Small checked conversions and the date-and-time stamp of the logs.
#include <cstdint>
#include <string>

// Local time as "%#m/%#d/%#Y %#I:%M:%S %p": month, day, year and hour without
// leading zeros, for example "3/7/2009 2:05:09 PM".
std::string formatDateTime(int64_t time);
