#pragma once

#include <functional>

namespace kestrova::test {

// Runs the event loop until `done` holds or the time is up, without sleeping longer than needed:
// the browser views work in their own processes and take their time.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 60000);

} // namespace kestrova::test
