#pragma once

#include <string>

// What the web front end asks of the page around the game, through small pieces of script.
namespace web {

// A sentence in the page's message box, over the canvas, for faults the game cannot show.
void ShowMessage(const std::string& text);
// performance.mark('harborlight-first-frame'), which tests and measurements wait on.
void MarkFirstFrame();
// Resumes the browser's audio where the browser has put it to sleep; only works from a
// gesture's handler.
void WakeSound();
bool PageHidden();
// `handler` runs when the page is being left (closed, navigated away, put in the back cache).
void OnPageHide(void (*handler)());
// The browser's preferred language, as a locale name ("ja-JP", "en-US").
std::string BrowserLanguage();
// The browser's description of the device, where a tablet says so.
std::string BrowserModel();
void Vibrate();

}  // namespace web
