// parseReport on arbitrary text. A refusal says why on one printable line; an
// accepted report keeps within the bounds the replay relies on, and formatting
// it and parsing that again gives the same reads, cells and pairs.
//
// Input: the report's bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "report/diagnostic_report.h"
#include "report/report_parser.h"

namespace {

using morvish::fuzz::require;

// Empty text fails, and so does any char outside space to tilde: that takes in newlines and tabs
// and, where char is signed, every byte from 0x80 up, since those compare as negative.
bool isOnePrintableLine(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

bool samePoint(const morvish::Point& a, const morvish::Point& b) { return a.x == b.x && a.y == b.y; }
bool sameCell(const morvish::CellPos& a, const morvish::CellPos& b) { return a.column == b.column && a.row == b.row; }

// Checks the caps an accepted report must keep. It needs at least one and at most kReportMaxReads
// reads, at most kReportMaxBursts bursts and kReportMaxTemplateBytes of template, and every read
// cell from kHiddenCell to kCellCount. It also needs at most kReportMaxPairs pairs per burst,
// every clicked cell 1-based on the kColumns by kRows board, and a window rect whose width and
// height are zero or more.
void requireWithinBounds(const morvish::HomeRecord& record) {
    require(!record.reads.empty() && record.reads.size() <= morvish::kReportMaxReads, "board 1 and at most the cap of reads");
    require(record.bursts.size() <= morvish::kReportMaxBursts, "at most the cap of bursts");
    require(record.emptyTemplate.size() <= morvish::kReportMaxTemplateBytes, "a template within the cap");
    for (const morvish::RecordedRead& read : record.reads) {
        for (const std::int16_t cell : read.cells) {
            require(cell >= morvish::kHiddenCell && cell <= morvish::kCellCount, "cells within -1..209");
        }
    }
    for (const morvish::RecordedBurst& burst : record.bursts) {
        require(burst.pairs.size() <= morvish::kReportMaxPairs, "at most the cap of pairs");
        for (const morvish::ClickedPair& pair : burst.pairs) {
            for (const morvish::CellPos& cell : {pair.first, pair.second}) {
                require(cell.column >= 1 && cell.column <= morvish::kColumns && cell.row >= 1 &&
                            cell.row <= morvish::kRows,
                        "clicked cells on the board");
            }
        }
    }
    const morvish::Rect& rect = record.window.windowRect;
    // Equal edges pass, so an empty rect is accepted and only one turned inside out fails.
    require(rect.right >= rect.left && rect.bottom >= rect.top, "a window rect the right way round");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const morvish::ReportParse parsed = morvish::parseReport(bytes);
    // On a refusal only the error text is checked, and this input ends there.
    if (!parsed.ok) {
        require(isOnePrintableLine(parsed.error), "a refusal says why on one printable line");
        return 0;
    }
    const morvish::HomeRecord& record = parsed.report.record;
    requireWithinBounds(record);

    // Round trip: the accepted record and its facts are formatted and parsed again, which must
    // succeed, and the second parse is then compared field by field with the first.
    const morvish::ReportParse again = morvish::parseReport(morvish::formatReport(record, parsed.report.facts));
    require(again.ok, "a formatted report parses");
    const morvish::HomeRecord& back = again.report.record;
    // Sizes are compared before each loop, so indexing the second parse with the first parse's
    // indices stays in range.
    require(back.reads.size() == record.reads.size(), "the same number of reads");
    for (std::size_t i = 0; i < record.reads.size(); ++i) {
        require(back.reads[i].cells == record.reads[i].cells, "the same cells");
        require(back.reads[i].outcome == record.reads[i].outcome && back.reads[i].ms == record.reads[i].ms,
                "the same read outcome and time");
    }
    require(back.bursts.size() == record.bursts.size(), "the same number of bursts");
    for (std::size_t i = 0; i < record.bursts.size(); ++i) {
        const auto& pairs = record.bursts[i].pairs;
        const auto& backPairs = back.bursts[i].pairs;
        require(backPairs.size() == pairs.size(), "the same number of pairs");
        for (std::size_t p = 0; p < pairs.size(); ++p) {
            require(sameCell(backPairs[p].first, pairs[p].first) && sameCell(backPairs[p].second, pairs[p].second) &&
                        samePoint(backPairs[p].firstPoint, pairs[p].firstPoint) &&
                        samePoint(backPairs[p].secondPoint, pairs[p].secondPoint),
                    "the same pairs");
        }
    }
    require(back.emptyTemplate == record.emptyTemplate, "the same template");
    // Of the window, only the three texts and the client origin are compared; the rect and the
    // facts go through the round trip unchecked here.
    require(back.window.title == record.window.title && back.window.className == record.window.className &&
                back.window.executable == record.window.executable,
            "the same window texts");
    require(samePoint(back.window.clientOrigin, record.window.clientOrigin), "the same client origin");
    return 0;
}
