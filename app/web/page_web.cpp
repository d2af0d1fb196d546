/*
 * Gives the C++ side plain functions over small scripts that run in the page. Calls go straight
 * through to script, and text comes back as a heap copy that Take turns into a std::string.
 * Leaving the page travels the other way: script calls an exported C function, which runs the
 * stored handler.
 */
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

EM_JS(void, hl_show_message, (const char* text), {
  var box = document.getElementById('message');
  if (!box) return;
  box.textContent = UTF8ToString(text);
  box.hidden = false;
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

void ShowMessage(const std::string& text) { hl_show_message(text.c_str()); }
void MarkFirstFrame() { hl_mark_first_frame(); }
void WakeSound() { hl_wake_sound(); }
bool PageHidden() { return hl_page_hidden() != 0; }

void OnPageHide(void (*handler)()) {
  pageHideHandler = handler;
  hl_listen_page_hide();
}

std::string BrowserLanguage() { return Take(hl_browser_text(0)); }
std::string BrowserModel() { return Take(hl_browser_text(1)); }
void Vibrate() { hl_vibrate(); }

}  // namespace web
