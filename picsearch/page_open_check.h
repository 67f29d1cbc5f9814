#pragma once
// Whether some browser window on the desktop shows a page whose address contains a text.
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation.h"
#include "platform/types.h"

namespace picsearch {

// Appends every "Internet Explorer_Server" window below parent (0: the whole desktop) in
// pre-order; true when the list is non-empty afterwards.
bool ListServerWindows(platform::WindowHandle parent, std::vector<platform::WindowHandle>& list);

// The document's location as code page 936 text; empty when there is none.
std::string ReadPageAddress(const platform::ObjectRef& document);

// 1 when a browser window's page address contains text (code page 936, the occurrence rule),
// else 0.
int PageIsOpen(std::string_view text);

}  // namespace picsearch
