#pragma once

#include <string>

// What the web front end asks of the page around the game, through small pieces of script.
namespace web {

// The page's message box over the canvas, for faults the game cannot show: what the player
// can do, in the device's language, for `kind` ("webgl": the browser cannot draw the game;
// "start": the game's files are broken; "picture": the picture was lost for good), and the
// technical `detail` in small type below.
void ShowFault(const char* kind, const std::string& detail);
// performance.mark('harborlight-first-frame'), which tests and measurements wait on.
void MarkFirstFrame();
// Resumes the browser's audio where the browser has put it to sleep; only works from a
// gesture's handler.
void WakeSound();
// Suspends the browser's audio while the page is away, and resumes it on its return.
void SleepSound(bool asleep);
bool PageHidden();
// `handler` runs when the page is being left (closed, navigated away, put in the back cache).
void OnPageHide(void (*handler)());
// The browser's preferred language, as a locale name ("ja-JP", "en-US").
std::string BrowserLanguage();
// The browser's description of the device, where a tablet says so.
std::string BrowserModel();
void Vibrate();
// The page's box to export the save (`code`) or to import one; an import calls
// hl_web_import_save with the text the player gave.
void OpenSaveMove(bool importing, const std::string& code);

}  // namespace web
