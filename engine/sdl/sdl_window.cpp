/*
 * Opens a desktop window and drives the engine in it: Open hands out a window only once video,
 * renderer and helpers all started, and Run repeats Frame until a quit or the frame limit. A frame
 * pumps events, steps the engine by the time elapsed, draws, presents and then waits for its
 * deadline. The pause flag, the last frame's time and the next deadline are shared by these steps,
 * so a stretch without steps has to move both clocks forward. A screenshot is read back from the
 * renderer before presenting, encoded to PNG in memory, and then written to disk in one go.
 */
#include "engine/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_direct_draw.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_ui_renderer.h"
#include "engine/sdl/sdl_text.h"
#include "engine/sdl/sdl_url_opener.h"
#include "engine/time.h"

namespace engine::sdl {
namespace {

// SDL_image writes its PNG through an SDL_RWops; this one appends to a buffer, so that the file
// itself is written in one place that checks every write and the close.
struct PngBuffer {
  std::vector<unsigned char>* bytes;
  // Where the next write lands. It never passes the end of bytes, because seeks beyond the end are
  // refused and writes grow the vector first.
  std::size_t at = 0;
};

Sint64 BufferSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<PngBuffer*>(rw->hidden.unknown.data1)->bytes->size()); }

// The end itself is a valid target, anything past it is not, so no unwritten gap can arise. With
// 100 bytes held, RW_SEEK_END with offset -4 moves to 96, and with offset 1 fails.
Sint64 BufferSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* buffer = static_cast<PngBuffer*>(rw->hidden.unknown.data1);
  const Sint64 size = static_cast<Sint64>(buffer->bytes->size());
  const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(buffer->at) : size;
  const Sint64 to = base + offset;
  if (to < 0 || to > size) return SDL_SetError("seek outside the picture's bytes");
  buffer->at = static_cast<std::size_t>(to);
  return to;
}

// The stream is for writing only, so a read reports that no object was read.
size_t BufferRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

// Returns the count of whole objects, as SDL expects, so it is all or nothing. After a seek back,
// existing bytes are overwritten and the vector grows only as needed: at 90 of 100 bytes, writing
// 4 keeps the size at 100 and writing 20 makes it 110.
size_t BufferWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* buffer = static_cast<PngBuffer*>(rw->hidden.unknown.data1);
  if (size == 0 || count == 0) return 0;
  // Checked by division, since size * count could itself wrap round and pass for a small length.
  if (count > SIZE_MAX / size) return 0;
  const std::size_t length = size * count;
  // The caller is C code in SDL_image, which an exception must not cross; running out of memory
  // becomes a short write instead.
  try {
    if (buffer->at + length > buffer->bytes->size()) buffer->bytes->resize(buffer->at + length);
  } catch (const std::bad_alloc&) {
    SDL_OutOfMemory();
    return 0;
  }
  std::memcpy(buffer->bytes->data() + buffer->at, data, length);
  buffer->at += length;
  return count;
}

// Frees only the SDL_RWops. The vector and the PngBuffer belong to EncodePng and its caller.
int BufferClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

// The vector should come in empty: writing starts at offset 0 and would leave the tail of longer
// old contents in place. The PngBuffer can live on the stack because the final argument 1 has
// SDL_image close the stream before returning.
bool SdlWindow::EncodePng(SDL_Surface* surface, std::vector<unsigned char>* png) {
  PngBuffer buffer{png};
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->size = BufferSize;
  rw->seek = BufferSeek;
  rw->read = BufferRead;
  rw->write = BufferWrite;
  rw->close = BufferClose;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &buffer;
  return IMG_SavePNG_RW(surface, rw, 1) == 0 && !png->empty();
}

// Returns true only when all bytes were written, synced and closed without an error. Opening
// truncates an existing file, so after a failure its old contents are gone as well. The reason
// pointer must not be null.
bool SdlWindow::WriteWholeFile(const std::filesystem::path& file, const std::vector<unsigned char>& bytes,
                               std::string* why) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  // Asked of the open descriptor and not of the path, so the answer concerns the very file being
  // written.
  struct stat info {};
  // Only a file of our own making is removed when it is left partial, never a device such as /dev/full.
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  std::size_t done = 0;
  bool ok = true;
  // One write may take only part of the data: if 4096 of 10000 bytes go out, the next call starts
  // at 4096 with 5904 left.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as a failure too, otherwise a target that accepts nothing would keep the loop
    // going forever.
    if (n <= 0) {
      *why = n < 0 ? std::strerror(errno) : "nothing more could be written";
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // A full disk may show only here, when the system writes the file's last blocks.
  if (ok && regular && ::fsync(fd) != 0 && errno != EINVAL) {
    *why = std::strerror(errno);
    ok = false;
  }
  // The descriptor is closed on failure as well, but a close error is reported only when there was
  // none before, so the first reason is kept.
  if (::close(fd) != 0 && ok) {
    *why = std::strerror(errno);
    ok = false;
  }
  if (!ok && regular) ::unlink(file.c_str());
  return ok;
}

// When Create fails, the destructor releases whatever it had already made. Create needs somewhere
// to write its reason, while the caller's error may be null, hence the local string.
std::unique_ptr<SdlWindow> SdlWindow::Open(Engine& engine, const WindowOptions& options, std::string* error) {
  std::unique_ptr<SdlWindow> window(new SdlWindow(engine, options));
  std::string reason;
  if (!window->Create(&reason)) {
    if (error) *error = reason;
    return nullptr;
  }
  return window;
}

SdlWindow::SdlWindow(Engine& engine, const WindowOptions& options)
    : engine_(engine), options_(options), input_(std::make_unique<SdlInput>()) {}

// The order matters: hints come before the video and renderer they affect, the renderer needs the
// window, and the text and scene renderers need the renderer. A false return leaves the finished
// parts for the destructor.
bool SdlWindow::Create(std::string* error) {
  // The engine makes touch 0 act for the mouse itself, and a real mouse is no touch.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (!options_.renderDriver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, options_.renderDriver.c_str());
  // The software renderer's frame goes to the window's own surface: through an OpenGL texture on
  // a software GL it costs several milliseconds and tens of megabytes more.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!StartVideo(error)) return false;
  // Set only after a successful start, so that the destructor does not quit a subsystem this
  // window never started.
  video_ = true;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, options_.width), std::max(1, options_.height),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    *error = std::string("the window cannot be made (") + SDL_GetError() + ")";
    return false;
  }
  const Uint32 flags = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  renderer_ = SDL_CreateRenderer(window_, -1, flags);
  // The second try asks for the software renderer without vsync, so a window can still open where
  // the first choice is unavailable.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    *error = std::string("no renderer for the window (") + SDL_GetError() + ")";
    return false;
  }
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    Log::Warning(std::string("PNG images cannot be loaded (") + IMG_GetError() + "); sprites are drawn as shapes");
  }
  text_ = std::make_unique<SdlText>(renderer_, SdlText::FindFont(options_.fontFile, engine_.resources()));
  // A negative count asks for the default; zero is passed on as zero.
  const int workers = options_.drawWorkers < 0 ? SdlDirectDraw::DefaultWorkers() : options_.drawWorkers;
  scene_renderer_ = std::make_unique<SdlRenderer>(renderer_, engine_.resources(), *text_, workers);
  scene_renderer_->SetDebugLabels(options_.debugLabels);
  if (options_.audio) audio_ = std::make_unique<SdlAudio>(engine_.resources(), true);
  // Addresses the game opens (the store, the social page, a number to dial) go to the desktop.
  url_opener_ = std::make_unique<SdlUrlOpener>();
  engine_.device().SetUrlOpener(url_opener_.get());
  // Typed text (with the input method's composed letters) goes to the selected input field.
  SDL_StartTextInput();
  UpdateScreenSize();
  // The clocks start after the slow setup, so loading time is not owed to the first deadline.
  last_frame_ = SDL_GetPerformanceCounter();
  next_deadline_ = last_frame_;
  return true;
}

// Also runs on a window that Create left half built, hence the checks. The engine must outlive the
// window, since its device is still used here.
SdlWindow::~SdlWindow() {
  // The device holds a plain pointer to the opener, which has to be withdrawn before the opener is
  // destroyed.
  if (url_opener_) engine_.device().SetUrlOpener(nullptr);
  audio_.reset();
  // Textures go before their renderer.
  scene_renderer_.reset();
  text_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  IMG_Quit();
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Keeps SDL's order and drops drivers that would start without giving a desktop window. With
// neither Wayland variable set, x11, wayland, dummy becomes just x11.
std::vector<std::string> SdlWindow::DisplayDrivers(const std::vector<std::string>& available) {
  std::vector<std::string> drivers;
  for (const std::string& name : available) {
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    // Without a session's runtime folder there is no Wayland socket to find, and the library
    // would only print its own complaint.
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    // A variable that is set but empty counts as unset, and either of the two is enough to keep
    // the driver.
    if (name == "wayland" && !(wayland && *wayland) && !(runtime && *runtime)) continue;
    drivers.push_back(name);
  }
  return drivers;
}

// A driver named in the environment is the only one tried, even one DisplayDrivers would drop.
// Otherwise the candidates are tried in turn until one starts.
bool SdlWindow::StartVideo(std::string* error) {
  const char* forced = SDL_getenv("SDL_VIDEODRIVER");
  if (forced && *forced) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    *error = std::string("no display: SDL video did not start with SDL_VIDEODRIVER=") + forced + " (" +
             SDL_GetError() + ")";
    return false;
  }
  std::vector<std::string> available;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    if (const char* name = SDL_GetVideoDriver(i)) available.emplace_back(name);
  }
  std::string tried;
  for (const std::string& driver : DisplayDrivers(available)) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    tried += (tried.empty() ? "" : ", ") + driver;
  }
  // Keeps the last failed name from being forced on a later start.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  *error = "no display (tried " + (tried.empty() ? std::string("no video driver") : tried) + ")";
  return false;
}

std::string SdlWindow::rendererName() const {
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "";
  return info.name;
}

// On a high-density display the two sizes differ, for example a 1280x720 window with 2560x1440
// pixels of output. The camera works in output pixels, while the input needs both sizes because
// SDL reports the mouse in window units. If the output size cannot be read, they are taken as
// equal.
void SdlWindow::UpdateScreenSize() {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0) {
    pw = w;
    ph = h;
  }
  engine_.camera().SetScreenSize(pw, ph);
  input_->SetViewport(w, h, pw, ph);
}

// An empty result means the event has nothing to do with pausing, which is different from false, a
// request to resume.
std::optional<bool> SdlWindow::PauseChange(const SDL_Event& event) {
  switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND: return true;
    case SDL_APP_DIDENTERFOREGROUND: return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) return true;
      if (event.window.event == SDL_WINDOWEVENT_RESTORED) return false;
      return std::nullopt;
    default: return std::nullopt;
  }
}

// Pause events end here even when they change nothing, so the engine is told once when both a
// background and a minimize event arrive.
void SdlWindow::HandleEvent(const SDL_Event& event) {
  if (std::optional<bool> pause = PauseChange(event)) {
    if (*pause != paused_) {
      paused_ = *pause;
      if (paused_) input_->ReleaseAll(engine_.input());
      engine_.SetApplicationPaused(paused_);
    }
    return;
  }
  switch (event.type) {
    case SDL_QUIT: engine_.RequestQuit(); return;
    case SDL_TEXTINPUT: engine_.input().InjectText(event.text.text); return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // One resize can send both events; handling both is harmless because the sizes are simply
        // read again.
        case SDL_WINDOWEVENT_RESIZED: UpdateScreenSize(); break;
        case SDL_WINDOWEVENT_CLOSE: engine_.RequestQuit(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: input_->ReleaseAll(engine_.input()); break;
        default: break;
      }
      return;
    default: input_->Handle(event, engine_.input()); return;
  }
}

void SdlWindow::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  // Done after the queue is emptied, so the held pointer has the last word over the events just
  // handled.
  if (options_.holdPointer) {
    // Held: the real mouse does not move it, and a focus loss does not let it go.
    Input& input = engine_.input();
    if (!input.GetMouseButton(0)) {
      input.PointerDown(Input::kMouse, *options_.holdPointer);
    } else if (const Vector2 at = input.mousePosition(); at.x != options_.holdPointer->x || at.y != options_.holdPointer->y) {
      input.PointerMove(Input::kMouse, *options_.holdPointer);
    }
  }
}

double SdlWindow::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Draws without presenting, so that SaveScreenshot can still read the picture.
void SdlWindow::Redraw(bool syncAudio) {
  // The workers draw the scene's direct draws while the interface is recorded; the interface
  // flushes what it records at its end, after them.
  scene_renderer_->Draw(engine_, false);
  scene_renderer_->LaunchDirect();
  if (syncAudio && audio_) audio_->Sync(engine_);
  SdlUiRenderer::Options ui;
  // The callbacks and pointers in ui borrow from the scene renderer and are used only during this
  // call.
  SdlRenderer* scene = scene_renderer_.get();
  ui.imageFor = [scene](const std::string& sprite) { return scene->ImageFor(sprite); };
  ui.shapes = &scene->shapeCache();
  ui.interfaceSprites = &scene->interfaceSprites();
  ui.drawSprite = [scene](const SpriteRenderer& sprite) { scene->DrawInterfaceSprite(sprite); };
  const SdlUiRenderer::Stats stats = SdlUiRenderer::Draw(renderer_, engine_, *text_, ui);
  // Filled by position, and stats.quads is left out, so the order here must match the fields of
  // the target.
  last_ui_stats_ = {stats.images, stats.texts, stats.covered, stats.marks, stats.sprites};
  scene->FlushDirect();
}

// Call it after drawing and before SDL_RenderPresent, because the back buffer's contents are not
// defined once presented.
bool SdlWindow::SaveScreenshot(const std::filesystem::path& file, std::string* error) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
    if (error) *error = std::string("the window has no size to save (") + SDL_GetError() + ")";
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!surface) {
    if (error) *error = std::string("no memory for the screenshot (") + SDL_GetError() + ")";
    return false;
  }
  // The pitch is passed because rows may be padded: 101 pixels take 303 bytes, but a row may
  // occupy 304.
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) == 0;
  if (!ok && error) *error = std::string("the window's pixels cannot be read (") + SDL_GetError() + ")";
  std::vector<unsigned char> png;
  if (ok && !EncodePng(surface, &png)) {
    ok = false;
    if (error) *error = std::string("the screenshot cannot be made (") + IMG_GetError() + ")";
  }
  SDL_FreeSurface(surface);
  std::string why;
  if (ok && !WriteWholeFile(file, png, &why)) {
    ok = false;
    if (error) *error = "the screenshot cannot be written to " + file.string() + " (" + why + "); no screenshot was saved";
  }
  return ok;
}

void SdlWindow::Pace() {
  if (!options_.paceTo60) return;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 period = frequency / 60;
  Uint64 now = SDL_GetPerformanceCounter();
  // Counted from the previous deadline and not from now, so lateness does not add up: a frame
  // finishing 3 ms late is followed by one with about 13.7 ms instead of 16.7. A deadline 10 ms in
  // the past is kept and simply not waited for, one 30 ms past is reset.
  next_deadline_ += period;
  // After a stall the schedule starts again from now, rather than racing to catch up.
  if (next_deadline_ + period < now) next_deadline_ = now;
  while (now < next_deadline_) {
    const Uint64 left_ms = (next_deadline_ - now) * 1000 / frequency;
    // Sleeps 1 ms short because SDL_Delay may overrun: with 10 ms left it sleeps 9 and measures
    // again.
    if (left_ms > 1) SDL_Delay(static_cast<Uint32>(left_ms - 1));
    now = SDL_GetPerformanceCounter();
    // The last stretch of under 2 ms is not waited out. The deadline stays where it was, so the
    // next frame's wait makes up the difference.
    if (left_ms <= 1) break;
  }
}

void SdlWindow::RestartFrameClock() {
  last_frame_ = SDL_GetPerformanceCounter();
  next_deadline_ = last_frame_;
}

// The result says whether to go on, not whether anything was drawn; stepped_ tells that. The saved
// flag is written only when a screenshot was asked for and a step ran.
bool SdlWindow::Frame(const std::filesystem::path& screenshot, bool* saved) {
  stepped_ = false;
  PumpEvents();
  if (engine_.quitRequested()) return false;
  if (paused_) {
    // In the background nothing runs, as on a phone: wait for the window to come back.
    SDL_Event event;
    // The timeout avoids a busy loop while still returning to the caller about ten times a second.
    if (SDL_WaitEventTimeout(&event, 100)) HandleEvent(event);
    // Keeps the time spent paused out of the first step after resuming.
    last_frame_ = SDL_GetPerformanceCounter();
    next_deadline_ = last_frame_;
    return !engine_.quitRequested();
  }
  const Uint64 now = SDL_GetPerformanceCounter();
  const double real = static_cast<double>(now - last_frame_) / static_cast<double>(SDL_GetPerformanceFrequency());
  last_frame_ = now;
  // The first frame has no earlier one to measure from, so it takes the fixed step. Later ones are
  // capped, so a long stall does not reach the game as one huge step.
  const double frame_seconds = frames_ == 0 ? Time::kFixedStep : std::clamp(real, 0.0, kMaxFrameSeconds);

  const double t0 = Now();
  engine_.Step(static_cast<float>(frame_seconds));
  ++frames_;
  stepped_ = true;
  const double t1 = Now();
  Redraw(true);
  if (!screenshot.empty()) {
    std::string error;
    const bool ok = SaveScreenshot(screenshot, &error);
    if (!ok) Log::Error("fishtable: " + error);
    if (saved) *saved = ok;
  }
  SDL_RenderPresent(renderer_);
  last_step_seconds_ = t1 - t0;
  // Covers drawing, any screenshot and presenting, including a wait for vsync, but not the sleep
  // in Pace.
  last_draw_seconds_ = Now() - t1;
  Pace();
  return !engine_.quitRequested();
}

bool SdlWindow::Run(const RunOptions& options) {
  // -1 stands for no limit, while a negative request is treated as 0 frames.
  const std::int64_t total = options.frames ? std::max(0, *options.frames) : -1;
  std::int64_t done = 0;
  std::optional<bool> saved;
  while (!engine_.quitRequested() && (total < 0 || done < total)) {
    // With a total of 3 this is true once done is 2; without a limit, or with 0 frames, it is
    // never true.
    const bool last = total > 0 && done + 1 == total;
    bool ok = true;
    const bool go_on = Frame(last ? options.screenshot : std::filesystem::path(), &ok);
    // Passes spent paused do not count, so the last frame and its screenshot are asked for again
    // until a step really runs.
    if (stepped_) {
      ++done;
      if (last && !options.screenshot.empty()) saved = ok;
    }
    if (!go_on) break;
  }
  if (options.screenshot.empty()) return true;
  // An unlimited run also comes here, as none of its frames was known to be the last; its picture
  // is taken once the loop has ended.
  if (!saved) {
    // No frame ran (0 frames, or the window was closed first): save the scene as it stands.
    Redraw();
    std::string error;
    saved = SaveScreenshot(options.screenshot, &error);
    if (!*saved) Log::Error("fishtable: " + error);
  }
  return *saved;
}

}  // namespace engine::sdl
