#pragma once

namespace kestrova {

// What a screen reader sees of the flat button: a push button named by its caption (without the
// access key's mark) that can be pressed. Installed once, by the first flat button made.
void InstallFlatButtonAccessibility();

} // namespace kestrova
