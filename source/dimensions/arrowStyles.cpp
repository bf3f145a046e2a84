#include "dimensions/arrowStyles.h"

#include <algorithm>

arrowStyles::arrowStyles() : mStyles{11, 12, 13, 14, 15} {}

arrowStyles::arrowStyles(const std::vector<int>& styles)
{
    for (int style : styles) {
        if (style >= kFirstArrowStyle && style <= kLastArrowStyle) {
            mStyles.push_back(style);
        }
    }
}

bool arrowStyles::isAvailable(int style) const
{
    return std::find(mStyles.begin(), mStyles.end(), style) != mStyles.end();
}

int arrowStyles::availableOrFirst(int style) const
{
    if (isAvailable(style)) {
        return style;
    }
    return mStyles.empty() ? kFirstArrowStyle : mStyles.front();
}
