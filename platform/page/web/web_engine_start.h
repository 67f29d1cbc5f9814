#pragma once
// What Chromium needs from the process before it first starts: its command-line flags and the
// sandbox decision. Done once, just before the first profile is made.
namespace platform::page {

void startWebEngineOnce();

}  // namespace platform::page
