#pragma once
// The console's calls on the screen-automation component: making and configuring its two
// objects, binding object 1 to the game window, reading the question line, looking for the
// give-up button, unbinding and releasing. Every call goes through the late-bound members by
// number (console/plugin/component_names.h); a missing object answers empty, like a failing call.
//
// Thread rule: the component serialises the calls on one object, so BindGameWindow,
// ReadQuestionArea, GiveUpButtonShows and UnbindGameWindow may run on worker threads and the
// window thread at once. The rest runs on the window thread.
#include <array>
#include <cstdint>
#include <string>

#include "console/question_reading/game_rules.h"
#include "platform/automation.h"

namespace console::question_reading {

using PluginObjects = std::array<platform::ObjectRef, 2>;

inline constexpr const char* kDataFolderName = "KEdata";
inline constexpr const char* kDictionaryFile = "kestDMtext.txt";
inline constexpr const char* kGiveUpPicture = "giveup.bmp";
inline constexpr const char* kQuestionColours = "b@fef89a-000000";
inline constexpr const char* kPictureNotFound = "-1|-1|-1";

struct PluginLoad {
    PluginObjects objects;
    // Empty when both objects were made; else why not, for the player (UTF-8).
    std::string problem;
};

// Registers the component library of the program folder and makes the two objects of its class.
// A class of that name registered in this process already (a built-in one) serves as well.
PluginLoad CreatePluginObjects(const std::string& programFolder);

// Start-up configuration: object 1 member 59, object 2 member 59, then members 10 and 115 on
// object 1 and on object 2. The data folder is "KEdata" in the program folder. Empty when both
// objects loaded the dictionary; else why not, for the player (UTF-8).
std::string ConfigurePluginObjects(const PluginObjects& objects, const std::string& programFolder);

// Empty when "giveup.bmp" of the data folder reads as a picture; else why not, for the player
// (UTF-8). The component reads it at its first search; this reads it as the component does.
std::string GiveUpPictureProblem(const std::string& programFolder);

// Member 169 with the game window's id; its answer is not looked at.
void BindGameWindow(const platform::ObjectRef& object, std::int64_t gameWindow);
// Member 39 on object 1, then on object 2.
void UnbindGameWindow(const PluginObjects& objects);
// Member 11 over the area with the colours (the two editions' by default): the text read (code
// page 936), empty when none.
std::string ReadQuestionArea(const platform::ObjectRef& object, GameArea area,
                             const std::string& colours = kQuestionColours);
// Member 151 for the picture ("giveup.bmp" of the data folder by default, or a full path) in the
// area: true unless the answer is exactly "-1|-1|-1"; false without an object.
bool GiveUpButtonShows(const platform::ObjectRef& object, GameArea area,
                       const std::string& picture = kGiveUpPicture);
// Member 115: the dictionary the object reads with (its number 0) from the file (a name in the
// data folder or a full path). False when it cannot be read; the object then reads nothing until
// a dictionary loads.
bool LoadReadingDictionary(const platform::ObjectRef& object, const std::string& file);
// Exit: member 1 on each object, then lets go of them. Any thread, once no reading runs.
void ReleasePluginObjects(PluginObjects& objects);

}  // namespace console::question_reading
