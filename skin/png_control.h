// PngControl: the component object that binds child controls as skinned
// controls drawn over their parent's background. The object holds only the
// control bound last; everything a bound control needs lives in window
// properties (skin/properties.h), so one object can bind any number of
// controls in turn and can be copied freely. Binding is never undone.
// Everything runs on the thread that owns the windows.
#pragma once

#include <windows.h>

#include <optional>

#include "common/byte_span.h"
#include "skin/skin_types.h"

namespace skin {

// Its eighteen operations are virtual and keep this order; the class is
// final, so it needs no virtual destructor in front of them.
class PngControl final {
public:
    // The control bound most recently; 0 until the first successful bind.
    HWND hwnd = nullptr;

    // Does nothing: the object owns nothing.
    virtual void destroy();
    // A new object bound to the same control.
    virtual PngControl copy() const;
    // Makes `control` transparent over its parent and subclasses the parent
    // with parentProc (once, and only when the parent is not itself a
    // managed control). False, with no change, when `control` is not a
    // window.
    virtual bool bind(HWND control);
    virtual HWND getHandle() const;
    // SetPropA / GetPropA on the bound control.
    virtual void setProperty(const char* name, INT_PTR value);
    virtual INT_PTR getProperty(const char* name) const;
    virtual LRESULT sendMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Adds a tooltip tool for the bound control, or updates its text. The
    // tip shows at the pointer, or centred below the control when
    // `atCursor` is false. Needs the common controls initialised.
    virtual void setToolTip(const char* text, bool atCursor = true);
    // Moves and/or resizes the bound control (parent client coordinates);
    // an absent value keeps the current one, a given 0 is a real 0.
    virtual void move(std::optional<int> x = {}, std::optional<int> y = {},
                      std::optional<int> width = {}, std::optional<int> height = {},
                      bool noRedraw = false);
    virtual HWND getWindow() const;
    virtual bool isValid() const;
    // Invalidates the whole bound control without erasing.
    virtual void invalidate();
    virtual LRESULT send(UINT message, WPARAM wParam, LPARAM lParam);
    // Creates a visible child button and binds it as an image button without
    // a normal image. Returns the button, 0 (and `hwnd` unchanged) on
    // failure. The caption is never drawn.
    virtual HWND createButton(HWND parent, int x, int y, int width, int height,
                              const char* caption);
    // Binds `button` and makes it an owner-drawn image button subclassed with
    // buttonProc. A null `normalImage` keeps the current normal image. The
    // caller keeps ownership of the image, which must outlive the button.
    virtual void bindButton(HWND button, ImageHandle normalImage = nullptr);
    // Stores the given images (a given 0 included) for the bound control;
    // an absent one stays. No redraw; nothing is disposed.
    virtual void setStateImages(std::optional<ImageHandle> normal = {},
                                std::optional<ImageHandle> over = {},
                                std::optional<ImageHandle> down = {},
                                std::optional<ImageHandle> disabled = {});
    // Decodes the given byte arrays (decodeImage) and stores the results, 0
    // for bytes that do not decode. GDI+ must be running.
    virtual void loadStateImages(std::optional<ByteSpan> normal = {},
                                 std::optional<ByteSpan> over = {},
                                 std::optional<ByteSpan> down = {},
                                 std::optional<ByteSpan> disabled = {});
    // Image placement from the next drawing on; any value but 1 and 2 draws
    // as Natural.
    virtual void setBackType(int backType);

    void setBackType(BackType backType) { setBackType(static_cast<int>(backType)); }
};

}  // namespace skin
