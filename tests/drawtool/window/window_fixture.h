#pragma once
// The main window on Qt's offscreen platform and the memory desktop, in a fresh working folder,
// with every message box and file dialog answered by a recorder.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QString>
#include <QStringList>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "drawtool/window/dialogs.h"
#include "drawtool/window/form1.h"
#include "tests/drawtool/find_widget.h"

namespace windowtest {

struct ShownBox {
    QString text;
    QString caption;  // "" for an error box
    bool error = false;
};

class RecordingDialogs : public drawtool::Dialogs {
public:
    void showMessage(QWidget*, const QString& text, const QString& caption) override {
        boxes.push_back({text, caption, false});
    }
    void showError(QWidget*, const QString& text) override { boxes.push_back({text, QString(), true}); }
    std::optional<QString> chooseOpenFile(QWidget*, const QString& filter, const QString& selected,
                                          const QString& lastFile) override {
        filters.push_back(filter);
        selectedFilters.push_back(selected);
        lastFiles.push_back(lastFile);
        if (answers.empty()) return std::nullopt;
        const bool confirmed = answers.front().has_value();
        const QString file = answers.front().value_or(QString());
        answers.pop_front();
        if (!confirmed) return std::nullopt;
        return file;
    }

    std::vector<ShownBox> boxes;
    std::vector<QString> filters, selectedFilters, lastFiles;
    std::deque<std::optional<QString>> answers;  // nothing: the user cancels
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh window with the given settings text.
    void makeForm(const std::string& settingsText = {});
    // The window's widget of that object name.
    template <class T>
    T* widget(const char* name) const {
        return drawtooltest::findWidget<T>(*form, name);
    }

    RecordingDialogs dialogs;
    std::unique_ptr<drawtool::TForm1> form;
    std::filesystem::path folder;
    std::filesystem::path previousFolder;
};

// The window ready for hotkey presses: drawing at full speed (no wait between moves), the pointer
// at (300, 200) and no input recorded yet; a pending-events hook a case sets is taken off after it.
class HotKeyWindowTest : public WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The log box's lines, oldest first.
    QStringList logLines() const;
};

// While it lives, files of this process can grow to bytes at most, and a write beyond that fails
// (SIGXFSZ ignored) instead of ending the test program.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

common::Picture grid(int width, int height, common::Colour background, common::Colour ink,
                     bool (*isInk)(int x, int y));

}  // namespace windowtest
