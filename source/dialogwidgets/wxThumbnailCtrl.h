#pragma once
// A scrolling grid of equal tiles, one per item, each showing a picture that
// the item draws, optionally with the file name below it and the file type
// above it. The control keeps single or multiple selection, a focus item and
// an anchor for range selection, moves with the keyboard, scrolls vertically
// and paints through a buffer bitmap. Clicks and selection changes reach the
// owner as thumbnail events.
#include <vector>

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/scrolwin.h>

class wxDC;
class wxThumbnailCtrl;

// One tile's content: a file path and a picture the item draws itself.
class wxThumbnailItem : public wxObject {
public:
    // Tile state flags given to the drawing operations.
    static constexpr int kSelected = 1;
    static constexpr int kTagged = 2;
    // The control has the keyboard focus.
    static constexpr int kControlFocused = 4;
    // The item is the focus item (only together with kControlFocused).
    static constexpr int kFocusItem = 8;

    explicit wxThumbnailItem(const wxString& filename = wxString()) : mFilename(filename) {}
    ~wxThumbnailItem() override = default;

    const wxString& getFilename() const { return mFilename; }
    void setFilename(const wxString& filename) { mFilename = filename; }

    // Draws the picture into its rectangle; answers whether it drew one.
    virtual bool draw(wxDC& dc, wxThumbnailCtrl* ctrl, const wxRect& rect, int state);
    // Draws the tile behind the picture: fill, border, labels, tag bitmap and
    // the focus rectangle.
    virtual bool drawBackground(wxDC& dc, wxThumbnailCtrl* ctrl, const wxRect& rect, const wxRect& pictureRect,
                                int state);
    // Makes the picture ready to draw; force loads it again.
    virtual bool load(wxThumbnailCtrl* ctrl, bool force);

private:
    wxString mFilename;
    wxDECLARE_DYNAMIC_CLASS(wxThumbnailItem);
};

// An item whose picture is its image file, scaled to fit the picture size.
class wxImageThumbnailItem : public wxThumbnailItem {
public:
    explicit wxImageThumbnailItem(const wxString& filename = wxString()) : wxThumbnailItem(filename) {}

    bool draw(wxDC& dc, wxThumbnailCtrl* ctrl, const wxRect& rect, int state) override;
    bool load(wxThumbnailCtrl* ctrl, bool force) override;

    const wxBitmap& getCachedBitmap() const { return mCachedBitmap; }

private:
    wxBitmap mCachedBitmap;
    wxDECLARE_DYNAMIC_CLASS(wxImageThumbnailItem);
};

// What a thumbnail notification carries: the item and the modifier keys.
class wxThumbnailEvent : public wxNotifyEvent {
public:
    // Event flags: the modifier keys held.
    static constexpr int kShiftDown = 1;
    static constexpr int kCtrlDown = 2;
    static constexpr int kAltDown = 4;

    explicit wxThumbnailEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxNotifyEvent(type, id) {}
    wxThumbnailEvent(const wxThumbnailEvent& other) = default;

    wxEvent* Clone() const override { return new wxThumbnailEvent(*this); }

    int getIndex() const { return mIndex; }
    void setIndex(int index) { mIndex = index; }
    int getFlags() const { return mFlags; }
    void setFlags(int flags) { mFlags = flags; }

private:
    int mIndex = -1;
    int mFlags = 0;
    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(wxThumbnailEvent);
};

wxDECLARE_EVENT(wxEVT_THUMBNAIL_ITEM_SELECTED, wxThumbnailEvent);
wxDECLARE_EVENT(wxEVT_THUMBNAIL_ITEM_DESELECTED, wxThumbnailEvent);
wxDECLARE_EVENT(wxEVT_THUMBNAIL_LEFT_CLICK, wxThumbnailEvent);
wxDECLARE_EVENT(wxEVT_THUMBNAIL_MIDDLE_CLICK, wxThumbnailEvent);
wxDECLARE_EVENT(wxEVT_THUMBNAIL_RIGHT_CLICK, wxThumbnailEvent);
wxDECLARE_EVENT(wxEVT_THUMBNAIL_LEFT_DCLICK, wxThumbnailEvent);
wxDECLARE_EVENT(wxEVT_THUMBNAIL_RETURN, wxThumbnailEvent);

class wxThumbnailCtrl : public wxScrolledWindow {
public:
    // Window style bits of the control.
    static constexpr long kMultipleSelect = 0x10;
    static constexpr long kShowFileName = 0x20;
    static constexpr long kShowFileType = 0x80;
    // Pixels of one vertical scroll unit.
    static constexpr int kScrollUnit = 10;

    wxThumbnailCtrl();
    wxThumbnailCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxVSCROLL | kShowFileName);
    ~wxThumbnailCtrl() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxVSCROLL | kShowFileName);

    virtual void drawItem(int index, wxDC& dc, const wxRect& pictureRect, int state);
    virtual void drawItemBackground(int index, wxDC& dc, const wxRect& rect, const wxRect& pictureRect, int state);
    // The control owns the item; answers its index.
    virtual int append(wxThumbnailItem* item);
    // Answers the position.
    virtual int insert(wxThumbnailItem* item, int position);
    virtual void clear();
    virtual void deleteItem(int index);
    virtual int getCount() const;

    // Null beyond the count.
    wxThumbnailItem* getItem(int index) const;

    // Changes made while frozen repaint nothing; the last thaw sets up the
    // scroll bars and repaints once.
    void freeze();
    void thaw();
    bool isFrozen() const { return mFreezeCount > 0; }

    void setPictureSize(const wxSize& size);
    const wxSize& getPictureSize() const { return mPictureSize; }
    const wxSize& getTileSize() const { return mTileSize; }
    int getSpacing() const { return mSpacing; }
    // The gap between tiles and the margin around each picture.
    void setSpacingAndMargin(int spacing, int margin);
    int getMargin() const { return mMargin; }
    int getTextHeight() const { return mTextHeight; }

    // Selection without notifications.
    void select(int index, bool selected = true);
    void selectAll();
    bool isSelected(int index) const;
    const std::vector<int>& getSelections() const { return mSelections; }

    // Marked items are drawn with the tag border and the tag bitmap.
    void tag(int index, bool tagged = true);
    bool isTagged(int index) const;
    void setTagBitmap(const wxBitmap& bitmap);
    const wxBitmap& getTagBitmap() const { return mTagBitmap; }

    void setFocusItem(int index);
    int getFocusItem() const { return mFocusItem; }
    int getAnchorItem() const { return mAnchorItem; }
    int getLastSelected() const { return mLastSelected; }

    // The tile and the picture of an item, in window coordinates (transform)
    // or in scrolled ones. False beyond the count.
    bool getItemRect(int index, wxRect& rect, bool transform = true) const;
    bool getPictureRect(int index, wxRect& rect, bool transform = true) const;
    // The item whose tile holds the point (window coordinates).
    bool hitTest(const wxPoint& point, int& index) const;
    void ensureVisible(int index);

    int getItemsPerRow() const;

    const wxColour& getSelectionColour(bool focused) const
    {
        return focused ? mFocusedSelectionColour : mUnfocusedSelectionColour;
    }
    const wxColour& getFocusRectColour() const { return mFocusRectColour; }
    const wxColour& getTypeColour() const { return mTypeColour; }
    const wxColour& getTagColour() const { return mTagColour; }

private:
    void computeTileSize();
    void setupScrollbars();
    void recreateBuffer(const wxSize& size = wxDefaultSize);
    void repaintAll();
    void repaintItem(int index);
    void resetPointers();

    void changeSelection(int index, int flags);
    void navigate(int key, int flags);
    // Scrolls the tile into the view; the bottom of the view is tested
    // first, or its top.
    void scrollIntoView(int index, bool bottomFirst);
    void sendEvent(wxEventType type, int index, int flags);

    // The item under the mouse event's point.
    bool itemUnder(wxMouseEvent& event, int& index) const;

    void onPaint(wxPaintEvent& event);
    void onEraseBackground(wxEraseEvent& event);
    void onSize(wxSizeEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onRightDown(wxMouseEvent& event);
    void onMiddleDown(wxMouseEvent& event);
    void onLeftDClick(wxMouseEvent& event);
    void onChar(wxKeyEvent& event);
    void onFocusChange(wxFocusEvent& event);
    void onSelectAll(wxCommandEvent& event);
    void onUpdateSelectAll(wxUpdateUIEvent& event);

    std::vector<wxThumbnailItem*> mItems;
    std::vector<int> mSelections;
    std::vector<int> mTags;
    wxSize mTileSize;
    wxSize mPictureSize{80, 80};
    int mSpacing = 3;
    int mMargin = 3;
    int mTextHeight = 0;
    int mFreezeCount = 0;
    int mAnchorItem = -1;
    int mLastSelected = -1;
    int mFocusItem = -1;
    wxBitmap mTagBitmap;
    wxColour mFocusedSelectionColour{140, 140, 140};
    wxColour mUnfocusedSelectionColour{175, 175, 175};
    wxColour mUnselectedBackgroundColour;
    wxColour mFocusRectColour{100, 80, 80};
    wxColour mTypeColour{0, 0, 200};
    wxColour mTagColour{0, 0, 255};
    wxBitmap mBuffer;

    wxDECLARE_CLASS(wxThumbnailCtrl);
};
