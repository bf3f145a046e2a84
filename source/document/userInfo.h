#pragma once
// The contact details of a person: the designer and the client of a plan,
// and the user's own record in the preferences.
#include <cstdint>
#include <string>

#include "model/lobject.h"

class userInfo : public lobject {
public:
    static constexpr int16_t kTypeNumber = 282;

    userInfo() = default;
    userInfo(const userInfo&) = default;
    userInfo& operator=(const userInfo&) = default;
    ~userInfo() override;

    // The thirteen fields in their stream order. Streams up to version 1266
    // carry neither the second phone, the cell phone, the fax nor the web
    // site; reading one leaves those as they were.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    int16_t which() const override { return kTypeNumber; }
    int16_t getRecordType() const override { return kTypeNumber; }
    lobject* clone() const override { return new userInfo(*this); }

    std::string name;
    std::string company;
    std::string phone;
    std::string secondPhone;
    std::string cellPhone;
    std::string fax;
    std::string website;
    std::string email;
    std::string street;
    std::string city;
    std::string state;
    std::string zipCode;
    std::string country;
};
