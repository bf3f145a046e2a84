#pragma once
// The copyright line of a library item's page and, when its copyright text
// names a web address, the web line under it: the address moves from the
// copyright line to the web line. A line with nothing to show is hidden
// with its caption.
#include <cstdint>
#include <string>

class modalDialog;

struct CopyrightLines {
    std::string copyright;
    std::string web;
};

// The copyright text parted into the two lines: the first word that starts
// with "http://", "https://" or "www." (any letter case) is the address,
// less the punctuation that closes a sentence after it; what is left, its
// spaces and the separators the address leaves at its end tidied away, is
// the copyright.
CopyrightLines splitCopyrightText(const std::string& text);

class CopyrightDisplay {
public:
    // Fills the text items of the page from the copyright text.
    CopyrightDisplay(modalDialog& dialog, int page, int32_t copyrightLabel, int32_t webLabel, int32_t copyrightText,
                     int32_t webText, const std::string& text);

    const CopyrightLines& getLines() const { return mLines; }

private:
    CopyrightLines mLines;
};
