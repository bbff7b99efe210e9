// The six buttons' images: each button is bound to the skinned-control
// component and shows a PNG for its normal, mouse-over and pressed state.
#pragma once

namespace ui {

// Second step of the window's creation: binds the buttons one after the
// other through app::buttonSkin (which ends up holding the last one,
// chooseMapDirButton). Results are not looked at: a button that cannot be
// bound keeps the system's look.
void bindButtonSkins();

}  // namespace ui
