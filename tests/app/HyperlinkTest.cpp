// Links of text objects: what opens at once, what is refused, and what asks
// first. The launches are caught before they reach the desktop.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/frameWindow.h"
#include "app/inetutil.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "host/SystemMessageBox.h"

namespace fs = std::filesystem;
using testing_support::HookGuard;

TEST(Hyperlink, TargetsOpenAreRefusedOrAskFirst)
{
    testing_support::ensureGui();
    const fs::path root = testing_support::makeTempFolder("links");
    const fs::path tool = root / "tool";
    testing_support::writeFile(tool, "#!/bin/sh\n");
    fs::permissions(tool, fs::perms::owner_all);
    const fs::path notes = root / "notes.TXT";
    testing_support::writeFile(notes, "notes");

    std::vector<std::string> opened;
    std::vector<std::string> boxes;
    int answer = host::kIdNo;
    MessageModeGuard mode(kModeMessageBox);
    HookGuard<DocumentOpener> opener(setDocumentOpener, [&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    HookGuard<host::MessageBoxAnswerer> answers(host::setMessageBoxAnswerer, [&](const host::MessageBoxRequest& r) {
        // The box wraps long lines: the words are compared.
        std::string text = r.text;
        std::replace(text.begin(), text.end(), '\n', ' ');
        boxes.push_back(text);
        return answer;
    });
    enum Outcome { opens, refused, asks };
    struct Case {
        std::string target;
        Outcome outcome;
    };
    const Case cases[] = {
        {notes.string(), opens},
        {"http://www.example.com/page", opens},
        {"https://www.example.com/page", opens},
        {"mailto://someone@example.com", opens},
        {"/plans/House.plan", opens},
        {"/plans/", opens},
        {"/plans/setup.EXE", refused},
        {"/plans/install.sh", refused},
        {"/plans/olvaro.desktop", refused},
        {"/plans/tool.AppImage", refused},
        {"/plans/show.sct", refused}, // on both lists: refused
        {tool.string(), refused},     // no extension, but the executable bit
        {"file:///plans/setup.exe", refused},
        {"file:///plans/readme.txt", opens},
        {"/plans/data.unknownext", asks},
        {"www.example.org/page", asks},
        {"www.example.com", refused}, // ".com" is a program
    };
    for (const Case& c : cases) {
        opened.clear();
        boxes.clear();
        openHyperlink(c.target);
        switch (c.outcome) {
        case opens:
            EXPECT_EQ(opened, std::vector<std::string>{c.target}) << c.target;
            EXPECT_TRUE(boxes.empty()) << c.target;
            break;
        case refused:
            EXPECT_TRUE(opened.empty()) << c.target;
            ASSERT_EQ(boxes.size(), 1u) << c.target;
            EXPECT_NE(boxes[0].find("will not be opened because it may start a program"), std::string::npos)
                << boxes[0];
            break;
        case asks:
            EXPECT_TRUE(opened.empty()) << c.target << ": opened after No";
            ASSERT_EQ(boxes.size(), 1u) << c.target;
            EXPECT_NE(boxes[0].find("may open a file or program that could be unsafe"), std::string::npos)
                << boxes[0];
            break;
        }
    }
    // Yes to the question opens the link.
    answer = host::kIdYes;
    opened.clear();
    openHyperlink("/plans/data.unknownext");
    EXPECT_EQ(opened, std::vector<std::string>{"/plans/data.unknownext"});
}
