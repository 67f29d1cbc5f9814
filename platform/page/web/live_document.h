#pragma once
// The page's live document taken into the document model: a script, run in a world of its own
// (the page's scripts cannot reach or change it), walks the document in document order and
// answers JSON; liveDocumentModel turns that answer into a PageModel.
#include <QString>
#include <memory>
#include <string>

#include "page/page_model.h"

namespace platform::page {

// The walking script; it stops adding text once the page's texts pass maxCharacters.
QString liveDocumentScript(std::size_t maxCharacters);

// The model of the script's answer; nothing when the answer is no such JSON. location is where
// the page is when the answer says nothing of it.
std::shared_ptr<PageModel> liveDocumentModel(const QString& answer, const std::string& location);

// What the answer says of the document's address; empty when nothing.
std::string liveDocumentLocation(const QString& answer);

}  // namespace platform::page
