#include "openings/mullOpening.h"

#include <algorithm>

#include "error/VixException.h"

mullOpening::mullOpening(const mullOpening& other)
    : PendingObject<mullOpening, "mullOpening", 55, 55, opening>(other), mSingleUnit(other.mSingleUnit),
      mUnitFlags(other.mUnitFlags)
{
    for (const opening* part : other.mParts) {
        if (part == nullptr) {
            continue;
        }
        std::unique_ptr<lobject> copy(part->clone());
        if (auto* copiedPart = dynamic_cast<opening*>(copy.get())) {
            copy.release();
            addPart(std::unique_ptr<opening>(copiedPart));
        }
    }
}

mullOpening::~mullOpening()
{
    for (opening* part : mParts) {
        delete part;
    }
}

opening* mullOpening::addPart(std::unique_ptr<opening> part)
{
    if (part == nullptr || getNopens() >= kMostParts) {
        return nullptr;
    }
    opening* member = part.release();
    mParts.push_back(member);
    member->setParentO(this);
    member->setWall(getWall());
    return member;
}

void mullOpening::reverseParts()
{
    std::reverse(mParts.begin(), mParts.end());
}

void mullOpening::setWall(Wall* wall)
{
    for (opening* part : mParts) {
        part->setWall(wall);
    }
    opening::setWall(wall);
}

void mullOpening::moveAlongWall(double distance)
{
    const double shift = distance - getPositionAlong();
    opening::moveAlongWall(distance);
    for (opening* part : mParts) {
        part->moveAlongWall(part->getPositionAlong() + shift);
    }
}

void mullOpening::setExteriorSide(int16_t side)
{
    opening::setExteriorSide(side);
    for (opening* part : mParts) {
        part->setExteriorSide(side);
    }
}

void mullOpening::sumOpeningAreas(double& doors, double& windows) const
{
    for (const opening* part : mParts) {
        if (part == nullptr) {
            VIX_THROW(kVixNullPointer, "pCurOpen");
        }
        switch (part->which()) {
        case 9:
            doors += part->getFaceArea();
            break;
        case 10:
            windows += part->getFaceArea();
            break;
        case 55:
            if (const auto* inner = dynamic_cast<const mullOpening*>(part)) {
                inner->sumOpeningAreas(doors, windows);
            }
            break;
        default:
            break;
        }
    }
}
