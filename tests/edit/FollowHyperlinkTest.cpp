// Follow Hyperlink on the selection: each selected text opens its link in
// selection order through the desktop's opener, other objects are passed
// over; web and mail addresses open at once, anything else only after the
// user agrees, and a link that could start a program never opens.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "app/frameWindow.h"
#include "common/StateGuards.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditCommandBehavior.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "host/SystemMessageBox.h"
#include "text/FollowHyperlinkCommand.h"
#include "text/textObj.h"
#include "wall/Wall.h"

namespace follow_hyperlink_tests {
namespace {

using testing_support::HookGuard;

// Both ways out to the desktop are replaced by lambdas that record what they are given, so no link
// is really opened and no box waits for a user. The lambdas use the members through this, so the
// records and the answer are declared before the hooks and outlive them.
class FollowHyperlinkTest : public edittest::ModeFixture {
protected:
    // Runs the command as the window would, by a mouse release on the behaviour made from its
    // code. The optional current object is set as the one being edited, which lets a link be
    // followed with an empty selection.
    void run(const std::vector<lobject*>& selection, lobject* current = nullptr)
    {
        auto* controller = new edit(mView);
        controller->selectObjects(selection);
        if (current != nullptr) {
            controller->setObject(current);
        }
        controller->pushBehavior(EditBehaviorFactory::create(FollowHyperlinkCommand::kBehaviorCode, *controller));
        info().setEdit(controller);
        auto& command = dynamic_cast<EditCommandBehavior&>(*controller->getBehaviors().front());
        EXPECT_EQ(command.getCommandId(), kFollowHyperlinkCommand);
        std::vector<lobject*> changed;
        EXPECT_TRUE(command.mouseUp(changed, nullptr, nullptr));
    }

    std::vector<std::string> opened;
    std::vector<std::string> boxes;
    // No is the default, so a question that a test does not expect leaves the link unopened.
    int answer = host::kIdNo;
    MessageModeGuard mode{kModeMessageBox};
    // The target is recorded before the result is chosen, so a failed attempt also appears in
    // opened. Any target containing "broken" reports failure.
    HookGuard<DocumentOpener> opener{setDocumentOpener, [this](const std::string& target) {
                                         opened.push_back(target);
                                         return target.find("broken") == std::string::npos;
                                     }};
    HookGuard<host::MessageBoxAnswerer> answers{host::setMessageBoxAnswerer,
                                                [this](const host::MessageBoxRequest& request) {
                                                    boxes.push_back(request.text);
                                                    return answer;
                                                }};
};

} // namespace

TEST_F(FollowHyperlinkTest, SelectedTextsOpenTheirLinksInSelectionOrderAndWallsArePassedOver)
{
    textObj first(nullptr);
    textObj second(nullptr);
    textObj bare(nullptr);
    Wall wall;
    first.setHyperlink("https://example.com/deck");
    second.setHyperlink("mailto:builder@example.com");
    // The second text is selected first, so its mail address has to come first in the result. The
    // wall is no text and bare has no link; both are passed over.
    run({&second, &wall, &bare, &first});
    EXPECT_EQ(opened, (std::vector<std::string>{"mailto:builder@example.com", "https://example.com/deck"}));
    EXPECT_TRUE(boxes.empty()) << "web and mail addresses open without a question";

    // The record grows from run to run, so it is emptied before each new expectation.
    opened.clear();
    run({&wall}, &wall);
    EXPECT_TRUE(opened.empty()) << "nothing suitable selected";
    run({}, &first);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/deck"}) << "the one object being edited";
}

TEST_F(FollowHyperlinkTest, OtherLinksAskFirstProgramsNeverOpenAndAFailureIsReported)
{
    struct Case {
        std::string link;
        int answer;
        bool opens;
        size_t questions;
    };
    // The same path is tried with both answers to show that the answer decides. The last two rows
    // stay closed in spite of a Yes: a script, and a web address with a space and a line break in
    // it, which does not count as one that opens at once.
    const Case cases[] = {
        {"/plans/notes.txt", host::kIdNo, false, 1},
        {"/plans/notes.txt", host::kIdYes, true, 1},
        {"file:///plans/site.pdf", host::kIdYes, true, 1},
        {"ftp://example.com/plans", host::kIdNo, false, 1},
        {"/plans/setup.sh", host::kIdYes, false, 1},
        {"https://example.com/a b\n", host::kIdYes, false, 1},
    };
    for (const Case& c : cases) {
        textObj text(nullptr);
        text.setHyperlink(c.link);
        opened.clear();
        boxes.clear();
        // The answerer reads this member when the box appears, so it has to be set before the run.
        answer = c.answer;
        run({}, &text);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.link;
        EXPECT_EQ(boxes.size(), c.questions) << c.link;
        // This picks the rows that stayed closed although the user said Yes. Their one box must be
        // the refusal, not a question.
        if (!c.opens && c.answer == host::kIdYes && !boxes.empty()) {
            EXPECT_NE(boxes[0].find("will not be opened"), std::string::npos) << boxes[0];
        }
    }
    textObj broken(nullptr);
    broken.setHyperlink("https://example.com/broken");
    boxes.clear();
    // A web address opens without a question, so the one box expected here is the report of the
    // failure.
    run({}, &broken);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("could not be opened"), std::string::npos) << boxes[0];
}

} // namespace follow_hyperlink_tests
