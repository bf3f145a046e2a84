#pragma once
// A benchmark run's private temporary folder, removed when the run ends; the
// helpers that make folders below it (testing_support::makeTempFolder) use it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace bench_support {

class BenchFolders {
public:
    BenchFolders()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "olvaro-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            mRoot = pattern;
            setenv("OLVARO_TEST_ROOT", mRoot.c_str(), 1);
        }
    }
    ~BenchFolders()
    {
        if (!mRoot.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(mRoot, ec);
        }
    }
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;

    const std::filesystem::path& root() const { return mRoot; }

private:
    std::filesystem::path mRoot;
};

} // namespace bench_support
