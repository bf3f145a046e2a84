#pragma once
// The chooser of a part symbol of an object. Two forms:
//
// The combo form runs one combo box of a dialog for one part of its owner (a
// cabinet's fixture, door style, hardware ...): "No Change" first when the
// selected objects differ, the part's built-in choices, and last a "Library"
// entry that takes a library symbol for the part. Each pick goes onto the
// owner at once; applyTo gives it to the other selected objects, cancel puts
// back what the owner had and commit keeps the choice.
//
// The button form (a railing's baluster, newel or panel): a button of a
// dialog opens it, the choice goes onto the object at once, and the dialog
// later keeps the choice (OK) or puts back what the object had (Cancel).
//
// Without a symbol library the chooser offers its extra choices only; extra
// choice i sets the object's symbol mode of the kind to i with no symbol
// ("solid", "frame" and "none" for panels: mode 2, the library symbol, with
// none linked draws no panel). When a library holds symbols of the kind's
// category a last entry, "Library", opens the library chooser there: the
// symbol taken becomes the object's, in mode 2.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class baseSymbol;
class coreWindow;
class libObjectElement;
class lobject;
class modalDialog;

class dlgPartLib {
public:
    dlgPartLib(lobject& object, int32_t kind, std::vector<lobject*> selection, modalDialog* dialog, int32_t previewId,
               int32_t buttonId, std::vector<std::string> extraChoices);
    // The combo form: choice i of the part reads choiceTexts[i]; choices
    // before firstChoice are not offered. A negative libraryButton: none.
    dlgPartLib(lobject* owner, int32_t part, std::vector<lobject*> selection, modalDialog* dialog, int32_t combo,
               int32_t libraryButton, bool allowDefault, std::vector<std::string> choiceTexts, int32_t firstChoice,
               bool hasLibraryEntry);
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

    // --- The combo form ---
    // After the user picked an entry: 0 or 1 whether the choice changed, 2
    // when the library entry was picked (the library button's command is
    // posted to the dialog).
    int onSelectionChanged();
    // Takes a library symbol for the part: 0 nothing taken, 1 a symbol of
    // the wrong kind (dropped), 2 the part got the symbol.
    int chooseFromLibrary();
    // Gives the current choice to another selected object; answers it.
    int32_t applyTo(lobject* object);
    // The owner's part as it was when the chooser was made.
    void cancel();
    // The choice stays; what it no longer uses is freed.
    void commit();
    int32_t getCurrent() const { return mCurrent; }
    bool varies() const { return mVaries != 0; }
    // Position of a choice in the box, and of the library entry.
    int32_t positionOf(int32_t choice) const { return choice + mVaries - mFirstChoice; }
    int32_t libraryPosition() const { return mChoiceCount + mVaries - mFirstChoice; }

    // Where the library choice comes from: the library browser over the
    // dialog, opened on the probe symbol; null after Cancel. Tests replace it.
    using LibraryPick = std::function<std::shared_ptr<libObjectElement>(coreWindow*, const baseSymbol& probe)>;
    static LibraryPick setLibraryPick(LibraryPick pick);

    // The extra choice last made, -1 before any.
    int32_t getChoice() const { return mChoice; }
    const std::vector<std::string>& getExtraChoices() const { return mExtras; }
    int32_t getKind() const { return mKind; }
    int32_t getButtonId() const { return mButtonId; }
    int32_t getPreviewId() const { return mPreviewId; }

private:
    // The library category of the kind's symbols, -1 for a kind without one.
    int32_t libraryCategory() const;
    // Whether an open library holds a symbol of that category.
    bool libraryHoldsKind() const;
    // The symbol the user takes in the library for the kind, ready for the
    // object's document; null after Cancel or for anything else.
    std::unique_ptr<baseSymbol> symbolFromLibrary() const;

    lobject* mObject;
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

    // The combo form.
    void fillBox();
    void selectPosition(int32_t position);
    int32_t selectedPosition() const;
    // The library entry reads the symbol's name, or "Library" without one.
    void showLibraryEntry(const baseSymbol* symbol);
    void markMaterialsChanged();
    lobject* mOwner = nullptr;
    int32_t mPart = -1;
    int32_t mCombo = -1;
    int32_t mLibraryButton = -1;
    int32_t mVaries = 0;
    bool mAllowDefault = false;
    int32_t mChoiceCount = 0;
    int32_t mCurrent = 0;
    int32_t mCategories = 0;
    int32_t mRequiredKind = 255;
    baseSymbol* mInitialSymbol = nullptr;
    int32_t mSavedStyle = 0;
    int32_t mFirstChoice = 0;
    bool mHasLibraryEntry = false;
    std::vector<std::string> mChoiceTexts;
};

// The list the chooser shows: an extra choice (or, with a library, a symbol)
// picked by the user (a double click or OK). Answers the entry, -1 after
// Cancel or with nothing picked.
int32_t runPartChoiceDialog(modalDialog* owner, const std::string& title, const std::vector<std::string>& entries);
