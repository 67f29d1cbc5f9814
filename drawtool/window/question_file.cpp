/*
 * Encodes a picture as BMP and puts it in place of the question file, turning a problem folder or
 * a failed write into a common::Error that names the path.
 */
#include "drawtool/window/question_file.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "common/bmp.h"
#include "common/error.h"
#include "common/replace_file.h"
#include "common/work_folder.h"
#include "drawtool/window/texts.h"

namespace drawtool {

void saveQuestionPicture(const common::Picture& picture) {
    const std::string path = texts::kQuestionFile.toStdString();
    // The working folder is then where the tool was started: not the player's to fill.
    if (const std::string problem = common::workFolderProblem(); !problem.empty())
        throw common::Error("Cannot write file \"" + path + "\": " + problem);
    if (common::replaceFile(path, common::writeBmp(picture), common::FileAccess::Shared)) return;
    // Reached only when the replacement failed: a directory under that name gets its own message.
    // With the error_code overload a failed check does not throw but falls through to the general
    // message.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throw common::Error("Cannot create file \"" + path + "\"");
    throw common::Error("Cannot write file \"" + path + "\"");
}

}  // namespace drawtool
