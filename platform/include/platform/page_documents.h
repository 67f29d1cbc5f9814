#pragma once
// The page-document request. A window of this process that renders a page serves its document:
// asked with the registered request "WM_HTML_GETOBJECT", it answers a token, and
// objectFromToken turns the token into the document object (once). Windows of other processes
// never answer, as a hung window does not.
//
// Thread rule: serving and answering on the window thread (the provider runs there);
// objectFromToken() from any thread.
#include <cstdint>
#include <functional>

#include "platform/automation.h"
#include "platform/types.h"

namespace platform {

using DocumentProvider = std::function<ObjectRef()>;

// Registers (or replaces) the provider of window's document; called on the window thread.
void servePageDocument(WindowHandle window, DocumentProvider provider);
void stopServingPageDocument(WindowHandle window);

// The window's answer to the request: a non-zero token, or 0 when the window serves nothing
// or its provider has no document.
std::uintptr_t answerPageDocumentRequest(WindowHandle window);

// The document behind a token; null for 0, an unknown or an already used token.
ObjectRef objectFromToken(std::uintptr_t token);

}  // namespace platform
