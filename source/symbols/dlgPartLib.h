#pragma once
// The chooser of a part symbol of an object (a railing's baluster, newel or
// panel): a button of a dialog opens it, the choice goes onto the object at
// once, and the dialog later keeps the choice (OK) or puts back what the
// object had (Cancel).
//
// Without a symbol library the chooser offers its extra choices only; extra
// choice i sets the object's symbol mode of the kind to i with no symbol
// ("solid", "frame" and "none" for panels: mode 2, the library symbol, with
// none linked draws no panel).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class lobject;
class modalDialog;

class dlgPartLib {
public:
    dlgPartLib(lobject& object, int32_t kind, std::vector<lobject*> selection, modalDialog* dialog, int32_t previewId,
               int32_t buttonId, std::vector<std::string> extraChoices);
    ~dlgPartLib();
    dlgPartLib(const dlgPartLib&) = delete;
    dlgPartLib& operator=(const dlgPartLib&) = delete;

    // Opens the chooser over the dialog; true when a choice was made and put
    // onto the object.
    bool choose();
    // The object gets back the symbol and symbol mode it had when the
    // chooser was made.
    void restore();
    // The choice stays; the symbol it replaced is freed.
    void keep();
    // Another object takes the same choice (a copy of the chosen symbol and
    // the mode).
    void applyTo(lobject& other) const;

    // The extra choice last made, -1 before any.
    int32_t getChoice() const { return mChoice; }
    const std::vector<std::string>& getExtraChoices() const { return mExtras; }
    int32_t getKind() const { return mKind; }
    int32_t getButtonId() const { return mButtonId; }
    int32_t getPreviewId() const { return mPreviewId; }

private:
    lobject& mObject;
    int32_t mKind;
    std::vector<lobject*> mSelection;
    modalDialog* mDialog;
    int32_t mPreviewId;
    int32_t mButtonId;
    std::vector<std::string> mExtras;
    // What the object had: its symbol, taken out of it on the first choice
    // (owned here until restored or freed), and its mode.
    std::unique_ptr<lobject> mReplaced;
    bool mTaken = false;
    int16_t mOriginalMode = 0;
    int32_t mChoice = -1;
};

// The list the chooser shows: an extra choice (or, with a library, a symbol)
// picked by the user (a double click or OK). Answers the entry, -1 after
// Cancel or with nothing picked.
int32_t runPartChoiceDialog(modalDialog* owner, const std::string& title, const std::vector<std::string>& entries);
