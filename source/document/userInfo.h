#pragma once
// The user information of a document.
#include "model/PendingObject.h"

class userInfo : public PendingObject<userInfo, "userInfo", 282> {
};
