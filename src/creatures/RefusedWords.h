#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The words a creature's new name may not contain: a text resource of one word a line,
// Chinese and English words unsuitable for children. Entries are tested as substrings of the
// lower-cased name, so the list holds no single characters and no short fragments that hide
// inside harmless words ("grass", "Sussex", "peacock" must pass).
namespace RefusedWords {

inline constexpr std::string_view resourcePath = "Text/RefusedWords";

// Registers the list under resourcePath unless the path holds one already.
void RegisterMissing();
// The registered list's text; null when none is registered.
std::shared_ptr<const std::string> Load();

// One entry a line, lower-cased (ASCII letters), with carriage returns stripped; empty lines
// are skipped, as an empty entry would be found in every name.
std::vector<std::string> Parse(std::string_view text);

} // namespace RefusedWords
