// Matching what a dying process wrote to its standard error.
#pragma once

#include <string>
#include <string_view>

namespace towers {

// A death-test pattern that matches exactly `text`, no more and no less.
inline std::string exactly(std::string_view text) {
    std::string pattern = "^";
    for (const char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

}  // namespace towers
