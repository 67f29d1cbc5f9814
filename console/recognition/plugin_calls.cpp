/*
 * Drives the recognition component's automation objects by member number: create, configure, bind
 * to the game window, read text or look for a picture, unbind, release. Creation gives a full pair
 * or none, and the steps that index both objects without a test rely on that. No state is kept
 * here, so the caller owns the objects and keeps the calls in order.
 */
#include "console/recognition/plugin_calls.h"

#include <filesystem>

#include "console/plugin/component_names.h"


namespace console::recognition {
namespace {

platform::Variant invoke(const platform::ObjectRef& object, int number, std::initializer_list<platform::Variant> args) {
    return platform::invokeMember(object, number, std::span<const platform::Variant>(args.begin(), args.size()));
}

}  // namespace

PluginLoad CreatePluginObjects(const std::string& programFolder) {
    PluginLoad load;
    const std::filesystem::path library = std::filesystem::path(programFolder) / plugin::kComponentFileName;
    std::error_code error;
    // With the error code passed in, a path that cannot be examined counts as absent instead of
    // throwing.
    const bool present = std::filesystem::exists(library, error);
    const bool registered = present && platform::registerComponentLibrary(library.string());
    // Creation is tried whatever the file checks gave; their results only select the message below
    // when an object is missing.
    for (platform::ObjectRef& object : load.objects) object = platform::createAutomationObject(plugin::kScreenClassName);
    if (load.objects[0] && load.objects[1]) return load;
    // Drops a half-made pair, so that the caller sees two objects or none.
    load.objects = {};
    if (!present)
        load.problem = "识题组件 " + std::string(plugin::kComponentFileName) + " 不在程序目录中，识题功能不可用";
    else if (!registered)
        load.problem = "识题组件 " + std::string(plugin::kComponentFileName) + " 无法载入，识题功能不可用";
    else
        load.problem = "识题组件拒绝创建对象，识题功能不可用";
    return load;
}

void ConfigurePluginObjects(const PluginObjects& objects, const std::string& programFolder) {
    const std::string dataFolder = (std::filesystem::path(programFolder) / kDataFolderName).string();
    invoke(objects[0], member::kStart, {0});
    invoke(objects[1], member::kStart, {0});
    for (const platform::ObjectRef& object : objects) {
        invoke(object, member::kSetFolder, {dataFolder});
        invoke(object, member::kSetDictionary, {0, kDictionaryFile});
    }
}

void BindGameWindow(const platform::ObjectRef& object, std::int64_t gameWindow) {
    invoke(object, member::kBind, {gameWindow, "gdi", "windows", "windows", 0});
}

void UnbindGameWindow(const PluginObjects& objects) {
    invoke(objects[0], member::kUnbind, {});
    invoke(objects[1], member::kUnbind, {});
}

std::string ReadQuestionArea(const platform::ObjectRef& object, GameArea area) {
    return invoke(object, member::kReadText, {area.x1, area.y1, area.x2, area.y2, kQuestionColours, 1.0}).toText();
}

bool GiveUpButtonShows(const platform::ObjectRef& object, GameArea area) {
    if (!object) return false;
    const std::string answer =
        invoke(object, member::kFindPicture, {area.x1, area.y1, area.x2, area.y2, kGiveUpPicture, "000000", 1.0, 2})
            .toText();
    // The answer is a text, and whatever differs from the not-found one counts as the button
    // showing.
    return answer != kPictureNotFound;
}

void ReleasePluginObjects(PluginObjects& objects) {
    for (platform::ObjectRef& object : objects) {
        // The component's own release call needs the object, so it comes before the reference is
        // let go.
        invoke(object, member::kRelease, {});
        object.reset();
    }
}

}  // namespace console::recognition
