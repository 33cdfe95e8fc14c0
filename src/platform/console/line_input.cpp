// The line editor of prompted and whole-line input.
#include <algorithm>

#include "platform/console/console.h"
#include "platform/console/prompted_value.h"

namespace kestrun {
namespace {

constexpr std::size_t MaxLineLength = 255;
constexpr int ScreenCells = Screen::Rows * Screen::Columns;

}  // namespace

struct Console::LineEdit {
    int start = 0;  // the cell of the first character, counted from row 1, column 1
    std::string text;
    std::size_t at = 0;     // the cursor's place in the text
    std::size_t shown = 0;  // how many cells the echo covered last time
    bool inserting = false;

    void Type(unsigned char ch) {
        if (at < text.size() && !inserting) {
            text[at++] = static_cast<char>(ch);
        } else if (text.size() < MaxLineLength) {
            text.insert(text.begin() + static_cast<long>(at), static_cast<char>(ch));
            ++at;
        }
    }

    // Every key but Enter and F10; a row up or down is 80 characters.
    void Apply(const Key& key) {
        switch (key.name) {
        case KeyName::Character:
            if (key.ch >= 32) Type(key.ch);
            break;
        case KeyName::Tab: Type('\t'); break;
        case KeyName::Escape:
            text.clear();
            at = 0;
            break;
        case KeyName::Backspace:
            if (at > 0) text.erase(--at, 1);
            break;
        case KeyName::Delete:
            if (at < text.size()) text.erase(at, 1);
            break;
        case KeyName::Insert: inserting = !inserting; break;
        case KeyName::Left: at -= at > 0 ? 1 : 0; break;
        case KeyName::Right: at += at < text.size() ? 1 : 0; break;
        case KeyName::Home: at = 0; break;
        case KeyName::End: at = text.size(); break;
        case KeyName::Up: at -= at >= Screen::Columns ? Screen::Columns : 0; break;
        case KeyName::Down: at = std::min(text.size(), at + Screen::Columns); break;
        default: break;
        }
    }
};

// Draws the line from its first cell on, blanks over what a longer line
// left, and scrolls the screen when the line runs past its end.
void Console::EchoLine(LineEdit& edit) {
    const int needed = static_cast<int>(std::max({edit.text.size(), edit.shown, edit.at}));
    while (edit.start + needed >= ScreenCells && edit.start >= Screen::Columns) {
        screen_.scrollUp(static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_));
        edit.start -= Screen::Columns;
    }
    for (std::size_t i = 0; i < std::max(edit.text.size(), edit.shown); ++i) {
        const int cell = edit.start + static_cast<int>(i);
        const unsigned char ch = i < edit.text.size() && edit.text[i] != '\t' ? edit.text[i] : ' ';
        PaintCell(cell / Screen::Columns + 1, cell % Screen::Columns + 1, ch, fg_, bg_);
    }
    edit.shown = edit.text.size();
    PlaceAtOffset(edit.start + static_cast<int>(edit.at), false);
}

// Puts the cursor on a cell of the line; after the last cell of a full row
// it stays on that cell with the wrap pending, as a print leaves it.
void Console::PlaceAtOffset(int offset, bool afterLastCell) {
    if (afterLastCell && offset > 0 && offset % Screen::Columns == 0) {
        --offset;
        screen_.setCursor(offset / Screen::Columns + 1, offset % Screen::Columns + 1);
        wrapPending_ = true;
        return;
    }
    offset = std::min(offset, ScreenCells - 1);
    screen_.setCursor(offset / Screen::Columns + 1, offset % Screen::Columns + 1);
    wrapPending_ = false;
}

// Reads one edited line; Enter ends it and the line. F10 goes to its hook
// and the editing goes on.
std::string Console::EditLine() {
    TakePendingWrap();
    LineEdit edit;
    edit.start = (screen_.cursorRow() - 1) * Screen::Columns + (screen_.cursorColumn() - 1);
    for (;;) {
        const Key key = WaitForKey();
        if (key.name == KeyName::F10) {
            HandF10();
            continue;
        }
        if (key.name == KeyName::Enter) break;
        edit.Apply(key);
        EchoLine(edit);
    }
    PlaceAtOffset(edit.start + static_cast<int>(edit.text.size()), !edit.text.empty());
    EndLine();
    return edit.text;
}

std::string Console::PromptedLineInput() {
    for (;;) {
        Print("? ", false);
        if (std::optional<std::string> value = PromptedValue(EditLine())) return *std::move(value);
        Print("Redo from start", true);
    }
}

std::string Console::WholeLineInput() { return EditLine(); }

}  // namespace kestrun
