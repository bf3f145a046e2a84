// The check that refuses file-local names two sources of one target share
// (they would clash in a unity batch): the program's own checkout passes,
// and small checkouts with one repeat each are refused with the name and
// both files, or let through when the two names cannot meet. Listed repeats
// pass, and a listed repeat that is gone is reported.
#include <string>

#include <gtest/gtest.h>

#include "scripts/ScriptTestSupport.h"

namespace {

using UnityCheckRun = script_test::ScriptRun;

// Only the tree comes from the caller: runScript takes the script itself from the real checkout,
// even when the folder is a scratch one. Standard error is merged into the output, so a test that
// expects an empty output also expects no warnings. A run that could not be started or did not
// exit normally gives -1, which matches neither 0 nor 1.
UnityCheckRun runUnityCheck(const std::filesystem::path& checkout)
{
    return script_test::runScript("check-unity-names", checkout);
}

// A checkout of its own for one case (source/, tests/, scripts/).
using Checkout = script_test::ScratchTree;

} // namespace

TEST(UnityNamesCheck, TheProgramsCheckoutPasses)
{
    // This runs on the real sources, so a repeat newly added to them fails here. The streamed
    // output then shows which names and files are meant.
    const UnityCheckRun run = runUnityCheck(script_test::checkoutFolder());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "");
}

TEST(UnityNamesCheck, AFileLocalNameInTwoSourcesOfOneTargetIsRefused)
{
    // first and second are the texts of First.cpp and Second.cpp, and name is the one name both of
    // them define.
    struct Case {
        const char* what;
        const char* first;
        const char* second;
        const char* name;
    };
    // Names are compared, not signatures or kinds: helper(int) and helper(double) would be valid
    // overloads in one batch, yet the pair must be refused. Likewise a template meets a plain
    // function, a using alias meets a typedef, and a macro meets a variable. In the static
    // functions row the second text also holds other(), which has no partner, so the name asked
    // for has to be tidy.
    const Case cases[] = {
        {"functions of anonymous namespaces", "namespace {\nint helper(int a) { return a; }\n}\n",
         "namespace {\ndouble helper(double a)\n{\n    return a * 2;\n}\n} // namespace\n", "helper"},
        {"static functions", "static void tidy() {}\n", "namespace { void other() {} }\nstatic bool tidy(int) { return true; }\n",
         "tidy"},
        {"constants of anonymous namespaces", "namespace {\nconstexpr int kLimit = 3;\n}\n",
         "namespace {\nconst double kLimit{2.5};\n}\n", "kLimit"},
        {"constants at namespace scope", "namespace plan {\nconstexpr int kRows = 3;\n}\n",
         "namespace plan {\nconst char* const kRows = \"x\";\n}\n", "kRows"},
        {"types", "namespace {\nstruct Pair {\n    int a;\n};\n}\n",
         "namespace {\nclass Pair : public Base {\n};\n}\n", "Pair"},
        {"aliases", "namespace {\nusing Row = int;\n}\n", "namespace {\ntypedef long Row;\n}\n", "Row"},
        {"templates", "namespace {\ntemplate <typename T>\nT twice(T v) { return v + v; }\n}\n",
         "namespace {\nint twice(int v) { return 2 * v; }\n}\n", "twice"},
        {"macros left defined", "#define SQUARE(x) ((x) * (x))\n", "namespace {\nint SQUARE = 2;\n}\n", "SQUARE"},
        {"the same macro", "#define MAX_ROWS 3\n", "#define MAX_ROWS 4\n", "MAX_ROWS"},
        {"test helpers", "namespace {\nvoid expectClose(double) {}\n}\n",
         "namespace {\nvoid expectClose(double, double) {}\n}\n", "expectClose"},
        // An operator's own symbol is no initialiser: what follows its
        // definition is still read.
        {"names after operator definitions",
         "Face& Face::operator=(const Face& other)\n{\n    return *this;\n}\n"
         "bool Face::operator==(const Face&) const { return true; }\n"
         "int Face::operator()(int a) { return a; }\nnamespace {\nbool convex(int) { return true; }\n}\n",
         "namespace {\nbool convex(int a)\n{\n    return a > 0;\n}\n}\n", "convex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pair is tried as program sources and as test sources. Both files lie in the same
        // folder, which puts them in one target either way.
        for (const char* folder : {"source/plan/", "tests/plan/"}) {
            SCOPED_TRACE(folder);
            // Made inside the inner loop, so the destructor removes the tree before the next
            // folder is tried. Otherwise the files below source/plan/ would still be there during
            // the tests/plan/ run.
            Checkout checkout("unity-names-repeat");
            checkout.add(std::string(folder) + "First.cpp", c.first);
            checkout.add(std::string(folder) + "Second.cpp", c.second);
            const UnityCheckRun run = runUnityCheck(checkout.root());
            EXPECT_EQ(run.exitCode, 1) << run.output;
            // The colon and space before the name tie the match to the place where the report
            // states it; the bare word could also turn up elsewhere in the text.
            EXPECT_NE(run.output.find(std::string(": ") + c.name), std::string::npos) << run.output;
            EXPECT_NE(run.output.find(std::string(folder) + "First.cpp:"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find(std::string(folder) + "Second.cpp:"), std::string::npos) << run.output;
        }
    }
}

TEST(UnityNamesCheck, NamesThatCannotMeetInABatchPass)
{
    // Unlike the refused cases, these carry their own paths, because in some rows the path alone
    // keeps the names apart.
    struct Case {
        const char* what;
        const char* first;
        const char* firstPath;
        const char* second;
        const char* secondPath;
    };
    // Several rows use the same two helper() texts and differ only in folder: source against
    // tests, tests/a against tests/b, and source/main/Main.cpp against another source. The others
    // share a folder tree that could be batched and rely on the text. In the test cases row, TEST
    // and TEST_F look like functions defined in both files, but must not count as names. In the
    // macro row, ROWS is undefined again before A.cpp ends, so B.cpp can define it anew.
    const Case cases[] = {
        {"different names", "namespace {\nint helperA() { return 1; }\n}\n", "source/a/A.cpp",
         "namespace {\nint helperB() { return 2; }\n}\n", "source/b/B.cpp"},
        {"different targets", "namespace {\nint helper() { return 1; }\n}\n", "source/a/A.cpp",
         "namespace {\nint helper() { return 2; }\n}\n", "tests/a/ATest.cpp"},
        {"different test executables", "namespace {\nint helper() { return 1; }\n}\n", "tests/a/ATest.cpp",
         "namespace {\nint helper() { return 2; }\n}\n", "tests/b/BTest.cpp"},
        {"different named namespaces", "namespace a {\nnamespace {\nint helper() { return 1; }\n}\n}\n",
         "source/a/A.cpp", "namespace b {\nnamespace {\nint helper() { return 2; }\n}\n}\n", "source/b/B.cpp"},
        {"members and locals", "struct A {\n    static int helper();\n    static const int kRows = 2;\n};\n",
         "source/a/A.cpp", "int f()\n{\n    static const int kRows = 3;\n    int helper = kRows;\n    return helper;\n}\n",
         "source/b/B.cpp"},
        {"definitions of declared functions",
         "namespace plan {\nint helper(int a) { return a; }\n}\nint plan::other() { return 1; }\n", "source/a/A.cpp",
         "namespace plan {\nint helper(double a);\n}\nint plan::other(int) { return 2; }\n", "source/b/B.cpp"},
        {"a macro taken back", "#define ROWS 3\nint f() { return ROWS; }\n#undef ROWS\n", "source/a/A.cpp",
         "#define ROWS 4\n", "source/b/B.cpp"},
        {"test cases", "namespace {\nTEST(A, B) {}\nTEST_F(C, D) {}\n}\n", "tests/a/ATest.cpp",
         "namespace {\nTEST(A, C) {}\nTEST_F(C, E) {}\n}\n", "tests/a/BTest.cpp"},
        {"names in comments and texts", "// helper()\nnamespace { const char* kA = \"int helper() {}\"; }\n",
         "source/a/A.cpp", "namespace {\n/* int helper() */ const char* kB = R\"(helper())\";\n}\n", "source/b/B.cpp"},
        {"the program's entry point", "namespace {\nint helper() { return 1; }\n}\n", "source/main/Main.cpp",
         "namespace {\nint helper() { return 2; }\n}\n", "source/b/B.cpp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Checkout checkout("unity-names-apart");
        checkout.add(c.firstPath, c.first);
        checkout.add(c.secondPath, c.second);
        const UnityCheckRun run = runUnityCheck(checkout.root());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output, "");
    }
}

// A using directive or declaration at file scope reaches the later sources of
// its batch: a header's name it brings in meets another source's own name.
TEST(UnityNamesCheck, AHeadersNameThatAUsingBringsInMeetsAFileLocalNameOfAnotherSource)
{
    // Two names are declared so that a using declaration of Row can be told from a directive that
    // brings in helper as well.
    const char* const header = "#pragma once\nnamespace plan_test {\nint helper(int a);\nstruct Row {};\n}\n";
    // The last four rows each take away one condition of a clash: the using names something else,
    // the other source's name differs, that name sits inside plan, or the using ends with its
    // function.
    const struct {
        const char* what;
        const char* user;
        const char* other;
        int exitCode;
    } cases[] = {
        {"a using directive", "using namespace plan_test;\nint f() { return helper(1); }\n",
         "namespace {\nint helper() { return 2; }\n}\n", 1},
        {"a using declaration", "using plan_test::Row;\n", "namespace {\nstruct Row { int a; };\n}\n", 1},
        {"a using declaration of another name", "using plan_test::Row;\n", "namespace {\nint helper() { return 2; }\n}\n",
         0},
        {"a name of its own", "using namespace plan_test;\n", "namespace {\nint otherHelper() { return 2; }\n}\n", 0},
        {"a name inside a namespace of its own", "using namespace plan_test;\n",
         "namespace plan {\nnamespace {\nint helper() { return 2; }\n}\n}\n", 0},
        {"a using inside a function", "int f()\n{\n    using namespace plan_test;\n    return helper(1);\n}\n",
         "namespace {\nint helper() { return 2; }\n}\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Checkout checkout("unity-names-using");
        checkout.add("tests/plan/PlanSupport.h", header);
        checkout.add("tests/plan/UserTest.cpp", c.user);
        checkout.add("tests/plan/OtherTest.cpp", c.other);
        const UnityCheckRun run = runUnityCheck(checkout.root());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        // A refusal has to name three places: the file-local name, the header's declaration and
        // the using that joins them. In both refused rows the using is the first line of
        // UserTest.cpp, hence the 1 after its path.
        if (c.exitCode != 0) {
            EXPECT_NE(run.output.find("tests/plan/OtherTest.cpp:"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("tests/plan/PlanSupport.h:"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("tests/plan/UserTest.cpp:1"), std::string::npos) << run.output;
        } else {
            EXPECT_EQ(run.output, "");
        }
    }
}

// Three runs share one tree and build on each other: each stage adds or rewrites sources while the
// list stays as first written, so their order matters.
TEST(UnityNamesCheck, AListedRepeatPassesAndAListedPairThatNoLongerRepeatsIsReported)
{
    Checkout checkout("unity-names-listed");
    checkout.add("source/plan/First.cpp", "namespace {\nint helper() { return 1; }\n}\n");
    checkout.add("source/plan/Second.cpp", "namespace {\nint helper() { return 2; }\n}\n");
    // A line holds the target, the name and the two paths. The paths stand here with Second before
    // First, the reverse of the order the report uses, so a listed pair has to match either way
    // round. The line starting with # is a remark.
    checkout.add("scripts/unity-names-allowed",
                 "# waiting for a rename\nolvaro_core helper source/plan/Second.cpp source/plan/First.cpp\n");
    UnityCheckRun run = runUnityCheck(checkout.root());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "");

    // A third file brings the name once more: its pairs are not listed.
    checkout.add("source/plan/Third.cpp", "static int helper() { return 3; }\n");
    // Three files with helper make three pairs. Only First with Second is listed, so First with
    // Third and Second with Third are still refused.
    run = runUnityCheck(checkout.root());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("source/plan/First.cpp:2 (function) and source/plan/Third.cpp:1"), std::string::npos)
        << run.output;
    // The listed pair stays out of the report even when the same name is refused for other pairs.
    EXPECT_EQ(run.output.find("source/plan/First.cpp:2 (function) and source/plan/Second.cpp"), std::string::npos)
        << run.output;

    // Once renamed, the listed line is reported, so that the list shrinks.
    checkout.add("source/plan/Second.cpp", "namespace {\nint secondHelper() { return 2; }\n}\n");
    // Third.cpp is renamed too; otherwise its helper would still repeat the one in First.cpp, and
    // the exit code of 1 would not show that the stale line alone causes it.
    checkout.add("source/plan/Third.cpp", "static int thirdHelper() { return 3; }\n");
    run = runUnityCheck(checkout.root());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // No name is shared by now, so the failure comes from the list: a leftover entry is an error,
    // not just a remark.
    EXPECT_NE(run.output.find("no longer repeats"), std::string::npos) << run.output;
}
