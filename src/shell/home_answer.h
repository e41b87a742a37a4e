// What the label 标签1 says after a Home: why it did nothing, or what the burst
// left, or the instruction again once a Home has cleared what it could. While
// the main window is hidden, a problem also shows as a balloon of the
// notification-area icon, once per Home.
#pragma once

#include <cstdint>
#include <string>

#include "shell/game_search.h"
#include "shell/process_state.h"
#include "solver/burst.h"

namespace morvish {

inline constexpr char16_t kInstructionText[] = u"在游戏中按Home键瞬连";
inline constexpr char16_t kNoGameText[] = u"没有找到游戏窗口";
inline constexpr char16_t kNoBoardText[] = u"看不到牌面，请让游戏窗口完整显示";
// Every window carrying the game's title is in plain view and none shows its board.
inline constexpr char16_t kNoBoardInWindowText[] = u"窗口中没有找到牌面";
inline constexpr char16_t kGameElevatedText[] = u"游戏权限更高，请以管理员身份运行本程序";
inline constexpr char16_t kGameNotRespondingText[] = u"游戏没有响应，请稍后再按Home";

// "还剩N张牌连不上": tiles that no path links (stuck until the game reshuffles).
std::u16string stuckText(std::int32_t tilesLeft);

// Changes the label's text; nothing when it already says this.
void setLabelText(ProcessState& state, const std::u16string& text);

// A Home that ends here: the label says `problem`, and so does a balloon
// when the main window is hidden. No burst's end is told for this Home.
void answerHomeWithProblem(ProcessState& state, const std::u16string& problem);

// A Home that found no window showing the board answers at once: no game
// window, the game hidden from view, or a window in plain view that is not
// the game's board. The last comes with a balloon naming that window's title
// whether or not the main window shows: the label has no room for it, and
// the player must see which window misled us.
void answerHomeWithSearchProblem(ProcessState& state, const GameSearch& search);

// The end of a burst that a Home started: a refusal is that Home's answer, a
// cleared board gives the instruction again, and a board with tiles or hidden
// cells left is watched (shell/home_watch.h), which answers later. A burst
// that still runs, or one no Home waits on, changes nothing.
void answerBurstOutcome(ProcessState& state, const BurstOutcome& outcome);

}  // namespace morvish
