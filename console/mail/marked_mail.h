#pragma once
// The mailbox questions: the body of the first mail in a POP3 mailbox whose subject is exactly
// the marker, fetched with libcurl.
#include <functional>
#include <string>
#include <string_view>

namespace console::mail {

// The mailbox's texts (code page 936).
inline constexpr const char* kQuestionMarker = "\xBB\xAD\xB2\xC2\xB8\xA8\xD6\xFA\xBF\xD8\xD6\xC6\xCC\xA8";  // 画猜辅助控制台
inline constexpr const char* kLoginFailed =  // 链接服务器失败！请检查网络是否畅通！
    "\xC1\xB4\xBD\xD3\xB7\xFE\xCE\xF1\xC6\xF7\xCA\xA7\xB0\xDC\xA3\xA1\xC7\xEB\xBC\xEC\xB2\xE9\xCD\xF8\xC2\xE7\xCA\xC7"
    "\xB7\xF1\xB3\xA9\xCD\xA8\xA3\xA1";
inline constexpr const char* kNoMail =  // 获取失败！该邮箱没有邮件！
    "\xBB\xF1\xC8\xA1\xCA\xA7\xB0\xDC\xA3\xA1\xB8\xC3\xD3\xCA\xCF\xE4\xC3\xBB\xD3\xD0\xD3\xCA\xBC\xFE\xA3\xA1";
inline constexpr const char* kNoMarkedMail =  // 获取的邮件中，没有指定的邮件题目！
    "\xBB\xF1\xC8\xA1\xB5\xC4\xD3\xCA\xBC\xFE\xD6\xD0\xA3\xAC\xC3\xBB\xD3\xD0\xD6\xB8\xB6\xA8\xB5\xC4\xD3\xCA\xBC\xFE"
    "\xCC\xE2\xC4\xBF\xA3\xA1";

struct MailboxOptions {
    int port = 110;
    int waitMilliseconds = 6000;  // for the connection and for each answer of the server
    bool requireTls = false;      // no login without STLS; otherwise STLS whenever it is offered
    std::string caFile;           // certificates trusted for STLS beside the system's; empty: the system's
    // Runs once after the login (the caller's window events, say).
    std::function<void()> afterLogin;
};

// Logs in to host with user and password, counts the mails and fetches them whole, in order,
// until the first whose subject is exactly marker (code page 936); its body is the result.
// Otherwise the result is kLoginFailed (no connection or no login; also a transfer that breaks
// off later), kNoMail (the count failed) or kNoMarkedMail (no mail matched, also in an empty
// mailbox). The connection is closed before the return, whatever the result. Blocks: run it off
// the window thread.
std::string FetchMarkedMail(std::string_view host, std::string_view user, std::string_view password,
                            std::string_view marker, const MailboxOptions& options = {});

}  // namespace console::mail
