#pragma once
// Small services of dialogs: the row of buttons at a dialog's bottom, a note that lets a caller report a problem once
// per document, and the default arguments of property controls.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "view3d/PreviewScene.h"

class Document;
class TovelView;
class devTrans3;
class opening;
class pvector;
class viewScene;
struct IntRect;
class plan;
class wxSizer;
class wxWindow;

// The parts of a list text between the separators, empty parts kept: one
// part more than there are separators.
std::vector<std::string> splitListText(const std::string& text, char separator);

// A button of a dialog's button row: its item id and its label.
struct DialogButton {
    int32_t id;
    const char* label;
};
// Adds a row of the buttons, pushed to the right, at the bottom of the
// column of the dialog's window.
void addButtonRow(wxWindow* window, wxSizer* column, std::initializer_list<DialogButton> buttons);

// The documents a caller has reported, each by its first-floor plan.
struct ReportedDocuments {
    static constexpr int16_t kCapacity = 10;
    std::array<const plan*, kCapacity> plans{};
    int16_t count = 0;
};

// True when the caller need not report for the document: it has no first
// floor, was noted already, or the list is full. Otherwise the document is
// noted, the list keeps only the documents shown by an open plan view, and
// the answer is false.
bool noteDocumentOnce(const Document* document, ReportedDocuments& reported);

// The lower limit of double-valued property controls that have none.
double getLowestDouble();
// The default text of property controls.
std::string makeEmptyString();
// Whether an entry carries the default marker ("D" or "d", as in " (D)").
bool hasDefaultMarker(const std::string& text);

// --- Preview scenes of object dialogs ----------------------------------------
// The preview scene of a door or window dialog: a level look at the opening
// across its wall, framing it with 9 units to spare on either side, in the
// client area of the window (100 x 150 without one). heightOffset lowers the
// target; keepDirection keeps the segment along the wall for doors and
// windows, which otherwise look from the other side. Both outputs stay empty
// without the opening's wall.
void createOpeningPreviewScene(const TovelView& view, wxWindow* window, const opening* op, double heightOffset,
                               std::unique_ptr<devTrans3>& cameraOut, std::unique_ptr<viewScene>& sceneOut,
                               bool keepDirection);
