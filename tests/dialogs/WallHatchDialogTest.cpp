// A wall hatch's own dialog, driven under Xvfb: opening the hatch shows the
// wall hatch dialog with its fill and layer pages, and nothing opens while
// another dialog is up.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/notebook.h>

#include "dialogs/DialogDriving.h"
#include "dialogs/modalDialog.h"
#include "dialogs/wallHatchDialog.h"
#include "document/Document.h"
#include "edit/edit.h"
#include "openings/whatch.h"
#include "shell/TovelView.h"

TEST(WallHatchDialogOpen, AHatchOpensTheWallHatchDialogAndNoneWhileAnotherDialogIsUp)
{
    Document document;
    TovelView view;
    dialog_driving::showFirstFloor(document, view);
    whatch hatch(&document);
    std::string title;
    bool ownDialog = false;
    int pages = 0;
    const int answer = dialog_driving::openObjectDialog(view, hatch, {&hatch}, [&](attributesDlg& shown) {
        ownDialog = dynamic_cast<wallHatchDialog*>(&shown) != nullptr;
        title = shown.GetTitle().utf8_string();
        if (wxNotebook* book = shown.getSheetBook()) {
            pages = static_cast<int>(book->GetPageCount());
        }
        shown.dismissDialog(0);
    });
    EXPECT_TRUE(ownDialog);
    EXPECT_EQ(title, "Wall Hatch Specification");
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(answer, 0);

    // Another dialog up: the hatch opens none and answers 0 at once.
    modalDialog* const before = gCurrentDialog;
    wallHatchDialog other({&hatch}, false, nullptr, nullptr);
    gCurrentDialog = &other;
    bool shownAgain = false;
    const int refused = dialog_driving::openObjectDialog(view, hatch, {&hatch}, [&](attributesDlg& shown) {
        shownAgain = true;
        shown.dismissDialog(0);
    });
    gCurrentDialog = before;
    EXPECT_FALSE(shownAgain);
    EXPECT_EQ(refused, 0);
}
