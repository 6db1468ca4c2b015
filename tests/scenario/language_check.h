// A run in English beside the same run in Japanese: the same lines at the same times, each Japanese
// text replaced by its English in the same cells, and pictures alike but for the message line.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shell/language.h"
#include "tests/scenario/harness.h"

namespace scenario {

// Every text the program writes in both languages.
const std::vector<shell::Text>& EveryText();

// Texts that only a run knows in both languages (the pairs count line), Japanese first.
using TextPairs = std::vector<std::pair<std::string, std::string>>;

// Where the English run first differs from the Japanese one; empty when every line is the same
// but for text lines whose text is the English of the Japanese, at the same time, cell and colour.
std::string FirstLanguageDifference(const ReplayRun& japanese, const ReplayRun& english, const TextPairs& more = {});

// The script with every time made absolute and a snapshot line at each (time in ms, file), in order.
std::string WithSnapshots(const std::string& script, const std::vector<std::pair<std::int64_t, std::string>>& shots);

struct LanguageRuns {
  ReplayRun japanese, english;
  std::vector<std::string> englishShots;  // the English pictures, one per text first shown on the message row
  std::vector<std::string> englishTexts;  // the texts the English run wrote on the message row, once each
};

// Runs the script in both languages, each with a snapshot just after every text first written on
// the message row, and checks the two: the traces by FirstLanguageDifference, the pictures pixel for
// pixel outside the message line. The English pictures are NAME-en-N.png in the test output.
// The runs begin from `starting`, in each language.
LanguageRuns CompareLanguages(const std::string& script, const std::string& name, const TextPairs& more = {},
                              const shell::StartingState& starting = {});

}  // namespace scenario
