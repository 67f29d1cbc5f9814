#pragma once
// The automation objects of a loaded page: the document, its elements, element collections and
// control ranges, all reading one PageModel. Member names are matched case-insensitively, as a
// late-bound caller's names are; names they do not have read as empty.
#include <memory>

#include "page/page_model.h"
#include "platform/automation.h"
#include "platform/types.h"

namespace platform::page {

// owner is the render window that shows the page: the clipboard's owner for a copy.
ObjectRef makeDocumentObject(std::shared_ptr<PageModel> model, WindowHandle owner);

}  // namespace platform::page
