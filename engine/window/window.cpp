/*
 * Opens an SDL window with an OpenGL context and turns SDL's events into calls on Input and
 * Screen. open() must succeed before the size, event, swap and fullscreen calls, which work on the
 * window it creates. pumpEvents() drains the event queue: keys and pad buttons become key presses,
 * while the mouse and fingers become numbered touches in drawable pixels, with y measured up from
 * the bottom. Sticks are polled instead, in updateControllers(), from the controllers that
 * pumpEvents() has opened. State holds what must last between calls, such as the SDL handles, the
 * finger numbers and the last stick values sent.
 */
#include "engine/window/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/platform/texture.h"
#include "engine/window/quiet_standard_error.h"

namespace nw {
namespace {

// Touch ids that Input sees for the mouse and the right stick. Real fingers are numbered from 1 up
// by fingerId(), so the three sources can be held side by side.
constexpr int kMouseFinger = 0;
constexpr int kStickFinger = 99;
/// Pixels a full right-stick deflection drags per second.
constexpr float kStickLookSpeed = 900;
// Share of a stick's travel around the centre that reads as zero, so a stick that does not rest
// exactly at 0 moves nothing.
constexpr float kDeadZone = 0.2f;

// The ranges work by offset, so letters, digits and function keys must be consecutive in KeyCode
// as they are in SDL: SDLK_c is SDLK_a + 2 and gives A + 2. Keys not listed give None, which
// pumpEvents() drops.
KeyCode keyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    default:
      return KeyCode::None;
  }
}

KeyCode buttonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return KeyCode::PadA;
    case SDL_CONTROLLER_BUTTON_B:
      return KeyCode::PadB;
    case SDL_CONTROLLER_BUTTON_X:
      return KeyCode::PadX;
    case SDL_CONTROLLER_BUTTON_Y:
      return KeyCode::PadY;
    case SDL_CONTROLLER_BUTTON_BACK:
      return KeyCode::PadBack;
    case SDL_CONTROLLER_BUTTON_START:
      return KeyCode::PadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return KeyCode::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return KeyCode::PadRightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return KeyCode::PadLeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return KeyCode::PadRightStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return KeyCode::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return KeyCode::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return KeyCode::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return KeyCode::PadRight;
    default:
      return KeyCode::None;
  }
}

// A variable set to an empty string counts as not set.
bool hasValue(const char* env) { return env != nullptr && *env != '\0'; }

// Reads one axis as -1..1, rescaled to start from 0 at the edge of the dead zone instead of
// jumping to 0.2: a raw 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The clamp matters at the negative end,
// where -32768 / 32767 falls just below -1.
float stick(SDL_GameController* c, SDL_GameControllerAxis axis) {
  const float v = static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
  if (std::fabs(v) < kDeadZone) return 0;
  return std::clamp((v - std::copysign(kDeadZone, v)) / (1 - kDeadZone), -1.0f, 1.0f);
}

}  // namespace

struct Window::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool mouseDown = false;
  // SDL's finger ids mapped to the small numbers given to Input; an entry lasts until that finger
  // is lifted.
  std::map<SDL_FingerID, int> fingers;
  std::vector<SDL_GameController*> controllers;
  // The left-stick sum last sent to Input's axes, kept to tell when it changes.
  Vec2 moveAxes;
  // True from the stick's beginTouch to its endTouch; lookAt is where that touch is now, in
  // drawable pixels.
  bool lookHeld = false;
  Vec2 lookAt;
  bool fullscreen = false;

  // Turns a mouse position in window units from the top left into drawable pixels from the bottom
  // left. The two sizes differ on a high-DPI display: with a 1280x720 window over 2560x1440
  // pixels, (100, 50) becomes (200, 1440 - 100) = (200, 1340).
  Vec2 pixel(int x, int y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    const float sx = static_cast<float>(dw) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(dh) / static_cast<float>(std::max(1, wh));
    return {static_cast<float>(x) * sx, static_cast<float>(dh) - static_cast<float>(y) * sy};
  }
  // A known finger keeps its number; a new one gets the lowest from 1 that no held finger has, so
  // with 1 and 3 taken it gets 2.
  int fingerId(SDL_FingerID id) {
    if (auto it = fingers.find(id); it != fingers.end()) return it->second;
    int next = 1;
    for (bool taken = true; taken; ++next) {
      taken = false;
      for (auto& [k, v] : fingers) taken = taken || v == next;
      if (!taken) break;
    }
    return fingers[id] = next;
  }
};

Window::Window() : s_(std::make_unique<State>()) {}

Window::~Window() {
  for (SDL_GameController* c : s_->controllers) SDL_GameControllerClose(c);
  // The context goes before the window it was made for. The subsystems are quit only if there was
  // a window, since open() quits them itself when SDL_CreateWindow fails.
  if (s_->context) SDL_GL_DeleteContext(s_->context);
  if (s_->window) SDL_DestroyWindow(s_->window);
  if (s_->window) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

// SDL counts subsystem starts, so the quit at the end undoes just this call's start and leaves an
// open window running. `why` is written only when the answer is false.
bool Window::displayAvailable(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why) *why = SDL_GetError();
    return false;
  }
  const bool any = SDL_GetNumVideoDisplays() > 0;
  if (!any && why) *why = "no video display";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return any;
}

bool Window::open(const WindowOptions& options, std::string& error) {
  // Without this a mouse click could also arrive as a finger event, giving two touches for one
  // press.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a finger is already a touch
  displayMissing_ = false;
  // Without a display SDL falls back to a video driver that shows nothing (off-screen), and the game would
  // run unseen until killed; only a driver asked for by name may be one of those.
  const bool driverAsked = hasValue(std::getenv("SDL_VIDEODRIVER"));
  if (!driverAsked && !hasValue(std::getenv("DISPLAY")) && !hasValue(std::getenv("WAYLAND_DISPLAY"))) {
    error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    displayMissing_ = true;
    return false;
  }
  int started = 0;
  {
    // A display client that finds nothing prints its own line before SDL tries the next driver.
    QuietStandardError quiet;
    started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  }
  if (started != 0) {
    error = std::string("no display: ") + SDL_GetError();
    displayMissing_ = true;
    return false;
  }
  // SDL is running from here on, so each failure before the window exists has to quit the
  // subsystems.
  if (const char* driver = SDL_GetCurrentVideoDriver();
      !driverAsked && driver != nullptr &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    error = std::string("no display: only SDL's invisible ") + driver + " video driver started";
    displayMissing_ = true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    return false;
  }
  if (SDL_GetNumVideoDisplays() <= 0) {
    error = "no display: no video display";
    displayMissing_ = true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    return false;
  }
  // These attributes shape the window and context as they are created, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // No depth buffer: the 3D view is drawn into one of its own, and the window only takes flat passes (the
  // view stretched over it, the UI), which the software renderer runs on a much faster path without one.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  s_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  if (!s_->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    return false;
  }
  s_->fullscreen = options.fullscreen;
  s_->context = SDL_GL_CreateContext(s_->window);
  // The window stays in State, and the destructor frees it along with the subsystems.
  // displayMissing_ stays false, since a display was found.
  if (!s_->context) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(s_->window, s_->context);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  // Taken from the drawable, not from the options: high DPI or fullscreen can make it another
  // size.
  Screen::setSize(width(), height());
  return true;
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(s_->window, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(s_->window, &w, &h);
  return h;
}

bool Window::pumpEvents() {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // The loop goes on after a quit, so releases queued behind it still reach Input.
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Screen::setSize(width(), height());
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const KeyCode key = keyFromSdl(e.key.keysym.sym);
        // A held key sends SDL_KEYDOWN again and again; only the first counts as a press.
        if (key == KeyCode::None || e.key.repeat) break;
        if (e.type == SDL_KEYDOWN) {
          Input::pressKey(key);
          if (onKeyDown) onKeyDown(key);
        } else {
          Input::releaseKey(key);
        }
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const KeyCode button = buttonFromSdl(e.cbutton.button);
        if (button == KeyCode::None) break;
        if (e.type == SDL_CONTROLLERBUTTONDOWN) {
          Input::pressKey(button);
          if (onKeyDown) onKeyDown(button);
        } else {
          Input::releaseKey(button);
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        s_->mouseDown = true;
        Input::beginTouch(kMouseFinger, s_->pixel(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        // Movement without the button held is no touch, so hovering sends nothing.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !s_->mouseDown) break;
        Input::moveTouch(kMouseFinger, s_->pixel(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !s_->mouseDown)
          break;
        s_->mouseDown = false;
        Input::endTouch(kMouseFinger, s_->pixel(e.button.x, e.button.y));
        break;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // SDL marks the direction as flipped under natural scrolling; turning the sign back gives
        // both settings the same meaning.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        Input::scrollWheel({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip},
                           s_->pixel(x, y));
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // SDL gives finger positions as shares of the window, 0..1 from the top left, so y is
        // turned over: 0.25 on a height of 720 gives 540.
        const Vec2 p{e.tfinger.x * static_cast<float>(width()),
                     (1 - e.tfinger.y) * static_cast<float>(height())};
        const int id = s_->fingerId(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) Input::beginTouch(id, p);
        if (e.type == SDL_FINGERMOTION) Input::moveTouch(id, p);
        if (e.type == SDL_FINGERUP) {
          Input::endTouch(id, p);
          // Erased only after endTouch() has used the number, which is then free for the next
          // finger.
          s_->fingers.erase(e.tfinger.fingerId);
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // `which` is a device index here but an instance id on removal, so the case below compares
        // joystick instance ids.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) s_->controllers.push_back(c);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        std::erase_if(s_->controllers, [&](SDL_GameController* c) {
          if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
          SDL_GameControllerClose(c);
          return true;
        });
        break;
      default:
        break;
    }
  }
  return open;
}

void Window::updateControllers(float seconds) {
  Vec2 move, look;
  for (SDL_GameController* c : s_->controllers) {
    // Sticks of several controllers add up. SDL's stick y grows downwards, hence the minus signs.
    move += Vec2{stick(c, SDL_CONTROLLER_AXIS_LEFTX), -stick(c, SDL_CONTROLLER_AXIS_LEFTY)};
    look += Vec2{stick(c, SDL_CONTROLLER_AXIS_RIGHTX), -stick(c, SDL_CONTROLLER_AXIS_RIGHTY)};
  }
  // The stick feeds the axes only while it is off centre (and once more as it comes back), so the
  // on-screen joystick keeps working beside it.
  if (move != s_->moveAxes) {
    Input::setVirtualAxis("Horizontal", move.x);
    Input::setVirtualAxis("Vertical", move.y);
    s_->moveAxes = move;
  }
  // The exact comparison with zero works because stick() returns exactly 0 inside the dead zone.
  const bool turning = look != Vec2{};
  if (turning && !s_->lookHeld) {
    // A finger put down in the middle of the view, then dragged as the stick says.
    s_->lookAt = {static_cast<float>(width()) * 0.5f, static_cast<float>(height()) * 0.5f};
    Input::beginTouch(kStickFinger, s_->lookAt);
    s_->lookHeld = true;
  } else if (turning) {
    // Scaled by time, so the speed does not depend on the frame rate: full deflection for 1/60 s
    // moves 900 / 60 = 15 pixels.
    s_->lookAt += look * (kStickLookSpeed * seconds);
    Input::moveTouch(kStickFinger, s_->lookAt);
  } else if (s_->lookHeld) {
    Input::endTouch(kStickFinger, s_->lookAt);
    s_->lookHeld = false;
  }
}

void Window::swap() { SDL_GL_SwapWindow(s_->window); }

void Window::toggleFullscreen() { setFullscreen(!s_->fullscreen); }

void Window::setFullscreen(bool on) {
  s_->fullscreen = on;
  SDL_SetWindowFullscreen(s_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  Screen::setSize(width(), height());
}

bool Window::fullscreen() const { return s_->fullscreen; }

// Needs the context current and the window's own framebuffer bound for reading, since GL_BACK
// names a buffer of that one only.
Texture Window::readPixels() const {
  Texture t;
  t.width = width();
  t.height = height();
  t.pixels.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4);
  // Rows must come without padding for the stride below to be width * 4; a larger alignment could
  // pad them.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  std::vector<uint8_t> rows(t.pixels.size());
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const size_t stride = static_cast<size_t>(t.width) * 4;
  // OpenGL returns the bottom row first, so row y is copied from row height - 1 - y.
  for (int y = 0; y < t.height; ++y)
    std::copy_n(rows.data() + static_cast<size_t>(t.height - 1 - y) * stride, stride,
                t.pixels.data() + static_cast<size_t>(y) * stride);
  // Makes the picture opaque, whatever alpha the drawing left in the back buffer.
  for (size_t i = 3; i < t.pixels.size(); i += 4) t.pixels[i] = 255;
  return t;
}

}  // namespace nw
