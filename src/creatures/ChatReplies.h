#pragma once

#include <functional>
#include <string>
#include <string_view>

// How a creature chooses its answer to a chat line: the first keyword row the lower-cased line
// contains, else a swear word makes it back away, else a question gets a positive answer 70
// times in 100 and a negative one otherwise, else a random reaction.
namespace ChatReplies {

// A whole number from min to max - 1, as the global generator draws it; tests set their own.
using Draw = std::function<int(int min, int max)>;

inline constexpr std::string_view swearReply = "Backs away disapprovingly.";
inline constexpr int keywordRowCount = 27;
// Out of 100: a question's positive answers.
inline constexpr int positiveChance = 70;

// Only the ASCII letters change, so Chinese text and emoji pass through whole.
std::string LowerAscii(std::string_view text);
std::string UpperAscii(std::string_view text);

// Whether the lower-cased text matches keyword row `row` (1 to 27).
bool RowMatches(int row, std::string_view lowered);
// The number of the first keyword row the line matches, 0 for none.
int MatchingRow(std::string_view line);

// The creature's answer to `line`. The random reaction is drawn first, whatever the line, then
// the chance and the entry of a question's answer.
std::string Choose(std::string_view line, const Draw& draw);

} // namespace ChatReplies
