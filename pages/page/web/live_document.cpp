/*
 * Copies a live page's DOM into a PageModel in two stages. The walking script flattens the
 * document into a list whose entries name their parent by index, and liveDocument splits its
 * answer into a JSON text and a few facts the engine needs at once. liveDocumentModel parses that
 * text later and uses nothing but its arguments, so the engine can run it on a worker. Script and
 * parser agree on the entry layout by position alone: a change to one needs the same change in the
 * other.
 */
#include "page/web/live_document.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantList>

#include <vector>

#include "page/nesting_cap.h"

namespace platform::page {

// Document order puts a parent into the index before its children; the root's parent, the document
// itself, is not in it and becomes -1. The size is checked after a node is stored, so the node
// that passes the cap is kept, while an element beyond the element limit is not. A link with href
// "/x" and the text "Go" adds 16 + 4 + 2 = 22 for the element and 8 + 2 = 10 for the text.
QString liveDocumentScript(std::size_t maxCharacters, std::size_t maxElements) {
    // Nodes as arrays: [parent, 1, localName, isHtml, [name, value, ...], src] for an element,
    // [parent, 3, text] for a text; parent is an index into the list, -1 for the root. `src` is
    // what the browser resolved, read only where the element has the attribute. The answer is
    // [JSON of the nodes, location, readyState, whether the body shows anything].
    return QStringLiteral(R"JS((function () {
  const cap = %1, mostElements = %2;
  const nodes = [];
  const index = new Map();
  let size = 0, elements = 0, cut = false;
  const root = document.documentElement;
  if (root) {
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT | NodeFilter.SHOW_CDATA_SECTION);
    for (let n = walker.currentNode; n; n = walker.nextNode()) {
      const parent = index.has(n.parentNode) ? index.get(n.parentNode) : -1;
      if (n.nodeType === 1) {
        if (elements === mostElements) { cut = true; break; }
        elements++;
        const attributes = [];
        for (const a of n.attributes) { attributes.push(a.name, a.value); size += a.name.length + a.value.length; }
        let src = '';
        if (n.hasAttribute('src')) {
          const s = n.src;
          src = typeof s === 'string' ? s : '';
        }
        index.set(n, nodes.length);
        nodes.push([parent, 1, n.localName, n.namespaceURI === 'http://www.w3.org/1999/xhtml' ? 1 : 0, attributes, src]);
        size += 16 + src.length;
      } else {
        nodes.push([parent, 3, n.data]);
        size += 8 + n.data.length;
      }
      if (size > cap) { cut = true; break; }
    }
  }
  const location = String(document.location.href);
  const body = document.body;
  const shown = !!body && (body.firstElementChild !== null || /\S/.test(body.textContent));
  return [JSON.stringify({location: location, cut: cut, nodes: nodes}), location, document.readyState, shown];
})())JS").arg(static_cast<qulonglong>(maxCharacters)).arg(static_cast<qulonglong>(maxElements));
}

std::optional<LiveDocument> liveDocument(const QVariant& answer) {
    const QVariantList list = answer.toList();
    // A script that gave no answer arrives as an invalid QVariant, whose list is empty, and ends
    // here too.
    if (list.size() != 4) return std::nullopt;
    LiveDocument document;
    document.json = list[0].toString();
    document.location = list[1].toString().toStdString();
    const QString ready = list[2].toString();
    // The remaining state, "interactive", leaves both flags false: the text is parsed, but the
    // load is not over.
    document.complete = ready == QLatin1String("complete");
    document.parsing = ready == QLatin1String("loading");
    document.bodyShown = list[3].toBool();
    return document;
}

std::shared_ptr<PageModel> liveDocumentModel(const QString& answer, const std::string& location) {
    QJsonParseError error{};
    QJsonDocument json = QJsonDocument::fromJson(answer.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject()) return nullptr;
    const QJsonObject top = json.object();
    std::string address = top.value(QStringLiteral("location")).toString().toStdString();
    if (address.empty()) address = location;
    const QJsonArray list = top.value(QStringLiteral("nodes")).toArray();
    std::vector<PageNode> nodes;
    nodes.reserve(static_cast<std::size_t>(list.size()));
    std::size_t elements = 0;
    for (const QJsonValue& value : list) {
        const QJsonArray entry = value.toArray();
        // As many elements as a parsed page keeps; the answer is cut before the next one.
        if (entry.at(1).toInt() == 1 && elements++ == kMaxElements) break;
        PageNode node;
        const int parent = entry.at(0).toInt(-1);
        // Indexes carry over unchanged because each entry read makes one node, even a malformed
        // one, which becomes an empty text; skipping an entry would shift the parents of those
        // after it.
        node.parent = parent < 0 ? kNoNode : static_cast<std::uint32_t>(parent);
        if (entry.at(1).toInt() == 1) {
            node.tag = entry.at(2).toString().toStdString();
            node.htmlNamespace = entry.at(3).toInt() == 1;
            const QJsonArray attributes = entry.at(4).toArray();
            // Names and values alternate; a last name without its value is left out.
            for (qsizetype i = 0; i + 1 < attributes.size(); i += 2) {
                std::string name = attributes.at(i).toString().toStdString();
                // Just the ASCII letters change, so UTF-8 bytes stay intact: SVG's viewBox becomes
                // viewbox, while the tag keeps its case.
                for (char& c : name)
                    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
                node.attributes.emplace_back(std::move(name), attributes.at(i + 1).toString().toStdString());
            }
            node.source = entry.at(5).toString().toStdString();
        } else {
            node.isElement = false;
            node.text = entry.at(2).toString().toStdString();
        }
        nodes.push_back(std::move(node));
    }
    return pageModelFromNodes(std::move(nodes), address);
}

}  // namespace platform::page
