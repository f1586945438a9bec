#pragma once

namespace kestrova {

// The browser engine will not start as root while its sandbox is on, and the program would end
// before its window shows. Started as root (as scripts that install packages may start it), the
// program turns the sandbox off itself and says so in one line on standard error. A sandbox
// setting the user gave is left as it is. Call once, after the translations are installed and
// before the first browser view is made.
void AllowEngineAsRoot();

} // namespace kestrova
