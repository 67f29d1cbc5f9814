// The help notes (N17): opened with the desktop's handler, else shown in our own window.
#include <QPointer>

#include "common/regular_file.h"
#include "drawtool/window/form1.h"
#include "drawtool/window/notes_window.h"
#include "drawtool/window/texts.h"
#include "platform/processes.h"

namespace drawtool {

void TForm1::N17Click() {
    // The handler answers later (a text editor may stay open until the player closes it): the
    // notes come up in our own window only once it is known that nothing else showed them.
    QPointer<TForm1> self(this);
    runCommand([self] {
        platform::openWithDesktopHandler(texts::kNotesFile.toStdString(), [self](bool opened) {
            if (self && !opened) self->ShowNotesInOwnWindow();
        });
    });
}

void TForm1::ShowNotesInOwnWindow() {
    // The notes in the work folder may be anything the player put there: a FIFO or a device is
    // missing notes, not a wait.
    const common::RegularFileRead file = common::readRegularFile(texts::kNotesFile.toStdString(), common::kMaxTextFileBytes);
    if (!file.ok()) {
        setStatus(texts::kNotesMissingStatus);
        return;
    }
    const QString text = QString::fromUtf8(file.bytes.data(), static_cast<qsizetype>(file.bytes.size()));
    if (!NotesWindow1) NotesWindow1 = new NotesWindow(texts::kNotesTitle, text, this);
    NotesWindow1->show();
    NotesWindow1->raise();
    NotesWindow1->activateWindow();
    setStatus(texts::kNotesShownStatus);
}

}  // namespace drawtool
