// Paste Image on screen: the choice it starts from (the last one made while
// the program runs, "Picture" at first), what each choice makes of the
// pasted picture, and Cancel, which makes nothing and keeps the last choice.
#include <cstdint>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogRunner.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/ClipboardAccess.h"
#include "edit/CopyData.h"
#include "edit/CopyManager.h"
#include "edit/ui/PasteDestinationDialog.h"
#include "images/bmpBox.h"
#include "images/imageObj.h"
#include "library/LibMgr.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

// The user's settings folder moved into a folder of the test, where the
// kinds kept in the library store their pictures.
struct PasteImageUserFolder {
    PasteImageUserFolder() : root(testing_support::makeTempFolder("paste-image"))
    {
        getPrefMgr().setText(kPrefUserSettingsFolder, (root / "user").string() + "/");
    }
    testing_support::PreferencesGuard preferences;
    std::filesystem::path root;
};

struct PasteImageShown {
    int32_t choice = -1;
    bool pictureChecked = false;
    bool backdropChecked = false;
};

class PasteImageDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        floor = new plan(&document);
        document.setFloorPlan(1, std::unique_ptr<plan>(floor));
        view.setBasePlanPtr(floor);
    }

    // Opens the dialog for a 4 by 2 picture; the action works on it while
    // shown.
    int ask(PasteDestinationDialog& dialog, const std::function<void(PasteDestinationDialog&)>& act)
    {
        testing_support::WhenShown<PasteDestinationDialog> drive([&](PasteDestinationDialog& on) {
            settle(60);
            act(on);
        });
        return dialog.doModal();
    }

    static PasteImageShown read(PasteDestinationDialog& dialog)
    {
        PasteImageShown shown;
        shown.choice = dialog.getShownChoice();
        shown.pictureChecked = dialog.isButtonChecked(PasteDestinationDialog::kPictureButton);
        shown.backdropChecked = dialog.isButtonChecked(PasteDestinationDialog::kBackdropButton);
        return shown;
    }

    std::vector<bmpBox*> boxesOfFloor()
    {
        std::vector<bmpBox*> boxes;
        floor->forEachObject(
            [&boxes](lobject& object) {
                if (auto* box = dynamic_cast<bmpBox*>(&object)) {
                    boxes.push_back(box);
                }
            },
            VisitReach::member);
        return boxes;
    }

    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    wxUIActionSimulator user;
    Document document;
    plan* floor = nullptr;
    TovelView view;
    const ClipboardBitmap bitmap{4, 2, std::vector<uint32_t>(8, 0x336699)};
};

} // namespace

TEST_F(PasteImageDialog, TheFirstChoiceIsPictureThenTheLastOneMadeAndCancelMakesNothing)
{
    PasteImageUserFolder user;
    // Nothing has chosen yet in this run of the program.
    ASSERT_EQ(gLastPasteImageChoice, PasteDestinationDialog::kPicture);
    {
        PasteDestinationDialog dialog(&view, nullptr, bitmap);
        PasteImageShown shown;
        const int answer = ask(dialog, [&](PasteDestinationDialog& on) {
            shown = read(on);
            clickOn(this->user, on.getItemHandle(PasteDestinationDialog::kBackdropButton));
            testing_support::clickControl(on, IDOK);
        });
        EXPECT_GT(answer, 0);
        EXPECT_EQ(shown.choice, PasteDestinationDialog::kPicture);
        EXPECT_TRUE(shown.pictureChecked);
        EXPECT_FALSE(shown.backdropChecked);
        // A backdrop is kept in the library, not placed.
        EXPECT_TRUE(dialog.isDone());
        EXPECT_EQ(dialog.getResult(), nullptr);
        EXPECT_TRUE(boxesOfFloor().empty());
        EXPECT_EQ(gLastPasteImageChoice, PasteDestinationDialog::kBackdrop);
    }
    {
        // The next one starts from "Backdrop"; Cancel makes nothing and
        // keeps that choice.
        PasteDestinationDialog dialog(&view, nullptr, bitmap);
        PasteImageShown shown;
        const int answer = ask(dialog, [&](PasteDestinationDialog& on) {
            shown = read(on);
            clickOn(this->user, on.getItemHandle(PasteDestinationDialog::kPictureButton));
            testing_support::clickControl(on, IDCANCEL);
        });
        EXPECT_LE(answer, 0);
        EXPECT_EQ(shown.choice, PasteDestinationDialog::kBackdrop);
        EXPECT_TRUE(shown.backdropChecked);
        EXPECT_FALSE(shown.pictureChecked);
        EXPECT_FALSE(dialog.isDone());
        EXPECT_EQ(dialog.getResult(), nullptr);
        EXPECT_EQ(gLastPasteImageChoice, PasteDestinationDialog::kBackdrop);
    }
    {
        // "Picture" places a picture box of the picture in the view's plan.
        PasteDestinationDialog dialog(&view, nullptr, bitmap);
        ask(dialog, [&](PasteDestinationDialog& on) {
            clickOn(this->user, on.getItemHandle(PasteDestinationDialog::kPictureButton));
            testing_support::clickControl(on, IDOK);
        });
        ASSERT_TRUE(dialog.isDone());
        auto* box = dynamic_cast<bmpBox*>(dialog.getResult());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(boxesOfFloor(), std::vector<bmpBox*>{box});
        ASSERT_NE(box->getImage(), nullptr);
        EXPECT_EQ(box->getImage()->getWidth(), 4);
        EXPECT_EQ(box->getImage()->getHeight(), 2);
        EXPECT_EQ(gLastPasteImageChoice, PasteDestinationDialog::kPicture);
    }
    gLastPasteImageChoice = PasteDestinationDialog::kPicture;
}

// A picture on the clipboard pasted through the copy manager asks what it
// becomes; answered "Picture", a picture box of the plan is pasted and
// selected nowhere else; a value outside the four makes nothing.
TEST_F(PasteImageDialog, APastedPictureBecomesThePictureBoxChosen)
{
    struct ClipboardScope {
        explicit ClipboardScope(std::unique_ptr<ClipboardBackend> memory)
            : previous(ClipboardAccess::getInstance().setBackend(std::move(memory)))
        {
        }
        ~ClipboardScope() { ClipboardAccess::getInstance().setBackend(std::move(previous)); }
        std::unique_ptr<ClipboardBackend> previous;
    };
    auto memory = std::make_unique<MemoryClipboard>();
    memory->content().bitmap = bitmap;
    ClipboardScope clipboard(std::move(memory));
    HookGuard<PasteImageChooser> chooser{setPasteImageChooser, &pastePictureAsChosen};
    int32_t answer = PasteDestinationDialog::kPicture;
    HookGuard<DialogRunner> runner{setDialogRunner, [&answer](const DialogRequest& request) {
                                       EXPECT_EQ(request.resourceId, PasteDestinationDialog::kTemplate);
                                       return answer;
                                   }};
    pasteInfo info;
    info.destPlan = floor;
    info.view = &view;
    std::vector<lobject*> pasted;
    ASSERT_TRUE(CopyManager::getInstance().paste(info, pasted));
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_NE(dynamic_cast<bmpBox*>(pasted.front()), nullptr);
    EXPECT_EQ(boxesOfFloor().size(), 1u);

    answer = 7;
    pasted.clear();
    EXPECT_FALSE(CopyManager::getInstance().paste(info, pasted));
    EXPECT_TRUE(pasted.empty());
    EXPECT_EQ(boxesOfFloor().size(), 1u);
    gLastPasteImageChoice = PasteDestinationDialog::kPicture;
}

// Pasted with no view to go to (the clipboard's own paste passes none), a
// "Picture" goes into the plan of the front plan view.
TEST_F(PasteImageDialog, APictureWithNoViewGivenGoesToTheFrontPlanView)
{
    struct FrontView {
        explicit FrontView(TovelView* view) : previous(getFrontView()) { setFrontView(view); }
        ~FrontView() { setFrontView(previous); }
        TovelView* previous;
    } front(&view);
    lobject* made = nullptr;
    ASSERT_TRUE(PasteDestinationDialog::makeFromPicture(PasteDestinationDialog::kPicture, bitmap, nullptr, made));
    auto* box = dynamic_cast<bmpBox*>(made);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(boxesOfFloor(), std::vector<bmpBox*>{box});
}
