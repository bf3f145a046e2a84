#pragma once
// A rich text as it is kept and stored: its text and formatting as RTF,
// and the exact sizes in inches behind the whole twips the RTF holds.
#include <string>

#include "text/TextSizeMap.h"

class baseIOStream;

class RichText {
public:
    RichText() = default;
    explicit RichText(std::string rtf) : mRtf(std::move(rtf)) {}

    const std::string& getRtf() const { return mRtf; }
    void setRtf(std::string rtf) { mRtf = std::move(rtf); }
    const TextSizeMap& getSizes() const { return mSizes; }
    TextSizeMap& sizes() { return mSizes; }

    // The same RTF and the same sizes.
    bool operator==(const RichText& other) const { return mRtf == other.mRtf && mSizes == other.mSizes; }
    bool operator!=(const RichText& other) const { return !(*this == other); }

    // The RTF as a counted string with its terminating zero, then the sizes
    // (read from the version that stores them; older texts keep none). A
    // cut or damaged stream is refused with a stream error and leaves the
    // text as it was.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

private:
    std::string mRtf;
    TextSizeMap mSizes;
};
