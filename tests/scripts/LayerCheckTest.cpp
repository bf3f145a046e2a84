// The check that keeps the layers below the window shell from including it:
// the program's own source passes, and small trees with one include each are
// refused or let through, the refusal naming the file and line. What a file
// reaches through the headers it includes counts as well.
#include <filesystem>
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

TEST(LayerCheck, IncludesOfTheWindowShellAndTheToolkitFromBelowAreRefused)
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
        {"foundation/Uses.h", "#pragma once\n#include \"foundation/ColourWx.h\"\n", "source/foundation/Uses.h:2:"},
        // Allowed: comments, the shell itself, folders above it, toolkit use in
        // source files, and a header that only bridges to the toolkit.
        {"model/Comment.cpp", "// #include \"app/frameWindow.h\" is what this file must not do\n", ""},
        {"app/Frame.cpp", "#include \"app/frameWindow.h\"\n", ""},
        {"edit/Tool.cpp", "#include \"app/basePlanWindow.h\"\n", ""},
        {"foundation/Draw.cpp", "#include <wx/menu.h>\n", ""},
        {"foundation/ColourWx.h", "#pragma once\n#include <wx/colour.h>\n", ""},
        {"model/Lower.cpp", "#include \"shell/PrefMgr.h\"\n#include \"appendix/Text.h\"\n", ""},
    };
    for (const Case& c : cases) {
        SourceTree tree("layer-check");
        tree.add(c.file, c.text);
        if (std::string(c.file) == "foundation/Uses.h") {
            tree.add("foundation/ColourWx.h", "#pragma once\n#include <wx/colour.h>\n");
        }
        const script_test::ScriptRun run = runLayerCheck(tree.root());
        if (*c.refusedAt == '\0') {
            EXPECT_EQ(run.exitCode, 0) << c.file << ": " << run.output;
        } else {
            EXPECT_EQ(run.exitCode, 1) << c.file << ": " << run.output;
            EXPECT_NE(run.output.find(c.refusedAt), std::string::npos) << c.file << ": " << run.output;
        }
    }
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
        {"a model header reaching wx through a dialog header",
         {{"model/Dialogish.h", "#pragma once\n#include <string>\n#include \"dialogs/Box.h\"\n"},
          {"dialogs/Box.h", "#pragma once\n#include <wx/dialog.h>\n"}},
         "source/model/Dialogish.h:3:", "dialogs/Box.h -> <wx/dialog.h>"},
        {"a model header reaching app/ two headers down",
         {{"model/Panel.h", "#pragma once\n#include \"dialogwidgets/Control.h\"\n"},
          {"dialogwidgets/Control.h", "#pragma once\n#include \"dialogs/Item.h\"\n"},
          {"dialogs/Item.h", "#pragma once\n#include \"app/coreWindow.h\"\n"}},
         "source/model/Panel.h:2:", "dialogwidgets/Control.h -> dialogs/Item.h -> app/coreWindow.h"},
        {"a document source reaching app/ through a progress header",
         {{"document/Read.cpp", "#include \"dialogs/Progress.h\"\n"},
          {"dialogs/Progress.h", "#pragma once\n#include \"dialogs/Modal.h\"\n"},
          {"dialogs/Modal.h", "#pragma once\n#include \"app/FinishableWindow.h\"\n"}},
         "source/document/Read.cpp:1:", "dialogs/Progress.h -> dialogs/Modal.h -> app/FinishableWindow.h"},
        {"a cad header reaching wx through a header of its own folder",
         {{"cad/Shape.h", "#pragma once\n#include \"cad/Inner.h\"\n"},
          {"cad/Inner.h", "#pragma once\n#include \"symbols/Sym.h\"\n"},
          {"symbols/Sym.h", "#pragma once\n#include <wx/bitmap.h>\n"}},
         "source/cad/Shape.h:2:", "cad/Inner.h -> symbols/Sym.h -> <wx/bitmap.h>"},
        // Let through: headers that include each other without reaching
        // either, a source reaching wx (sources may use the toolkit), and an
        // upper folder reaching app/.
        {"headers in a cycle that reach nothing",
         {{"model/A.h", "#pragma once\n#include \"model/B.h\"\n"},
          {"model/B.h", "#pragma once\n#include \"model/A.h\"\n#include <string>\n"}},
         "", ""},
        {"a model source reaching wx through a dialog header",
         {{"model/Open.cpp", "#include \"dialogs/Box.h\"\n"}, {"dialogs/Box.h", "#pragma once\n#include <wx/dialog.h>\n"}},
         "", ""},
        {"a dialog header reaching app/",
         {{"dialogs/Modal.h", "#pragma once\n#include \"app/FinishableWindow.h\"\n"},
          {"edit/Tool.h", "#pragma once\n#include \"dialogs/Modal.h\"\n"}},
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
