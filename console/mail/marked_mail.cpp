#include "console/mail/marked_mail.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <optional>
#include <sstream>
#include <vector>

#include "common/curl/curl_setup.h"
#include "common/curl/host_checks.h"
#include "common/text936.h"
#include "console/mail/mail_reader.h"

namespace console::mail {
namespace {

using Clock = std::chrono::steady_clock;

struct Listed {
    long number = 0;
    unsigned long long size = 0;
};

// The mails of a LIST answer ("n size" a line).
std::vector<Listed> listedMails(const std::string& list) {
    std::vector<Listed> mails;
    std::istringstream lines(list);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        Listed mail;
        if (!(fields >> mail.number) || mail.number <= 0) continue;
        if (!(fields >> mail.size)) mail.size = 0;  // no size given: the transfer's cap decides
        mails.push_back(mail);
    }
    return mails;
}

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

}  // namespace

std::string tooLargeLine(long mailNumber) {
    return "第" + std::to_string(mailNumber) + "封邮件超过" + std::to_string(kMaxMailBytes >> 20) + "MB，已跳过！";
}

MailboxResult FetchMarkedMail(std::string_view host, std::string_view user, std::string_view password,
                              std::string_view marker, const MailboxOptions& options) {
    MailboxResult result;
    if (!common::curl::isBareHost(host) || options.port <= 0 || options.port > 65535) return result;
    common::curl::EasyHandle curl = common::curl::newEasyHandle();
    if (!curl) return result;
    CURL* c = curl.get();
    const std::string base = "pop3://" + std::string(host) + ":" + std::to_string(options.port) + "/";
    const std::string userText(user), passwordText(password);
    const long waitMilliseconds = std::max(1, options.waitMilliseconds);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(1, options.totalMilliseconds));
    // What one transfer receives, up to the cap; a larger mail ends its transfer with an error.
    common::curl::CappedBody received;
    received.cap = kMaxMailBytes;

    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "pop3");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERNAME, userText.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, passwordText.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, waitMilliseconds);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, (waitMilliseconds + 999) / 1000));
    // A server that stops sending in the middle of a mail is given the same wait.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, (waitMilliseconds + 999) / 1000));
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(options.requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!options.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, options.caFile.c_str());
    common::curl::receiveInto(c, received);
    // Also while it waits for the server, a set stop flag ends the transfer.
    common::curl::stopWhenSet(c, options.stop.get());

    // One request on the handle within what is left of the whole fetch's time; a failure after
    // the deadline or on the stop flag says so, whatever broke.
    std::optional<MailboxOutcome> ended;
    CURLcode lastError = CURLE_OK;
    auto perform = [&]() -> bool {
        received.text.clear();
        received.cut = false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            ended = MailboxOutcome::TimedOut;
            return false;
        }
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
        const CURLcode code = curl_easy_perform(c);
        if (code == CURLE_OK) return true;
        // With less time left than the server's wait, a time-out is the whole fetch's (libcurl's
        // clock may call it a moment before ours does).
        if (options.stop && options.stop->load())
            ended = MailboxOutcome::Stopped;
        else if (Clock::now() >= deadline || (code == CURLE_OPERATION_TIMEDOUT && left <= waitMilliseconds))
            ended = MailboxOutcome::TimedOut;
        lastError = code;
        return false;
    };

    // The login: a NOOP on a fresh connection; every later request reuses it.
    curl_easy_setopt(c, CURLOPT_URL, base.c_str());
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (!perform()) {
        // Without STLS libcurl stops before USER, PASS or AUTH.
        const MailboxOutcome failed =
            lastError == CURLE_USE_SSL_FAILED ? MailboxOutcome::NoEncryptedLogin : MailboxOutcome::LoginFailed;
        result.outcome = ended.value_or(failed);
        return result;  // the handle's cleanup sends QUIT
    }
    if (options.afterLogin) options.afterLogin();

    // The count: LIST names each mail with its size.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    if (!perform()) {
        // Silence (or a connection dropped without an answer) is not a refusal.
        const bool noAnswer = lastError == CURLE_OPERATION_TIMEDOUT || lastError == CURLE_GOT_NOTHING ||
                              lastError == CURLE_RECV_ERROR || lastError == CURLE_PARTIAL_FILE;
        result.outcome = ended.value_or(noAnswer ? MailboxOutcome::NoAnswerToList : MailboxOutcome::ListRefused);
        return result;
    }
    const std::vector<Listed> mails = listedMails(received.text);

    for (const Listed& listed : mails) {
        if (listed.size > kMaxMailBytes) {
            result.tooLarge.push_back(listed.number);
            continue;
        }
        const std::string address = base + std::to_string(listed.number);
        curl_easy_setopt(c, CURLOPT_URL, address.c_str());
        if (!perform()) {
            if (ended) {
                result.outcome = *ended;
                return result;
            }
            // Larger than the count said: skipped all the same; the next request connects anew.
            if (!received.cut) return result;
            result.tooLarge.push_back(listed.number);
            continue;
        }
        MailText mail = readMail(received.text);
        if (mail.subject != marker) continue;
        if (!mail.hasText)
            result.outcome = MailboxOutcome::UnreadableBody;
        else if (isBlank(mail.body))
            result.outcome = MailboxOutcome::EmptyBody;
        else
            result.outcome = MailboxOutcome::Found;
        result.body = std::move(mail.body);
        return result;
    }
    result.outcome = MailboxOutcome::NoMarkedMail;
    return result;
}

std::vector<std::string> mailboxLogLines(const MailboxResult& result) {
    std::vector<std::string> lines;
    if (result.outcome == MailboxOutcome::Stopped) return lines;
    for (long number : result.tooLarge) lines.push_back(tooLargeLine(number));
    switch (result.outcome) {
    case MailboxOutcome::Found: {
        // The questions are the text between the "@"s; a text without one is not a list.
        const std::string& body = result.body;
        if (body.find('@') == std::string::npos) break;
        for (std::size_t start = 0;;) {
            const std::size_t at = body.find('@', start);
            lines.push_back(common::cp936ToUtf8(body.substr(start, at == std::string::npos ? std::string::npos : at - start)));
            if (at == std::string::npos) break;
            start = at + 1;
        }
        break;
    }
    case MailboxOutcome::LoginFailed: lines.push_back(common::cp936ToUtf8(kLoginFailed)); break;
    case MailboxOutcome::NoEncryptedLogin: lines.push_back(kNoEncryptedLogin); break;
    case MailboxOutcome::ListRefused: lines.push_back(common::cp936ToUtf8(kNoMail)); break;
    case MailboxOutcome::NoAnswerToList: lines.push_back(kNoAnswerToList); break;
    case MailboxOutcome::NoMarkedMail: lines.push_back(common::cp936ToUtf8(kNoMarkedMail)); break;
    case MailboxOutcome::EmptyBody: lines.push_back(kEmptyQuestions); break;
    case MailboxOutcome::UnreadableBody: lines.push_back(kUnreadableQuestions); break;
    case MailboxOutcome::TimedOut: lines.push_back(kTimedOut); break;
    case MailboxOutcome::Stopped: break;
    }
    return lines;
}

}  // namespace console::mail
