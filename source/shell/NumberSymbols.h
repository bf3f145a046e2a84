#pragma once
// The user's number symbols: the currency symbol and the decimal and thousands
// separators, each a whole UTF-8 string ("€", or a narrow no-break space as a
// thousands separator). They are read once from the user's locale settings
// (LC_ALL, LC_NUMERIC, LC_MONETARY, LANG) through a locale object of their own,
// so the process locale is never switched and never consulted.
#include <string>

struct NumberSymbols {
    std::string currencySymbol = "$";
    std::string decimalSeparator = ".";
    std::string thousandsSeparator = ",";
};

// The symbols of the named locale ("" for the user's own settings). A symbol
// that the locale leaves empty, or that cannot be had as UTF-8, keeps its
// default ("$", "." or ","); so does every symbol of a locale that does not
// exist.
NumberSymbols readNumberSymbols(const char* localeName);

// The user's symbols, read on first use and kept for the rest of the run.
const NumberSymbols& getNumberSymbols();

// Replaces the kept symbols (tests, and a program that offers its own).
void setNumberSymbols(const NumberSymbols& symbols);
