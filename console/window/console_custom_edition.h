#pragma once
// The 自定义 edition, for a game in a browser: chosen from the menu of 分组框1 (识题菜单), its
// question and give-up areas marked over the bound game window (custom_edition_marking.cpp), its
// dictionary built from the browser's own drawing of the page's font (生成字库) or learnt from
// the question line (学字) (custom_edition_dictionary.cpp).
#include <QObject>
#include <QPointer>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "common/picture.h"
#include "console/question_reading/custom_edition.h"
#include "platform/types.h"
#include "platform/workers.h"

class QAction;
class QMenu;
class QWidget;

namespace console {

class ConsoleWindow;
class RecognitionPanel;

class CustomEditionPanel : public QObject {
    Q_OBJECT
public:
    CustomEditionPanel(ConsoleWindow& console, RecognitionPanel& recognition);
    ~CustomEditionPanel() override;

    bool chosen() const;
    // The edition as marked.
    const question_reading::CustomEdition& edition() const { return custom_; }
    std::string giveUpPicture() const;
    bool dictionaryExists() const;
    // The dictionary the readings use: the edition's own in 自定义, else the default one.
    void LoadEditionDictionary();
    // The console's end: a mark made later would land nowhere; a build under way is not wanted.
    void closeMarking();
    void stopDictionaryWork();

public slots:
    void ChooseCustomEdition(bool chosen);
    void ChooseFixedEdition();
    void MarkQuestionArea();
    void MarkGiveUpArea();
    void BuildDictionaryClick();
    void LearnWordClick();
    void LearnWord(const QString& word);

private:
    std::string dictionary() const;
    // The folder of the edition's files; one that cannot be made fails the write that follows.
    void makeFolder() const;
    // The bound game window, or 0 (with the reason in 标签1) when there is none.
    platform::WindowHandle boundGameWindow(const QString& needsIdMessage);
    // Keeps a value in the settings file; the player hears when it cannot be written.
    void storeSetting(std::string_view key, const std::string& value);
    void openMarking(const QString& hint, std::function<void(question_reading::GameArea, const common::Picture&)> marked);

    ConsoleWindow& console_;
    RecognitionPanel& recognition_;
    // The menu, on a right click in 分组框1.
    QMenu* 识题菜单 = nullptr;
    QAction* 自定义版菜单项 = nullptr;
    QAction* 标记题目区域菜单项 = nullptr;
    QAction* 标记放弃区域菜单项 = nullptr;
    QAction* 生成字库菜单项 = nullptr;
    QAction* 学字菜单项 = nullptr;

    // The edition as marked, and the folder of its dictionary and give-up picture.
    question_reading::CustomEdition custom_;
    std::filesystem::path customFolder_;
    // Building and learning the dictionary: cancelled when the console closes.
    platform::WorkerGroup dictionaryWork_;
    // A dictionary is being built or learnt into: one at a time, so that none is lost.
    bool dictionaryWorkRuns_ = false;
    // The marking overlay while it shows: one at a time, and gone with the console.
    QPointer<QWidget> marking_;
};

}  // namespace console
