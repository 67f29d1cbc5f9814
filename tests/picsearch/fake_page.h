#pragma once
// A page's document in memory, answering the names a browser's document answers, for the
// library's and the capture's unit tests.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/picture.h"
#include "platform/automation.h"

namespace fakepage {

struct Element : platform::AutomationObject {
    std::string tag, src, type, contentEditable = "inherit";
    common::Picture picture;  // what a copy of it puts on the clipboard
    std::vector<std::string> editableHistory;
    int srcReads = 0;

    platform::Variant get(std::string_view name) override;
    bool put(std::string_view name, const platform::Variant& value) override;
    platform::Variant call(std::string_view, std::span<const platform::Variant>) override { return {}; }
};
using ElementRef = std::shared_ptr<Element>;

struct Collection : platform::AutomationObject {
    std::vector<ElementRef> elements;
    platform::Variant get(std::string_view name) override;
    bool put(std::string_view, const platform::Variant&) override { return false; }
    platform::Variant call(std::string_view name, std::span<const platform::Variant> args) override;
};

struct ControlRange : platform::AutomationObject {
    std::vector<ElementRef> added;
    bool copies = true;  // false: the copy leaves the clipboard as it is
    platform::Variant get(std::string_view) override { return {}; }
    bool put(std::string_view, const platform::Variant&) override { return false; }
    platform::Variant call(std::string_view name, std::span<const platform::Variant> args) override;
};

struct Page : platform::AutomationObject {
    std::vector<ElementRef> elements;  // document order
    std::string location;
    bool hasBody = true;
    bool hasControlRange = true;
    bool copies = true;
    std::shared_ptr<ControlRange> lastRange;

    ElementRef add(std::string tag, std::string src, std::string type = {});
    platform::Variant get(std::string_view name) override;
    bool put(std::string_view, const platform::Variant&) override { return false; }
    platform::Variant call(std::string_view, std::span<const platform::Variant>) override { return {}; }
};

// A small picture that tells elements apart.
common::Picture pictureNumber(int n);

}  // namespace fakepage
