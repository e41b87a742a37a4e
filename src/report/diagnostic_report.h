// The text of a diagnostic report: what the system said about itself and what
// the last Home saw and did, for a player to send us and for the replay to read
// back (report/report_parser.h).
//
// The layout, after a short paragraph for the player (everything before the
// first "report:" line is for people and is never parsed):
//
//   report: 1                          the layout's version
//   morvish: 4.6.0
//   bits: 32
//   windows: 5.1.2600                  major.minor.build; 0.0.0 when not from the system
//   service-pack: Service Pack 3
//   windows-from-system: yes           yes: RtlGetVersion answered
//   dpi-seen: 96
//   system-dpi: 0                      0: the system has no GetDpiForSystem
//   composition: unavailable           unavailable, off or on
//   caption-height: 18                 and border-width, border-height, fixed-frame-width,
//   ...                                fixed-frame-height, size-frame-width, size-frame-height
//   present: yes                       a Home has been pressed
//   press-time: 2024-05-01 13:45:07.123
//   press-tick: 1234567
//   game-found: yes
//   window-handle: 0x1a2b              hexadecimal
//   title: 连连看角色\n第二行          texts: UTF-8, with \\, \r and \n escaped
//   class-name: Afx:400000:0
//   executable: game.exe
//   window-rect: 100 50 710 650        left top right bottom, screen
//   client-rect: 0 0 604 569           left top right bottom, client
//   client-origin: 103 78              x y, screen
//   iconic: no
//   passed-over: 1                     windows carrying the title judged before (or instead of) it
//   passed-over-window: 0x3c4d no-panel 连连看角色 攻略    handle, why (minimised, too-small, covered
//                                      or no-panel), then the title to the end of the line
//   view-screen: -100 -50 1820 1030    what of the first read's capture lies on the screen, in capture
//                                      coordinates, left top right bottom; none: not asked
//   view-covers: 0 0 300 120; 700 0 800 40    the windows over it there, likewise; empty: none
//   template: 424d3e...                the empty template's bytes in hexadecimal; empty: none
//   later-read: yes
//   reads: 2
//   board 1                            a read: its number, from 1
//   read: 0 board                      ms since the press, outcome
//     0   1   2  -1 ...                11 rows of 19 cells: 0 empty, -1 hidden, 1.. kinds
//   ...
//   bursts: 1
//   burst 1                            a burst: its number, from 1
//   start-ms: 0
//   end-ms: 40
//   end: refused                       running, cleared, no-pair-left or refused
//   tiles-left: 12
//   refusal: game-elevated             none, game-elevated, game-not-responding or passing
//   pairs: 1
//   pair: 3 2 5 2 110 240 170 240      column row column row, then the two client points x y x y
//   watch-end: stuck                   not-watched, watching, cleared, stuck, read-cap,
//                                      burst-cap, no-board, no-game, new-home or drawing-cap
//   answer: 还剩12张牌连不上
//   answer-ms: 3400
//
// Read outcomes are board, no-board, no-game or moving. Keys are stable: a
// reader skips keys it does not know, so new keys need no new version.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/home_record.h"

namespace morvish {

// What the system told Morvish about itself when the report was saved.
struct SystemFacts {
    std::string version;  // Morvish's version, e.g. "4.6.0" (the VERSION file; no build time)
    std::int32_t bits = 0;  // 32 or 64
    std::uint32_t windowsMajor = 0, windowsMinor = 0, windowsBuild = 0;
    std::string servicePack;  // UTF-8, may be empty
    bool versionFromSystem = false;  // true: RtlGetVersion answered; false: it was not available (the version fields are then 0)
    std::int32_t dpiSeen = 0;  // LOGPIXELSX of the screen as Morvish (DPI-unaware) sees it
    std::int32_t systemDpi = 0;  // GetDpiForSystem where the system has it; 0 = not available
    std::int32_t composition = -1;  // -1 the system has no desktop composition call, 0 off, 1 on
    std::int32_t captionHeight = 0, borderWidth = 0, borderHeight = 0, fixedFrameWidth = 0, fixedFrameHeight = 0,
                 sizeFrameWidth = 0, sizeFrameHeight = 0;
};

inline constexpr std::int32_t kReportVersion = 1;

// The words that stand for enum values in a report (the parser looks them up
// here too); empty for a number the enum does not name.
std::string_view reportWord(ReadOutcome outcome);
std::string_view reportWord(RecordedBurstEnd end);
std::string_view reportWord(PostRefusal refusal);
std::string_view reportWord(WatchEnd end);
std::string_view reportWord(PassedOver why);

// The report's text: UTF-8 with a byte-order mark and CRLF line ends (so Notepad on XP shows it).
std::vector<std::uint8_t> formatReport(const HomeRecord& record, const SystemFacts& facts);

}  // namespace morvish
