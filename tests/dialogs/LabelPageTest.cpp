// The label page of the object dialog (under Xvfb): fixture lines carrying
// label settings, their differing modes kept through OK, a typed text cut to
// its first 100 characters, and a selection without labels left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cad/Line.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/attributesDlg.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "text/labelInfo.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

constexpr int32_t kShowLabel = 9600;
constexpr int32_t kFirstMode = 9601;
constexpr int32_t kText = 9604;

// Derives from both bases so that one object can go into the dialog as an lobject and still carry
// label settings. The text goes in through setText, so a fixture text is under the same
// hundred-character limit as a typed one.
class LabelledLine : public Line, public genericLabelInfo {
public:
    LabelledLine(int32_t mode, const std::string& text) : Line(pvector(Location2(0, 0), Location2(10, 0)))
    {
        setMode(mode);
        setText(text);
    }
};

class LabelPageTest : public testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }

    // Answers the dialog's result, 1 after OK. The three mode boxes are read before act runs, so
    // states and shownModes describe the page as it opened, not what the user made of it. Both
    // vectors grow with each call, so indexes 0 to 2 belong to a test's first run.
    int run(std::vector<lobject*> objects, const std::function<void(attributesDlg&)>& act)
    {
        attributesDlg dialog(std::move(objects), false, nullptr, nullptr, kHasLabelPanel, -1, -1);
        return dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg& shown) {
            for (int mode = 0; mode < 3; ++mode) {
                auto* box = dynamic_cast<wxCheckBox*>(shown.getItemHandle(kFirstMode + mode, 0));
                // A box that is not found still adds an entry, unchecked and not shown, so that
                // the index stays equal to the mode: the box at kFirstMode + 2 is states[2].
                states.push_back(box != nullptr ? box->Get3StateValue() : wxCHK_UNCHECKED);
                shownModes.push_back(box != nullptr && box->IsShown());
            }
            act(shown);
        });
    }

    void pressOK(attributesDlg& dialog) { clickOn(user, dialog.FindWindow(wxID_OK)); }

    std::vector<wxCheckBoxState> states;
    std::vector<bool> shownModes;
    wxUIActionSimulator user;
    // Keeps the runner hook empty while a test runs, so that the dialog really opens and the
    // pointer has something to click.
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
};

TEST_F(LabelPageTest, DifferingModesShowNoChangeAndOKKeepsEach)
{
    LabelledLine a(0, "North");
    LabelledLine b(2, "South");
    // Starts as the opposite of what is expected, so a callback that does not run fails the test.
    bool textEnabled = true;
    std::string textShown;
    EXPECT_EQ(run({&a, &b}, [&](attributesDlg& dialog) {
                  textEnabled = dialog.isItemEnabled(kText, 0);
                  textShown = dialog.getItemText(kText, 0);
                  pressOK(dialog);
              }),
              1);
    EXPECT_EQ(states[0], wxCHK_UNDETERMINED);
    EXPECT_EQ(states[2], wxCHK_UNDETERMINED);
    // The second mode is never offered.
    EXPECT_EQ(shownModes, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(textEnabled);
    EXPECT_EQ(textShown, "No Change");
    EXPECT_EQ(a.getMode(), 0);
    EXPECT_EQ(b.getMode(), 2);
    EXPECT_EQ(a.getText(), "North");
    EXPECT_EQ(b.getText(), "South");
}

TEST_F(LabelPageTest, ATypedTextIsStoredAsItsFirstHundredCharacters)
{
    LabelledLine a(2, "Old");
    LabelledLine b(2, "Old");
    std::string typed;
    for (int i = 0; i < 150; ++i) {
        // The letters repeat every 26, so the first hundred run from 'a' to 'v' (99 % 26 is 21),
        // while the last hundred would begin with 'y'. A text cut at the wrong end or one letter
        // off therefore compares unequal.
        typed += char('a' + i % 26);
    }
    bool textEnabled = false;
    EXPECT_EQ(run({&a, &b}, [&](attributesDlg& dialog) {
                  textEnabled = dialog.isItemEnabled(kText, 0);
                  // The long text is pasted into the field, as typing it key by key takes seconds.
                  auto* field = dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(kText, 0));
                  clickOn(user, field);
                  // WriteText replaces a selection but otherwise inserts, so without this the
                  // field would keep "Old" beside the pasted text.
                  field->SelectAll();
                  field->WriteText(typed);
                  settle(30);
                  pressOK(dialog);
              }),
              1);
    EXPECT_TRUE(textEnabled);
    EXPECT_EQ(a.getText(), typed.substr(0, 100));
    EXPECT_EQ(b.getText(), typed.substr(0, 100));
}

TEST_F(LabelPageTest, ATickedShowLabelReachesBoth)
{
    LabelledLine a(0, "A");
    LabelledLine b(0, "B");
    a.setLabelHidden(true);
    EXPECT_EQ(run({&a, &b}, [&](attributesDlg& dialog) {
                  auto* box = dynamic_cast<wxCheckBox*>(dialog.getItemHandle(kShowLabel, 0));
                  // A three-state box may pass through another state before it is ticked. Three
                  // clicks cover one full round of the states, and the limit keeps a box that
                  // ignores clicks from looping forever.
                  for (int click = 0; click < 3 && box->Get3StateValue() != wxCHK_CHECKED; ++click) {
                      clickOn(user, box);
                  }
                  pressOK(dialog);
              }),
              1);
    EXPECT_FALSE(a.isLabelHidden());
    EXPECT_FALSE(b.isLabelHidden());
    EXPECT_EQ(a.getText(), "A");
    EXPECT_EQ(b.getText(), "B");
}

TEST_F(LabelPageTest, WithoutLabelObjectsThePageShowsAndOKChangesNothing)
{
    Line line(pvector(Location2(0, 0), Location2(10, 0)));
    // Copied before the dialog opens, as the dialog works on the line itself.
    const Line before(line);
    bool pageShown = false;
    EXPECT_EQ(run({&line}, [&](attributesDlg& dialog) {
                  pageShown = dialog.getItemHandle(kShowLabel, 0) != nullptr && dialog.getPageCount() == 1;
                  pressOK(dialog);
              }),
              1);
    EXPECT_TRUE(pageShown);
    EXPECT_TRUE(line.isSameAs(&before));
}

TEST(LabelInfoTest, TheTextKeepsAtMostAHundredCharactersWithoutSplittingOne)
{
    genericLabelInfo label;
    // 99 letters and then two-byte characters: the hundredth is kept whole.
    label.setText(std::string(99, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9");
    // The input is 99 one-byte letters and three two-byte characters, 105 bytes in all. The result
    // is 100 characters in 101 bytes, so the limit counts characters; a cut after 100 bytes would
    // leave a lone \xC3 at the end.
    EXPECT_EQ(label.getText(), std::string(99, 'x') + "\xC3\xA9");
    label.setText("short");
    EXPECT_EQ(label.getText(), "short");
}

} // namespace
