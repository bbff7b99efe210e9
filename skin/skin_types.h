// Value types shared by the skinned-control component.
#pragma once

// winuser.h makes DrawState a macro for the DrawStateA/W function. Taking
// windows.h in first and dropping the macro keeps skin::DrawState one name
// in every file, whatever order the headers come in.
#include <windows.h>
#ifdef DrawState
#undef DrawState
#endif

// GDI+ image handles travel through the component as opaque pointers; the
// full GDI+ headers are needed only where images are decoded or drawn.
namespace Gdiplus { class GpImage; }

namespace skin {

using ImageHandle = Gdiplus::GpImage*;

// Kind of a bound control, kept in "PngControl_Type". Any non-zero kind
// marks a control that the component manages.
enum class ControlType : int { Plain = 0, ImageButton = 3, TextControl = 4 };

// Which state image an image button shows, kept in "Vexel_DrawState".
enum class DrawState : int { Normal = 0, Over = 1, Down = 2, Disabled = 3 };

// Placement of the state image inside the button, kept in
// "PngControl_BackType". Any other stored value draws as Natural.
enum class BackType : int { Natural = 0, Stretch = 1, Fit = 2 };

}  // namespace skin
