/*
 * Decides when a loading page has gone quiet. The counting script keeps two numbers inside the
 * page, the work under way and a generation of its pictures, and the probe script reads them
 * through two symbols on window. settleProbe unpacks that answer, and SettleWatch combines the
 * latest one with the times the engine gives it. Both scripts have to run in the same JavaScript
 * world, or the probe does not find the symbols and uses its rougher fallback. A SettleWatch has
 * no reset: each load needs a new one.
 */
#include "page/web/page_settle.h"

#include <QVariantList>
#include <algorithm>

namespace platform::page {

// Both scripts find the count through a registered symbol, which the page's own scripts have no
// reason to touch; a page that does only makes its load wait for the time-out.
QString requestCountingScript() {
    // Each rise of onTheirWay needs exactly one fall: the open flags and the deletion from timers
    // see to that when two endings compete, such as a timer that is cleared after it ran. A fetch
    // falls when its response arrives, and reading the body raises the count again; both happen
    // within one run of promise callbacks when the page reads at once, so a probe does not meet
    // the 0 between. A timer likewise falls just before its callback, whose own requests raise the
    // count in the same task. A delay of 1000 ms is still counted, 1001 is not.
    return QStringLiteral(R"JS((function () {
  const key = Symbol.for('page-control.requests-on-their-way');
  if (window[key]) return;
  let onTheirWay = 0;
  const ended = function () { onTheirWay = Math.max(0, onTheirWay - 1); };
  const counted = function (start) {
    onTheirWay++;
    let promise;
    try { promise = start(); } catch (e) { ended(); throw e; }
    if (promise && typeof promise.then === 'function') promise.then(ended, ended); else ended();
    return promise;
  };
  if (typeof window.fetch === 'function') {
    const fetch = window.fetch;
    window.fetch = function () { const self = this, args = arguments; return counted(function () { return fetch.apply(self, args); }); };
  }
  if (typeof Response === 'function') {
    for (const name of ['json', 'text', 'arrayBuffer', 'blob', 'formData']) {
      const read = Response.prototype[name];
      if (typeof read !== 'function') continue;
      Response.prototype[name] = function () { const self = this; return counted(function () { return read.apply(self); }); };
    }
  }
  if (typeof XMLHttpRequest === 'function') {
    const send = XMLHttpRequest.prototype.send;
    XMLHttpRequest.prototype.send = function () {
      let open = true;
      const end = function () { if (open) { open = false; ended(); } };
      onTheirWay++;
      this.addEventListener('loadend', end);
      try { return send.apply(this, arguments); } catch (e) { end(); throw e; }
    };
  }
  // A short timer that a page sets before it asks for its list (or between the list and its
  // pictures) is work on its way; one set by a timer's own callback is not, so that a page that
  // animates by timers still settles, and a page counts no more than a hundred of them.
  const setTimer = window.setTimeout, clearTimer = window.clearTimeout;
  const timers = new Set();
  let insideTimer = false, timersCounted = 0;
  window.setTimeout = function (callback, delay) {
    const rest = Array.prototype.slice.call(arguments, 2);
    const counted = !insideTimer && typeof callback === 'function' && !(Number(delay) > 1000) && timersCounted < 100;
    let id;
    const run = function () {
      if (timers.delete(id)) ended();
      const was = insideTimer;
      insideTimer = true;
      try { return callback.apply(this, rest); } finally { insideTimer = was; }
    };
    id = setTimer.call(this, typeof callback === 'function' ? run : callback, delay);
    if (counted) { timers.add(id); timersCounted++; onTheirWay++; }
    return id;
  };
  window.clearTimeout = function (id) {
    if (timers.delete(id)) ended();
    return clearTimer.call(this, id);
  };
  // Scripts added by script (lists that come as a script calling back into the page): on their
  // way until they have run or failed.
  const watchScript = function (node) {
    if (!(node instanceof HTMLScriptElement) || !node.src) return;
    let open = true;
    const end = function () { if (open) { open = false; ended(); } };
    onTheirWay++;
    node.addEventListener('load', end);
    node.addEventListener('error', end);
  };
  // The pictures, followed as they change rather than listed at each probe: a generation that
  // grows whenever a picture comes, goes or changes its address, and the pictures that may
  // still be loading, which a probe looks at until they are in.
  let generation = 0;
  const unsettled = new Set();
  const picturesIn = function (node, keep) {
    if (node.nodeType !== 1) return;
    if (node.localName === 'img') { generation++; if (keep) unsettled.add(node); return; }
    if (node.firstElementChild === null) return;
    const inside = node.getElementsByTagName('img');
    if (inside.length === 0) return;
    generation++;
    if (keep) for (const img of inside) unsettled.add(img);
  };
  const noted = function (records) {
    for (const record of records) {
      if (record.type === 'attributes') {
        // A picture's own address, or one its <picture> offers it.
        const target = record.target;
        if (target.localName === 'img') picturesIn(target, true);
        else if (target.localName === 'source' && target.parentNode && target.parentNode.localName === 'picture')
          picturesIn(target.parentNode, true);
        continue;
      }
      for (const node of record.addedNodes) { watchScript(node); picturesIn(node, true); }
      for (const node of record.removedNodes) picturesIn(node, false);
    }
  };
  let observer = null;
  if (typeof MutationObserver === 'function') {
    observer = new MutationObserver(noted);
    observer.observe(document, {childList: true, subtree: true, attributes: true, attributeFilter: ['src', 'srcset']});
  }
  // A picture counts as in when it has loaded or failed; one that waits to come into view
  // (loading=lazy) and lies outside the control is not waited for.
  const width = function () { return window.innerWidth; }, height = function () { return window.innerHeight; };
  const waitedFor = function (img) {
    if (img.loading !== 'lazy') return true;
    const r = img.getBoundingClientRect();
    return !((r.width === 0 && r.height === 0) || r.bottom < 0 || r.top > height() || r.right < 0 || r.left > width());
  };
  Object.defineProperty(window, key, {value: function () { return onTheirWay; }});
  Object.defineProperty(window, Symbol.for('page-control.pictures'), {value: function () {
    if (observer) noted(observer.takeRecords());
    let inView = true;
    for (const img of unsettled) {
      if (!img.isConnected || img.complete) { unsettled.delete(img); continue; }
      if (waitedFor(img)) { inView = false; break; }
    }
    return [inView, generation];
  }});
})())JS");
}

// Asks the counting script; a document it did not run in (none of the page's, such as the blank
// page every page starts as) is looked at whole, its pictures' number standing for their list.
QString settleProbeScript() {
    // The fallback's generation is negative, -1 without pictures and -4 with three, while the
    // counting script's starts at 0 and grows. Passing from one kind of document to the other
    // therefore reads as a change of pictures and starts the quiet period again. Calling
    // pictures() also has an effect in the page: it takes in changes the observer has not yet
    // delivered and drops the pictures that have come in from those still watched.
    return QStringLiteral(R"JS((function () {
  const count = window[Symbol.for('page-control.requests-on-their-way')];
  const pictures = window[Symbol.for('page-control.pictures')];
  if (typeof count === 'function' && typeof pictures === 'function') {
    const seen = pictures();
    return [count(), seen[0], seen[1]];
  }
  let inView = true;
  for (const img of document.images) if (!img.complete && img.loading !== 'lazy') { inView = false; break; }
  return [0, inView, -1 - document.images.length];
})())JS");
}

std::optional<SettleProbe> settleProbe(const QVariant& answer) {
    const QVariantList list = answer.toList();
    // A page without an answer gives an empty list; the caller then records no probe, and the
    // watch keeps its earlier state.
    if (list.size() != 3) return std::nullopt;
    SettleProbe probe;
    probe.requestsOnTheirWay = list[0].toInt();
    probe.picturesInView = list[1].toBool();
    probe.picturesGeneration = list[2].toLongLong();
    return probe;
}

void SettleWatch::probed(const SettleProbe& probe, Clock::time_point at) {
    // The first probe always counts as a change: a generation of 0 would otherwise equal the
    // default in last_ and leave picturesChanged_ at the clock's epoch, as if the pictures had
    // been still for ages. The comparison has to come before last_ is overwritten below.
    if (!probed_ || probe.picturesGeneration != last_.picturesGeneration) picturesChanged_ = at;
    probed_ = true;
    last_ = probe;
    lastProbe_ = at;
}

bool SettleWatch::settled(Clock::time_point loadEnded, Clock::time_point lastRequest) const {
    // Work under way only holds the answer back; its end does not restart the quiet period. If
    // that period is already over, the first probe that finds a count of 0 and the pictures in
    // view loaded settles the page.
    if (!probed_ || last_.requestsOnTheirWay > 0 || !last_.picturesInView) return false;
    // Time is measured to the last probe, not to now. With a quiet period of 100 ms, a load ended
    // at 1000, a last request at 1040 and pictures changed at 1020, a probe at 1130 gives 90 and
    // is too early, while one at 1140 gives 100 and settles. A probe older than the load's end
    // gives a negative span, which is never enough.
    return lastProbe_ - std::max({loadEnded, lastRequest, picturesChanged_}) >= quiet_;
}

}  // namespace platform::page
