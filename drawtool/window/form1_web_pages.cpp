// The web pages the main window's menu opens with the desktop's handler: the game's page (N15)
// and the picture search for the question word (N12), each from a host the settings name.
#include <QLineEdit>

#include "common/settings.h"
#include "common/web_address.h"
#include "drawtool/window/dialogs.h"
#include "drawtool/window/form1.h"
#include "platform/processes.h"

namespace drawtool {

bool TForm1::openAddress(std::string_view hostKey, const std::function<std::optional<std::string>(std::string_view)>& address,
                         const QString& what) {
    std::optional<std::string> host = settings_.value(hostKey);
    if (!host) {
        // No host configured: the feature is off.
        setStatus(QStringLiteral("未设置：") + what);
        return false;
    }
    // A host with more in it than a host (blanks, quotes, a query, another scheme) opens nothing.
    const std::optional<std::string> made = address(*host);
    if (!made) {
        setStatus(QStringLiteral("设置无效：") + what + QStringLiteral("（") + QString::fromUtf8(hostKey.data(), hostKey.size()) +
                  QStringLiteral("）"));
        return false;
    }
    platform::openWithDesktopHandler(*made);
    return true;
}

void TForm1::N15Click() {
    runCommand([&] {
        openAddress(common::Settings::kGameHost, common::gamePageAddress, QStringLiteral("网页画猜地址"));
    });
}

void TForm1::N12Click() {
    runCommand([&] {
        if (Edit2->text().isEmpty()) {
            dialogs().showMessage(this, QStringLiteral("题目不能为空"), QStringLiteral("提示："));
            return;
        }
        // The word as the query's ie=utf-8 says, percent-encoded: "C#" or "R&B" stay one word.
        const std::string word = Edit2->text().toStdString();
        const auto address = [&](std::string_view host) { return common::searchAddress(host, word); };
        if (openAddress(common::Settings::kSearchHost, address, QStringLiteral("搜图网址")))
            setStatus(QStringLiteral("执行：网络搜图"));
    });
}

}  // namespace drawtool
