#pragma once
// The face chooser of object dialogs: every installed face and every face
// the edited objects use, sorted by name, with "No Change" when the objects
// disagree. Its value is the index of the chosen name in its list. On a list
// that shows pictures each name also shows written in its own face.
#include <string>
#include <vector>

#include "dialogwidgets/PropertyControl.h"

class wxBitmap;

class FontComboBox : public PropertyControlStringComboBox {
public:
    struct Entry {
        std::string mName;
        bool mNonAnsi = false;
        bool mTrueType = false;
        bool operator<(const Entry& other) const { return mName < other.mName; }
        bool operator==(const Entry& other) const { return mName == other.mName; }
    };
    // Pixels of the dropped-down list for each character of the longest name.
    static constexpr int kPixelsPerCharacter = 18;

    // The faces installed here.
    FontComboBox();
    // The faces given (the installed ones as a test sees them).
    explicit FontComboBox(std::vector<Entry> installed);

    // One edited object's face; the index it has in the list once attached.
    int addUsedFont(const std::string& face);
    // The face chosen; empty for "No Change" or no value.
    std::string getSelectedFace();
    // Builds the list (installed and used faces, each name once) and merges
    // the used faces' indexes into the value.
    void attach(modalDialog* dialog, int32_t itemId) override;
    // Sorts and merges the lists; what attaching does before it shows them.
    void buildList();

    const std::vector<Entry>& entries() const { return fcbFonts; }
    // The width of the dropped-down list: 18 pixels a character of the
    // longest name.
    int dropDownWidth() const;
    // The name written in its own face, on white, the size every entry's
    // sample has.
    static wxBitmap faceSample(const std::string& face);
    static constexpr int kSampleWidth = 150;
    static constexpr int kSampleHeight = 18;

private:
    std::vector<Entry> fcbFonts;
    std::vector<Entry> mUsedFonts;
};
