/*
 * Stores a contact record as a bare run of strings, with no tags or count, so position alone says
 * which string belongs to which field. The order of the reads must match the list in write, and a
 * new field needs its own version test as the phones have.
 */
#include "document/userInfo.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"

userInfo::~userInfo() = default;

baseIOStream& userInfo::read(baseIOStream& stream)
{
    name = stream.readString();
    company = stream.readString();
    phone = stream.readString();
    if (stream.getVersion() >= kVersionUserInfoPhones) {
        secondPhone = stream.readString();
        cellPhone = stream.readString();
        fax = stream.readString();
        website = stream.readString();
    }
    email = stream.readString();
    street = stream.readString();
    city = stream.readString();
    state = stream.readString();
    zipCode = stream.readString();
    country = stream.readString();
    return stream;
}

baseIOStream& userInfo::write(baseIOStream& stream)
{
    for (const std::string* field : {&name, &company, &phone, &secondPhone, &cellPhone, &fax, &website, &email,
                                     &street, &city, &state, &zipCode, &country}) {
        stream.writeString(*field);
    }
    return stream;
}
