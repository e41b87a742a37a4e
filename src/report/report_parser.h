// Reads a diagnostic report (report/diagnostic_report.h) back, for the replay.
// The text comes from a player's computer and may have been edited, cut short
// or made up: every number is range-checked, every count capped, and a bad text
// gives a reason, never a crash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/diagnostic_report.h"
#include "report/home_record.h"

namespace morvish {

// The most a report may hold; a text that claims more is refused before anything is kept.
inline constexpr std::size_t kReportMaxReads = 10000;
inline constexpr std::size_t kReportMaxBursts = 64;
inline constexpr std::size_t kReportMaxPairs = kCellCount / 2;  // a burst clears each tile once
inline constexpr std::size_t kReportMaxTemplateBytes = 64 * 1024;

struct ParsedReport {
    SystemFacts facts;
    HomeRecord record;  // all but the captures: firstCapture stays null
};

struct ReportParse {
    bool ok = false;
    std::string error;  // one line: what is missing or malformed, and where
    ParsedReport report;
};

// Accepts the text with or without a byte-order mark, with CRLF or LF line ends.
// Needs the version, window-rect, client-rect, client-origin, template, reads,
// board 1 and bursts (each with its pairs); other keys may be missing and take
// their defaults, and keys it does not know are skipped.
ReportParse parseReport(const std::vector<std::uint8_t>& bytes);

}  // namespace morvish
