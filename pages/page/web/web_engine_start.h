#pragma once
// What the first profile's start tells the player once: Chromium runs without its sandbox for
// root. (Its switches are set by prepareWebPageEngine, before any thread runs.)
namespace platform::page {

void startWebEngineOnce();

}  // namespace platform::page
