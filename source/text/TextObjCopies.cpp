// Copies of one-line texts and their equality, as block equality asks it:
// two texts are equal when they draw the same.
#include <typeinfo>

#include "text/textObj.h"

lobject* textObj::clone() const
{
    return typeid(*this) == typeid(textObj) ? new textObj(*this) : nullptr;
}

bool textObj::isEqualTo(const lobject& other) const
{
    if (typeid(*this) != typeid(textObj) || typeid(other) != typeid(textObj)) {
        return false;
    }
    const auto& theirs = static_cast<const textObj&>(other);
    return isSameCadPart(other) && mText == theirs.mText && mTextFlags == theirs.mTextFlags &&
           mFontFace == theirs.mFontFace && mPosition.x == theirs.mPosition.x &&
           mPosition.y == theirs.mPosition.y && mDirection == theirs.mDirection &&
           mTextHeight == theirs.mTextHeight;
}
