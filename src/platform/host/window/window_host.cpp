#include "platform/host/window/window_host.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/console/screen.h"
#include "platform/host/window/sdl_keys.h"
#include "platform/host/window_picture.h"

namespace kestrun {
namespace {

constexpr int PictureWidth = Screen::Width;
constexpr int PictureHeight = Screen::Width * 3 / 4;
// The BIOS bell: the timer divided by 1331, for about half a second.
constexpr int BellHertz = 896;
constexpr int BellTicks = 9;
// Waits wake at least this often: the quit event a signal makes does not
// always wake a wait by itself.
constexpr std::int64_t LongestSleepMs = 250;
constexpr std::int64_t NanosecondsPerMillisecond = 1'000'000;
// The EGA blinks its cursor every 16 frames of 60 a second.
constexpr std::int64_t BlinkNanoseconds = 16'000'000'000 / 60;

// Twice the screen's size when the desktop has room for it, else its size.
int OpeningScale() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return usable.w >= 2 * PictureWidth && usable.h >= 2 * PictureHeight ? 2 : 1;
}

// SDL falls back on drivers that show nothing when there is no desktop;
// the program would run unseen. They stay usable when asked for by name.
bool ShowsNothing(const char* driver) {
    const std::string name = driver ? driver : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return (name == "offscreen" || name == "dummy" || name == "evdev") && !(asked && name == asked);
}

std::runtime_error NoWindow(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError() +
                              " (the window needs a graphical desktop; without one, start KESTRUN in a terminal)");
}

}  // namespace

WindowHost::WindowHost() : screenColours_(static_cast<std::size_t>(Screen::Width) * Screen::Height) {
    // A program one sits in front of for long: the screen saver may come,
    // and the desktop's compositor keeps its effects.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The window's pixels are copied as they are, with no renderer between
    // (which would also make SDL open the window a second time).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw NoWindow("No window can be opened");
    if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetError("no desktop was found");
        throw NoWindow("No window can be opened");
    }
    const int scale = OpeningScale();
    window_ = SDL_CreateWindow("KESTRUN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, PictureWidth * scale,
                               PictureHeight * scale, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoWindow("The window could not be opened");
    }
    SDL_SetWindowMinimumSize(window_, PictureWidth, PictureHeight);
    SDL_StartTextInput();
    // Only now: without a desktop the sound system has nothing to say.
    speaker_.emplace();
}

WindowHost::~WindowHost() {
    if (speaker_) speaker_->Close();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowHost::Present(const Screen& screen) {
    if (screen_ != &screen || paintedVersion_ != screen.version()) repaint_ = true;
    screen_ = &screen;
    // A resize that came meanwhile is painted along with the screen.
    TakeEvents();
    PaintIfDue();
}

std::optional<Key> WindowHost::WaitKey(int ticks) { return Wait(DeadlineAfter(ticks), true); }

std::uint64_t WindowHost::Now() { return clock_.Ticks(); }

void WindowHost::Sleep(int ticks) {
    if (ticks > 0) Wait(DeadlineAfter(ticks), false);
}

void WindowHost::Bell() { Tone(BellHertz, BellTicks); }

void WindowHost::Tone(int hertz, int ticks) {
    if (speaker_) speaker_->Play(hertz, ticks);
}

std::optional<std::int64_t> WindowHost::DeadlineAfter(int ticks) const {
    if (ticks < 0) return std::nullopt;
    // Whole ticks from the tick now under way, as the PC timer counts them.
    const std::int64_t now = clock_.Nanoseconds();
    return TickClock::DurationOf(static_cast<std::int64_t>(TickClock::TicksIn(now)) + ticks);
}

// Keys that come while the program sleeps wait for the next read.
std::optional<Key> WindowHost::Wait(std::optional<std::int64_t> deadline, bool keys) {
    for (;;) {
        TakeEvents();
        if (closed_) throw EndTheProgram{};
        if (keys && !keys_.empty()) {
            const Key key = keys_.front();
            keys_.pop_front();
            return key;
        }
        const std::int64_t now = clock_.Nanoseconds();
        std::int64_t wakeAt = Blink(now);
        PaintIfDue();
        if (deadline && now >= *deadline) return std::nullopt;
        if (deadline) wakeAt = std::min(wakeAt, *deadline);
        const std::int64_t waitMs = std::clamp<std::int64_t>(
            (wakeAt - now + NanosecondsPerMillisecond - 1) / NanosecondsPerMillisecond, 0, LongestSleepMs);
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(waitMs)) != 0) Take(event);
    }
}

void WindowHost::TakeEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Take(event);
}

void WindowHost::Take(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED)
            repaint_ = true;
        break;
    case SDL_KEYDOWN: TakeKeyPress(event.key); break;
    case SDL_TEXTINPUT:
        // Alt with a key gives no key, as in the terminal.
        if ((SDL_GetModState() & KMOD_LALT) == 0)
            for (const Key& key : KeysOfText(event.text.text)) keys_.push_back(key);
        break;
    default: break;
    }
}

void WindowHost::TakeKeyPress(const SDL_KeyboardEvent& press) {
    const SDL_Keycode key = press.keysym.sym;
    const bool alt = (press.keysym.mod & KMOD_ALT) != 0;
    if (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
        if (!press.repeat) ToggleFullScreen();
        return;
    }
    if (const auto pressed = KeyOfPress(key, press.keysym.mod)) keys_.push_back(*pressed);
}

void WindowHost::ToggleFullScreen() {
    SDL_SetWindowFullscreen(window_, fullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    repaint_ = true;
}

std::int64_t WindowHost::Blink(std::int64_t now) {
    if (!screen_ || screen_->mode() != Screen::Mode::Text) return now + LongestSleepMs * NanosecondsPerMillisecond;
    if (now >= nextBlink_) {
        cursorOn_ = !cursorOn_;
        repaint_ = true;
        nextBlink_ = now + BlinkNanoseconds;
    }
    return nextBlink_;
}

bool WindowHost::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void WindowHost::PaintIfDue() {
    if (!repaint_ || !screen_) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;  // tried again at the next wait
    ScreenColours(*screen_, screenColours_);
    if (cursorOn_) ShowTextCursor(*screen_, screenColours_);
    const int width = surface->w, height = surface->h;
    windowPixels_.resize(static_cast<std::size_t>(width) * height);
    const PicturePlace place =
        PlacePicture(width, height, fullScreen() ? PictureFit::Largest : PictureFit::WholeMultiple);
    PaintWindowPixels(screenColours_, place, width, height, windowPixels_, width);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const int converted = SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, windowPixels_.data(), width * 4,
                                            surface->format->format, surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (converted != 0 || SDL_UpdateWindowSurface(window_) != 0) return;
    paintedVersion_ = screen_->version();
    repaint_ = false;
}

}  // namespace kestrun
