#pragma once
// The page's live document taken into the document model: a script, run in a world of its own
// (the page's scripts cannot reach or change it), walks the document in document order and
// answers JSON, with what the engine needs to know of the document at once beside it;
// liveDocumentModel turns the JSON into a PageModel.
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <string>

#include "page/page_model.h"

namespace platform::page {

// The walking script; it stops once the page's texts pass maxCharacters, or before element
// number maxElements + 1.
QString liveDocumentScript(std::size_t maxCharacters, std::size_t maxElements);

// A walk's answer.
struct LiveDocument {
    QString json;          // for liveDocumentModel
    std::string location;  // the document's address
    // The parser is done with the document and its load is over ("complete"): a document a
    // page then goes away from is whole, the one it goes to is not yet.
    bool complete = false;
    // The parser is still at the document (it has just come, or its text is on its way).
    bool parsing = false;
    // Its body holds an element or some text: there is something of the page to show.
    bool bodyShown = false;
};

// The walk's answer; nothing when it is no such answer (a page that went away meanwhile).
std::optional<LiveDocument> liveDocument(const QVariant& answer);

// The model of the walk's JSON; nothing when it is no such JSON. location is where the page is
// when the JSON says nothing of it. Like a parsed page, it keeps at most kMaxElements elements.
std::shared_ptr<PageModel> liveDocumentModel(const QString& json, const std::string& location);

}  // namespace platform::page
