/*
 * Keeps one replaceable callback that supplies a picture path: setting it returns the previous
 * one, so a caller can restore it, and asking while none is set clears the path and answers false.
 */
#include "images/PictureChooser.h"

#include <utility>

namespace {

PictureFileQuestion& pictureFileQuestionSlot()
{
    static PictureFileQuestion question;
    return question;
}

} // namespace

PictureFileQuestion setPictureFileQuestion(PictureFileQuestion question)
{
    return std::exchange(pictureFileQuestionSlot(), std::move(question));
}

bool askPictureFile(std::string& path)
{
    const PictureFileQuestion& question = pictureFileQuestionSlot();
    if (!question) {
        path.clear();
        return false;
    }
    return question(path);
}
