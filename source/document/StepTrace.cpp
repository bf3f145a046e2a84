#include "document/StepTrace.h"

#include <utility>

namespace {

StepRecorder& recorder()
{
    static StepRecorder installed;
    return installed;
}

} // namespace

StepRecorder setStepRecorder(StepRecorder replacement)
{
    return std::exchange(recorder(), std::move(replacement));
}

void noteStep(const std::string& step)
{
    if (recorder()) {
        recorder()(step);
    }
}
