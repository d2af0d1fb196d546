#include "app/web/page_web.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

void (*pageHideHandler)() = nullptr;

// Strings made by the page's script, handed over as malloc'd UTF-8.
std::string Take(char* text) {
  std::string taken = text ? text : "";
  // Pairs with the _malloc in hl_browser_text; the text is copied first, and free accepts null.
  std::free(text);
  return taken;
}

// The page says it in the device's language, with `detail` in small type below.
EM_JS(void, hl_show_fault, (const char* kind, const char* detail), {
  if (Module.showFault) Module.showFault(UTF8ToString(kind), UTF8ToString(detail));
});

EM_JS(void, hl_mark_first_frame, (), {
  performance.mark('harborlight-first-frame');
  document.documentElement.classList.add('playing');
});

// The browser's OpenAL keeps one audio context per OpenAL context.
EM_JS(void, hl_wake_sound, (), {
  if (typeof AL == 'undefined' || !AL.contexts) return;
  for (var id in AL.contexts) {
    var context = AL.contexts[id];
    if (context && context.audioCtx && context.audioCtx.state === 'suspended') context.audioCtx.resume();
  }
});

// A hidden page's audio context stops its clock rather than running on silent, which costs
// a phone's battery in the background.
EM_JS(void, hl_sleep_sound, (int asleep), {
  if (typeof AL == 'undefined' || !AL.contexts) return;
  for (var id in AL.contexts) {
    var context = AL.contexts[id];
    if (!context || !context.audioCtx) continue;
    if (asleep && context.audioCtx.state === 'running') context.audioCtx.suspend();
    if (!asleep && context.audioCtx.state === 'suspended') context.audioCtx.resume();
  }
});

// The page's box to export the save as a code or a file, or to import one. It hands a code
// to import to the game (which checks it whole first) and knows when the store has written
// what was imported, to start again from it.
EM_JS(void, hl_open_save_move, (int importing, const char* code), {
  if (!Module.openSaveMove) return;
  var importCode = function(text) {
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    var fault = _hl_web_import_save(copy);
    _free(copy);
    return fault;
  };
  var written = function() {
    var saves = Module.hlSaves;
    return !saves || !saves.db || (!saves.busy && !saves.clearAll && saves.staged.size === 0);
  };
  Module.openSaveMove(!!importing, UTF8ToString(code), importCode, written);
});

EM_JS(int, hl_page_hidden, (), { return document.hidden ? 1 : 0; });

EM_JS(void, hl_listen_page_hide, (), {
  window.addEventListener('pagehide', function() { _hl_web_page_hide(); });
});

// lengthBytesUTF8 leaves out the terminating zero, hence the extra byte: "ja-JP" takes 6.
EM_JS(char*, hl_browser_text, (int which), {
  var text = which === 0 ? (navigator.language || "en") : (navigator.userAgent || "");
  var size = lengthBytesUTF8(text) + 1;
  var copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});

EM_JS(void, hl_vibrate, (), {
  if (navigator.vibrate) navigator.vibrate(40);
});

}  // namespace

// Script calls this by name, so EMSCRIPTEN_KEEPALIVE stops the linker dropping it and C linkage
// keeps the name unmangled.
extern "C" EMSCRIPTEN_KEEPALIVE void hl_web_page_hide() {
  if (pageHideHandler) pageHideHandler();
}

namespace web {

void ShowFault(const char* kind, const std::string& detail) { hl_show_fault(kind, detail.c_str()); }
void MarkFirstFrame() { hl_mark_first_frame(); }
void WakeSound() { hl_wake_sound(); }
void SleepSound(bool asleep) { hl_sleep_sound(asleep ? 1 : 0); }
bool PageHidden() { return hl_page_hidden() != 0; }

void OnPageHide(void (*handler)()) {
  pageHideHandler = handler;
  hl_listen_page_hide();
}

std::string BrowserLanguage() { return Take(hl_browser_text(0)); }
std::string BrowserModel() { return Take(hl_browser_text(1)); }
void Vibrate() { hl_vibrate(); }
void OpenSaveMove(bool importing, const std::string& code) { hl_open_save_move(importing ? 1 : 0, code.c_str()); }

}  // namespace web
