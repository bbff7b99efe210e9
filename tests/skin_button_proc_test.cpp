// The image button's window procedure: what reaches the standard button
// procedure, and the draw-state transitions with their drawings, seen on
// the real window pixels.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "common/non_copyable.h"
#include "skin/button_paint.h"
#include "skin/button_proc.h"
#include "skin/png_control.h"
#include "skin/properties.h"
#include "support/gdiplus_tools.h"
#include "support/message_recorder.h"
#include "support/pump.h"
#include "support/skin_printers.h"
#include "support/skin_windows.h"

namespace {

using namespace testing_support;
using skin::DrawState;

constexpr COLORREF kBackdrop = RGB(0, 0, 200);
constexpr COLORREF kMarker = RGB(0, 255, 0);
// Indexed by DrawState's integer value through colourOf, so the order of these colours has to
// follow that enum.
constexpr COLORREF kStateColour[] = {RGB(124, 36, 193), RGB(255, 0, 0), RGB(0, 0, 0),
                                     RGB(128, 128, 128)};

COLORREF colourOf(DrawState state) { return kStateColour[static_cast<int>(state)]; }

DrawState stateOf(HWND button)
{
    return static_cast<DrawState>(skin::readProp(button, skin::kPropDrawState));
}

// A backdrop with one 88 × 32 image button at (20, 30) whose four state
// images are solid colours; the standard button procedure behind it is
// watched by `standard`, and everything that reaches the parent by
// `parentSeen`.
class ImageButton {
public:
    // With paintFirst false no first paint happens, so no background cache exists yet.
    explicit ImageButton(bool paintFirst = true)
        : parent_(createBackdrop(kBackdrop)), button_(createPushButton(parent_.get(), 20, 30, 88, 32))
    {
        // The recorder goes in front of the standard procedure before bindButton, so after binding
        // it sits behind buttonProc and sees only what buttonProc passes on.
        standard.interpose(button_);
        control_.bindButton(button_);
        parentSeen.interpose(parent_.get());
        control_.setStateImages(pngImage(Pixels(88, 32, opaque(kStateColour[0]))),
                                pngImage(Pixels(88, 32, opaque(kStateColour[1]))),
                                pngImage(Pixels(88, 32, opaque(kStateColour[2]))),
                                pngImage(Pixels(88, 32, opaque(kStateColour[3]))));
        if (paintFirst) repaintNow(parent_.get());
        // Records from construction and the first paint are dropped, so the tests see only their
        // own messages.
        standard.clear();
        parentSeen.clear();
    }
    HWND get() const { return button_; }
    HWND parent() const { return parent_.get(); }
    // The centre pixel of the 88 × 32 button.
    COLORREF shown() const { return pixelAt(button_, 44, 16); }

    MessageRecorder standard;
    MessageRecorder parentSeen;

private:
    ScopedWindow parent_;
    HWND button_;
    skin::PngControl control_;
};

class SkinButtonProc : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gdiplus_.started()); }
    GdiplusSession gdiplus_;
};

TEST_F(SkinButtonProc, TheStandardProcedureSeesOnlyWhatIsPassedOn)
{
    ImageButton button;
    const HWND b = button.get();
    // Painting, erasing and focus messages are consumed: WM_ERASEBKGND returns 1 and the others 0.
    // Mouse, enable and button-state messages, and any other message, are passed on with their
    // parameters.
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool reachesStandard;
        LRESULT result;  // checked when the message is consumed
    } cases[] = {
        {WM_PAINT, 0, 0, false, 0},
        {WM_NCPAINT, 1, 0, false, 0},
        {WM_ERASEBKGND, 0, 0, false, 1},
        {WM_SETFOCUS, 0, 0, false, 0},
        {WM_KILLFOCUS, 0, 0, false, 0},
        {WM_MOUSEMOVE, 0, MAKELPARAM(3, 4), true, 0},
        {WM_MOUSELEAVE, 0, 0, true, 0},
        {WM_ENABLE, TRUE, 0, true, 0},
        {BM_SETSTATE, 2, 0, true, 0},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6), true, 0},
        {WM_LBUTTONUP, 0, MAKELPARAM(5, 6), true, 0},
        {BM_GETSTATE, 0, 0, true, 0},
        {WM_USER + 9, 11, 12, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "message 0x" << std::hex << c.message);
        button.standard.clear();
        const LRESULT result = SendMessageA(b, c.message, c.wParam, c.lParam);
        if (c.reachesStandard) {
            RecordedMessage seen{};
            ASSERT_TRUE(button.standard.last(b, c.message, &seen));
            EXPECT_EQ(c.wParam, seen.wParam);
            EXPECT_EQ(c.lParam, seen.lParam);
        } else {
            EXPECT_EQ(0, button.standard.count(b, c.message));
            EXPECT_EQ(c.result, result);
        }
    }
    // The WM_LBUTTONDOWN in the table lets the standard button procedure capture the mouse, so the
    // capture is released here.
    ReleaseCapture();

    // Real focus changes and repaints do not reach it either.
    button.standard.clear();
    SetFocus(b);
    SetFocus(nullptr);
    InvalidateRect(b, nullptr, TRUE);
    UpdateWindow(b);
    for (UINT hidden : {WM_PAINT, WM_NCPAINT, WM_ERASEBKGND, WM_SETFOCUS, WM_KILLFOCUS}) {
        EXPECT_EQ(0, button.standard.count(b, hidden)) << std::hex << hidden;
    }
}

TEST_F(SkinButtonProc, PassedOnMessagesReachTheStandardProcedureBeforeTheStateChanges)
{
    ImageButton button;
    // Starts at a state other than Normal, so a Normal reading proves the observer ran.
    DrawState seenByStandard = DrawState::Disabled;
    button.standard.observe([&](const RecordedMessage& m) {
        if (m.message == WM_LBUTTONDOWN) seenByStandard = stateOf(m.hwnd);
    });
    SendMessageA(button.get(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The standard procedure still saw Normal, and the state becomes Down only after it returns.
    EXPECT_EQ(DrawState::Normal, seenByStandard);
    EXPECT_EQ(DrawState::Down, stateOf(button.get()));
    ReleaseCapture();
}

enum class Event { MouseMove, MouseLeave, LButtonDown, LButtonUp, FocusGained, FocusLost,
                   Enabled, Disabled, SetState0, SetState1, SetState2 };

// Sends one message straight to the button for each event; SetStateN sends BM_SETSTATE with wParam
// N.
void deliver(HWND button, Event event)
{
    switch (event) {
    case Event::MouseMove: SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)); break;
    case Event::MouseLeave: SendMessageA(button, WM_MOUSELEAVE, 0, 0); break;
    case Event::LButtonDown: SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)); break;
    case Event::LButtonUp: SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5)); break;
    case Event::FocusGained: SendMessageA(button, WM_SETFOCUS, 0, 0); break;
    case Event::FocusLost: SendMessageA(button, WM_KILLFOCUS, 0, 0); break;
    case Event::Enabled: SendMessageA(button, WM_ENABLE, TRUE, 0); break;
    case Event::Disabled: SendMessageA(button, WM_ENABLE, FALSE, 0); break;
    case Event::SetState0: SendMessageA(button, BM_SETSTATE, 0, 0); break;
    case Event::SetState1: SendMessageA(button, BM_SETSTATE, 1, 0); break;
    case Event::SetState2: SendMessageA(button, BM_SETSTATE, 2, 0); break;
    }
}

// A device context that records into an enhanced metafile; close() ends
// the recording and hands over the metafile.
class MetafileDC : NonCopyable {
public:
    MetafileDC() : dc_(CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr)) {}
    // If close() was never called, the recording is ended and its metafile deleted here.
    ~MetafileDC() { if (dc_) DeleteEnhMetaFile(CloseEnhMetaFile(dc_)); }
    HDC get() const { return dc_; }
    // std::exchange clears dc_, so the destructor does nothing after close().
    HENHMETAFILE close() { return dc_ ? CloseEnhMetaFile(std::exchange(dc_, nullptr)) : nullptr; }

private:
    HDC dc_;
};

// What one drawing of the button sends to a device context, recorded in an
// enhanced metafile: every output call, GDI+'s included, leaves a record.
class DrawingRecord : NonCopyable {
public:
    // Draws the button once into a metafile DC and collects its record types; if the DC or the
    // metafile cannot be made, made() is false and types() is empty.
    explicit DrawingRecord(HWND button)
    {
        MetafileDC dc;
        if (!dc.get()) return;
        skin::drawButton(button, dc.get());
        file_ = dc.close();
        if (file_) EnumEnhMetaFile(nullptr, file_, collect, this, nullptr);
    }
    ~DrawingRecord() { if (file_) DeleteEnhMetaFile(file_); }

    bool made() const { return file_ != nullptr; }
    // The types of the records between the header and the end.
    const std::vector<DWORD>& types() const { return types_; }
    const EMRBITBLT& firstBitBlt() const { return bitBlt_; }

private:
    // Skips the header and end records, and keeps the BITBLT record only when it is the first one
    // collected.
    static int CALLBACK collect(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM self)
    {
        auto* drawing = reinterpret_cast<DrawingRecord*>(self);
        if (record->iType == EMR_HEADER || record->iType == EMR_EOF) return 1;
        if (record->iType == EMR_BITBLT && drawing->types_.empty()) {
            drawing->bitBlt_ = *reinterpret_cast<const EMRBITBLT*>(record);
        }
        drawing->types_.push_back(record->iType);
        return 1;
    }

    HENHMETAFILE file_ = nullptr;
    std::vector<DWORD> types_;
    EMRBITBLT bitBlt_{};
};

TEST_F(SkinButtonProc, StateTable)
{
    using S = DrawState;
    // Move from Over or Down neither changes the state nor draws, and Leave always ends at Normal
    // and draws. Up from Down gives Over, and Up from any other state gives Normal. Focus gain
    // only lifts Down to Over, focus loss only drops Over to Normal, and BM_SETSTATE 1 gives Down,
    // while 0 and 2 give Over when focused and Normal when not.
    const struct {
        Event event;
        bool focused;
        S before;
        S after;
        bool drawn;
    } rows[] = {
        {Event::MouseMove, false, S::Normal, S::Over, true},
        {Event::MouseMove, false, S::Disabled, S::Over, true},
        {Event::MouseMove, false, S::Over, S::Over, false},
        {Event::MouseMove, false, S::Down, S::Down, false},
        {Event::MouseLeave, false, S::Normal, S::Normal, true},
        {Event::MouseLeave, false, S::Over, S::Normal, true},
        {Event::MouseLeave, false, S::Down, S::Normal, true},
        {Event::MouseLeave, false, S::Disabled, S::Normal, true},
        {Event::LButtonDown, false, S::Normal, S::Down, true},
        {Event::LButtonDown, false, S::Over, S::Down, true},
        {Event::LButtonDown, false, S::Down, S::Down, true},
        {Event::LButtonDown, false, S::Disabled, S::Down, true},
        {Event::LButtonUp, false, S::Down, S::Over, true},
        {Event::LButtonUp, false, S::Normal, S::Normal, true},
        {Event::LButtonUp, false, S::Over, S::Normal, true},
        {Event::LButtonUp, false, S::Disabled, S::Normal, true},
        {Event::FocusGained, false, S::Down, S::Over, true},
        {Event::FocusGained, false, S::Normal, S::Normal, false},
        {Event::FocusGained, false, S::Over, S::Over, false},
        {Event::FocusGained, false, S::Disabled, S::Disabled, false},
        {Event::FocusLost, true, S::Over, S::Normal, true},
        {Event::FocusLost, true, S::Normal, S::Normal, false},
        {Event::FocusLost, true, S::Down, S::Down, false},
        {Event::FocusLost, true, S::Disabled, S::Disabled, false},
        {Event::Enabled, false, S::Over, S::Normal, true},
        {Event::Enabled, false, S::Normal, S::Normal, true},
        {Event::Enabled, false, S::Disabled, S::Normal, true},
        {Event::Disabled, false, S::Normal, S::Disabled, true},
        {Event::Disabled, false, S::Over, S::Disabled, true},
        {Event::Disabled, false, S::Disabled, S::Disabled, true},
        {Event::SetState1, false, S::Normal, S::Down, true},
        {Event::SetState1, true, S::Down, S::Down, true},
        {Event::SetState0, false, S::Down, S::Normal, true},
        {Event::SetState0, true, S::Down, S::Over, true},
        {Event::SetState0, true, S::Over, S::Over, true},
        {Event::SetState2, true, S::Down, S::Over, true},
        {Event::SetState2, false, S::Down, S::Normal, true},
    };
    for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i);
        ImageButton button;
        const HWND b = button.get();
        // The state and the focus flag are written straight into the properties, so each row
        // starts from what it names without any events.
        skin::writeProp(b, skin::kPropDrawState, static_cast<INT_PTR>(row.before));
        skin::writeProp(b, skin::kPropIsFocus, row.focused ? 1 : 0);
        // The marker stays visible unless the event draws the button.
        paintMarker(b, kMarker);

        deliver(b, row.event);

        EXPECT_EQ(row.after, stateOf(b));
        EXPECT_EQ(row.drawn ? colourOf(row.after) : kMarker, button.shown());
        if (row.event == Event::FocusGained) {
            EXPECT_EQ(1, skin::readProp(b, skin::kPropIsFocus));
        }
        if (row.event == Event::FocusLost) {
            EXPECT_EQ(0, skin::readProp(b, skin::kPropIsFocus));
        }

        // A state change never costs the parent a repaint: the button draws
        // over the background it cached.
        RECT update{};
        EXPECT_FALSE(GetUpdateRect(button.parent(), &update, FALSE));
        pumpPlain();
        EXPECT_EQ(0, button.parentSeen.count(button.parent(), WM_PAINT));
        EXPECT_EQ(0, button.parentSeen.count(button.parent(), WM_ERASEBKGND));

        // A drawing of the state the row ends in reaches the device context
        // as one copy of the finished picture, so the player never sees the
        // background without its image.
        const DrawingRecord drawing(b);
        ASSERT_TRUE(drawing.made());
        EXPECT_EQ(std::vector<DWORD>{EMR_BITBLT}, drawing.types());
        const EMRBITBLT& copy = drawing.firstBitBlt();
        EXPECT_EQ(0, copy.xDest);
        EXPECT_EQ(0, copy.yDest);
        EXPECT_EQ(88, copy.cxDest);
        EXPECT_EQ(32, copy.cyDest);
        EXPECT_EQ(static_cast<DWORD>(SRCCOPY), copy.dwRop);
        // Releases a capture that an LButtonDown row may have left.
        ReleaseCapture();
    }
}

TEST_F(SkinButtonProc, NothingIsDrawnBeforeTheFirstPaint)
{
    ImageButton button(false);
    const HWND b = button.get();
    ValidateRect(GetParent(b), nullptr);
    ValidateRect(b, nullptr);
    paintMarker(b, kMarker);

    SendMessageA(b, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(DrawState::Over, stateOf(b));
    SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(DrawState::Down, stateOf(b));
    // No cache bitmap exists before the first paint, so the state changes are stored and the
    // marker stays on screen.
    EXPECT_EQ(0, skin::readProp(b, skin::kPropCacheBitmap));
    EXPECT_EQ(kMarker, button.shown());

    // The stored state shows at the first paint.
    repaintNow(GetParent(b));
    EXPECT_NE(0, skin::readProp(b, skin::kPropCacheBitmap));
    EXPECT_EQ(colourOf(DrawState::Down), button.shown());
    ReleaseCapture();
}

// A whole click through the standard procedure: it reports the click to the
// parent, and its BM_SETSTATE(0) shows Over for the focused button before
// the WM_LBUTTONUP handling, which then finds Over and settles on Normal.
TEST_F(SkinButtonProc, AClickStillReachesTheParentAsACommand)
{
    MessageRecorder parentRecorder;
    // A recorder window is the parent here, so the WM_COMMAND from the click can be observed.
    const HWND parent = parentRecorder.createWindow(nullptr, WS_POPUP | WS_VISIBLE, 0, 100, 100,
                                                    200, 100);
    const HWND b = createPushButton(parent, 10, 10, 88, 32, 77);
    skin::PngControl control;
    control.bindButton(b, pngImage(Pixels(88, 32, opaque(kStateColour[0]))));
    repaintNow(parent);
    parentRecorder.clear();

    DrawState duringClick = DrawState::Normal;
    // Samples the draw state at the moment BN_CLICKED reaches the parent.
    parentRecorder.observe([&](const RecordedMessage& m) {
        if (m.message == WM_COMMAND) duringClick = stateOf(b);
    });
    SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(DrawState::Down, stateOf(b));
    SendMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));

    RecordedMessage command{};
    ASSERT_TRUE(parentRecorder.last(parent, WM_COMMAND, &command));
    EXPECT_EQ(1, parentRecorder.count(parent, WM_COMMAND));
    EXPECT_EQ(MAKEWPARAM(77, BN_CLICKED), command.wParam);
    EXPECT_EQ(reinterpret_cast<LPARAM>(b), command.lParam);
    EXPECT_EQ(DrawState::Over, duringClick);
    EXPECT_EQ(DrawState::Normal, stateOf(b));
    DestroyWindow(parent);
}

TRACKMOUSEEVENT trackingNow()
{
    // With TME_QUERY, TrackMouseEvent fills the structure with the leave tracking currently
    // requested instead of making a request.
    TRACKMOUSEEVENT query{};
    query.cbSize = sizeof(query);
    query.dwFlags = TME_QUERY;
    TrackMouseEvent(&query);
    return query;
}

TEST_F(SkinButtonProc, LeaveTrackingIsRequestedOnlyWhenThePointerEnters)
{
    const struct {
        DrawState before;
        bool requested;
    } rows[] = {
        {DrawState::Normal, true},
        {DrawState::Disabled, true},
        {DrawState::Over, false},
        {DrawState::Down, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.before));
        ImageButton button;
        const HWND b = button.get();
        // The pointer rests over the button, as it does when it moves there.
        SetCursorPos(100 + 20 + 44, 100 + 30 + 16);
        pumpPlain();
        // Leave tracking that pumping may have started is cancelled first, so a TME_LEAVE seen
        // afterwards comes from the WM_MOUSEMOVE.
        TRACKMOUSEEVENT cancel{sizeof(cancel), TME_CANCEL | TME_LEAVE, b, 0};
        TrackMouseEvent(&cancel);
        ASSERT_EQ(0u, trackingNow().dwFlags & TME_LEAVE);
        skin::writeProp(b, skin::kPropDrawState, static_cast<INT_PTR>(row.before));

        // Only a move from Normal or Disabled counts as the pointer entering and requests leave
        // tracking for this button; from Over or Down nothing is requested.
        SendMessageA(b, WM_MOUSEMOVE, 0, MAKELPARAM(44, 16));

        const TRACKMOUSEEVENT now = trackingNow();
        EXPECT_EQ(row.requested, (now.dwFlags & TME_LEAVE) != 0);
        if (row.requested) {
            EXPECT_EQ(b, now.hwndTrack);
        }
    }
}

TEST_F(SkinButtonProc, ThePointerEnteringAndLeavingShowsOverThenNormal)
{
    ImageButton button;
    const HWND b = button.get();
    SetCursorPos(10, 10);
    pumpPlain();
    // The pointer is outside the button and the state is set to Normal, a known start.
    skin::setDrawState(b, DrawState::Normal, true);

    SetCursorPos(100 + 20 + 40, 100 + 30 + 15);
    // Real pointer moves reach the button through the system's queue, so the test pumps until the
    // state follows.
    ASSERT_TRUE(pumpPlainUntil([&] { return stateOf(b) == DrawState::Over; }));
    EXPECT_EQ(colourOf(DrawState::Over), button.shown());

    SetCursorPos(5, 700);
    // Moving the pointer away lets the tracking requested on entry deliver WM_MOUSELEAVE, which
    // brings the button back to Normal.
    ASSERT_TRUE(pumpPlainUntil([&] { return stateOf(b) == DrawState::Normal; }));
    EXPECT_EQ(colourOf(DrawState::Normal), button.shown());
}

}  // namespace
