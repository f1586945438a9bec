#pragma once

namespace kestrova {

class OfficeXPToolbar;

// What a screen reader sees of the toolbar widget: a toolbar whose buttons are named by their
// tooltips and can be pressed, the keyboard's button having the focus. Installed once, by the
// first toolbar made.
void InstallToolbarAccessibility();
// Tells a screen reader that the keyboard's button of this toolbar has the focus.
void NotifyToolbarFocus(OfficeXPToolbar& bar);

} // namespace kestrova
