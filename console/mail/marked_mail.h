#pragma once
// The mailbox questions: the body of the first mail in a POP3 mailbox whose subject is exactly
// the marker, fetched with libcurl.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// The texts of the failures those three do not fit (UTF-8, as 编辑框1 shows them).
inline constexpr const char* kNoAnswerToList = "获取失败！邮箱服务器没有回答邮件列表！";
inline constexpr const char* kTimedOut = "获取超时！邮箱服务器太慢，没能在限定时间内读完邮件！";
inline constexpr const char* kEmptyQuestions = "指定的邮件题目是空的！";
inline constexpr const char* kUnreadableQuestions = "指定的邮件题目无法读取！邮件中没有文字内容！";
inline constexpr const char* kNoEncryptedLogin =
    "邮箱服务器不支持STLS加密登录，未发送密码（可设 mail_require_tls = no）！";
// "第N封邮件超过32MB，已跳过！"
std::string tooLargeLine(long mailNumber);

// A mail larger than this is not a list of questions: it is skipped.
inline constexpr std::size_t kMaxMailBytes = 32u << 20;

struct MailboxOptions {
    int port = 110;
    int waitMilliseconds = 6000;    // for the connection and for each answer of the server
    int totalMilliseconds = 60000;  // for the whole fetch, however slowly the server sends
    // No login without STLS: the password never goes out in the clear. Off, STLS is still used
    // whenever the server offers it.
    bool requireTls = true;
    std::string caFile;             // certificates trusted for STLS beside the system's; empty: the system's
    // Runs once after the login (the caller's window events, say).
    std::function<void()> afterLogin;
    // Read now and then from the fetch's thread; once it is set the fetch ends (Stopped).
    std::shared_ptr<std::atomic<bool>> stop;
};

enum class MailboxOutcome {
    Found,           // body holds the marked mail's text
    LoginFailed,     // kLoginFailed: no connection or no login, or a transfer that broke off later
    NoEncryptedLogin,  // requireTls, and the server offers no STLS (or refuses it): nothing was sent
    ListRefused,     // kNoMail: the server refused the count
    NoAnswerToList,  // the server did not answer the count
    NoMarkedMail,    // kNoMarkedMail: no mail matched, also in an empty mailbox
    EmptyBody,       // the marked mail has no text but white space
    UnreadableBody,  // the marked mail has no text to read (a picture, an attachment)
    TimedOut,        // the whole fetch took longer than totalMilliseconds
    Stopped,         // options.stop was set
};

struct MailboxResult {
    MailboxOutcome outcome = MailboxOutcome::LoginFailed;
    std::string body;               // code page 936, for Found
    std::vector<long> tooLarge;     // the mails skipped for their size, by number, in order
};

// Logs in to host with user and password, counts the mails and fetches them whole, in order,
// until the first whose subject is exactly marker (code page 936). A mail over kMaxMailBytes
// (as the count gives its size, or as it arrives) is skipped and the search goes on. The
// connection is closed before the return, whatever the result. Blocks: run it off the window
// thread.
MailboxResult FetchMarkedMail(std::string_view host, std::string_view user, std::string_view password,
                              std::string_view marker, const MailboxOptions& options = {});

// The lines 编辑框1 shows for a fetch (UTF-8): first one for each mail skipped for its size, then
// the questions, one a line (the marked mail's text cut at each "@"; a text without "@" shows
// nothing), or the failure's text. A stopped fetch shows nothing.
std::vector<std::string> mailboxLogLines(const MailboxResult& result);

}  // namespace console::mail
