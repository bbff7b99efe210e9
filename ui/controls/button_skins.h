// The six buttons' images: each button is bound to the skinned-control
// component and shows a PNG for its normal, mouse-over and pressed state.
#pragma once

namespace skin { class PngControl; }

namespace ui {

// The one skinned-control object through which the window binds its
// buttons: made at start-up, destroyed by the exit clean-up.
skin::PngControl* buttonSkin();
void createButtonSkin();
void destroyButtonSkin();

// Second step of the window's creation: binds the buttons one after the
// other through buttonSkin (which ends up holding the last one,
// chooseMapDirButton). Results are not looked at: a button that cannot be
// bound keeps the system's look.
void bindButtonSkins();

}  // namespace ui
