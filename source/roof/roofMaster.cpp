// The roof master: the sections of one roof build and their stream.
#include "roof/roofMaster.h"

#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "roof/roofSec.h"

namespace {

constexpr const char* kRoofMasterSource = "roofMaster";

} // namespace

roofMaster::~roofMaster()
{
    deleteAllOf(mSections);
    deleteAllOf(mSavedSections);
}

void roofMaster::deleteAllOf(SparsePtrArray<roofSec*>& sections)
{
    for (int32_t slot = sections.size() - 1; slot >= 0; --slot) {
        roofSec* section = sections.getAt(slot);
        if (section == nullptr) {
            continue;
        }
        section->setPictureIndex(-1);
        section->setOwnerMaster(nullptr);
        sections.setAt(slot, nullptr);
        delete section;
    }
}

baseIOStream& roofMaster::read(baseIOStream& stream)
{
    lobject::read(stream);
    deleteAllOf(mSections);
    mSections.read(stream);
    for (int32_t slot = 0; slot < mSections.size(); ++slot) {
        if (roofSec* section = mSections.getAt(slot)) {
            section->setOwnerMaster(this);
            section->setPictureIndex(slot);
        }
    }
    return stream;
}

baseIOStream& roofMaster::write(baseIOStream& stream)
{
    mSections.write(stream);
    return stream;
}

int32_t roofMaster::indexOf(const roofSec* section) const
{
    return section != nullptr ? mSections.indexOf(section) : -1;
}

void roofMaster::setSectionAt(int32_t slot, roofSec* section)
{
    if (section == nullptr || mSections.getAt(slot) != nullptr) {
        getMessagingSystem().assertionFailed(kRoofMasterSource, __LINE__, -1, "mSections[slot] == NULL");
        return;
    }
    mSections.setAt(slot, section);
    section->setOwnerMaster(this);
    section->setPictureIndex(slot);
}

roofSec* roofMaster::takeSection(int32_t slot)
{
    roofSec* section = mSections.getAt(slot);
    if (section != nullptr) {
        mSections.setAt(slot, nullptr);
        section->setOwnerMaster(nullptr);
        section->setPictureIndex(-1);
    }
    return section;
}

void roofMaster::removeSection(roofSec* section)
{
    const int32_t slot = indexOf(section);
    if (slot < 0) {
        getMessagingSystem().assertionFailed(kRoofMasterSource, __LINE__, -1, "oldItem != NULL");
        return;
    }
    mSections.setAt(slot, nullptr);
    section->setPictureIndex(-1);
}

std::vector<roofSec*> roofMaster::presentSections() const
{
    std::vector<roofSec*> sections;
    for (int32_t i = 0; i < mSections.size(); ++i) {
        if (roofSec* section = mSections.getAt(i)) {
            sections.push_back(section);
        }
    }
    return sections;
}

void roofMaster::takeSectionsOf(roofMaster& other)
{
    deleteAllOf(mSections);
    for (int32_t slot = 0; slot < other.mSections.size(); ++slot) {
        roofSec* section = other.mSections.getAt(slot);
        if (section == nullptr) {
            continue;
        }
        other.mSections.setAt(slot, nullptr);
        section->setOwnerMaster(nullptr);
        mSections.setAt(slot, section);
    }
}
