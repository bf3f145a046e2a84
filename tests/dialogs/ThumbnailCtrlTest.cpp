// The thumbnail grid on screen (under Xvfb): tiles laid out in rows of the
// window's width, scrolled vertically, selected by real clicks and keys with
// the modifier flags in the events, and painted as the screen shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogwidgets/wxThumbnailCtrl.h"

namespace {

using dialog_driving::settle;

constexpr int kControlId = 941;
// The tile of the default 80 x 80 picture with its margin of 3, and the
// pitch with the spacing of 3.
constexpr int kTile = 86;
constexpr int kPitch = 89;
// Room for three tiles in a row beside a vertical scroll bar.
constexpr int kWideRow = 3 * kPitch + 3 + 40;

// The picture colour of each fixture item: none of them grey or white.
wxColour pictureColour(int index)
{
    return wxColour((index * 40) % 200 + 30, 255 - (index * 25) % 200, 90 + (index * 13) % 60);
}

// What the fixture items drew, as the control asked them.
struct DrawLog {
    std::vector<int> drawn;
    std::vector<int> states;
};

// A fixture item: its picture is a plain square of its colour.
class SquareItem : public wxThumbnailItem {
public:
    SquareItem(int index, DrawLog& log, const wxString& filename = wxString())
        : wxThumbnailItem(filename), mIndex(index), mLog(log)
    {
    }

    bool draw(wxDC& dc, wxThumbnailCtrl*, const wxRect& rect, int state) override
    {
        mLog.drawn.push_back(mIndex);
        mLog.states.push_back(state);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(pictureColour(mIndex)));
        dc.DrawRectangle(rect);
        return true;
    }

    bool load(wxThumbnailCtrl*, bool) override
    {
        ++loads;
        return true;
    }

    int loads = 0;

private:
    int mIndex;
    DrawLog& mLog;
};

struct Heard {
    wxEventType type;
    int index;
    int flags;
    int id;
    wxObject* object;
    bool operator==(const Heard& other) const
    {
        return type == other.type && index == other.index && flags == other.flags;
    }
};

std::string typeName(wxEventType type)
{
    if (type == wxEVT_THUMBNAIL_ITEM_SELECTED) return "selected";
    if (type == wxEVT_THUMBNAIL_ITEM_DESELECTED) return "deselected";
    if (type == wxEVT_THUMBNAIL_LEFT_CLICK) return "left";
    if (type == wxEVT_THUMBNAIL_MIDDLE_CLICK) return "middle";
    if (type == wxEVT_THUMBNAIL_RIGHT_CLICK) return "right";
    if (type == wxEVT_THUMBNAIL_LEFT_DCLICK) return "double";
    if (type == wxEVT_THUMBNAIL_RETURN) return "return";
    return "other";
}

void PrintTo(const Heard& heard, std::ostream* out)
{
    *out << typeName(heard.type) << "(" << heard.index << ", flags " << heard.flags << ")";
}

Heard heard(wxEventType type, int index, int flags = 0)
{
    return Heard{type, index, flags, 0, nullptr};
}

const wxEventType kSelected = wxEVT_THUMBNAIL_ITEM_SELECTED;
const wxEventType kDeselected = wxEVT_THUMBNAIL_ITEM_DESELECTED;
const wxEventType kLeft = wxEVT_THUMBNAIL_LEFT_CLICK;

class ThumbnailCtrlTest : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        testing_support::parkPointer();
        mFrame = new wxFrame(nullptr, wxID_ANY, "thumbnails", wxPoint(30, 30), wxSize(400, 330));
        mOther = new wxTextCtrl(mFrame, wxID_ANY, "other", wxPoint(0, 300), wxSize(120, 28));
        mFrame->Show();
        testing_support::pumpEventsUntil([this] { return mFrame->IsShownOnScreen(); }, 3000);
        settle(60);
    }
    void TearDown() override
    {
        mFrame->Destroy();
        settle(30);
    }

    // A control of that size in the frame, with the fixture items.
    wxThumbnailCtrl* makeControl(long style, wxSize size, int items)
    {
        ctrl = new wxThumbnailCtrl(mFrame, kControlId, wxPoint(0, 0), size, style);
        for (const auto& type :
             {wxEVT_THUMBNAIL_ITEM_SELECTED, wxEVT_THUMBNAIL_ITEM_DESELECTED, wxEVT_THUMBNAIL_LEFT_CLICK,
              wxEVT_THUMBNAIL_MIDDLE_CLICK, wxEVT_THUMBNAIL_RIGHT_CLICK, wxEVT_THUMBNAIL_LEFT_DCLICK,
              wxEVT_THUMBNAIL_RETURN}) {
            // The owner hears them, as a dialog does.
            mFrame->Bind(type, [this](wxThumbnailEvent& event) {
                events.push_back(Heard{event.GetEventType(), event.getIndex(), event.getFlags(), event.GetId(),
                                       event.GetEventObject()});
            });
        }
        ctrl->freeze();
        for (int i = 0; i < items; ++i) {
            ctrl->append(new SquareItem(i, log));
        }
        ctrl->thaw();
        settle(80);
        return ctrl;
    }

    // The user clicks a point of the control (client coordinates) holding
    // the modifier keys.
    void clickAt(wxPoint point, std::vector<int> modifiers = {}, int button = wxMOUSE_BTN_LEFT)
    {
        wxUIActionSimulator user;
        user.MouseMove(ctrl->ClientToScreen(point));
        settle(30);
        for (int key : modifiers) {
            user.KeyDown(key);
        }
        settle(20);
        user.MouseClick(button);
        settle(20);
        for (int key : modifiers) {
            user.KeyUp(key);
        }
        settle(60);
    }

    wxPoint centreOf(int index) const
    {
        wxRect tile;
        EXPECT_TRUE(ctrl->getItemRect(index, tile, true));
        return wxPoint(tile.x + tile.width / 2, tile.y + tile.height / 2);
    }

    void clickItem(int index, std::vector<int> modifiers = {}, int button = wxMOUSE_BTN_LEFT)
    {
        clickAt(centreOf(index), std::move(modifiers), button);
    }

    void press(int key, std::vector<int> modifiers = {})
    {
        wxUIActionSimulator user;
        int flags = wxMOD_NONE;
        for (int modifier : modifiers) {
            flags |= modifier == WXK_SHIFT ? wxMOD_SHIFT : modifier == WXK_CONTROL ? wxMOD_CONTROL : wxMOD_ALT;
        }
        user.Char(key, flags);
        settle(60);
    }

    // The control takes the keyboard: the pointer over it (the keyboard
    // follows it without a window manager) and the focus given.
    void focusControl()
    {
        wxUIActionSimulator user;
        user.MouseMove(ctrl->ClientToScreen(wxPoint(ctrl->GetClientSize().x - 2, 1)));
        ctrl->SetFocus();
        testing_support::pumpEventsUntil([this] { return wxWindow::FindFocus() == ctrl; }, 2000);
        settle(60);
    }

    // What the screen shows in a rectangle of the control (client
    // coordinates), read at once.
    struct Patch {
        wxRect rect;
        std::vector<uint32_t> pixels;
        wxColour at(int x, int y) const
        {
            const uint32_t p = pixels[size_t((y - rect.y) * rect.width + (x - rect.x))];
            return wxColour((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
        }
    };
    Patch screenPatch(const wxRect& rect) const
    {
        const wxPoint onScreen = ctrl->ClientToScreen(rect.GetPosition());
        Patch patch{rect, testing_support::readScreenPixels(onScreen.x, onScreen.y, rect.width, rect.height)};
        if (patch.pixels.size() != size_t(rect.width) * size_t(rect.height)) {
            ADD_FAILURE() << "the screen cannot be read";
            patch.pixels.assign(size_t(rect.width) * size_t(rect.height), 0);
        }
        return patch;
    }

    // What the screen shows at a point of the control (client coordinates).
    wxColour screenAt(wxPoint point) const
    {
        const wxPoint onScreen = ctrl->ClientToScreen(point);
        const std::vector<uint32_t> pixels = testing_support::readScreenPixels(onScreen.x, onScreen.y, 1, 1);
        if (pixels.empty()) {
            ADD_FAILURE() << "the screen cannot be read";
            return wxColour();
        }
        return wxColour((pixels[0] >> 16) & 0xff, (pixels[0] >> 8) & 0xff, pixels[0] & 0xff);
    }

    // The control painted and the screen settled.
    void repainted()
    {
        ctrl->Update();
        settle(80);
    }

    int viewTop() const { return ctrl->CalcUnscrolledPosition(wxPoint(0, 0)).y; }

    wxFrame* mFrame = nullptr;
    wxTextCtrl* mOther = nullptr;
    wxThumbnailCtrl* ctrl = nullptr;
    DrawLog log;
    std::vector<Heard> events;
};

} // namespace

TEST_F(ThumbnailCtrlTest, TilesFillRowsOfTheWindowsWidth)
{
    makeControl(0, wxSize(300, 280), 7);
    // Without labels the tile is the picture with its margin, and the
    // picture sits in its middle.
    EXPECT_EQ(ctrl->getTileSize(), wxSize(kTile, kTile));
    struct Case {
        int width;
        int perRow;
    };
    // A row holds as many spacing-and-tile pitches as fit, at least one.
    for (const Case c : {Case{50, 1}, Case{kPitch - 1, 1}, Case{kPitch, 1}, Case{2 * kPitch - 1, 1},
                         Case{2 * kPitch, 2}, Case{3 * kPitch + 40, 3}}) {
        SCOPED_TRACE(c.width);
        ctrl->SetSize(c.width, 280);
        settle(40);
        ASSERT_EQ(ctrl->GetClientSize().x, c.width);
        EXPECT_EQ(ctrl->getItemsPerRow(), c.perRow);
        wxRect tile, picture;
        ASSERT_TRUE(ctrl->getItemRect(5, tile, false));
        EXPECT_EQ(tile, wxRect(3 + kPitch * (5 % c.perRow), 3 + kPitch * (5 / c.perRow), kTile, kTile));
        ASSERT_TRUE(ctrl->getPictureRect(5, picture, false));
        EXPECT_EQ(picture, wxRect(tile.x + 3, tile.y + 3, 80, 80));
    }
    // A smaller picture makes smaller tiles, more of them to a row.
    ctrl->SetSize(300, 280);
    settle(40);
    ctrl->setPictureSize(wxSize(40, 30));
    EXPECT_EQ(ctrl->getTileSize(), wxSize(46, 36));
    EXPECT_EQ(ctrl->getItemsPerRow(), 300 / 49);
    wxRect small;
    ASSERT_TRUE(ctrl->getItemRect(6, small, false));
    EXPECT_EQ(small, wxRect(3, 3 + 39, 46, 36));
    wxRect none;
    EXPECT_FALSE(ctrl->getItemRect(7, none));
    EXPECT_EQ(ctrl->getItem(7), nullptr);
    EXPECT_EQ(ctrl->getItem(-1), nullptr);
}

TEST_F(ThumbnailCtrlTest, LabelsGrowTheTileAndMoveThePicture)
{
    makeControl(wxThumbnailCtrl::kShowFileName, wxSize(300, 280), 2);
    const int text = ctrl->getTextHeight();
    ASSERT_GT(text, 5);
    EXPECT_EQ(ctrl->getTileSize(), wxSize(kTile, kTile + text + 3));
    wxRect tile, picture;
    ASSERT_TRUE(ctrl->getItemRect(1, tile, false));
    ASSERT_TRUE(ctrl->getPictureRect(1, picture, false));
    // The picture leaves the room below it to the name.
    EXPECT_EQ(picture.x, tile.x + 3);
    EXPECT_EQ(picture.y, tile.y + (tile.height - 80) / 2 - text / 2);

    // With the type above too, the picture is centred between both labels.
    auto* both = new wxThumbnailCtrl(mFrame, wxID_ANY, wxPoint(0, 0), wxSize(300, 280),
                                     wxThumbnailCtrl::kShowFileName | wxThumbnailCtrl::kShowFileType);
    EXPECT_EQ(both->getTileSize(), wxSize(kTile, kTile + 2 * (both->getTextHeight() + 3)));
    both->append(new SquareItem(0, log));
    ASSERT_TRUE(both->getItemRect(0, tile, false));
    ASSERT_TRUE(both->getPictureRect(0, picture, false));
    EXPECT_EQ(picture.y, tile.y + 3 + both->getTextHeight() + 3);
    both->Destroy();
}

TEST_F(ThumbnailCtrlTest, TheScreenShowsPicturesBevelsAndTheSelection)
{
    makeControl(0, wxSize(300, 200), 5);
    repainted();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    wxRect tile;
    ASSERT_TRUE(ctrl->getItemRect(4, tile));
    // Each picture in its own colour, the margin in the face colour.
    EXPECT_EQ(screenAt(centreOf(0)), pictureColour(0));
    EXPECT_EQ(screenAt(centreOf(4)), pictureColour(4));
    EXPECT_EQ(screenAt(wxPoint(tile.x + 2, tile.y + 40)), face);
    // An unselected tile is raised: white top and left, black bottom and right.
    EXPECT_EQ(screenAt(wxPoint(tile.x + 40, tile.y)), *wxWHITE);
    EXPECT_EQ(screenAt(wxPoint(tile.x, tile.y + 40)), *wxWHITE);
    EXPECT_EQ(screenAt(wxPoint(tile.x + 40, tile.GetBottom())), *wxBLACK);
    EXPECT_EQ(screenAt(wxPoint(tile.GetRight(), tile.y + 40)), *wxBLACK);
    // The spacing between tiles is the control's background.
    EXPECT_EQ(screenAt(wxPoint(tile.x - 2, tile.y + 40)), face);

    // Selected in the focused control: sunken, in the focused selection
    // colour, and the focus item has a dotted frame around its picture.
    clickItem(4);
    ASSERT_EQ(wxWindow::FindFocus(), ctrl);
    repainted();
    EXPECT_EQ(screenAt(wxPoint(tile.x + 40, tile.y)), *wxBLACK);
    EXPECT_EQ(screenAt(wxPoint(tile.x, tile.y + 40)), *wxBLACK);
    EXPECT_EQ(screenAt(wxPoint(tile.x + 40, tile.GetBottom())), *wxWHITE);
    EXPECT_EQ(screenAt(wxPoint(tile.GetRight(), tile.y + 40)), *wxWHITE);
    EXPECT_EQ(screenAt(wxPoint(tile.x + 1, tile.y + 40)), wxColour(140, 140, 140));
    EXPECT_EQ(screenAt(centreOf(4)), pictureColour(4));
    int dots = 0;
    const Patch frameRow = screenPatch(wxRect(tile.x + 2, tile.y + 2, 82, 1));
    for (int x = tile.x + 2; x < tile.x + 2 + 82; ++x) {
        dots += frameRow.at(x, tile.y + 2) == wxColour(100, 80, 80) ? 1 : 0;
    }
    EXPECT_GT(dots, 15);
    EXPECT_LT(dots, 82) << "the focus frame is dotted";
    // The item was drawn as selected, focused and the focus item.
    ASSERT_FALSE(log.states.empty());
    EXPECT_EQ(log.drawn.back(), 4);
    EXPECT_EQ(log.states.back(),
              wxThumbnailItem::kSelected | wxThumbnailItem::kControlFocused | wxThumbnailItem::kFocusItem);

    // The focus elsewhere: the unfocused selection colour and no focus frame.
    mOther->SetFocus();
    testing_support::pumpEventsUntil([this] { return wxWindow::FindFocus() == mOther; }, 2000);
    repainted();
    EXPECT_EQ(screenAt(wxPoint(tile.x + 1, tile.y + 40)), wxColour(175, 175, 175));
    EXPECT_EQ(screenAt(wxPoint(tile.x + 2, tile.y + 2)), wxColour(175, 175, 175));
    EXPECT_EQ(log.states.back(), wxThumbnailItem::kSelected);

    // A tagged tile has a blue border all round and the tag bitmap at its
    // top right, inside the margin, drawn through its mask.
    wxImage mark(4, 3);
    mark.SetRGB(wxRect(0, 0, 4, 3), 250, 0, 0);
    mark.SetRGB(0, 0, 1, 2, 3);
    mark.SetMaskColour(1, 2, 3);
    ctrl->setTagBitmap(wxBitmap(mark));
    ctrl->tag(2);
    repainted();
    ASSERT_TRUE(ctrl->getItemRect(2, tile));
    for (const wxPoint edge : {wxPoint(tile.x + 40, tile.y), wxPoint(tile.x, tile.y + 40),
                               wxPoint(tile.x + 40, tile.GetBottom()), wxPoint(tile.GetRight(), tile.y + 40)}) {
        EXPECT_EQ(screenAt(edge), wxColour(0, 0, 255));
    }
    // The tag bitmap lies behind the picture: it shows on an item that
    // draws none.
    ctrl->append(new wxThumbnailItem("/plans/empty.plan"));
    ctrl->tag(5);
    repainted();
    ASSERT_TRUE(ctrl->getItemRect(5, tile));
    const int markLeft = tile.x + tile.width - 3 - 4;
    EXPECT_EQ(screenAt(wxPoint(markLeft + 3, tile.y + 3 + 2)), wxColour(250, 0, 0));
    EXPECT_EQ(screenAt(wxPoint(markLeft + 1, tile.y + 3)), wxColour(250, 0, 0));
    // The masked pixel shows the tile under it.
    EXPECT_EQ(screenAt(wxPoint(markLeft, tile.y + 3)), face);
    EXPECT_EQ(screenAt(wxPoint(markLeft - 1, tile.y + 3)), face);
    EXPECT_EQ(screenAt(wxPoint(markLeft + 3, tile.y + 6)), face);
}

TEST_F(ThumbnailCtrlTest, TheNameShowsWholeBelowThePictureAndTheTypeAbove)
{
    makeControl(wxThumbnailCtrl::kShowFileName, wxSize(300, 200), 0);
    ctrl->append(new SquareItem(0, log, "/plans/library/Wg.jpg"));
    ctrl->append(new SquareItem(1, log, "C:\\Plans\\Wg.png"));
    repainted();
    const int text = ctrl->getTextHeight();
    // The rows that hold ink of the name "Wg.jpg" below the picture.
    const auto inkRows = [&](int index, const wxColour& paper) {
        wxRect tile, picture;
        EXPECT_TRUE(ctrl->getItemRect(index, tile));
        EXPECT_TRUE(ctrl->getPictureRect(index, picture));
        int first = -1, last = -1;
        const Patch below =
            screenPatch(wxRect(tile.x, picture.GetBottom() + 1, tile.width, tile.GetBottom() - picture.GetBottom()));
        for (int y = picture.GetBottom() + 1; y < tile.GetBottom(); ++y) {
            for (int x = tile.x + 3; x < tile.GetRight() - 2; ++x) {
                if (below.at(x, y) != paper) {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
            }
        }
        return last - first + 1;
    };
    // The same text drawn plainly in the control's font.
    wxBitmap plain(100, text + 4);
    int plainInk = 0;
    {
        wxMemoryDC dc(plain);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(ctrl->GetFont());
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText("Wg.jpg", 2, 2);
    }
    const wxImage image = plain.ConvertToImage();
    int first = -1, last = -1;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255 || image.GetBlue(x, y) != 255) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    plainInk = last - first + 1;
    ASSERT_GT(plainInk, 5);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // The name of a path written either way shows whole, not cut at the band.
    EXPECT_NEAR(inkRows(0, face), plainInk, 1);
    EXPECT_NEAR(inkRows(1, face), plainInk, 1);

    // The type above the picture, in capitals and in the type colour.
    auto* typed = new wxThumbnailCtrl(mFrame, wxID_ANY, wxPoint(0, 0), wxSize(300, 200),
                                      wxThumbnailCtrl::kShowFileName | wxThumbnailCtrl::kShowFileType);
    typed->append(new SquareItem(0, log, "/plans/library/chair.jpg"));
    typed->append(new SquareItem(1, log, "/plans/library/noextension"));
    ctrl->Hide();
    ctrl = typed;
    repainted();
    const auto blueInk = [&](int index) {
        wxRect tile, picture;
        EXPECT_TRUE(ctrl->getItemRect(index, tile));
        EXPECT_TRUE(ctrl->getPictureRect(index, picture));
        int blue = 0;
        const Patch above = screenPatch(wxRect(tile.x, tile.y, tile.width, picture.y - tile.y));
        for (int y = tile.y + 3; y < picture.y; ++y) {
            for (int x = tile.x + 3; x < tile.GetRight() - 2; ++x) {
                const wxColour seen = above.at(x, y);
                blue += seen.Blue() > 150 && seen.Red() < 90 && seen.Green() < 90 ? 1 : 0;
            }
        }
        return blue;
    };
    EXPECT_GT(blueInk(0), 10);
    EXPECT_EQ(blueInk(1), 0);
}

TEST_F(ThumbnailCtrlTest, ClicksSelectWithTheModifierFlags)
{
    makeControl(wxThumbnailCtrl::kMultipleSelect, wxSize(kWideRow, 280), 9);
    ASSERT_EQ(ctrl->getItemsPerRow(), 3);
    clickItem(1);
    ASSERT_EQ(events.size(), 2u);
    // Each event names the control and the item.
    EXPECT_EQ(events[0], heard(kSelected, 1));
    EXPECT_EQ(events[0].id, kControlId);
    EXPECT_EQ(events[0].object, ctrl);
    EXPECT_EQ(events[1], heard(kLeft, 1));

    // A plain click reports the old selection dropping and the new one.
    events.clear();
    clickItem(4);
    EXPECT_EQ(events, (std::vector<Heard>{heard(kDeselected, 1), heard(kSelected, 4), heard(kLeft, 4)}));
    EXPECT_EQ(ctrl->getSelections(), std::vector<int>{4});

    // Ctrl flips one item and moves the anchor to it.
    events.clear();
    clickItem(6, {WXK_CONTROL});
    EXPECT_EQ(events, (std::vector<Heard>{heard(kSelected, 6, 2), heard(kLeft, 6, 2)}));
    clickItem(4, {WXK_CONTROL});
    EXPECT_FALSE(ctrl->isSelected(4));
    EXPECT_EQ(ctrl->getAnchorItem(), 4);
    clickItem(2, {WXK_CONTROL});
    ASSERT_EQ(ctrl->getAnchorItem(), 2);

    // Shift selects the range from the anchor; only the newly selected items
    // are told, and the anchor stays.
    events.clear();
    clickItem(5, {WXK_SHIFT});
    std::vector<int> selections = ctrl->getSelections();
    std::sort(selections.begin(), selections.end());
    EXPECT_EQ(selections, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(events, (std::vector<Heard>{heard(kSelected, 3, 1), heard(kSelected, 4, 1), heard(kSelected, 5, 1),
                                          heard(kLeft, 5, 1)}));
    EXPECT_EQ(ctrl->getAnchorItem(), 2);
    // Back towards the anchor: the items beyond drop out untold.
    events.clear();
    clickItem(0, {WXK_SHIFT});
    selections = ctrl->getSelections();
    std::sort(selections.begin(), selections.end());
    EXPECT_EQ(selections, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(events, (std::vector<Heard>{heard(kSelected, 1, 1), heard(kSelected, 0, 1), heard(kLeft, 0, 1)}));
}

TEST_F(ThumbnailCtrlTest, ShiftWithoutAnAnchorAndSingleSelection)
{
    makeControl(wxThumbnailCtrl::kMultipleSelect, wxSize(kWideRow, 280), 9);
    ctrl->select(1);
    ctrl->select(3);
    ctrl->deleteItem(3);
    ASSERT_EQ(ctrl->getAnchorItem(), -1);
    clickItem(5, {WXK_SHIFT});
    EXPECT_EQ(ctrl->getSelections(), std::vector<int>{5});
    EXPECT_EQ(events, (std::vector<Heard>{heard(kSelected, 5, 1), heard(kLeft, 5, 1)}));
    EXPECT_EQ(ctrl->getAnchorItem(), -1);

    // Without multiple selection the modifiers select one item, but the
    // events still carry them.
    auto* single = new wxThumbnailCtrl(mFrame, kControlId, wxPoint(0, 0), wxSize(kWideRow, 280), 0);
    for (int i = 0; i < 6; ++i) {
        single->append(new SquareItem(i, log));
    }
    ctrl->Hide();
    ctrl = single;
    settle(80);
    clickItem(1);
    events.clear();
    clickItem(4, {WXK_CONTROL});
    EXPECT_EQ(ctrl->getSelections(), std::vector<int>{4});
    clickItem(2, {WXK_SHIFT});
    EXPECT_EQ(ctrl->getSelections(), std::vector<int>{2});
    EXPECT_EQ(events, (std::vector<Heard>{heard(kDeselected, 1, 2), heard(kSelected, 4, 2), heard(kLeft, 4, 2),
                                          heard(kDeselected, 4, 1), heard(kSelected, 2, 1), heard(kLeft, 2, 1)}));
}

TEST_F(ThumbnailCtrlTest, OtherButtonsReportWithoutSelecting)
{
    makeControl(wxThumbnailCtrl::kMultipleSelect, wxSize(kWideRow, 280), 6);
    clickItem(0);
    events.clear();
    // The flag of each modifier key, with the middle button.
    struct Case {
        std::vector<int> keys;
        int flags;
    };
    // Each press on another item than the last: two presses in one place
    // make a double click.
    int item = 3;
    for (const Case& c : {Case{{}, 0}, Case{{WXK_SHIFT}, 1}, Case{{WXK_CONTROL}, 2}, Case{{WXK_ALT}, 4},
                          Case{{WXK_SHIFT, WXK_CONTROL}, 3}}) {
        SCOPED_TRACE(c.flags);
        events.clear();
        item = item == 3 ? 4 : 3;
        clickItem(item, c.keys, wxMOUSE_BTN_MIDDLE);
        EXPECT_EQ(events, std::vector<Heard>{heard(wxEVT_THUMBNAIL_MIDDLE_CLICK, item, c.flags)});
    }
    // The right button moves the focus item only.
    events.clear();
    clickItem(5, {}, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(events, std::vector<Heard>{heard(wxEVT_THUMBNAIL_RIGHT_CLICK, 5)});
    EXPECT_EQ(ctrl->getFocusItem(), 5);
    EXPECT_EQ(ctrl->getSelections(), std::vector<int>{0});

    // A double click reports after the click of its first press.
    events.clear();
    wxUIActionSimulator user;
    user.MouseMove(ctrl->ClientToScreen(centreOf(2)));
    settle(30);
    user.MouseDblClick();
    settle(120);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), heard(wxEVT_THUMBNAIL_LEFT_DCLICK, 2));
    EXPECT_EQ(ctrl->getSelections(), std::vector<int>{2});

    // Between tiles, nothing is selected and nothing told.
    events.clear();
    wxRect tile;
    ASSERT_TRUE(ctrl->getItemRect(1, tile));
    for (const wxPoint gap : {wxPoint(tile.x - 2, tile.y + 40), wxPoint(tile.x + 40, tile.GetBottom() + 2),
                              wxPoint(3 * kPitch + 10, 40)}) {
        clickAt(gap);
        clickAt(gap, {}, wxMOUSE_BTN_RIGHT);
        clickAt(gap, {}, wxMOUSE_BTN_MIDDLE);
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ctrl->getSelections(), std::vector<int>{2});
}

TEST_F(ThumbnailCtrlTest, KeysMoveTheSelectionThroughTheGrid)
{
    // Three per row, two rows to a page, eleven items in four rows.
    makeControl(wxThumbnailCtrl::kMultipleSelect, wxSize(kWideRow, 2 * kPitch + 20), 11);
    ASSERT_EQ(ctrl->getItemsPerRow(), 3);
    focusControl();
    // The first key without a current item selects the first item.
    press(WXK_DOWN);
    EXPECT_EQ(ctrl->getSelections(), std::vector<int>{0});
    EXPECT_EQ(events, std::vector<Heard>{heard(kSelected, 0)});

    struct Case {
        int key;
        int from;
        int to;
    };
    for (const Case c : {Case{WXK_UP, 1, 1}, Case{WXK_LEFT, 0, 0}, Case{WXK_RIGHT, 0, 1}, Case{WXK_DOWN, 1, 4},
                         Case{WXK_DOWN, 8, 8}, Case{WXK_RIGHT, 10, 10}, Case{WXK_LEFT, 4, 3}, Case{WXK_UP, 4, 1},
                         Case{WXK_END, 2, 10}, Case{WXK_HOME, 7, 0}, Case{WXK_PAGEDOWN, 1, 7},
                         Case{WXK_PAGEDOWN, 6, 10}, Case{WXK_PAGEUP, 8, 2}, Case{WXK_PAGEUP, 4, 0}}) {
        SCOPED_TRACE(std::to_string(c.key) + " from " + std::to_string(c.from));
        ctrl->select(c.from);
        // Only the current item selected.
        for (int i : std::vector<int>(ctrl->getSelections())) {
            if (i != c.from) {
                ctrl->select(i, false);
            }
        }
        ctrl->setFocusItem(c.from);
        events.clear();
        press(c.key);
        EXPECT_EQ(ctrl->getSelections(), std::vector<int>{c.to});
        if (c.from == c.to) {
            EXPECT_TRUE(events.empty());
        } else {
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events.back(), heard(kSelected, c.to));
        }
    }

    // Shift extends from the anchor, with the flag in the events.
    ctrl->select(6);
    for (int i : std::vector<int>(ctrl->getSelections())) {
        if (i != 6) {
            ctrl->select(i, false);
        }
    }
    ctrl->select(6);
    events.clear();
    press(WXK_RIGHT, {WXK_SHIFT});
    press(WXK_RIGHT, {WXK_SHIFT});
    std::vector<int> selections = ctrl->getSelections();
    std::sort(selections.begin(), selections.end());
    EXPECT_EQ(selections, (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(events, (std::vector<Heard>{heard(kSelected, 7, 1), heard(kSelected, 8, 1)}));

    // Return is told with its flags.
    events.clear();
    press(WXK_RETURN, {WXK_CONTROL});
    EXPECT_EQ(events, std::vector<Heard>{heard(wxEVT_THUMBNAIL_RETURN, -1, 2)});
}

TEST_F(ThumbnailCtrlTest, TheViewScrollsToTheItemAndKeepsItsRange)
{
    // Three per row, 30 items in ten rows, a view of about two rows.
    const int viewHeight = 2 * kPitch + 32;
    makeControl(0, wxSize(kWideRow, viewHeight), 30);
    ASSERT_EQ(ctrl->getItemsPerRow(), 3);
    int unitX = -1, unitY = -1;
    ctrl->GetScrollPixelsPerUnit(&unitX, &unitY);
    EXPECT_EQ(unitX, 0);
    EXPECT_EQ(unitY, 10);
    const int virtualHeight = 3 + kPitch * 10;
    EXPECT_EQ(ctrl->GetVirtualSize().y, virtualHeight / 10 * 10);
    const int height = ctrl->GetClientSize().y;

    focusControl();
    // The first key selects the first item; from there End goes to the last.
    press(WXK_END);
    ASSERT_EQ(ctrl->getSelections(), std::vector<int>{0});
    press(WXK_END);
    ASSERT_EQ(ctrl->getSelections(), std::vector<int>{29});
    // Scrolled so that the tile's bottom and the spacing below it show.
    wxRect tile;
    ASSERT_TRUE(ctrl->getItemRect(29, tile, false));
    EXPECT_EQ(viewTop(), (3 + kTile + tile.y - height) / 10 * 10);
    repainted();
    EXPECT_EQ(screenAt(centreOf(29)), pictureColour(29));
    EXPECT_EQ(screenAt(centreOf(26)), pictureColour(26));

    // Up past the top of the view scrolls to the tile's top.
    for (int i = 0; i < 3; ++i) {
        press(WXK_UP);
    }
    ASSERT_EQ(ctrl->getSelections(), std::vector<int>{20});
    ASSERT_TRUE(ctrl->getItemRect(20, tile, false));
    EXPECT_EQ(viewTop(), tile.y / 10 * 10);
    repainted();
    EXPECT_EQ(screenAt(centreOf(20)), pictureColour(20));
    // A click hits the item shown, not the one at that place unscrolled.
    events.clear();
    clickItem(22);
    EXPECT_EQ(ctrl->getSelections(), std::vector<int>{22});

    press(WXK_HOME);
    EXPECT_EQ(viewTop(), 0);
    // Down into the row below the view shows the spacing under the tile too.
    press(WXK_DOWN);
    EXPECT_EQ(viewTop(), 0);
    press(WXK_DOWN);
    ASSERT_EQ(ctrl->getSelections(), std::vector<int>{6});
    ASSERT_TRUE(ctrl->getItemRect(6, tile, false));
    EXPECT_EQ(viewTop(), (3 + kTile + tile.y - height) / 10 * 10);
    EXPECT_EQ(viewTop(), 60);

    // Fewer items: the position keeps within the new range.
    press(WXK_END);
    ASSERT_GT(viewTop(), 0);
    ctrl->freeze();
    while (ctrl->getCount() > 7) {
        ctrl->deleteItem(ctrl->getCount() - 1);
    }
    ctrl->thaw();
    settle(60);
    const int shorter = 3 + kPitch * 3;
    EXPECT_LE(viewTop(), std::max(0, (shorter - height) / 10) * 10);
    ctrl->clear();
    settle(40);
    EXPECT_EQ(viewTop(), 0);
    EXPECT_EQ(ctrl->GetScrollLines(wxVERTICAL), 0);
}

TEST_F(ThumbnailCtrlTest, ChangesWhileFrozenWaitForTheThaw)
{
    makeControl(0, wxSize(kWideRow, 200), 0);
    repainted();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    ctrl->freeze();
    ctrl->freeze();
    std::vector<SquareItem*> items;
    for (int i = 0; i < 12; ++i) {
        items.push_back(new SquareItem(i, log));
        ctrl->append(items.back());
    }
    ctrl->Refresh();
    repainted();
    // Nothing drawn and no scroll bar set up yet; every item loaded once.
    EXPECT_TRUE(log.drawn.empty());
    EXPECT_EQ(ctrl->GetScrollLines(wxVERTICAL), 0);
    EXPECT_EQ(screenAt(centreOf(0)), face);
    for (const SquareItem* item : items) {
        EXPECT_EQ(item->loads, 1);
    }
    ctrl->thaw();
    repainted();
    EXPECT_TRUE(log.drawn.empty());
    ctrl->thaw();
    repainted();
    EXPECT_EQ(screenAt(centreOf(0)), pictureColour(0));
    // Four rows of three: 3 + 4 x 89 pixels in units of 10.
    EXPECT_EQ(ctrl->GetScrollLines(wxVERTICAL), (3 + 4 * kPitch) / 10);

    // A selection repaints only the tiles it changes.
    ctrl->select(1);
    repainted();
    log.drawn.clear();
    ctrl->select(4);
    repainted();
    std::vector<int> drawn = log.drawn;
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{1, 4}));
}

TEST_F(ThumbnailCtrlTest, InsertingAndDeletingKeepTheMarkedIndexes)
{
    makeControl(wxThumbnailCtrl::kMultipleSelect, wxSize(300, 200), 6);
    ctrl->select(2);
    ctrl->select(4);
    ctrl->tag(4);
    ctrl->setFocusItem(2);
    // Deleting below a selection lowers it; the pointers at it are reset.
    ctrl->deleteItem(1);
    EXPECT_EQ(ctrl->getSelections(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(ctrl->isTagged(3));
    EXPECT_FALSE(ctrl->isTagged(4));
    EXPECT_EQ(ctrl->getFocusItem(), 2);
    // Deleting a selected item removes it from the selection.
    ctrl->deleteItem(1);
    EXPECT_EQ(ctrl->getSelections(), std::vector<int>{2});
    EXPECT_EQ(ctrl->getFocusItem(), 2);
    ctrl->deleteItem(2);
    EXPECT_TRUE(ctrl->getSelections().empty());
    EXPECT_FALSE(ctrl->isTagged(2));
    EXPECT_EQ(ctrl->getFocusItem(), -1);
    EXPECT_EQ(ctrl->getCount(), 3);

    // Inserting at or before a marked index raises it, after leaves it.
    ctrl->select(1);
    ctrl->tag(2);
    EXPECT_EQ(ctrl->insert(new SquareItem(7, log), 1), 1);
    EXPECT_EQ(ctrl->getSelections(), std::vector<int>{2});
    EXPECT_TRUE(ctrl->isTagged(3));
    EXPECT_EQ(ctrl->getFocusItem(), -1);
    EXPECT_EQ(ctrl->insert(new SquareItem(8, log), 99), 4);
    EXPECT_EQ(ctrl->getSelections(), std::vector<int>{2});

    // Select All, which the standard command reaches while there are items.
    wxUpdateUIEvent update(wxID_SELECTALL);
    ctrl->GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetEnabled());
    wxCommandEvent selectAll(wxEVT_MENU, wxID_SELECTALL);
    ctrl->GetEventHandler()->ProcessEvent(selectAll);
    EXPECT_EQ(ctrl->getSelections(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(ctrl->getFocusItem(), 4);
    EXPECT_TRUE(events.empty());
    ctrl->clear();
    EXPECT_TRUE(ctrl->getSelections().empty());
    wxUpdateUIEvent empty(wxID_SELECTALL);
    ctrl->GetEventHandler()->ProcessEvent(empty);
    EXPECT_FALSE(empty.GetEnabled());
}

TEST_F(ThumbnailCtrlTest, AnImageItemShowsItsFileShrunkToThePicture)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    const std::filesystem::path folder = testing_support::makeTempFolder("thumbnails");
    // A picture twice as wide as high, red on the left and blue on the right.
    wxImage picture(160, 80);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 160; ++x) {
            picture.SetRGB(x, y, x < 80 ? 200 : 0, 0, x < 80 ? 0 : 200);
        }
    }
    const wxString path = wxString::FromUTF8((folder / "wide.png").string());
    ASSERT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
    makeControl(0, wxSize(300, 200), 0);
    auto* item = new wxImageThumbnailItem(path);
    ctrl->append(item);
    ctrl->append(new wxImageThumbnailItem(wxString::FromUTF8((folder / "missing.png").string())));
    ASSERT_TRUE(item->getCachedBitmap().IsOk());
    EXPECT_EQ(item->getCachedBitmap().GetSize(), wxSize(80, 40));
    EXPECT_FALSE(ctrl->getItem(1)->load(ctrl, true));
    repainted();
    wxRect rect;
    ASSERT_TRUE(ctrl->getPictureRect(0, rect));
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // Centred in the picture rectangle: a band of 40 rows, the rest the face.
    EXPECT_EQ(screenAt(wxPoint(rect.x + 20, rect.y + 40)), wxColour(200, 0, 0));
    EXPECT_EQ(screenAt(wxPoint(rect.x + 60, rect.y + 40)), wxColour(0, 0, 200));
    EXPECT_EQ(screenAt(wxPoint(rect.x + 20, rect.y + 10)), face);
    EXPECT_EQ(screenAt(wxPoint(rect.x + 20, rect.y + 70)), face);
    ASSERT_TRUE(ctrl->getPictureRect(1, rect));
    EXPECT_EQ(screenAt(wxPoint(rect.x + 40, rect.y + 40)), face);

    // The image item class is registered with the toolkit's class
    // information and can be made by its name.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("wxImageThumbnailItem"));
    EXPECT_NE(dynamic_cast<wxImageThumbnailItem*>(made.get()), nullptr);
}
