// fuzz_settle_probe: the settle probe's answers, each line of the input one answer as JSON (as
// runJavaScript hands the probe's list over), followed by a load's settle watch the way the
// engine follows them, a probe every 25 ms.
#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QVariant>

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "page/web/page_settle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::page::SettleWatch;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    SettleWatch watch(std::chrono::milliseconds(150));
    const SettleWatch::Clock::time_point start{};
    int n = 0;
    bool sawProbe = false;
    for (const QByteArray& line : bytes.split('\n')) {
        ++n;
        const auto at = start + std::chrono::milliseconds(25 * n);
        QJsonParseError error{};
        const QJsonDocument json = QJsonDocument::fromJson(line, &error);
        const QVariant answer = error.error == QJsonParseError::NoError ? json.toVariant() : QVariant(QString::fromUtf8(line));
        if (auto probe = platform::page::settleProbe(answer)) {
            watch.probed(*probe, at);
            sawProbe = true;
        }
        const bool settled = watch.settled(start, start);
        // Never settled before a probe, nor a quiet period after the load's end.
        if (settled && (!sawProbe || at - start < std::chrono::milliseconds(150))) __builtin_trap();
    }
    return 0;
}
