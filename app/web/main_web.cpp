// The phone game in a browser: WebGL2 on the page's canvas, touches (or the mouse) as the one
// finger, fixed 60 Hz steps paced by the browser's animation frames, sound through the
// browser's OpenAL, the save store in the browser. The page has already written the content
// and the generated assets into the in-memory file system when this starts.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "app/common/frame_pacer.h"
#include "app/common/game_start.h"
#include "app/common/pointer_bridge.h"
#include "app/common/redraw_gate.h"
#include "app/web/page_web.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clips.h"
#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "engine/content/state_dump.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/input/input_system.h"
#include "engine/log/debug.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/store/indexed_db_store.h"
#include "engine/store/save_code.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_system.h"

namespace {

constexpr const char* kCanvas = "#game";
constexpr const char* kContentRoot = "/content";
constexpr const char* kAssetsRoot = "/assets";

// What the page's callbacks tell the frame loop; the loop acts on it at the next frame.
struct Page {
  std::unique_ptr<hl::Scene> scene;
  std::unique_ptr<hl::GlRenderer> renderer;
  std::unique_ptr<app::PointerBridge> pointer;
  app::FramePacer pacer;
  app::RedrawGate gate;
  double last = 0.0;
  unsigned long framesDrawn = 0;
  bool hidden = false;
  bool paused = false;  // the game has been told it is in the background
  bool drawn = false;
  bool soundOpen = false;
  bool contextLost = false;      // the browser took the GPU's memory back (phones do, in the background)
  bool contextRestored = false;  // and has given a fresh context, still empty
  long touch = -1;      // the touch that is the finger, while one is down
  int width = 0, height = 0;
  double cssWidth = 1.0, cssHeight = 1.0;
  std::string dump;
};

Page& ThePage() {
  static Page page;
  return page;
}

// The drawing buffer holds at most this many pixels: a phone at three device pixels to a CSS
// pixel (1170 x 2532) is drawn at about 2.5, a 4K screen at a good deal less; text stays sharp.
constexpr double kCanvasPixels = 2.1e6;
// The world is drawn at most this many pixels, with four samples to a pixel for its edges,
// and stretched over the canvas; the interface is drawn at the canvas's own pixels.
constexpr long kWorldPixels = 600000;
constexpr int kWorldSamples = 4;

// The canvas at the screen's own pixels, its CSS size times the device pixel ratio, but no
// more than the drawing buffer's cap. True when that changed.
bool FitCanvas(Page& page) {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  page.cssWidth = std::max(cssWidth, 1.0);
  page.cssHeight = std::max(cssHeight, 1.0);
  double ratio = std::max(emscripten_get_device_pixel_ratio(), 1.0);
  const double pixels = page.cssWidth * page.cssHeight * ratio * ratio;
  if (pixels > kCanvasPixels) ratio *= std::sqrt(kCanvasPixels / pixels);
  hl::Device::SetPixelRatio(static_cast<float>(ratio));
  const int width = std::max(1, static_cast<int>(std::lround(page.cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(page.cssHeight * ratio)));
  if (width == page.width && height == page.height) return false;
  page.width = width;
  page.height = height;
  emscripten_set_canvas_element_size(kCanvas, width, height);
  hl::Device::SetScreenSize(width, height);
  return true;
}

// A point in CSS pixels from the canvas's top-left, as canvas pixels from its bottom-left.
void ToGame(const Page& page, double cssX, double cssY, float& x, float& y) {
  x = static_cast<float>(cssX * page.width / page.cssWidth);
  y = static_cast<float>((page.cssHeight - cssY) * page.height / page.cssHeight);
}

// Going to the background is the game's pause: it saves now, since no frame runs while the
// page is hidden and a page that is hidden may never come back. Sound holds until it returns.
void GoAway(Page& page) {
  page.pointer->Lift();
  page.touch = -1;
  if (page.paused) return;
  page.paused = true;
  page.scene->Pause(true);
  hl::Audio::Suspend(true);
  web::SleepSound(true);
}

// The world and interface drawn on a fresh context; false, with `error` set, when that fails.
bool MakeRenderer(Page& page, std::string& error) {
  page.renderer.reset();
  page.renderer = hl::GlRenderer::Create(error);
  if (!page.renderer) return false;
  page.renderer->SetWorldTarget(kWorldPixels, kWorldSamples);
  std::string note;
  if (!page.renderer->DrawInterface(kAssetsRoot, error, note)) return false;
  if (!note.empty()) hl::Debug::LogWarning(note.substr(0, note.size() - 1));
  return true;
}

EM_BOOL OnContextLost(int, const void*, void*) {
  Page& page = ThePage();
  page.contextLost = true;
  // Its GPU objects went with the context: let them go now, while deleting them is a no-op.
  page.renderer.reset();
  // Taken, which asks the browser for a new context when it can give one.
  return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void*) {
  ThePage().contextRestored = true;
  return EM_TRUE;
}

// Browsers let a page make sound only from a gesture's handler, and a touch's end is one
// where its start is not. The output opens at the first one, so it starts playing at once
// (until then the game's sources play silently, and are heard from where they are); later
// gestures wake it if the browser has put it to sleep.
void StartSound(Page& page) {
  if (!page.soundOpen) {
    page.soundOpen = true;
    hl::Audio::Open(hl::AudioOutput::OpenAL);
  }
  web::WakeSound();
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
  Page& page = ThePage();
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& point = event->touches[i];
    if (!point.isChanged) continue;
    if (page.touch < 0 && type == EMSCRIPTEN_EVENT_TOUCHSTART) page.touch = point.identifier;
    if (point.identifier != page.touch) continue;
    float x = 0.f, y = 0.f;
    ToGame(page, point.targetX, point.targetY, x, y);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      page.pointer->Press(x, y);
    } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      page.pointer->Move(x, y);
    } else {
      page.pointer->Release(x, y);
      page.touch = -1;
    }
  }
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) StartSound(page);
  // Taken: the page neither scrolls nor zooms, nor makes a mouse click of the touch.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
  Page& page = ThePage();
  if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  float x = 0.f, y = 0.f;
  ToGame(page, event->targetX, event->targetY, x, y);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) page.pointer->Press(x, y);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) page.pointer->Move(x, y);
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) page.pointer->Release(x, y);
  if (type == EMSCRIPTEN_EVENT_CLICK) StartSound(page);
  return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  Page& page = ThePage();
  page.hidden = event->hidden;
  if (page.hidden) GoAway(page);
  return EM_FALSE;
}

// Each animation frame, at the time the browser gives it (milliseconds, the clock of
// emscripten_get_now).
EM_BOOL Frame(double time, void*) {
  Page& page = ThePage();
  const double now = time / 1000.0;
  if (page.paused && !page.hidden) {
    // Back from the background: no time passed for the game while it was away.
    page.paused = false;
    page.pacer.Reset();
    page.last = now;
    hl::Audio::Suspend(false);
    web::SleepSound(false);
    page.scene->Pause(false);
  }
  const int steps = page.hidden ? 0 : page.pacer.StepsFor(now - page.last);
  page.last = now;
  const bool resized = FitCanvas(page);
  for (int i = 0; i < steps; ++i) page.scene->Step();
  bool restored = false;
  if (page.contextRestored) {
    page.contextRestored = false;
    page.contextLost = false;
    std::string error;
    if (!MakeRenderer(page, error)) {
      hl::Debug::LogError("The picture cannot be drawn again after the browser reset it: " + error);
      web::ShowFault("picture", error);
      page.scene->Pause(true);
      return EM_FALSE;
    }
    restored = true;
  }
  // Until the browser gives a new context there is nothing to draw on; the game plays on.
  if (page.contextLost) return EM_TRUE;
  // A frame that would show the picture already on the canvas is not drawn: the browser
  // keeps showing the last one (and, with nothing drawn, need not composite the page again).
  if (resized || restored) page.gate.Invalidate();
  std::string held = app::ShownStoryPath();
  if (!page.gate.Due(*page.scene, page.width, page.height, held)) return EM_TRUE;
  page.renderer->HoldWorld(std::move(held));
  page.renderer->Render(*page.scene, page.width, page.height);
  ++page.framesDrawn;
  if (!page.drawn) {
    page.drawn = true;
    web::MarkFirstFrame();
  }
  return EM_TRUE;
}

void Listen() {
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
  emscripten_set_click_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, OnContextRestored);
  web::OnPageHide([] {
    Page& page = ThePage();
    page.hidden = true;
    GoAway(page);
  });
}

bool OpenContext() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  // The world brings its own samples (see kWorldSamples); the interface's edges are smooth by
  // themselves, and a canvas without them costs far less to fill.
  attributes.antialias = EM_FALSE;
  attributes.alpha = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) return false;
  return emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}

// `fault` says which of the page's messages fits when it fails.
bool Start(Page& page, std::string& error, const char*& fault) {
  // Sized before the context exists, so the drawing buffer is made once at the screen's size.
  FitCanvas(page);
  if (!OpenContext()) {
    error = "WebGL 2 is missing or switched off";
    fault = "webgl";
    return false;
  }
  hl::Resources::SetContentRoot(kContentRoot);
  hl::AudioClips::SetAssetsRoot(kAssetsRoot);
  hl::UiAtlases::SetAssetsRoot(kAssetsRoot);
  if (!MakeRenderer(page, error)) return false;
  const auto buildList = hl::LoadBuildList();
  if (!buildList) {
    error = "The game's content could not be read.";
    return false;
  }
  hl::InstallBrowserStore();
  hl::Device::SetLanguage(web::BrowserLanguage());
  hl::Device::SetModel(web::BrowserModel());
  hl::Device::SetVibrateHandler(web::Vibrate);
  hl::Device::SetMoveSaveHandler([](bool importing) {
    web::OpenSaveMove(importing, importing ? std::string() : hl::ExportSaveCode(hl::SaveStore::Entries()));
  });

  page.scene = std::make_unique<hl::Scene>(static_cast<std::uint64_t>(emscripten_get_now() * 1000.0));
  const double started = emscripten_get_now();
  page.scene->SetRealClock([started] { return (emscripten_get_now() - started) / 1000.0; });
  page.pointer = std::make_unique<app::PointerBridge>(page.scene->System<hl::InputSystem>());
  int contentFaults = 0;
  if (!app::StartGame(*page.scene, *buildList, contentFaults, error)) return false;
  page.last = emscripten_get_now() / 1000.0;
  page.hidden = web::PageHidden();
  Listen();
  return true;
}

}  // namespace

// The test hooks: the same JSON as the headless runner's --dump-store and --dump-ui.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hl_web_dump_store() {
  ThePage().dump = hl::StoreJson();
  return ThePage().dump.c_str();
}

// Frames drawn since the page started, for measurements of what each screen costs.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned long hl_web_frames_drawn() { return ThePage().framesDrawn; }

extern "C" EMSCRIPTEN_KEEPALIVE const char* hl_web_dump_ui() {
  Page& page = ThePage();
  page.dump = page.scene ? hl::UiSystem::Of(*page.scene).DumpJson() : std::string("null");
  return page.dump.c_str();
}

// A save code the player gave to import: 0 when it replaced the store (the page then starts
// again from it), else what is wrong with it (1: not a save, 2: of a later version, 3:
// damaged), and the store is as it was.
extern "C" EMSCRIPTEN_KEEPALIVE int hl_web_import_save(const char* text) {
  const hl::SaveCodeRead read = hl::ReadSaveCode(text ? text : "");
  if (read.fault != hl::SaveCodeFault::None) {
    hl::Debug::LogWarning("Save import refused: " + read.detail + "; the save is as it was");
    return read.fault == hl::SaveCodeFault::NotASave ? 1 : read.fault == hl::SaveCodeFault::Newer ? 2 : 3;
  }
  hl::ReplaceSaveStore(read.entries);
  hl::Debug::Log("Save import: the save now holds the " + std::to_string(read.entries.size()) + " imported entries");
  return 0;
}

int main() {
  Page& page = ThePage();
  std::string error;
  const char* fault = "start";
  if (!Start(page, error, fault)) {
    hl::Debug::LogError(error);
    web::ShowFault(fault, error);
    return 1;
  }
  emscripten_request_animation_frame_loop(Frame, nullptr);
  return 0;
}
