#pragma once
// The search panel: the question from the drawing tool's title or 答案编辑框, 搜图 (读网页按钮)
// and 简笔画选择框, the results page in the hidden page control 超文本浏览框1, the nine result
// buttons, and the hidden list 列表框1 that the picture-search library fills. 预载时钟 loads the
// results page of a new word ahead.
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "console/search/picture_search_library.h"
#include "pages/page_control.h"
#include "platform/types.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace console {

class ConsoleTimer;
class ConsoleWindow;

class SearchPanel : public QObject {
    Q_OBJECT
public:
    SearchPanel(ConsoleWindow& console, std::string libraryPath);
    ~SearchPanel() override;

    // The hidden page control, made in the console's native window once it has one.
    void openPageControl(platform::WindowHandle console, platform::PageEngine engine);
    // The page control's render window is a child of the console's: it goes first.
    void closePageControl();
    platform::PageControl& pageControl() const { return *超文本浏览框1; }

    // The selected item's address as the library gave it (code page 936); empty when none.
    std::string selectedAddress() const;

public slots:
    void FetchQuestion();
    void StartPictureSearch();
    void ArmAddressTimer();
    void AddressTimerTick();
    void FillResultList();
    void ResultButtonClick(int k);
    // A word that stood for a tick loads ahead; a recognised word loads at once.
    void LoadAheadTick();
    void LoadAheadNow();

private:
    QString resultMessage(int firstNewItem) const;
    // The results page 搜图 would ask for now; empty without a word or a host that serves.
    std::string searchAddressNow() const;
    void loadAheadAt(const std::string& address);

    ConsoleWindow& console_;
    std::array<QPushButton*, 10> 按钮{};  // 按钮0 … 按钮9
    QPushButton* 读网页按钮 = nullptr;
    QCheckBox* 简笔画选择框 = nullptr;
    QListWidget* 列表框1 = nullptr;
    QPushButton* 获取题目按钮 = nullptr;
    QPushButton* 取地址按钮 = nullptr;
    ConsoleTimer* 去地址时钟 = nullptr;
    // Looks for a new word a few times a second, so that its results page loads ahead.
    ConsoleTimer* 预载时钟 = nullptr;
    std::unique_ptr<platform::PageControl> 超文本浏览框1;

    PictureSearchLibrary library_;
    std::string aheadCandidate_;  // the address the last tick found
    std::string aheadAddress_;    // the address asked for ahead, or searched
};

}  // namespace console
