#include "Player.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "DisplayCheck.h"
#include "EventLog.h"
#include "FramePacer.h"
#include "PlayerInput.h"
#include "WindowLifecycle.h"
#include "core/Log.h"

namespace desktop {

namespace {

double seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// True when the renderer's GL is a CPU rasterizer (Mesa's llvmpipe or softpipe).
bool onSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string text(reinterpret_cast<const char*>(name));
  for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (text.find(cpu) != std::string::npos) return true;
  }
  return false;
}

// A frame after a long stall (window dragged, debugger) advances the game by at most this.
constexpr double kLongestFrame = 0.1;
constexpr int kBackgroundWaitMs = 100;

}  // namespace

Player::Player(GameDriver& driver, Config config) : driver_(driver), config_(std::move(config)) {}

Player::~Player() { close(); }

bool Player::open() {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::log("Player: cannot start video: %s", SDL_GetError());
    return false;
  }
  videoStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  switch (DisplayCheck::judge(driver ? driver : "", SDL_getenv("SDL_VIDEODRIVER"))) {
    case DisplayCheck::Verdict::NoDisplay:
      engine::log(
          "%s", DisplayCheck::noDisplayMessage(SDL_getenv("DISPLAY"), SDL_getenv("WAYLAND_DISPLAY"))
                    .c_str());
      noDisplay_ = true;
      return false;
    case DisplayCheck::Verdict::Unseen:
      engine::log("Player: video driver %s: the game runs without a window", driver);
      break;
    case DisplayCheck::Verdict::Window:
      break;
  }
  window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             config_.windowWidth, config_.windowHeight,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    engine::log("Player: cannot open a window: %s", SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ && !SDL_getenv("SDL_RENDER_DRIVER") && onSoftwareGl(renderer_)) {
    // GL drawn by the CPU (a virtual X server, no GPU) costs far more than SDL's own copy of
    // the frame into the window, and has no vertical blank to wait for anyway.
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (!renderer_) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    engine::log("Player: cannot draw into the window: %s", SDL_GetError());
    return false;
  }
  // Making the renderer can hide and show the window again; that is no lifecycle change.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_WINDOWEVENT);
  if (config_.printStats) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
      engine::log("Player: renderer %s%s", info.name,
                  (info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : "");
    }
  }
  return true;
}

void Player::close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoStarted_ = false;
}

double Player::refreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) return mode.refresh_rate;
  return 0.0;
}

bool Player::present(bool newFrame) {
  const engine::Image& frame = driver_.frame();
  if (frame.empty()) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
  }
  if (!texture_ || textureWidth_ != frame.width || textureHeight_ != frame.height) {
    if (texture_) SDL_DestroyTexture(texture_);
    // Image words are a8r8g8b8 in native order: ARGB8888 as SDL packs it.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 frame.width, frame.height);
    if (!texture_) {
      engine::log("Player: cannot make the frame texture: %s", SDL_GetError());
      return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    textureWidth_ = frame.width;
    textureHeight_ = frame.height;
    newFrame = true;
  }
  if (newFrame) {
    SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(),
                      frame.width * static_cast<int>(sizeof(std::uint32_t)));
  }
  // The copy covers the whole window (exact fit, no blending), so no clear goes before it.
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  return true;
}

int Player::run() {
  if (!open()) return noDisplay_ ? DisplayCheck::kNoDisplayStatus : 1;
  double playTime = 0.0;
  std::optional<EventLog> events;
  if (config_.events) {
    events.emplace(*config_.events, [&playTime] { return playTime; });
    driver_.setObserver(&*events);
  }
  // The log must not outlive this call while the game can still report to it.
  struct Detach {
    GameDriver& driver;
    bool active;
    ~Detach() {
      if (active) driver.setObserver(nullptr);
    }
  } detach{driver_, events.has_value()};
  if (!driver_.init(config_.surfaceWidth, config_.surfaceHeight)) {
    engine::log("Player: the game did not start");
    return 1;
  }
  PlayerInput input(driver_, config_.surfaceWidth, config_.surfaceHeight);
  WindowLifecycle lifecycle;
  FramePacer pacer(refreshRate());
  double last = seconds();
  double statsStart = last;
  int statsFrames = 0;
  long long totalFrames = 0;
  bool quit = false;
  while (!quit) {
    SDL_Event event;
    bool redraw = false;
    const bool idle = lifecycle.inBackground();
    // In the background the game's loop stands still, as a device stops drawing: wait for
    // events instead of spinning.
    bool have =
        idle ? SDL_WaitEventTimeout(&event, kBackgroundWaitMs) != 0 : SDL_PollEvent(&event) != 0;
    while (have) {
      if (event.type == SDL_QUIT ||
          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
        quit = true;
      } else if (event.type == SDL_WINDOWEVENT) {
        const auto change = lifecycle.handle(event.window);
        if (change == WindowLifecycle::Change::ToBackground) {
          input.cancelAll();
          driver_.pause();
        } else if (change == WindowLifecycle::Change::ToForeground) {
          driver_.resume();
          last = seconds();
        }
        redraw = redraw || event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
      } else {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        input.handle(event, w, h);
      }
      have = SDL_PollEvent(&event) != 0;
    }
    if (events) events->flush();
    // The desktop host answers the main screen's back key by leaving, as a device app would.
    if (quit || driver_.exitRequested()) break;
    if (driver_.failed()) {
      engine::log("Player: the game failed: %s", driver_.failureReason().c_str());
      return 1;
    }
    if (lifecycle.inBackground()) {
      if (redraw && !present(false)) return 1;
      continue;
    }
    const double start = seconds();
    const double dt = std::min(start - last, kLongestFrame);
    playTime += dt;
    driver_.drawFrame(dt);
    last = start;
    if (!present(true)) return 1;
    const double pause = pacer.sleepAfter(start, seconds());
    if (pause > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(pause));
    ++statsFrames;
    ++totalFrames;
    if (config_.printStats && start - statsStart >= 1.0) {
      // The running count lets a measurement take the rate over any span of whole seconds.
      engine::log("Player: frame %lld, %.1f frames per second", totalFrames,
                  statsFrames / (start - statsStart));
      statsStart = start;
      statsFrames = 0;
    }
  }
  close();
  return 0;
}

}  // namespace desktop
