#include "shell/BuildProgress.h"

#include <utility>

namespace {

BuildProgressMaker& buildProgressMaker()
{
    static BuildProgressMaker installed = nullptr;
    return installed;
}

// What a build reports to without the windows.
class UnshownBuildProgress : public BuildProgress {
public:
    void setMessage(const std::string&) override {}
    void setStatusText(const std::string&) override {}
    bool setBothProgress(int32_t, int32_t) override { return true; }
    bool isCancelled() const override { return false; }
};

} // namespace

BuildProgressMaker setBuildProgressMaker(BuildProgressMaker maker)
{
    return std::exchange(buildProgressMaker(), maker);
}

std::unique_ptr<BuildProgress> makeBuildProgress(int16_t stringId)
{
    if (buildProgressMaker() != nullptr) {
        if (std::unique_ptr<BuildProgress> shown = buildProgressMaker()(stringId)) {
            return shown;
        }
    }
    return std::make_unique<UnshownBuildProgress>();
}
