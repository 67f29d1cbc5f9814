#pragma once
// The layer's values and a component's plain C values (platform/component_abi.h), both ways:
// for the layer's calls into a component and for a component written with the layer's values.
//
// Thread rule: any thread: plain conversions that keep no state (a component's members are
// called on whichever thread calls them, workers included).
#include <string>

#include "platform/automation.h"
#include "platform/component_abi.h"

namespace platform {

// The value as a component receives it; a text points into textStore, which must outlive the
// result. Objects do not cross into a component: they go as empty.
ZxValue toComponentValue(const Variant& value, std::string& textStore);

// A component's value as the layer's (the text copied).
Variant fromComponentValue(const ZxValue& value);

}  // namespace platform
