#include "error/MessageKind.h"

#include "shell/StringTable.h"

const MessageKind kError{"Error", 0, 0};
const MessageKind kWarning{"Warning", 1, 1};
const MessageKind kInformation{"Information", 2, 2};
const MessageKind kQuestion{"Question", 3, 0};
const MessageKind kQuestionRememberSession{"Question", 3, 1};
const MessageKind kQuestionRememberAlways{"Question", 3, 2};
const MessageKind kErrorNoDetails{"Error", 4, 0};

namespace {

// String ids of the answer labels, by answer code 1 to 8.
constexpr int kAnswerLabelIds[] = {8987, 8988, 8989, 8990, 8991, 8992, 8993, 8949};

} // namespace

std::string getAnswerLabel(int answer)
{
    if (answer < kAnswerCancel || answer > kAnswerDebug) {
        return {};
    }
    return loadResourceString(kAnswerLabelIds[answer - 1]);
}

int getAnswerFromLabel(const std::string& label)
{
    for (int answer = kAnswerCancel; answer <= kAnswerDebug; ++answer) {
        if (getAnswerLabel(answer) == label) {
            return answer;
        }
    }
    return kAnswerNone;
}
