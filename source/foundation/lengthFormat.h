#pragma once
// The configurable length formatter: a small record of display settings that
// dimensions, pictures and plan defaults own, store in plan files and use to
// turn model lengths into text; dialogs build one on the fly.
#include <cstdint>
#include <string>

class baseIOStream;
class unitConv;

class lengthFormat {
public:
    lengthFormat();

    bool operator==(const lengthFormat& other) const = default;

    // The stored form: all seventeen fields on writing; on reading, the fields
    // that the stream's version lacks keep the values this record holds.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    // Fractions are reduced only while the denominator is shown.
    void setReduceFractions(bool reduce);
    void setShowDenominator(bool show);
    bool getReduceFractions() const { return mReduceFractions; }
    bool getShowDenominator() const { return mShowDenominator; }

    // The text of a model length (inches or centimetres).
    std::string format(double modelLength) const;

    // The model length rounded to the display step.
    double roundToResolution(double modelLength) const;

    // Half a display step, in the main unit.
    double halfResolution() const;

    // The steps of format, also used by neighbours. A "stream" is the text
    // written so far.
    void writeFraction(std::string& stream, double value) const;
    void writeFeetAndInches(double modelLength, double mainUnits, unitConv& table, std::string& out) const;
    void trimZeros(std::string& stream) const;
    void appendUnit(std::string& stream, const std::string& name) const;
    void insertUnit(std::string& stream, const std::string& name) const;
    std::string groupDigits(const std::string& stream) const;
    void dropDenominator(std::string& text) const;

    int32_t mPrecision;          // decimal places of decimal output (may be 0 or negative)
    int32_t mDenominator;        // largest fraction denominator
    std::string mUnitName;       // main display unit (a name of the unit table)
    std::string mSmallUnitName;  // second unit of feet-and-inches output
    bool mFractional;            // fractions instead of decimals
    bool mFeetInches;            // whole main units and a remainder in the small unit
    bool mFractionsOnly;         // the display step is 1/mDenominator; fractions always
    bool mFixedNotation;         // decimal output in fixed notation
    bool mLeadingZeros;          // keep leading zeros and a zero whole part
    bool mTrailingZeros;         // keep trailing decimal zeros
    bool mShowUnit;              // append the unit name
    bool mGroupDigits;           // group the integer digits in threes
    std::string mGroupSeparator; // separator between digit groups

private:
    bool mReduceFractions;   // reduce fractions by their greatest common divisor
    bool mShowDenominator;   // numerator/denominator, or the numerator alone

public:
    bool mExactDenominator;  // mDenominator itself, or the smallest denominator that fits
    bool mDashSeparator;     // "-" between the whole-unit part and the remainder
};
