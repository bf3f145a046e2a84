#pragma once
// A push button of a dialog turned into a flat button that paints itself:
// an optional picture, a label that can be shortened with "..." or wrapped,
// a raised frame while the pointer is over it. A click posts a program
// command to the main frame, as a menu would, or opens a help topic.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/windowItem.h"
#include "shell/CommandIds.h"

class wxBitmap;
class wxDC;
class wxFont;

class CommandButton : public windowItem {
public:
    // Takes over the dialog's button: the button gives way to a window of
    // the same id, place and label that this item paints.
    CommandButton(modalDialog* dialog, int32_t controlId, int32_t commandId);
    CommandButton(modalDialog* dialog, int32_t controlId, int32_t commandId, const std::string& bitmapName);
    ~CommandButton() override;

    // A picture by its resource name, or a picture.
    void setBitmap(const std::string& name);
    void setBitmap(const wxBitmap& bitmap);
    // An empty text leaves the button without a label.
    void setLabel(const std::string& text, int mode);
    // 0 one line, 1 "..." at the start, 2 in the middle, 3 at the end, 4 words
    // wrapped onto lines.
    void layoutText(int mode);
    // 0 picture left and text to its right, 1 picture on top and text below,
    // other values both from the top-left corner.
    void setLayout(int layout) { mLayout = layout; }
    void setLinkStyle(bool link);
    void setArgument(int32_t argument) { mArgument = argument; }
    void execute();

    // Paints the button into a device context of the given client size.
    void paint(wxDC& dc, int width, int height) const;

    const std::vector<std::string>& getLines() const { return mLines; }
    const std::string& getLabel() const { return mLabel; }
    bool hasLabel() const { return mHasLabel; }
    bool hasBitmap() const { return mHasBitmap; }
    bool isHot() const { return mHot; }
    bool isFocused() const { return mFocused; }
    bool isLinkStyle() const { return mLinkStyle; }
    int32_t getCommand() const { return mCommand; }
    int32_t getArgument() const { return mArgument; }

    bool onPaint() override;
    void onMouseEnter() override;
    void onMouseLeave() override;
    bool onSetCursor(wxCursor& cursor) override;
    void onSetFocus() override;
    int onKillFocus(wxWindow* nextWindow) override;
    void onClicked() override;

    // The one hand cursor every command button shows.
    static const wxCursor& getHandCursor();

private:
    void takeOverButton(modalDialog* dialog, int32_t controlId);
    void refresh();
    int clientWidth() const;

    int32_t mCommand;
    int32_t mArgument = -1;
    bool mHasBitmap = false;
    bool mHasLabel = false;
    bool mLinkStyle = false;
    bool mFocused = false;
    bool mHot = false;
    std::unique_ptr<wxBitmap> mBitmap;
    std::string mLabel;
    std::vector<std::string> mLines;
    std::unique_ptr<wxFont> mFont;
    int mLayout = 0;
};
