/*
 * Creates the game's window and GL context, drains SDL's event queue and keeps a table of held
 * keys. Open brings up video, window and context in that order and undoes the finished steps when
 * a later one fails; the destructor takes them down in reverse. PumpEvents writes key changes into
 * held_, and Poll copies that table into the engine's input frame, so Poll sees the keyboard as of
 * the last pump.
 */
#include "platform/sdl/SdlWindow.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace platform {
namespace {

// Sets `known` to false and returns Key::Count for a key it does not map, so callers must test
// `known` before using the result. Keypad Enter, Delete, Home and End are unknown here, although
// KeyFromScancode maps them.
engine::Key FromScancode(SDL_Scancode code, bool& known) {
    known = true;
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<engine::Key>(static_cast<int>(engine::Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<engine::Key>(static_cast<int>(engine::Key::Alpha1) +
                                        (code - SDL_SCANCODE_1));
    // Counts from the first key of the run: F5 is F1 + 4. The engine's function keys must stay
    // consecutive for this, as must its letters and digits above.
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<engine::Key>(static_cast<int>(engine::Key::F1) +
                                        (code - SDL_SCANCODE_F1));
    switch (code) {
    case SDL_SCANCODE_0:
        return engine::Key::Alpha0;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
        return engine::Key::Escape;
    case SDL_SCANCODE_SPACE:
        return engine::Key::Space;
    case SDL_SCANCODE_RETURN:
        return engine::Key::Return;
    case SDL_SCANCODE_TAB:
        return engine::Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return engine::Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
        return engine::Key::LeftShift;
    case SDL_SCANCODE_LCTRL:
        return engine::Key::LeftControl;
    case SDL_SCANCODE_UP:
        return engine::Key::Up;
    case SDL_SCANCODE_DOWN:
        return engine::Key::Down;
    case SDL_SCANCODE_LEFT:
        return engine::Key::Left;
    case SDL_SCANCODE_RIGHT:
        return engine::Key::Right;
    default:
        known = false;
        return engine::Key::Count;
    }
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::log::Error("window", "no video: {}", SDL_GetError());
        return nullptr;
    }
    // SDL falls back to another driver without a word when DISPLAY is wrong; say which one.
    engine::log::Info("window", "video driver {}", SDL_GetCurrentVideoDriver());
    // The attributes must be set before SDL_CreateWindow, which chooses the window's pixel format
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed the drawable can have more pixels than the width and height asked for,
    // so drawing code should size itself by width() and height().
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (window == nullptr) {
        engine::log::Error("window", "no window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        engine::log::Error("window", "no OpenGL 3.3 core context: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // A missing swap interval is not fatal, and it is mentioned only when vsync was asked for.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
        engine::log::Info("window", "no vsync here: {}", SDL_GetError());
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, context));
}

SdlWindow::SdlWindow(SDL_Window* window, void* context) : window_(window), context_(context) {
    engine::Input::AddDevice(this);
}

SdlWindow::~SdlWindow() {
    // Taken out first so that Input holds no pointer to a dying window. The context then goes
    // before the window it was made for.
    engine::Input::RemoveDevice(this);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::PumpEvents() {
    bool open = true;
    SDL_Event event;
    // A quit does not end the loop: the remaining events are still handled. `open` is local, so
    // only the call that saw the quit returns false.
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_KEYDOWN:
            // Without the repeat test, holding F11 would flip the mode back and forth. The key is
            // still recorded as held below.
            if (event.key.keysym.scancode == SDL_SCANCODE_F11 && event.key.repeat == 0)
                SetFullscreen(!fullscreen_);
            OnKey(event.key.keysym.scancode, true);
            break;
        case SDL_KEYUP:
            OnKey(event.key.keysym.scancode, false);
            break;
        case SDL_WINDOWEVENT:
            OnWindowEvent(event.window.event);
            break;
        default:
            break;
        }
    }
    // Checked once per pump, so a changed sleepTimeout takes effect at the next call.
    ApplySleepSetting();
    return open;
}

void SdlWindow::OnWindowEvent(int what) {
    if (what != SDL_WINDOWEVENT_FOCUS_GAINED && what != SDL_WINDOWEVENT_FOCUS_LOST)
        return;
    if (onFocusChanged)
        onFocusChanged(what == SDL_WINDOWEVENT_FOCUS_GAINED);
}

void SdlWindow::ApplySleepSetting() {
    bool neverSleep = engine::Screen::sleepTimeout == engine::SleepTimeout::NeverSleep;
    // SDL is called only when the setting differs from what was last applied. As the flag starts
    // out true, the first pump under any setting but NeverSleep enables the screen saver.
    if (neverSleep == screenSaverOff_)
        return;
    screenSaverOff_ = neverSleep;
    if (neverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void SdlWindow::OnKey(int scancode, bool down) {
    bool known = false;
    engine::Key key = FromScancode(static_cast<SDL_Scancode>(scancode), known);
    // held_ has Key::Count slots, so storing the result for an unknown key would write one past
    // its end.
    if (known)
        held_[static_cast<std::size_t>(key)] = down;
}

// Reports state, not events: a key is held in each polled frame until its release has been pumped.
void SdlWindow::Poll(engine::InputFrame& frame) {
    for (std::size_t i = 0; i < held_.size(); ++i)
        if (held_[i])
            frame.HoldKey(static_cast<engine::Key>(i));
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    // The desktop variant keeps the display's resolution instead of switching modes, and 0 returns
    // to a window. fullscreen_ changes only on success, so the next F11 toggles from the real
    // state.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::log::Warning("window", "fullscreen switch refused: {}", SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
}

// Asked from SDL on each call, so resizes and fullscreen switches need no tracking.
int SdlWindow::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlWindow::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void SdlWindow::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

} // namespace platform
