#pragma once
// Area numbers as labels show them.
#include <string>

// A whole number in an imperial document; in a metric one the value times
// 0.01 with two decimals.
std::string formatAreaNumber(double area);
// The number followed by " sq ft", or " sq m" in a metric document.
std::string formatAreaWithUnit(double value);
