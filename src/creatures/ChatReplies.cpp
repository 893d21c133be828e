/*
 * Picks the creature's answer to a typed line. Choose tries the keyword rows in order, then the
 * swear words, then a question mark, and otherwise gives a random reply. Matching is by substring
 * on text lowered by LowerAscii, so the words in the tables must be lower case. Random numbers
 * come only through the Draw passed in, so a caller can fix the outcome.
 */
#include "creatures/ChatReplies.h"

#include "creatures/PonyReplies.h"

#include <algorithm>
#include <array>

namespace ChatReplies {
namespace {

// A row matches when the text contains any of its words, or, with `all`, every one of them.
struct KeywordRow {
    std::array<std::string_view, 4> words; // unused places stay empty
    std::string_view reply;
    bool all = false;
};

// Tested in this order; the first match answers. "hi " and "no " carry their space so that
// "this" and "nothing" do not count, which is also why "sushi time" greets.
const std::array<KeywordRow, keywordRowCount>& Rows() {
    // Order matters where one row's word contains another's: "friendship?" is caught by the
    // friendship row, while "friendship" without the question mark falls through to "friend".
    // keywordRowCount has to follow the table: a row too many does not compile, and a row too few
    // leaves a blank one that never matches.
    static const std::array<KeywordRow, keywordRowCount> rows = {{
        {{"wubba"}, "I too am in great pain."},
        {{"old macdonald had a farm"}, "*Sings along: E-I-E-I-O! Then eats all the farm's hay.*"},
        {{"sex", "fuk"}, "*Thinks you should be ashamed of yourself*"},
        {{"love"}, "*Loves you platonically*"},
        {{"kelvo"}, "*Thinks about how awesome Kelvo is*"},
        {{"vallo"}, "*Looks at you as if you were elderly*"},
        {{"hoofmason", "?"}, "It's good. Could be 20% cooler.", true},
        {{"friendship", "?"}, "It is magic.", true},
        {{"hello", "hi "}, "*Roars in greeting*"},
        {{"race", "run", "gallop"}, "*Roars in excitement!*"},
        {{"pat", "pet", "stroke"}, "*Snorts re-assuringly*"},
        {{"hit", "punch", "kick", "slap"}, "They back away. Why are you being so mean?"},
        {{"discord"}, "Looks around nervously"},
        {{"my lovely dragon"},
         "Continues running through the fields with their warlocks blowing in the wind."},
        {{"nay", "no ", "never"}, "Looks disappointed with your response."},
        {{"how are you?"}, "Blasts fire in joy!"},
        {{"joke"}, "Appears to be dragon their feet again."},
        {{"friend"}, "Licks you on your cheek!"},
        {{"hate", "dislike"}, "Steps away nervously..."},
        {{"sad", "worried"}, "*Warms your hand re-assuringly*"},
        {{"concerned"}, "*Warms your hand re-assuringly*"},
        {{"sugar", "food", "hay", "carrot"}, "Gets excited for food!"},
        {{"dressage"}, "Breaks out into an elaborate dance routine."},
        {{"adventure", "walk"}, "Can't wait to explore!"},
        {{"explore"}, "Can't wait to explore!"},
        {{"sleep", "tired", "bored"}, "Slowly lowers its head to the ground."},
        {{"build", "building", "builder", "craft"},
         "Sprints around excitedly at the thought of building things."},
    }};
    return rows;
}

constexpr std::array<std::string_view, 5> kSwearWords = {"shit", "fuck", "cunt", "bastard", "twat"};

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

bool Matches(const KeywordRow& row, std::string_view text) {
    // The search stops at the first empty place, because an empty word is contained in every text
    // and would make its row match anything. So words must fill the array from the front, and a
    // row with `all` needs at least one word, as all_of is true for an empty range.
    const auto end = std::find(row.words.begin(), row.words.end(), std::string_view());
    auto contained = [text](std::string_view word) {
        return Contains(text, word);
    };
    return row.all ? std::all_of(row.words.begin(), end, contained)
                   : std::any_of(row.words.begin(), end, contained);
}

template <std::size_t N>
std::string_view Pick(const std::array<std::string_view, N>& replies, const Draw& draw) {
    const int index = draw(0, static_cast<int>(N));
    // The clamp lets a Draw that returns N itself, or strays further, still pick an existing
    // reply.
    return replies[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(N) - 1))];
}

} // namespace

std::string LowerAscii(std::string_view text) {
    std::string lowered(text);
    // Only A to Z change, whatever the locale; the bytes of accented letters in UTF-8 lie outside
    // that range and pass through as they are.
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

std::string UpperAscii(std::string_view text) {
    std::string raised(text);
    for (char& c : raised)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return raised;
}

bool RowMatches(int row, std::string_view lowered) {
    // Rows are numbered from 1 so that MatchingRow can return 0 for no match. The text must
    // already be lowered.
    if (row < 1 || row > keywordRowCount)
        return false;
    return Matches(Rows()[static_cast<std::size_t>(row - 1)], lowered);
}

int MatchingRow(std::string_view line) {
    const std::string text = LowerAscii(line);
    for (int row = 1; row <= keywordRowCount; ++row)
        if (RowMatches(row, text))
            return row;
    return 0;
}

std::string Choose(std::string_view line, const Draw& draw) {
    // Drawn before the checks, so even a line that a keyword answers uses up one draw. A question
    // that reaches the last check uses three: this one, the chance and the final pick. Moving this
    // line would shift the sequence for a Draw with fixed numbers.
    std::string_view reply = Pick(PonyReplies::RandomReplies, draw);
    const std::string text = LowerAscii(line);
    if (const int row = MatchingRow(text); row != 0)
        return std::string(Rows()[static_cast<std::size_t>(row - 1)].reply);
    auto swears = [&text](std::string_view word) {
        return Contains(text, word);
    };
    if (std::any_of(kSwearWords.begin(), kSwearWords.end(), swears))
        return std::string(swearReply);
    // Questions with a keyword or a swear word have returned above, so "how are you?" keeps the
    // answer of its own row.
    if (Contains(text, "?"))
        reply = draw(0, 100) < positiveChance ? Pick(PonyReplies::PositiveReplies, draw)
                                              : Pick(PonyReplies::NegativeReplies, draw);
    return std::string(reply);
}

} // namespace ChatReplies
