#pragma once
// When a page in Chromium counts as loaded: its load has ended, none of its data requests is
// still on its way, the pictures it shows within the control have come in, and its set of
// pictures has stopped changing for a quiet period. Results pages fetch their lists by a second
// request and add pictures as they come into view, well after the load event.
#include <QString>
#include <QVariant>
#include <chrono>
#include <optional>

namespace platform::page {

// Runs in the page's own world before any of its scripts: counts the data requests (fetch and
// XMLHttpRequest, bodies read included), the scripts it adds and the short timers it sets (not
// those a timer sets again) that have started and not yet ended; and follows the pictures as
// they come, go and change their addresses, so that a probe costs what has changed since the
// last one, not the page's whole list.
QString requestCountingScript();

// Runs in the page's own world: what the page has on its way and whether its pictures changed.
QString settleProbeScript();

struct SettleProbe {
    int requestsOnTheirWay = 0;
    bool picturesInView = true;  // every picture that is not left to load lazily has come in
    // Changes whenever the document's pictures change (one comes, goes or gets another address).
    qint64 picturesGeneration = 0;
};

// The probe's answer; nothing when it is no such answer (a page that went away meanwhile).
std::optional<SettleProbe> settleProbe(const QVariant& answer);

// Follows one load's probes and says when it has settled.
class SettleWatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit SettleWatch(Clock::duration quietPeriod) : quiet_(quietPeriod) {}

    void probed(const SettleProbe& probe, Clock::time_point at);
    // Settled, given when the load ended and when the page last asked for anything: the latest
    // probe, answered a quiet period or more after the last of these and after the pictures
    // last changed, found nothing on its way. Stillness counts only as far as a probe has seen
    // it, so that a page whose thread is held up is not taken for a page that is done.
    bool settled(Clock::time_point loadEnded, Clock::time_point lastRequest) const;

private:
    Clock::duration quiet_;
    bool probed_ = false;
    SettleProbe last_;
    Clock::time_point lastProbe_{};
    Clock::time_point picturesChanged_{};
};

}  // namespace platform::page
