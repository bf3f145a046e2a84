// The check that keeps the model apart from the windows: the program's own
// source passes, a copy of it with one forbidden include planted is refused,
// and small trees with one include each are refused or let through, the
// refusal naming the file and line. What a file reaches through the headers
// it includes counts as well.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "scripts/ScriptTestSupport.h"

namespace fs = std::filesystem;

namespace {

script_test::ScriptRun runLayerCheck(const fs::path& sourceFolder)
{
    return script_test::runScript("check-layers", sourceFolder);
}

// A source tree of its own for one case.
class SourceTree : public script_test::ScratchTree {
public:
    explicit SourceTree(const std::string& name) : ScratchTree(name, "source") {}
};

} // namespace

TEST(LayerCheck, TheProgramsSourcePasses)
{
    const script_test::ScriptRun run = runLayerCheck(script_test::checkoutFolder() / "source");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "");
}

TEST(LayerCheck, AForbiddenIncludePlantedInACopyOfTheProgramsSourceIsRefused)
{
    // One include of each kind, planted in a model header of the real tree
    // that many files include, so that the refusal of the planted line and of
    // its includers is what the copy of the program's own tree gives.
    const char* planted[] = {"<wx/window.h>", "\"app/frameWindow.h\"", "\"dialogs/modalDialog.h\"",
                             "\"dialogwidgets/dialogItemAccess.h\"", "\"terrain/ui/Planted.h\""};
    for (const char* include : planted) {
        script_test::ScratchTree copy("layer-check-copy");
        std::filesystem::copy(script_test::checkoutFolder() / "source", copy.root() / "source",
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(copy.root() / "scripts");
        std::filesystem::copy_file(script_test::checkoutFolder() / "scripts" / "layers-pending",
                                   copy.root() / "scripts" / "layers-pending");
        copy.add("source/terrain/ui/Planted.h", "#pragma once\n");
        {
            std::ofstream header(copy.root() / "source" / "model" / "lobject.h", std::ios::app);
            header << "#include " << include << "\n";
            ASSERT_TRUE(header.good());
        }
        const script_test::ScriptRun clean = runLayerCheck(copy.root() / "source");
        EXPECT_EQ(clean.exitCode, 1) << include << ": " << clean.output;
        EXPECT_NE(clean.output.find("source/model/lobject.h:"), std::string::npos) << include << ": " << clean.output;
        std::string shown = include;
        if (shown.front() == '"') {
            shown = shown.substr(1, shown.size() - 2);
        }
        EXPECT_NE(clean.output.find(shown), std::string::npos) << include << ": " << clean.output;
        // A model source that includes the header is refused with the chain.
        EXPECT_NE(clean.output.find("through model/lobject.h -> "), std::string::npos) << include << ": " << clean.output;
    }
}

TEST(LayerCheck, IncludesOfTheWindowsAndTheToolkitFromTheModelAreRefused)
{
    struct Case {
        const char* file;
        const char* text;
        // Empty when the include is allowed; else the place the refusal names.
        const char* refusedAt;
    };
    const Case cases[] = {
        {"model/Seen.cpp", "#include <string>\n\n#include \"app/frameWindow.h\"\n", "source/model/Seen.cpp:3:"},
        {"error/Spaced.cpp", "  #  include <app/basePlanWindow.h>\n", "source/error/Spaced.cpp:1:"},
        {"document/Doc.h", "#pragma once\n#include \"app/mdiWindow.h\"\n", "source/document/Doc.h:2:"},
        {"shell/Service.cpp", "#include \"app/MenuMgr.h\"\n", "source/shell/Service.cpp:1:"},
        {"cad/Shape.cpp", "#include \"app/StatusText.h\"\n", "source/cad/Shape.cpp:1:"},
        {"foundation/Model.h", "#pragma once\n#include <wx/string.h>\n", "source/foundation/Model.h:2:"},
        {"foundation/Draw.cpp", "#include <wx/menu.h>\n", "source/foundation/Draw.cpp:1:"},
        {"foundation/ColourWx.h", "#pragma once\n#include <wx/colour.h>\n", "source/foundation/ColourWx.h:2:"},
        {"edit/Tool.cpp", "#include \"app/basePlanWindow.h\"\n", "source/edit/Tool.cpp:1:"},
        {"terrain/Grid.cpp", "#include \"dialogs/progressDlg.h\"\n", "source/terrain/Grid.cpp:1:"},
        {"library/Db.h", "#pragma once\n#include \"dialogwidgets/TreeControl.h\"\n", "source/library/Db.h:2:"},
        {"terrain/Model.cpp", "#include \"terrain/ui/Wizard.h\"\n", "source/terrain/Model.cpp:1:"},
        {"view3d/Scene.cpp", "#include \"library/ui/Panel.h\"\n", "source/view3d/Scene.cpp:1:"},
        // Allowed: comments, the window folders and the ui/ folders, which
        // may use the toolkit and each other, and model headers of the tree.
        {"model/Comment.cpp", "// #include \"app/frameWindow.h\" is what this file must not do\n", ""},
        {"app/Frame.cpp", "#include \"app/frameWindow.h\"\n", ""},
        {"dialogs/Box.cpp", "#include <wx/dialog.h>\n#include \"app/frameWindow.h\"\n", ""},
        {"host/Glx.cpp", "#include <wx/glcanvas.h>\n", ""},
        {"terrain/ui/Wizard.cpp", "#include <wx/wizard.h>\n#include \"dialogs/modalDialog.h\"\n", ""},
        {"edit/ui/Tool.cpp", "#include \"app/basePlanWindow.h\"\n#include \"library/ui/Panel.h\"\n", ""},
        {"model/Lower.cpp", "#include \"shell/PrefMgr.h\"\n#include \"appendix/Text.h\"\n#include \"guide/Text.h\"\n", ""},
    };
    for (const Case& c : cases) {
        SourceTree tree("layer-check");
        tree.add(c.file, c.text);
        const script_test::ScriptRun run = runLayerCheck(tree.root());
        if (*c.refusedAt == '\0') {
            EXPECT_EQ(run.exitCode, 0) << c.file << ": " << run.output;
        } else {
            EXPECT_EQ(run.exitCode, 1) << c.file << ": " << run.output;
            EXPECT_NE(run.output.find(c.refusedAt), std::string::npos) << c.file << ": " << run.output;
        }
    }
}

TEST(LayerCheck, APendingFileIsLetThroughUntilItIsClean)
{
    // The list of files still waiting to move lets their refusals through
    // and reports an entry that is no longer needed, so it only shrinks.
    script_test::ScratchTree tree("layer-check-pending");
    tree.add("source/model/Waits.cpp", "#include \"app/frameWindow.h\"\n");
    tree.add("source/model/Clean.cpp", "#include <string>\n");
    tree.add("scripts/layers-pending", "# waiting\nmodel/Waits.cpp\n");
    script_test::ScriptRun run = runLayerCheck(tree.root() / "source");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "");

    tree.add("scripts/layers-pending", "model/Waits.cpp\nmodel/Clean.cpp\nmodel/Gone.cpp\n");
    run = runLayerCheck(tree.root() / "source");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("source/model/Clean.cpp is listed"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("source/model/Gone.cpp is listed"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Waits.cpp"), std::string::npos) << run.output;

    // A file moved to a ui/ folder no longer needs its entry either.
    tree.add("scripts/layers-pending", "model/ui/Moved.cpp\n");
    tree.add("source/model/ui/Moved.cpp", "#include \"app/frameWindow.h\"\n");
    tree.add("source/model/Waits.cpp", "#include <string>\n");
    run = runLayerCheck(tree.root() / "source");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("source/model/ui/Moved.cpp is listed"), std::string::npos) << run.output;
}

TEST(LayerCheck, EveryRefusedIncludeIsNamed)
{
    SourceTree tree("layer-check-all");
    tree.add("model/A.cpp", "#include \"app/TovelView.h\"\n#include \"app/PrefMgr.h\"\n");
    tree.add("document/B.cpp", "#include \"shell/PrefMgr.h\"\n#include \"app/frameWindow.h\"\n");
    const script_test::ScriptRun run = runLayerCheck(tree.root());
    EXPECT_EQ(run.exitCode, 1);
    for (const char* place : {"source/model/A.cpp:1:", "source/model/A.cpp:2:", "source/document/B.cpp:2:"}) {
        EXPECT_NE(run.output.find(place), std::string::npos) << place << "\n" << run.output;
    }
    EXPECT_EQ(run.output.find("source/document/B.cpp:1:"), std::string::npos) << run.output;
}

TEST(LayerCheck, WhatAFileReachesThroughTheHeadersItIncludesCounts)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> files;
        // Empty when the tree is let through; else the place and the chain
        // the refusal names.
        const char* refusedAt;
        const char* chain;
    };
    const Case cases[] = {
        {"a model header reaching a dialog header through a model header",
         {{"model/Dialogish.h", "#pragma once\n#include <string>\n#include \"model/Boxed.h\"\n"},
          {"model/Boxed.h", "#pragma once\n#include \"dialogs/Box.h\"\n"},
          {"dialogs/Box.h", "#pragma once\n#include <wx/dialog.h>\n"}},
         "source/model/Dialogish.h:3:", "model/Boxed.h -> dialogs/Box.h"},
        {"a model header reaching the dialog widgets two headers down",
         {{"model/Panel.h", "#pragma once\n#include \"model/Control.h\"\n"},
          {"model/Control.h", "#pragma once\n#include \"shell/Item.h\"\n"},
          {"shell/Item.h", "#pragma once\n#include \"dialogwidgets/Control.h\"\n"}},
         "source/model/Panel.h:2:", "model/Control.h -> shell/Item.h -> dialogwidgets/Control.h"},
        {"a document source reaching app/ through a progress header",
         {{"document/Read.cpp", "#include \"document/Progress.h\"\n"},
          {"document/Progress.h", "#pragma once\n#include \"shell/Modal.h\"\n"},
          {"shell/Modal.h", "#pragma once\n#include \"app/FinishableWindow.h\"\n"}},
         "source/document/Read.cpp:1:", "document/Progress.h -> shell/Modal.h -> app/FinishableWindow.h"},
        {"a cad header reaching wx through a header of its own folder",
         {{"cad/Shape.h", "#pragma once\n#include \"cad/Inner.h\"\n"},
          {"cad/Inner.h", "#pragma once\n#include \"symbols/Sym.h\"\n"},
          {"symbols/Sym.h", "#pragma once\n#include <wx/bitmap.h>\n"}},
         "source/cad/Shape.h:2:", "cad/Inner.h -> symbols/Sym.h -> <wx/bitmap.h>"},
        {"a model source reaching wx through a dialog header",
         {{"model/Open.cpp", "#include \"model/Opener.h\"\n"},
          {"model/Opener.h", "#pragma once\n#include \"terrain/ui/Box.h\"\n"},
          {"terrain/ui/Box.h", "#pragma once\n#include <wx/dialog.h>\n"}},
         "source/model/Open.cpp:1:", "model/Opener.h -> terrain/ui/Box.h"},
        {"a model source reaching wx through a host header",
         {{"view3d/Scene.cpp", "#include \"host/Gl.h\"\n"}, {"host/Gl.h", "#pragma once\n#include <wx/glcanvas.h>\n"}},
         "source/view3d/Scene.cpp:1:", "host/Gl.h -> <wx/glcanvas.h>"},
        // Let through: headers that include each other without reaching
        // either, and window folders reaching app/ and wx.
        {"headers in a cycle that reach nothing",
         {{"model/A.h", "#pragma once\n#include \"model/B.h\"\n"},
          {"model/B.h", "#pragma once\n#include \"model/A.h\"\n#include <string>\n"}},
         "", ""},
        {"a dialog header reaching app/",
         {{"dialogs/Modal.h", "#pragma once\n#include \"app/FinishableWindow.h\"\n"},
          {"edit/ui/Tool.h", "#pragma once\n#include \"dialogs/Modal.h\"\n"}},
         "", ""},
        {"a ui/ source reaching the model and the toolkit",
         {{"terrain/ui/Wizard.cpp", "#include \"terrain/Grid.h\"\n#include \"host/Gl.h\"\n"},
          {"terrain/Grid.h", "#pragma once\n#include <vector>\n"},
          {"host/Gl.h", "#pragma once\n#include <wx/glcanvas.h>\n"}},
         "", ""},
    };
    for (const Case& c : cases) {
        SourceTree tree("layer-check-reach");
        for (const auto& [file, text] : c.files) {
            tree.add(file, text);
        }
        const script_test::ScriptRun run = runLayerCheck(tree.root());
        if (*c.refusedAt == '\0') {
            EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.output;
        } else {
            EXPECT_EQ(run.exitCode, 1) << c.what << ": " << run.output;
            EXPECT_NE(run.output.find(c.refusedAt), std::string::npos) << c.what << ": " << run.output;
            EXPECT_NE(run.output.find(c.chain), std::string::npos) << c.what << ": " << run.output;
        }
    }
}
