// What the system says about itself, for the report (report/diagnostic_report.h).
#pragma once

#include "platform/platform.h"
#include "report/diagnostic_report.h"

namespace morvish {

SystemFacts gatherSystemFacts(Platform& platform);

}  // namespace morvish
