/*
 * Binds the six buttons to one PngControl. The table pairs each role with its three state images,
 * and bindButtonSkins walks it so each bindButton is followed by the image load for that button.
 * createButtonSkin must run before any binding, and destroyButtonSkin ends the object's life.
 */
#include "ui/controls/button_skins.h"

#include <memory>

#include "res/button_images.h"
#include "skin/png_control.h"
#include "ui/controls/window_handles.h"

namespace ui {

namespace {

struct SkinBinding {
    Role button;
    const ByteSpan* normal;
    const ByteSpan* over;
    const ByteSpan* down;
};

// In binding order. The two "+" buttons share the same bytes; each decodes
// its own images.
const SkinBinding kSkinBindings[] = {
    {Role::exitButton, &res::exitNormalImage, &res::exitOverImage, &res::exitDownImage},
    {Role::loadMapButton, &res::loadNormalImage, &res::loadOverImage, &res::loadDownImage},
    {Role::deleteMapButton, &res::deleteNormalImage, &res::deleteOverImage, &res::deleteDownImage},
    {Role::helpButton, &res::helpNormalImage, &res::helpOverImage, &res::helpDownImage},
    {Role::chooseGameDirButton, &res::plusNormalImage, &res::plusOverImage, &res::plusDownImage},
    {Role::chooseMapDirButton, &res::plusNormalImage, &res::plusOverImage, &res::plusDownImage},
};

std::unique_ptr<skin::PngControl> g_buttonSkin;

}  // namespace

skin::PngControl* buttonSkin() { return g_buttonSkin.get(); }

void createButtonSkin() { g_buttonSkin = std::make_unique<skin::PngControl>(); }

void destroyButtonSkin()
{
    if (!g_buttonSkin) return;
    // destroy is called explicitly before the object is freed. A second call finds the pointer
    // reset and returns at once.
    g_buttonSkin->destroy();
    g_buttonSkin.reset();
}

void bindButtonSkins()
{
    skin::PngControl* skin = buttonSkin();
    if (!skin) return;
    for (const SkinBinding& b : kSkinBindings) {
        skin->bindButton(control(b.button));
        // Loads the images for the button bound just before, so these two calls must stay in this
        // order. The fourth image argument is left out (nullopt).
        skin->loadStateImages(*b.normal, *b.over, *b.down, std::nullopt);
    }
}

}  // namespace ui
