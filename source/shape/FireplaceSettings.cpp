#include "shape/FireplaceSettings.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The value all the fireplaces share; empty when any differs.
template <class T, class Get>
std::optional<T> sharedValue(const std::vector<firePlace*>& fireplaces, Get get)
{
    const T first = get(*fireplaces.front());
    for (const firePlace* f : fireplaces) {
        if (get(*f) != first) {
            return std::nullopt;
        }
    }
    return first;
}

int16_t narrow(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

} // namespace

FireplaceSettings::FireplaceSettings(std::vector<firePlace*> fireplaces, bool metric)
    : mFireplaces(std::move(fireplaces)), mDepthMargin(metric ? 2 : 1)
{
    if (mFireplaces.empty() || mFireplaces.front() == nullptr) {
        mFireplaces.clear();
        return;
    }
    mWorking = *mFireplaces.front();
    const auto& all = mFireplaces;
    mHeight = sharedValue<int16_t>(all, [](const firePlace& f) { return f.mHeight; });
    mWidth = sharedValue<int16_t>(all, [](const firePlace& f) { return f.mWidth; });
    mDepth = sharedValue<int16_t>(all, [](const firePlace& f) { return f.getTotalDepth(); });
    mHearthDepth = sharedValue<int16_t>(all, [](const firePlace& f) { return f.mHearthDepth; });
    mHearthHeight = sharedValue<int16_t>(all, [](const firePlace& f) { return f.mHearthHeight; });
    mFireboxHeight = sharedValue<int16_t>(all, [](const firePlace& f) { return f.mFireboxHeight; });
    mFireboxWidth = sharedValue<int16_t>(all, [](const firePlace& f) { return f.mFireboxWidth; });
    mFireboxDepth = sharedValue<int16_t>(all, [](const firePlace& f) { return f.mFireboxDepth; });
    mDistance = sharedValue<int16_t>(all, [](const firePlace& f) { return narrow(std::abs(int(f.mFireboxOffset))); });
    mRight = sharedValue<bool>(all, [](const firePlace& f) { return f.mFireboxOffset >= 0; });
    mNoFirebox = sharedValue<bool>(all, [](const firePlace& f) { return f.mNoFirebox != 0; });
}

int16_t FireplaceSettings::setHeight(int16_t value)
{
    const int16_t v = narrow(std::max<int>(value, mWorking.mFireboxHeight + mWorking.mHearthHeight + 2));
    mWorking.mHeight = v;
    mHeight = v;
    return v;
}

int16_t FireplaceSettings::setWidth(int16_t value)
{
    const int16_t v = narrow(std::max<int>(value, mWorking.mFireboxWidth + 2));
    mWorking.mWidth = v;
    mWorking.mHearthWidth = v;
    mWidth = v;
    return v;
}

int16_t FireplaceSettings::setDepth(int16_t value)
{
    const int16_t v = narrow(std::max<int>(value, mWorking.mFireboxDepth + mDepthMargin));
    mWorking.mBackDepth = narrow(v - mWorking.mFireboxDepth);
    mDepth = v;
    return v;
}

int16_t FireplaceSettings::setHearthDepth(int16_t value)
{
    mWorking.mHearthDepth = value;
    mHearthDepth = value;
    return value;
}

int16_t FireplaceSettings::setHearthHeight(int16_t value)
{
    const int16_t v = narrow(std::min<int>(value, mWorking.mHeight - mWorking.mFireboxHeight - 2));
    mWorking.mHearthHeight = v;
    mHearthHeight = v;
    return v;
}

int16_t FireplaceSettings::setFireboxHeight(int16_t value)
{
    const int16_t v = narrow(std::min<int>(value, mWorking.mHeight - mWorking.mHearthHeight - 2));
    mWorking.mFireboxHeight = v;
    mFireboxHeight = v;
    return v;
}

int16_t FireplaceSettings::setFireboxWidth(int16_t value)
{
    const int16_t v = narrow(std::min<int>(value, mWorking.mWidth - 2));
    mWorking.mFireboxWidth = v;
    mFireboxWidth = v;
    return v;
}

int16_t FireplaceSettings::setFireboxDepth(int16_t value)
{
    const int16_t v = narrow(std::min<int>(value, mWorking.getTotalDepth() - mDepthMargin));
    mWorking.mFireboxDepth = v;
    mFireboxDepth = v;
    return v;
}

int16_t FireplaceSettings::setDistance(int16_t value)
{
    const int16_t v = narrow(std::min<int>(value, (mWorking.mWidth - mWorking.mFireboxWidth) / 2 - 1));
    const bool right = mRight.value_or(mWorking.mFireboxOffset >= 0);
    mWorking.mFireboxOffset = right ? v : narrow(-v);
    mDistance = v;
    return v;
}

void FireplaceSettings::setRight(bool right)
{
    const int magnitude = std::abs(int(mWorking.mFireboxOffset));
    mWorking.mFireboxOffset = narrow(right ? magnitude : -magnitude);
    mRight = right;
}

void FireplaceSettings::setNoFirebox(bool noFirebox)
{
    mWorking.mNoFirebox = noFirebox ? 1 : 0;
    mNoFirebox = noFirebox;
}

void FireplaceSettings::apply()
{
    for (firePlace* f : mFireplaces) {
        // "General".
        if (mHeight) {
            f->mHeight = *mHeight;
        }
        if (mWidth) {
            f->mWidth = *mWidth;
            f->mHearthWidth = *mWidth;
        }
        if (mHearthDepth) {
            f->mHearthDepth = *mHearthDepth;
        }
        if (mHearthHeight) {
            f->mHearthHeight = *mHearthHeight;
        }
        // "Firebox".
        if (mNoFirebox) {
            f->mNoFirebox = *mNoFirebox ? 1 : 0;
        }
        if (mFireboxHeight) {
            f->mFireboxHeight = *mFireboxHeight;
        }
        if (mFireboxWidth) {
            f->mFireboxWidth = *mFireboxWidth;
        }
        if (mFireboxDepth) {
            f->mFireboxDepth = *mFireboxDepth;
        }
        if (mDistance || mRight) {
            const int magnitude = mDistance ? int(*mDistance) : std::abs(int(f->mFireboxOffset));
            const bool right = mRight.value_or(f->mFireboxOffset >= 0);
            f->mFireboxOffset = narrow(right ? magnitude : -magnitude);
        }
        // The whole depth shown, over this fireplace's own firebox as it
        // now stands, not the first fireplace's.
        if (mDepth) {
            f->mBackDepth = narrow(*mDepth - f->mFireboxDepth);
        }
    }
}
