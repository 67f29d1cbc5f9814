// The picture search panel: the question from the drawing tool's title, the results page in the
// hidden page control, and the nine addresses from the picture-search library.
#include "console/window/console_search.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <optional>
#include <string_view>

#include "common/settings.h"
#include "common/text936.h"
#include "console/search/search_address.h"
#include "console/window/console_timer.h"
#include "console/window/console_board.h"
#include "console/window/console_window.h"
#include "console/window/control_names.h"
#include "pages/page_control.h"
#include "platform/windows.h"

namespace console {
namespace {

inline const QString kEnterQuestionFirst = QStringLiteral("错误：请先输入题目！~");
inline const QString kLoading = QStringLiteral("图片读取中....请稍后....");
inline const QString kLoaded = QStringLiteral("恭喜：图片读取成功！~\r\n点击[<=左边数字按钮]显示~");
// A search that gives no picture says so, and what to try, instead of the success text.
inline const QString kPageFailed = QStringLiteral("未找到图片：搜图网页打不开！~\r\n请检查网络和search_host后再点[搜图]");
inline const QString kPageTimedOut = QStringLiteral("未找到图片：搜图网页超时！~\r\n请稍后再点[搜图]重试");
inline const QString kNoPictures = QStringLiteral("未找到图片：网页里没有图片！~\r\n请换个题目或去掉[简笔画]再搜");
inline const QString kNoSearchHost = QStringLiteral("错误：未设置搜图网站（search_host）！~");
inline const QString kInvalidSearchHost = QStringLiteral("错误：搜图网站（search_host）设置无效！~");
inline const QString kTitleWithoutQuestion = QStringLiteral("请先输入题目！~");

// The full-width colon "：" in code page 936.
constexpr std::string_view kFullWidthColon = "\xA3\xBA";
// The title is read into a buffer of 255 characters: at most 254 bytes and the NUL.
constexpr std::size_t kTitleBytes = 254;

// The address the library gave, kept beside the text the list shows.
constexpr int kAddressRole = Qt::UserRole;

std::string titleAsRead(platform::WindowHandle window) {
    if (window == kNoWindow) return {};
    std::string title = common::utf8ToCp936(platform::windowTitle(window));
    if (title.size() > kTitleBytes) {
        // A cut through a two-byte character leaves its first byte alone: drop it.
        std::size_t keep = 0;
        for (std::size_t i = 0; i < kTitleBytes;) {
            std::size_t length = static_cast<unsigned char>(title[i]) >= 0x80 ? 2 : 1;
            if (i + length > kTitleBytes) break;
            i += length;
            keep = i;
        }
        title.resize(keep);
    }
    return title;
}

// The word between the title's first full-width colon and the next; nothing without a colon.
std::optional<std::string_view> questionInTitle(std::string_view title) {
    const int colon = common::findOccurrence(title, kFullWidthColon);
    if (colon == 0) return std::nullopt;
    std::string_view rest = title.substr(static_cast<std::size_t>(colon - 1) + kFullWidthColon.size());
    const int next = common::findOccurrence(rest, kFullWidthColon);
    if (next != 0) rest = rest.substr(0, static_cast<std::size_t>(next - 1));
    return rest;
}

}  // namespace

SearchPanel::SearchPanel(ConsoleWindow& console, std::string libraryPath)
    : console_(console), library_(std::move(libraryPath)) {
    for (int k = 1; k <= 9; ++k) {
        const std::string name = "按钮" + std::to_string(k);
        按钮[k] = named(new QPushButton(QString::number(k), &console), name.c_str(), 0, k == 1 ? 1 : 24 * (k - 1), 20, 20);
    }
    按钮[0] = named(new QPushButton(&console), "按钮0", 0, 216, 20, 20);
    读网页按钮 = named(new QPushButton(QStringLiteral("搜图"), &console), "读网页按钮", 362, 1, 54, 32);
    QFont bold = 读网页按钮->font();
    bold.setBold(true);
    读网页按钮->setFont(bold);
    简笔画选择框 = named(new QCheckBox(QStringLiteral("简笔画"), &console), "简笔画选择框", 361, 36, 72, 20);
    简笔画选择框->setChecked(true);

    // Below and right of the visible 440 x 252: they exist and work, never seen.
    列表框1 = named(new QListWidget(&console), "列表框1", 0, 256, 376, 128);
    获取题目按钮 = named(new QPushButton(QStringLiteral("获取题目"), &console), "获取题目按钮", 104, 408, 80, 24);
    获取题目按钮->hide();
    取地址按钮 = named(new QPushButton(QStringLiteral("取地址"), &console), "取地址按钮", 8, 408, 80, 24);
    取地址按钮->hide();
    去地址时钟 = namedTimer(&console, "去地址时钟");
    预载时钟 = namedTimer(&console, "预载时钟");
    预载时钟->setTimerInterval(250);

    for (int k = 1; k <= 9; ++k) connect(按钮[k], &QPushButton::clicked, this, [this, k] { ResultButtonClick(k); });
    connect(读网页按钮, &QPushButton::clicked, this, &SearchPanel::StartPictureSearch);
    connect(获取题目按钮, &QPushButton::clicked, this, &SearchPanel::FetchQuestion);
    connect(取地址按钮, &QPushButton::clicked, this, &SearchPanel::FillResultList);
    connect(去地址时钟, &QTimer::timeout, this, &SearchPanel::AddressTimerTick);
    connect(预载时钟, &QTimer::timeout, this, &SearchPanel::LoadAheadTick);
    connect(简笔画选择框, &QCheckBox::toggled, this, &SearchPanel::LoadAheadNow);
    // A selection the player makes; the result buttons select without this signal.
    connect(列表框1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) console_.board().ShowChosenPicture();
    });
}

SearchPanel::~SearchPanel() = default;

void SearchPanel::openPageControl(platform::WindowHandle console, platform::PageEngine engine) {
    超文本浏览框1 = std::make_unique<platform::PageControl>(console, std::move(engine));
    超文本浏览框1->setPageLoadedHandler([this](const std::string&) { ArmAddressTimer(); });
}

void SearchPanel::closePageControl() { 超文本浏览框1.reset(); }

void SearchPanel::FetchQuestion() {
    const std::string title = titleAsRead(console_.state.DrawingToolWindow);
    const std::optional<std::string_view> question = questionInTitle(title);
    if (!question) {
        console_.setWindowTitle(kTitleWithoutQuestion);
        return;
    }
    console_.setAnswer(QString::fromStdString(common::cp936ToUtf8(*question)));
}

void SearchPanel::StartPictureSearch() {
    FetchQuestion();
    const std::string word = common::utf8ToCp936(console_.answer().toStdString());
    if (word.empty()) {
        console_.showMessage(kEnterQuestionFirst);
        return;
    }
    const std::optional<std::string> host = console_.settings().value(common::Settings::kSearchHost);
    if (!host) {
        console_.showMessage(kNoSearchHost);
        return;
    }
    // A host with more in it than a host (blanks, quotes, a query) is loaded nowhere.
    const std::optional<std::string> address = searchAddress(*host, word, 简笔画选择框->isChecked());
    if (!address) {
        console_.showMessage(kInvalidSearchHost);
        return;
    }
    // The same word is not loaded ahead again after its search.
    aheadCandidate_ = aheadAddress_ = *address;
    console_.showMessage(kLoading);
    超文本浏览框1->navigate(*address);
    列表框1->clear();
}

std::string SearchPanel::searchAddressNow() const {
    const std::string title = titleAsRead(console_.state.DrawingToolWindow);
    const std::optional<std::string_view> question = questionInTitle(title);
    const std::string word = question ? std::string(*question) : common::utf8ToCp936(console_.answer().toStdString());
    const std::optional<std::string> host = console_.settings().value(common::Settings::kSearchHost);
    if (word.empty() || !host) return {};
    return searchAddress(*host, word, 简笔画选择框->isChecked()).value_or(std::string());
}

void SearchPanel::loadAheadAt(const std::string& address) {
    aheadCandidate_ = address;
    if (address == aheadAddress_ || !超文本浏览框1) return;
    aheadAddress_ = address;
    if (address.empty())
        超文本浏览框1->dropLoadAhead();
    else
        超文本浏览框1->loadAhead(address);
}

void SearchPanel::LoadAheadTick() {
    // A word being typed changes from tick to tick: only one that stood since the last tick loads.
    const std::string address = searchAddressNow();
    if (address != aheadCandidate_)
        aheadCandidate_ = address;
    else
        loadAheadAt(address);
}

void SearchPanel::LoadAheadNow() { loadAheadAt(searchAddressNow()); }

void SearchPanel::ArmAddressTimer() { 去地址时钟->setTimerInterval(1000); }

// The message after a fill: the success text only where there is a picture to choose. A page
// that did not come is no page of results, whatever it showed.
QString SearchPanel::resultMessage(int firstNewItem) const {
    bool anyAddress = false;
    for (int row = firstNewItem; row < 列表框1->count(); ++row)
        anyAddress = anyAddress || !列表框1->item(row)->data(kAddressRole).toByteArray().isEmpty();
    switch (超文本浏览框1->outcome()) {
    case platform::PageOutcome::Failed:
        return kPageFailed;
    case platform::PageOutcome::TimedOut:
        return anyAddress ? kLoaded : kPageTimedOut;
    default:
        return anyAddress ? kLoaded : kNoPictures;
    }
}

void SearchPanel::AddressTimerTick() {
    去地址时钟->setTimerInterval(0);
    const int firstNewItem = 列表框1->count();
    FillResultList();
    // A library or export that could not be found is named instead of the success.
    const std::string missing = library_.missingText();
    console_.setMessage(missing.empty() ? resultMessage(firstNewItem) : QString::fromStdString(missing));
}

void SearchPanel::FillResultList() {
    const platform::WindowHandle browser = 超文本浏览框1->window();
    library_.load();
    for (int n = PictureSearchLibrary::kFirst; n <= PictureSearchLibrary::kLast; ++n) {
        const std::string address = library_.pictureAddress(n, browser);
        auto* item = new QListWidgetItem(QString::fromStdString(common::cp936ToUtf8(address)));
        item->setData(kAddressRole, QByteArray::fromStdString(address));
        // Appending does not change the selection, so no picture is shown by it.
        const QSignalBlocker quiet(列表框1);
        列表框1->addItem(item);
    }
}

void SearchPanel::ResultButtonClick(int k) {
    {
        // Only the player's own choice in the list runs its selection handler.
        const QSignalBlocker quiet(列表框1);
        列表框1->setCurrentRow(k - 1 < 列表框1->count() ? k - 1 : -1);
    }
    console_.board().ShowChosenPicture();
}

std::string SearchPanel::selectedAddress() const {
    const QListWidgetItem* item = 列表框1->currentItem();
    if (!item || !item->isSelected()) return {};
    return item->data(kAddressRole).toByteArray().toStdString();
}

}  // namespace console
