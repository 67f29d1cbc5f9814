#pragma once
// What the layer and its backends share, and nothing a program sees.
//
// Each backend (x11, memory) fills one BackendTable, made from the list of entries in
// src/backend_entries.h; a public function of the layer calls the entry of the active table (most
// are the one line src/forwarded_entries.cpp makes from the list). While no desktop is open the
// closed table answers (what it answers is written in platform/errors.h). A backend's
// openBackendState() makes its one state object and its closeBackendState() destroys it, so what
// a close forgets is that object.
//
// The backends call back into the layer only through the functions declared at the end.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/picture.h"
#include "platform/backend.h"
#include "platform/screen.h"
#include "platform/session.h"
#include "platform/single_instance.h"
#include "platform/types.h"
#include "platform/window_placement.h"
#include "src/backend_entries.h"

namespace platform {

// One field per entry of src/backend_entries.h, in its order; an entry a table leaves out stays
// null (tests/platform/backend/backend_tables_test.cpp finds it).
struct BackendTable {
    BackendKind kind = BackendKind::Closed;
#define PLATFORM_BACKEND_FIELD(visibility, thread, Result, name, parameters, arguments) \
    Result(*name) parameters = nullptr;
    PLATFORM_BACKEND_ENTRIES(PLATFORM_BACKEND_FIELD)
#undef PLATFORM_BACKEND_FIELD
};

// The active table: the closed one while no desktop is open. Any thread.
const BackendTable& backend();
// Any thread: calls use with the active table while no open or close can replace it, so that a
// thread of its own (the one that watches the ending signals) never reaches a backend's state
// while the window thread destroys it.
void useBackendFromAnyThread(void (*use)(const BackendTable& table));

// The tables, one per backend.
const BackendTable& closedBackendTable();
const BackendTable& x11BackendTable();
const BackendTable& memoryBackendTable();

// Calls from the backends into the layer.

// A registered hotkey was pressed: hands the hotkey message to the program's handler.
void deliverHotKey(WindowHandle window, int id, std::uint32_t lParam);
// The screen changed size: hands the new size to the program's handler.
void deliverScreenSize(ScreenSize size);

// What the layer itself forgets when a backend closes (its backend's state goes with it).
void forgetClipboardSession();
void forgetPageDocumentTokens();

// Runs the tasks posted to the window thread (platform/window_thread.h); whether any may wait.
void runPostedTasks();
bool postedTasksMayWait();

// Synthetic mouse input and its waits take time in which desktop events may have arrived: the
// input calls take a note, and the cheap pending-events look takes it (true once after any
// input since the last call).
void noteSyntheticInput();
bool takeSyntheticInputNote();

}  // namespace platform
