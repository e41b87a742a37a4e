// Checks that one thing comes before another: in a text, or among the calls
// the fake recorded. Both must be there. Comparing two positions alone would
// pass when the second is missing, as "not found" is the largest of them.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "fake/fake_platform.h"

namespace morvish::synthetic {

// A text for a failure message, its line breaks written out.
inline std::string shownText(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else {
            shown += c;
        }
    }
    return shown;
}

// `first` and `second` are both in `text`, the first of `first` before the first of `second`.
inline ::testing::AssertionResult comesBefore(const std::string& text, const std::string& first,
                                              const std::string& second) {
    const std::size_t at = text.find(first);
    const std::size_t then = text.find(second);
    if (at == std::string::npos) return ::testing::AssertionFailure() << "no \"" << shownText(first) << "\"";
    if (then == std::string::npos) return ::testing::AssertionFailure() << "no \"" << shownText(second) << "\"";
    if (at >= then) {
        return ::testing::AssertionFailure() << "\"" << shownText(first) << "\" at " << at << ", after \""
                                             << shownText(second) << "\" at " << then;
    }
    return ::testing::AssertionSuccess();
}

// Both calls were made, the first `first` before the first `second`.
inline ::testing::AssertionResult calledBefore(const fake::FakePlatform& platform, const std::string& first,
                                               const std::string& second) {
    const std::size_t at = platform.indexOfCall(first);
    const std::size_t then = platform.indexOfCall(second);
    if (at == platform.calls.size()) return ::testing::AssertionFailure() << "no " << first << " call";
    if (then == platform.calls.size()) return ::testing::AssertionFailure() << "no " << second << " call";
    if (at >= then) {
        return ::testing::AssertionFailure() << first << " is call " << at << ", after " << second << " at " << then;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace morvish::synthetic
