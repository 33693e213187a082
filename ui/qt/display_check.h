#pragma once

#include <string>

namespace vantrel {

// Whether a window can be shown at all, asked before Qt is started (Qt
// aborts the process when its platform cannot connect). Empty when it can;
// otherwise one line naming the cause.
std::string displayProblem();

}  // namespace vantrel
