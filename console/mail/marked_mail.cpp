#include "console/mail/marked_mail.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "console/mail/mail_reader.h"

namespace console::mail {
namespace {

// A mail larger than this is not a list of questions; the transfer is given up.
constexpr std::size_t kMaxMailBytes = 32u << 20;

struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* text = static_cast<std::string*>(user);
    const std::size_t bytes = size * count;
    if (text->size() + bytes > kMaxMailBytes) return 0;  // ends the transfer with an error
    text->append(data, bytes);
    return bytes;
}

// Host names and IPv4 or bracketed IPv6 addresses only: nothing that changes the address.
bool isPlainHost(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    if (host.front() == '[')
        return host.back() == ']' && std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
                   return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
               });
    return std::all_of(host.begin(), host.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; });
}

// The mail numbers of a LIST answer ("n size" a line).
std::vector<long> listedMails(const std::string& list) {
    std::vector<long> numbers;
    std::istringstream lines(list);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        long number = 0;
        if (fields >> number && number > 0) numbers.push_back(number);
    }
    return numbers;
}

}  // namespace

std::string FetchMarkedMail(std::string_view host, std::string_view user, std::string_view password,
                            std::string_view marker, const MailboxOptions& options) {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    if (!isPlainHost(host) || options.port <= 0 || options.port > 65535) return kLoginFailed;
    std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
    if (!curl) return kLoginFailed;
    CURL* c = curl.get();
    const std::string base = "pop3://" + std::string(host) + ":" + std::to_string(options.port) + "/";
    const std::string userText(user), passwordText(password);
    const long waitMilliseconds = std::max(1, options.waitMilliseconds);
    std::string received;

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
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &received);

    // The login: a NOOP on a fresh connection; every later request reuses it.
    curl_easy_setopt(c, CURLOPT_URL, base.c_str());
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (curl_easy_perform(c) != CURLE_OK) return kLoginFailed;
    if (options.afterLogin) options.afterLogin();

    // The count: LIST names each mail with its size.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    received.clear();
    if (curl_easy_perform(c) != CURLE_OK) return kNoMail;  // the handle's cleanup sends QUIT
    const std::vector<long> mails = listedMails(received);

    for (long number : mails) {
        const std::string address = base + std::to_string(number);
        curl_easy_setopt(c, CURLOPT_URL, address.c_str());
        received.clear();
        if (curl_easy_perform(c) != CURLE_OK) return kLoginFailed;
        MailText mail = readMail(received);
        if (mail.subject == marker) return std::move(mail.body);
    }
    return kNoMarkedMail;
}

}  // namespace console::mail
