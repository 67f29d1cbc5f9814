#include "drawtool/drawtool_state.h"
