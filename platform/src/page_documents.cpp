/*
 * Lends out page documents by number. A request runs the provider registered for the window and
 * files the object under a fresh token, which objectFromToken trades back for the object once.
 * Closing the backend drops unclaimed tokens but keeps the providers.
 */
#include "platform/page_documents.h"

#include <map>
#include <mutex>

#include "src/internal.h"

namespace platform {
namespace {
struct Registry {
    std::mutex mutex;
    std::map<WindowHandle, DocumentProvider> providers;
    std::map<std::uintptr_t, ObjectRef> tokens;
    std::uintptr_t nextToken = 1;
};

// Never destroyed: a desktop closed at the process's exit forgets its tokens here after the
// ordinary static objects may already be gone.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}
}  // namespace

void forgetPageDocumentTokens() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.tokens.clear();
}

void servePageDocument(WindowHandle window, DocumentProvider provider) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.providers[window] = std::move(provider);
}

void stopServingPageDocument(WindowHandle window) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.providers.erase(window);
}

std::uintptr_t answerPageDocumentRequest(WindowHandle window) {
    DocumentProvider provider;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.providers.find(window);
        if (it == r.providers.end()) return 0;
        // Copied so the provider runs without the mutex and may itself register or remove
        // providers.
        provider = it->second;
    }
    ObjectRef document;
    try {
        document = provider ? provider() : nullptr;
    } catch (...) {
        document = nullptr;
    }
    if (!document) return 0;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Counting starts at 1, which leaves 0 to mean no document. Forgetting the tokens does not
    // reset the count, so an old token does not match a newer document.
    std::uintptr_t token = r.nextToken++;
    r.tokens.emplace(token, std::move(document));
    return token;
}

ObjectRef objectFromToken(std::uintptr_t token) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.tokens.find(token);
    if (it == r.tokens.end()) return nullptr;
    ObjectRef document = std::move(it->second);
    r.tokens.erase(it);
    return document;
}

}  // namespace platform
