#pragma once
// The in-place edit box of a dimension's number: a borderless box just above
// the clicked number with the value in a field and, unless the choice is
// fixed, two buttons that choose whether one edge or the whole object moves.
// Enter, or a click elsewhere, accepts what was typed; Esc gives back the
// value shown.
#include <cstdint>
#include <string>

#include "dialogs/DialogBase.h"
#include "foundation/Location2.h"
#include "foundation/lengthFormat.h"

class TovelView;
class dimenLine;
class wxTextCtrl;
class wxToolBar;

class EditDimenInLine : public DialogBase {
public:
    static constexpr int kDialogId = 890;
    static constexpr int kToolbarId = 1000;
    static constexpr int kFieldId = 1001;
    static constexpr int kMoveEdgeTool = 1002;
    static constexpr int kMoveObjectTool = 1003;
    static constexpr int kWidestField = 350;

    // The box for the number at the point (the view's client coordinates).
    EditDimenInLine(const Location2& point, TovelView& view, dimenLine& dimension, double initial, int32_t& mode);

    // Takes the typed value (or the initial one for an empty or unreadable
    // text, the latter reported) and what the buttons chose, and closes.
    void accept();
    // Gives back the initial value and closes.
    void cancel();
    double getValue() const { return mValue; }
    bool isArmed() const { return mArmed; }

    wxTextCtrl* getField() const { return mText; }
    wxToolBar* getOptions() const { return mOptions; }

    void onEscape() override { cancel(); }

private:
    void build();
    void place();
    void onKey(wxKeyEvent& event);
    void onActivate(wxActivateEvent& event);

    Location2 mPoint;
    TovelView& mView;
    wxToolBar* mOptions = nullptr;
    wxTextCtrl* mText = nullptr;
    dimenLine& mDimension;
    int32_t& mMode;
    double mInitial;
    double mValue;
    bool mArmed = true;
    lengthFormat mFormat;
};

// Builds the box, shows it modally and returns the value; the mode's
// whole-object bit may have changed.
double showDimensionValueBox(const Location2& point, TovelView& view, dimenLine& dimension, double current,
                             int32_t& mode);
