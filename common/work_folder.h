#pragma once
// The one folder where both programs work and hand over "timu.bmp": the drawing tool reads it
// from its working folder, the console writes its board there. Run from a folder the player can
// write (a build), that is the program folder, wherever the program was started from. Installed,
// the program folder is not the player's to write, so both programs move into the player's data
// folder instead.
#include <filesystem>
#include <optional>
#include <string_view>

#include "common/settings.h"

namespace common {

// The setting that names the folder outright (ZORVEX_WORK_FOLDER).
inline constexpr std::string_view kWorkFolderKey = "work_folder";

// The folder both programs should work in, or nothing to keep working where they are:
// - the setting `work_folder` when set;
// - programFolder when the player can write it;
// - else $XDG_DATA_HOME/zorvex, else $HOME/.local/share/zorvex (nothing when neither is set).
std::optional<std::filesystem::path> sharedWorkFolder(const Settings& settings,
                                                      const std::filesystem::path& programFolder);

// Makes folder (and its parents) and makes it the working folder; false, with the reason in
// error, when either fails (the process then stays where it was, and workFolderProblem says so
// until a later call succeeds).
bool enterWorkFolder(const std::filesystem::path& folder, std::string& error);

// Why the work folder could not be entered ("the work folder X cannot be used: reason"); ""
// when it was, or none was tried. While it is set, the working folder is the one the program was
// started in, which is not the player's to fill: what would be written into the work folder
// (timu.bmp) is refused with this text instead.
std::string workFolderProblem();

// Makes a link of that name in the working folder to file (which lies beside the program), so
// that a file opened by bare name is found there too; an existing file or link is left alone.
void linkIntoWorkFolder(const std::filesystem::path& file);

// The folder of the running executable (links resolved); nothing when it cannot be read.
std::optional<std::filesystem::path> runningProgramFolderIfKnown();

// The same; "." when it cannot be read.
std::filesystem::path runningProgramFolder();

}  // namespace common
