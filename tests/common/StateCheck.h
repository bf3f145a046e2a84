#pragma once
// Fails every test that leaves process-wide state changed (see StateCheck.cpp).

namespace testing_support {

void installStateCheck();

} // namespace testing_support
