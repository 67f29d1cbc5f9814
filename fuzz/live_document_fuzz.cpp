// fuzz_live_document: the web engine's walk answer as the document model reads it. The input is
// the walk's JSON (nodes with parent indices, attributes, resolved sources), built into a page
// and walked the way the picture search walks it; the same bytes as the answer around it (the
// list of JSON, location, readyState and whether the body shows anything).
#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <cstdint>

#include "page/document_objects.h"
#include "page/nesting_cap.h"
#include "page/web/live_document.h"

using platform::callMethod;
using platform::getProperty;
using platform::ObjectRef;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (auto model = platform::page::liveDocumentModel(QString::fromUtf8(bytes), "http://fuzz.test/dir/page.html")) {
        if (model->elements.size() > platform::page::kMaxElements) __builtin_trap();
        for (std::size_t i = 0; i < model->nodes.size(); ++i) {
            const auto& node = model->nodes[i];
            // A tree: each parent an element before its child, each subtree within the page.
            if (node.parent != platform::page::kNoNode && (node.parent >= i || !model->nodes[node.parent].isElement))
                __builtin_trap();
            if (node.end <= i || node.end > model->nodes.size()) __builtin_trap();
        }
        ObjectRef document = platform::page::makeDocumentObject(model, 0);
        ObjectRef images = getProperty(document, "images").toObject();
        const std::int64_t count = getProperty(images, "length").toInteger();
        for (std::int64_t i = 0; i < count && i < 500; ++i) {
            ObjectRef image = callMethod(images, "item", {static_cast<double>(i)}).toObject();
            if (!image) __builtin_trap();
            getProperty(image, "src").toText();
        }
        ObjectRef body = getProperty(document, "body").toObject();
        if (body) getProperty(body, "innerText").toText();
        getProperty(getProperty(document, "all").toObject(), "length").toInteger();
    }
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError) {
        if (auto answer = platform::page::liveDocument(json.toVariant()))
            platform::page::liveDocumentModel(answer->json, answer->location);
    }
    return 0;
}
