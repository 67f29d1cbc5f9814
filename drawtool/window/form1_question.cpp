// The question group and the threshold slider: the captured picture or the typed word goes to
// the drawing as timu.bmp, prepared and shown in the preview; the word becomes the caption.
#include <QApplication>
#include <QLineEdit>
#include <QSlider>

#include "drawtool/preparation/preparation.h"
#include "drawtool/window/dialogs.h"
#include "drawtool/window/form1.h"
#include "drawtool/window/picture_view.h"
#include "drawtool/window/question_file.h"
#include "drawtool/window/question_picture.h"
#include "drawtool/window/texts.h"
#include "platform/windows.h"

namespace drawtool {

void TForm1::loadPrepareAndShow(common::Picture& picture) {
    LoadPicture(state, picture);
    PreparePicture(state, picture);
    image1->setPicture(picture);
}

void TForm1::TrackBar1Change() {
    state.threshold = TrackBar1->value();
    runCommand([&] {
        common::Picture picture;
        loadPrepareAndShow(picture);
    });
}

void TForm1::Button1Click() {
    runCommand([&] {
        saveQuestionPicture(image1->picture());
        state.picturePath = texts::kQuestionFile.toStdString();
        common::Picture shown = image1->picture();
        loadPrepareAndShow(shown);
    });
}

void TForm1::Button4Click() {
    runCommand([&] {
        state.picturePath = texts::kQuestionFile.toStdString();
        common::Picture shown = image1->picture();
        loadPrepareAndShow(shown);
    });
}

void TForm1::Button2Click() {
    runCommand([&] {
        if (Edit2->text().isEmpty()) {
            dialogs().showMessage(this, QStringLiteral("请先输入题目！~"), QApplication::applicationName());
            return;
        }
        Edit1->setText(Edit2->text());
        // The field's inside, without its 2-pixel sunken border on each side.
        common::Picture word = renderQuestionWord(Edit1->text(), Edit1->font(), Edit1->width() - 4, Edit1->height() - 4);
        image1->setPicture(word);
        saveQuestionPicture(image1->picture());
        state.picturePath = texts::kQuestionFile.toStdString();
        common::Picture shown = image1->picture();
        loadPrepareAndShow(shown);
    });
}

void TForm1::Button3Click() {
    runCommand([&] { Edit2->setText(QString::fromStdString(platform::windowTitle(handle_))); });
}

void TForm1::Edit2KeyUp() {
    if (Edit2->text().isEmpty()) return;
    setCaption(texts::kQuestionPrefix + Edit2->text());
}

}  // namespace drawtool
