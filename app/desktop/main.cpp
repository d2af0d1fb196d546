// The desktop game: one window, the mouse as the one finger, fixed 60 Hz steps paced to real
// time, sound through OpenAL Soft, the save store in the user's data folder.
#include <GLFW/glfw3.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/common/frame_pacer.h"
#include "app/common/game_start.h"
#include "app/common/pointer_bridge.h"
#include "app/common/redraw_gate.h"
#include "app/desktop/desktop_options.h"
#include "app/sim/install_folder.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clips.h"
#include "engine/content/object_path.h"
#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"
#include "engine/input/input_system.h"
#include "engine/log/debug.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/store/save_code.h"
#include "engine/store/save_store.h"
#include "engine/store/sqlite_store.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_system.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitCannotRun = 2;

void Say(const std::string& message) { std::fprintf(stderr, "harborlight: %s\n", message.c_str()); }

// What the window's callbacks tell the frame loop; the loop acts on it between frames.
struct WindowState {
  std::unique_ptr<app::PointerBridge> pointer;
  app::RedrawGate gate;
  bool focused = true;
  bool iconified = false;
};

WindowState& StateOf(GLFWwindow* window) { return *static_cast<WindowState*>(glfwGetWindowUserPointer(window)); }

// The cursor in framebuffer pixels from the bottom-left, as the game reads touches.
void PointerAt(GLFWwindow* window, float& px, float& py) {
  double x = 0.0, y = 0.0;
  glfwGetCursorPos(window, &x, &y);
  int windowWidth = 1, windowHeight = 1, pixelWidth = 1, pixelHeight = 1;
  glfwGetWindowSize(window, &windowWidth, &windowHeight);
  glfwGetFramebufferSize(window, &pixelWidth, &pixelHeight);
  const double sx = windowWidth > 0 ? static_cast<double>(pixelWidth) / windowWidth : 1.0;
  const double sy = windowHeight > 0 ? static_cast<double>(pixelHeight) / windowHeight : 1.0;
  px = static_cast<float>(x * sx);
  py = static_cast<float>((windowHeight - y) * sy);
}

void OnMouseButton(GLFWwindow* window, int button, int action, int) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  float x = 0.f, y = 0.f;
  PointerAt(window, x, y);
  if (action == GLFW_PRESS) StateOf(window).pointer->Press(x, y);
  if (action == GLFW_RELEASE) StateOf(window).pointer->Release(x, y);
}

void OnCursor(GLFWwindow* window, double, double) {
  float x = 0.f, y = 0.f;
  PointerAt(window, x, y);
  StateOf(window).pointer->Move(x, y);
}

void OnFocus(GLFWwindow* window, int focused) {
  StateOf(window).focused = focused == GLFW_TRUE;
  if (!focused) StateOf(window).pointer->Lift();
}

void OnIconify(GLFWwindow* window, int iconified) {
  StateOf(window).iconified = iconified == GLFW_TRUE;
  if (iconified) StateOf(window).pointer->Lift();
}

// The window system lost what the window showed (uncovered, resized): the next frame draws it.
void OnRefresh(GLFWwindow* window) { StateOf(window).gate.Invalidate(); }

void OnKey(GLFWwindow* window, int key, int, int action, int) {
  if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) glfwSetWindowShouldClose(window, GLFW_TRUE);
}

// Ctrl+C in the terminal that started the game, or the session ending, closes the window
// as the player would: through the quit path, which saves.
volatile std::sig_atomic_t stopAsked = 0;
void OnStopSignal(int) { stopAsked = 1; }

void OnGlfwError(int, const char* description) { std::fprintf(stderr, "harborlight: window system: %s\n", description); }

// A GLES 3.0 context through the window system's own path, else through EGL.
GLFWwindow* OpenWindow(int width, int height) {
  for (int api : {GLFW_NATIVE_CONTEXT_API, GLFW_EGL_CONTEXT_API}) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    if (GLFWwindow* window = glfwCreateWindow(width, height, "Harborlight", nullptr, nullptr)) return window;
  }
  return nullptr;
}

bool ChooseFolders() {
  const auto content = sim::FindFolderAboveProgram("content", "scenes/build_list.json");
  if (!content) {
    Say("no content folder found above the program");
    return false;
  }
  hl::Resources::SetContentRoot(*content);
  if (const auto assets = sim::FindFolderAboveProgram("assets", "Audio")) {
    hl::AudioClips::SetAssetsRoot(*assets);
    hl::UiAtlases::SetAssetsRoot(*assets);
  } else {
    Say("no generated assets found above the program: the game plays silent");
  }
  return true;
}

// The save store, in the folder asked for or the user's data folder; a store that cannot be
// opened there leaves the game playable with its progress kept in memory, which is said.
void OpenStore(const desktop::DesktopOptions& options) {
  std::string path = options.store ? *options.store : desktop::DefaultStorePath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (path.empty()) {
    Say("neither XDG_DATA_HOME nor HOME is set: progress is kept for this session only");
    return;
  }
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  hl::SaveStore::UseBackend(hl::OpenSqliteStore(path));
}

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The scripted pointer events of --input, tapping interface elements where they are laid out.
bool LoadInput(const desktop::DesktopOptions& options, std::optional<hl::InputScriptPlayer>& player) {
  if (!options.input) return true;
  hl::InputScriptResult loaded = hl::LoadInputScript(*options.input);
  if (!loaded.ok()) {
    Say("the input script " + *options.input + " cannot be used: " + loaded.error);
    return false;
  }
  player.emplace(std::move(loaded.script));
  player->SetTapTarget([](hl::Scene& scene, const std::string& path) -> std::optional<hl::Vec2> {
    hl::GameObject* object = hl::FindObjectByPath(scene, path);
    const auto rect = object ? hl::UiSystem::ScreenRectOf(*object) : std::nullopt;
    if (!rect) return std::nullopt;
    return hl::Vec2{rect->x + rect->z * 0.5f, rect->y + rect->w * 0.5f};
  });
  return true;
}

// --export-save and --import-save: the save as a save code, the same form the game's page
// writes and reads, with no window.
int TransferSave(const desktop::DesktopOptions& options) {
  OpenStore(options);
  if (options.importSave) {
    std::ifstream in(*options.importSave, std::ios::binary);
    if (!in) {
      Say("the save code " + *options.importSave + " cannot be read");
      return kExitCannotRun;
    }
    // Read no further than a save can be long: the file may be a device that never ends.
    std::string text(std::size_t{8} << 20, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.peek() != std::char_traits<char>::eof()) text += "too long";
    const hl::SaveCodeRead read = hl::ReadSaveCode(text);
    if (read.fault != hl::SaveCodeFault::None) {
      Say(*options.importSave + " holds no save to import (" + read.detail + "); the save is as it was");
      return kExitCannotRun;
    }
    hl::ReplaceSaveStore(read.entries);
    Say("the save now holds the " + std::to_string(read.entries.size()) + " entries of " + *options.importSave);
  }
  if (options.exportSave) {
    const std::string code = hl::ExportSaveCode(hl::SaveStore::Entries()) + "\n";
    if (*options.exportSave == "-") {
      std::fputs(code.c_str(), stdout);
    } else {
      std::ofstream out(*options.exportSave, std::ios::binary | std::ios::trunc);
      out << code;
      out.close();
      if (!out) {
        Say("the save code cannot be written to " + *options.exportSave);
        return kExitCannotRun;
      }
    }
  }
  hl::SaveStore::UseBackend(nullptr);
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  desktop::DesktopOptions options;
  bool help = false;
  std::string error;
  if (!desktop::ParseDesktopOptions(args, options, help, error)) {
    Say(error + "\nRun harborlight --help for the options.");
    return kExitCannotRun;
  }
  if (help) {
    std::fputs(desktop::DesktopUsage().c_str(), stdout);
    return kExitOk;
  }
  hl::Debug::SetVerbose(options.verbose);

  if (options.exportSave || options.importSave) return TransferSave(options);

  std::optional<hl::InputScriptPlayer> input;
  if (!LoadInput(options, input)) return kExitCannotRun;

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  if (!glfwInit()) {
    Say("no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?)");
    return kExitCannotRun;
  }
  glfwSetErrorCallback(OnGlfwError);
  GLFWwindow* window = OpenWindow(options.width, options.height);
  // On every way out the window system stays up until the process ends: shutting it down
  // unloads the GL driver, whose last allocations the leak checker of sanitised builds then
  // cannot place, and the exit status would be the checker's instead of ours.
  if (!window) {
    Say("no OpenGL ES 3.0 context can be had on this display");
    return kExitCannotRun;
  }
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);
  auto renderer = hl::GlRenderer::Create(error);
  if (!renderer) {
    Say(error);
    glfwDestroyWindow(window);
    return kExitCannotRun;
  }

  if (!ChooseFolders()) return kExitCannotRun;
  std::string note;
  if (!renderer->DrawInterface(hl::AudioClips::AssetsRoot(), error, note)) {
    Say(error);
    return kExitCannotRun;
  }
  if (!note.empty()) Say(note.substr(0, note.size() - 1));
  const auto buildList = hl::LoadBuildList();
  if (!buildList) {
    Say("the build list of the content cannot be read");
    return kExitCannotRun;
  }
  hl::Audio::Open(hl::AudioOutput::OpenAL);
  OpenStore(options);
  if (options.language) hl::Device::SetLanguage(*options.language);
  int pixelWidth = 0, pixelHeight = 0;
  glfwGetFramebufferSize(window, &pixelWidth, &pixelHeight);
  hl::Device::SetScreenSize(std::max(pixelWidth, 1), std::max(pixelHeight, 1));

  hl::Scene scene(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  const double started = glfwGetTime();
  scene.SetRealClock([started] { return glfwGetTime() - started; });
  WindowState state;
  state.pointer = std::make_unique<app::PointerBridge>(scene.System<hl::InputSystem>());
  glfwSetWindowUserPointer(window, &state);
  glfwSetMouseButtonCallback(window, OnMouseButton);
  glfwSetCursorPosCallback(window, OnCursor);
  glfwSetWindowFocusCallback(window, OnFocus);
  glfwSetWindowIconifyCallback(window, OnIconify);
  glfwSetKeyCallback(window, OnKey);
  glfwSetWindowRefreshCallback(window, OnRefresh);

  int contentFaults = 0;
  if (!app::StartGame(scene, *buildList, contentFaults, error)) {
    Say(error);
    glfwDestroyWindow(window);
    return kExitCannotRun;
  }

  app::FramePacer pacer;
  bool paused = false;
  double last = glfwGetTime();
  // What --frame-report tells each second.
  double reportAt = last + 1.0, reportCpu = CpuSeconds();
  int reportDrawn = 0, reportSteps = 0, reportSecond = 0;
  while (!glfwWindowShouldClose(window) && !scene.quitRequested() && !stopAsked) {
    glfwPollEvents();
    // Leaving the window is the game going to the background: it pauses (and saves), its
    // sound holds, and no time passes for it until it is back.
    const bool away = !state.focused || state.iconified;
    if (away != paused) {
      paused = away;
      scene.Pause(paused);
      hl::Audio::Suspend(paused);
      pacer.Reset();
    }
    const double now = glfwGetTime();
    const int steps = paused ? 0 : pacer.StepsFor(now - last);
    last = now;
    int windowWidth = 0, windowHeight = 0;
    glfwGetWindowSize(window, &windowWidth, &windowHeight);
    glfwGetFramebufferSize(window, &pixelWidth, &pixelHeight);
    if (pixelWidth > 0 && pixelHeight > 0) hl::Device::SetScreenSize(pixelWidth, pixelHeight);
    if (windowWidth > 0) hl::Device::SetPixelRatio(static_cast<float>(pixelWidth) / static_cast<float>(windowWidth));
    for (int i = 0; i < steps && !scene.quitRequested(); ++i) {
      if (input) input->FeedNextFrame(scene);
      scene.Step();
    }
    if (input && !input->error().empty()) {
      Say("the input script " + *options.input + " cannot go on: " + input->error());
      input.reset();
    }

    // A frame that would show the picture already on screen is not drawn again.
    bool drew = false;
    std::string held = app::ShownStoryPath();
    if (pixelWidth > 0 && pixelHeight > 0 && !state.iconified && state.gate.Due(scene, pixelWidth, pixelHeight, held)) {
      renderer->HoldWorld(std::move(held));
      renderer->Render(scene, pixelWidth, pixelHeight);
      glfwSwapBuffers(window);
      drew = true;
    }
    reportDrawn += drew ? 1 : 0;
    reportSteps += steps;
    if (options.frameReport && now >= reportAt) {
      const double cpu = CpuSeconds();
      std::fprintf(stderr, "harborlight: frames: second %d, game frame %llu, stepped %d, drawn %d, cpu %.1f ms\n",
                   ++reportSecond, static_cast<unsigned long long>(scene.frameCount()), reportSteps, reportDrawn,
                   (cpu - reportCpu) * 1000.0);
      reportAt += 1.0;
      if (reportAt < now) reportAt = now + 1.0;
      reportCpu = cpu;
      reportDrawn = reportSteps = 0;
    }
    if (options.frames > 0 && scene.frameCount() >= static_cast<std::uint64_t>(options.frames)) break;
    // Where the display does not hold back the swaps (or nothing is drawn), wait for the
    // next step instead of spinning.
    const double wait = paused ? 0.05 : pacer.SecondsToNextStep() - (glfwGetTime() - now);
    if (wait > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  scene.Quit();
  renderer.reset();
  glfwDestroyWindow(window);
  return kExitOk;
}
