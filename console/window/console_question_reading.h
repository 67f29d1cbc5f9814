#pragma once
// The recognition panel, 分组框1: the edition (网版单选框, QQ版单选框), 答案编辑框, the plus sign
// 图片框1 dragged onto the game window for its id in ID编辑框, 手动识题按钮 and 自动识题选择框 with
// their timers, and 复位按钮. Binding, reading and unbinding run on short worker threads; a
// reading's text comes back to the window thread, where it goes into 答案编辑框,
// LastRecognisedText and the drawing tool's title.
#include <QObject>
#include <QPointer>
#include <QString>

#include <string>

#include "console/question_reading/game_rules.h"
#include "platform/types.h"
#include "platform/workers.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPoint;
class QPushButton;
class QRadioButton;

namespace console {

class ConsoleTimer;
class ConsoleWindow;

class RecognitionPanel : public QObject {
    Q_OBJECT
public:
    explicit RecognitionPanel(ConsoleWindow& console);
    ~RecognitionPanel() override;

    // At the console's start, once it sits in the drawing tool: the plus sign and the component.
    void start();
    // The console's end: no capture events any more, the readings over, the objects released.
    void disconnectCaptureBox();
    void ReleasePlugin();

    QString answer() const;
    void setAnswer(const QString& text);
    QString gameId() const;

    // The 自定义 edition is chosen with neither radio button checked; 网版 is the way back.
    void uncheckEditionRadios();
    void chooseWebEdition();
    // Loads the dictionary the readings use, serialised with them on the component's object.
    void loadReadingDictionary(const std::string& file);
    bool pluginReady() const { return pluginProblem_.empty(); }

signals:
    // A right click in 分组框1, at this point of the screen.
    void menuRequested(const QPoint& globalAt);
    // ID编辑框 changed, by the plus sign or the player's typing.
    void gameIdChanged();
    // 网版单选框 or QQ版单选框 was clicked.
    void fixedEditionClicked();

public slots:
    void CaptureBoxPressed();
    void CaptureBoxMoved();
    void CaptureBoxReleased();
    void ManualRecognitionClick();
    void ManualRecognitionTick();
    void AutomaticRecognitionClick();
    void CheckGiveUpButton();
    void ResetRecognition();
    // A reading of the question line (code page 936), on the window thread.
    void ShowRecognisedText(const std::string& reading);

private:
    void ConfigurePlugin();
    void BindGameWindow();
    void UnbindGameWindow();
    void RecogniseQuestion();
    void ShowRecognisedWord(const std::string& word);
    question_reading::Edition editionOf() const;
    bool gameIdPresent() const;

    ConsoleWindow& console_;
    QGroupBox* 分组框1 = nullptr;
    QRadioButton* 网版单选框 = nullptr;
    QRadioButton* QQ版单选框 = nullptr;
    QLineEdit* 答案编辑框 = nullptr;
    QPushButton* 手动识题按钮 = nullptr;
    QCheckBox* 自动识题选择框 = nullptr;
    QLabel* 图片框1 = nullptr;
    QPushButton* 复位按钮 = nullptr;
    QLineEdit* ID编辑框 = nullptr;
    ConsoleTimer* 时钟_检测可答题1 = nullptr;
    ConsoleTimer* 手动识题时钟 = nullptr;
    QPointer<QObject> captureBoxEvents_;

    // The recognition workers (binding, readings, unbinding); closed when the console closes,
    // so that a reading that ends later changes nothing.
    platform::WorkerGroup readings_;
    // Why recognition cannot read: no component, or no dictionary (UTF-8); empty when it can.
    std::string pluginProblem_;
    // Why the give-up button cannot be looked for, so no automatic recognition (UTF-8).
    std::string giveUpProblem_;
    // The game window's class (the setting game_class, else "FlashPlayer").
    std::string gameClass_;
    // The plus sign passed over the game during this drag: its drop elsewhere is no mistake.
    bool captureFoundGame_ = false;
};

}  // namespace console
