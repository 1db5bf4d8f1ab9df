#pragma once

#include <functional>

namespace quillet::testing {

// Lets events run until `done` holds or `ms` milliseconds have passed;
// whether it held. Tests never wait without a bound.
bool waitUntil(const std::function<bool()>& done, int ms);

}  // namespace quillet::testing
