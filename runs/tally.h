// Counts a run keeps for its report: how many lines or rows went which way, in the order first counted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/translation.h"

namespace runs {

class Tally {
public:
    void add(std::string_view what, std::size_t n = 1) {
        for (auto& [label, count] : counts_) {
            if (label == what) {
                count += n;
                return;
            }
        }
        counts_.emplace_back(std::string(what), n);
    }
    std::size_t operator[](std::string_view what) const {
        for (const auto& [label, count] : counts_) {
            if (label == what) return count;
        }
        return 0;
    }
    // "<indent><what>: <count>", one a count; "<indent><none>" when nothing was counted. The labels and
    // `none` are Spanish texts marked translatable, shown in the interface language.
    void appendLines(std::vector<std::string>& lines, const std::string& indent,
                     std::string_view none) const {
        for (const auto& [label, count] : counts_)
            lines.push_back(indent + text::tr(label) + ": " + std::to_string(count));
        if (counts_.empty()) lines.push_back(indent + text::tr(none));
    }

private:
    std::vector<std::pair<std::string, std::size_t>> counts_;
};

}  // namespace runs
