/*
 * Wraps the component's numbered members in functions that return plain text and truth values, all
 * called through invoke. CreatePluginObjects comes first, then ConfigurePluginObjects gives both
 * objects their folder and dictionary, and ReleasePluginObjects comes last and leaves the
 * references empty. Start-up problems come back as a sentence for the player, with an empty string
 * for success.
 */
#include "console/question_reading/plugin_calls.h"

#include <filesystem>

#include "common/bmp.h"
#include "console/plugin/component_names.h"

namespace console::question_reading {
namespace {

// The span only borrows the arguments; the list behind it lives until the caller's full expression
// ends, which covers this call.
platform::Variant invoke(const platform::ObjectRef& object, int number, std::initializer_list<platform::Variant> args) {
    return platform::invokeMember(object, number, std::span<const platform::Variant>(args.begin(), args.size()));
}

}  // namespace

PluginLoad CreatePluginObjects(const std::string& programFolder) {
    PluginLoad load;
    const std::filesystem::path library = std::filesystem::path(programFolder) / plugin::kComponentFileName;
    std::error_code error;
    // With the error_code overload, a folder that cannot be examined counts as a missing library
    // instead of throwing.
    const bool present = std::filesystem::exists(library, error);
    const bool registered = present && platform::registerComponentLibrary(library.string());
    // Tried even when the library is missing or did not register, because a class already known to
    // the process can still supply the objects.
    for (platform::ObjectRef& object : load.objects) object = platform::createAutomationObject(plugin::kScreenClassName);
    if (load.objects[0] && load.objects[1]) return load;
    // With only one object made, that one is dropped too, so the caller gets both or neither. The
    // reasons below run from the earliest failed step to the last.
    load.objects = {};
    if (!present)
        load.problem = "识题组件 " + std::string(plugin::kComponentFileName) + " 不在程序目录中，识题功能不可用";
    else if (!registered)
        load.problem = "识题组件 " + std::string(plugin::kComponentFileName) + " 无法载入，识题功能不可用";
    else
        load.problem = "识题组件拒绝创建对象，识题功能不可用";
    return load;
}

std::string ConfigurePluginObjects(const PluginObjects& objects, const std::string& programFolder) {
    const std::string dataFolder = (std::filesystem::path(programFolder) / kDataFolderName).string();
    invoke(objects[0], plugin::member::kFailureReports, {0});
    invoke(objects[1], plugin::member::kFailureReports, {0});
    // The component keeps quiet about failures (member 59 with 0): the dictionary's answer is
    // how we learn that nothing could be read.
    bool loaded = true;
    // The folder is set before the dictionary because the dictionary is named relative to it. A
    // failure does not end the loop, so the second object is still configured.
    for (const platform::ObjectRef& object : objects) {
        invoke(object, plugin::member::kDataFolder, {dataFolder});
        if (invoke(object, plugin::member::kLoadDictionary, {0, kDictionaryFile}).toInteger() != 1) loaded = false;
    }
    if (loaded) return {};
    return "识题字库 " + std::string(kDataFolderName) + "/" + kDictionaryFile + " 无法载入（缺失或已损坏），识题功能不可用";
}

std::string GiveUpPictureProblem(const std::string& programFolder) {
    const std::filesystem::path picture = std::filesystem::path(programFolder) / kDataFolderName / kGiveUpPicture;
    try {
        // An empty picture and an exception lead to the same message, so the caller need not tell
        // a missing file from a damaged one.
        if (!common::readBmpFile(picture.string()).empty()) return {};
    } catch (const std::exception&) {
    }
    return "放弃按钮图片 " + std::string(kDataFolderName) + "/" + kGiveUpPicture + " 无法读取（缺失或已损坏），自动识题不可用";
}

void BindGameWindow(const platform::ObjectRef& object, std::int64_t gameWindow) {
    invoke(object, plugin::member::kBindWindow, {gameWindow, "gdi", "windows", "windows", 0});
}

void UnbindGameWindow(const PluginObjects& objects) {
    invoke(objects[0], plugin::member::kUnbindWindow, {});
    invoke(objects[1], plugin::member::kUnbindWindow, {});
}

std::string ReadQuestionArea(const platform::ObjectRef& object, GameArea area, const std::string& colours) {
    return invoke(object, plugin::member::kReadText, {area.x1, area.y1, area.x2, area.y2, colours, 1.0}).toText();
}

bool GiveUpButtonShows(const platform::ObjectRef& object, GameArea area, const std::string& picture) {
    // Without this check a missing object's empty answer would differ from kPictureNotFound and
    // count as a button that shows.
    if (!object) return false;
    const std::string answer =
        invoke(object, plugin::member::kFindPicture, {area.x1, area.y1, area.x2, area.y2, picture, "000000", 1.0, 2})
            .toText();
    return answer != kPictureNotFound;
}

bool LoadReadingDictionary(const platform::ObjectRef& object, const std::string& file) {
    return object && invoke(object, plugin::member::kLoadDictionary, {0, file}).toInteger() == 1;
}

// The release member needs a live reference, so reset follows it. The array is the caller's own,
// which therefore holds no objects afterwards.
void ReleasePluginObjects(PluginObjects& objects) {
    for (platform::ObjectRef& object : objects) {
        invoke(object, plugin::member::kRelease, {});
        object.reset();
    }
}

}  // namespace console::question_reading
