/*
 * Holds back the picture's view of removed pairs. pairRemoved queues each pair with a due time,
 * spaced lagMs_ after the previous one. takeDue clears the due pairs' cells from shown_ in queue
 * order. nextRevealIn tells the caller when to look again.
 */
#include "picture_lag.h"

#include <algorithm>
#include <utility>

namespace practice {

void PictureLag::reset(const Grid& board) {
    shown_ = board;
    waiting_.clear();
    lastDue_.reset();
    anyWaited_ = false;
}

void PictureLag::pairRemoved(Millis now, RemovedPair pair) {
    // Worked example with a lag of 100: removals at 0 and 10 fall due at 0 and 100, and a removal
    // at 500 falls due at max(500, 200), which is 500.
    const Millis due = lastDue_ ? std::max(now, *lastDue_ + lagMs_) : now;
    lastDue_ = due;
    anyWaited_ = anyWaited_ || due > now;
    waiting_.push_back({std::move(pair), due});
}

Reveals PictureLag::takeDue(Millis now) {
    Reveals taken;
    while (!waiting_.empty() && waiting_.front().due <= now) {
        const RemovedPair& pair = waiting_.front().pair;
        shown_.set(pair.first, 0);
        shown_.set(pair.second, 0);
        taken.reveals.push_back(std::move(waiting_.front()));
        waiting_.pop_front();
    }
    // caughtUp is reported only after some removal actually had to wait, so a lag of 0 never
    // signals it.
    if (!taken.reveals.empty() && waiting_.empty() && anyWaited_) {
        taken.caughtUp = true;
        anyWaited_ = false;
    }
    return taken;
}

std::optional<Millis> PictureLag::nextRevealIn(Millis now) const {
    if (waiting_.empty()) return std::nullopt;
    return std::max<Millis>(0, waiting_.front().due - now);
}

}  // namespace practice
