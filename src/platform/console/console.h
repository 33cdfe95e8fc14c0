#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/host.h"
#include "platform/console/keys.h"
#include "platform/console/screen.h"

namespace kestrun {

// The console operations of the machine: screen, keyboard, timer and
// speaker. Texts are code page 437 bytes. None of these raise errors of
// their own; the machine wraps each one as a step.
class Console {
public:
    explicit Console(Host& host);

    // Switching clears the screen (the graphics screen in the colours in
    // force); asking for the mode already on changes nothing.
    void GraphicsScreen();
    void TextScreen();
    void ClearScreen();  // the background everywhere; cursor to row 1, column 1
    // Later text in fg; in the graphics screen bg recolours the background at once.
    void SetColours(int fg, int bg);
    void PlaceCursor(int row, int column);
    // Glyph in the foreground, the rest of the cell in the background; past
    // column 80 on at column 1 below; code 7 rings the bell. A text that
    // fills column 80 leaves the wrap pending, so its line end moves down once.
    void Print(std::string_view text, bool endLine);
    void PrintNumber(long value, bool endLine);  // a blank or "-", the digits, a blank
    // The key's text (KeyText), no echo.
    std::string ReadKey();
    // The line editor of both inputs: typing overwrites until Insert turns
    // inserting on (and off again); Backspace, Delete, Left, Right, Home,
    // End; Up and Down move a screen row along the line; Escape erases the
    // line; Tab is kept in it; at most 255 characters; Enter ends the input
    // and the line.
    std::string PromptedLineInput();  // "? " and the value the line gives, or "Redo from start" and again
    std::string WholeLineInput();     // the whole line as typed
    // A key ends a pause early and stays for the next read; F10 ends it too
    // and goes to its hook.
    void Pause(int seconds);  // 18 ticks for 1 s, 36 for 2 s, 18n + n/5 rounded
    void PauseTicks(int ticks);
    void Tone(int hertz, int ticks);  // plays on while the program goes on
    void Bell();                      // waits for a tone under way to end
    // Pixel corners, edges included, in either order. The style's bits run
    // from the top one, repeating, clockwise around the outline from
    // (x1, y1): 1 draws, 0 leaves the pixel. Nothing is drawn in the text mode.
    void BoxOutline(int x1, int y1, int x2, int y2, int colour, std::uint16_t style = 0xFFFF);
    void FilledBox(int x1, int y1, int x2, int y2, int colour);
    // Video BIOS write string: attribute as in BL (bit 7 XORs the glyphs in
    // the graphics mode; the high nibble is the background in the text
    // mode), cursor kept.
    void CellStringWrite(std::string_view text, int attribute, int row, int column);

    // The teletype that programs run by the command interpreter write to:
    // wraps at column 80, scrolls at row 25; BEL rings, CR, LF, BS and TAB move
    // (a tab writes blanks to the next column of 9, 17, ...).
    void Teletype(std::string_view bytes);

    int foreground() const { return fg_; }
    int background() const { return bg_; }
    const Screen& screen() const { return screen_; }
    Host& host() { return host_; }

    // F10 never reaches a read: every press is handed to this hook instead.
    void SetF10Hook(std::function<void()> hook) { f10Hook_ = std::move(hook); }

    // Called with the screen each time the program waits for a key: once
    // for every key a read or a line input takes, and at the start of a
    // pause that no typed-ahead key ends at once. Set replaces the observer
    // of that name; Add hangs on further ones (the snapshot writer of
    // KESTRUN_SNAPSHOTS is one) that stay.
    using KeyWaitObserver = std::function<void(const Screen&)>;
    void SetKeyWaitObserver(KeyWaitObserver observer) { keyWaitObserver_ = std::move(observer); }
    void AddKeyWaitObserver(KeyWaitObserver observer) { moreKeyWaitObservers_.push_back(std::move(observer)); }

private:
    // Writing characters.
    void PutCharacter(unsigned char ch);
    void NextRow(bool toColumnOne);
    void EndLine();
    void TakePendingWrap();
    void PaintCell(int row, int column, unsigned char ch, int fg, int bg);
    void XorCell(int row, int column, unsigned char ch, int colour);

    // Keys.
    void BeforeWait();
    Key WaitForKey();
    void HandF10();
    std::string EditLine();
    struct LineEdit;
    void EchoLine(LineEdit& edit);
    void PlaceAtOffset(int offset, bool afterLastCell);

    Host& host_;
    Screen screen_;
    std::deque<Key> typeAhead_;
    std::function<void()> f10Hook_;
    KeyWaitObserver keyWaitObserver_;
    std::vector<KeyWaitObserver> moreKeyWaitObservers_;
    int fg_ = 7;
    int bg_ = 0;
    // The last print filled column 80: the next character goes on at column
    // 1 below, and a line end moves down only once.
    bool wrapPending_ = false;
    std::uint64_t toneEndsAt_ = 0;
};

}  // namespace kestrun
