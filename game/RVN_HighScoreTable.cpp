#include "game/RVN_HighScoreTable.h"

#include "pal/PAL_Path.h"
#include "pal/PAL_ReplaceFile.h"

#include <array>
#include <charconv>
#include <fstream>
#include <optional>
#include <type_traits>
#include <vector>

namespace {

// A table of ten entries takes a few hundred bytes; anything past this is not read.
constexpr std::size_t kMaximumFileSize = 64 * 1024;

bool IsBlank(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r' || character == '\v' ||
           character == '\f';
}

// The next white-space separated token, taken off the front of the text; empty at the end.
std::string_view NextToken(std::string_view& text)
{
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) {
        ++start;
    }
    std::size_t end = start;
    while (end < text.size() && !IsBlank(text[end])) {
        ++end;
    }
    const std::string_view token = text.substr(start, end - start);
    text.remove_prefix(end);
    return token;
}

// The whole token as a decimal of type T; a sign is taken only where T has one.
template <class T>
bool ParseWhole(std::string_view token, T& value)
{
    if (!token.empty() && token.front() == '+') {
        token.remove_prefix(1);
    }
    if (token.empty() || (std::is_unsigned_v<T> && token.front() == '-')) {
        return false;
    }
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    return error == std::errc() && end == token.data() + token.size();
}

// The text's white-space separated tokens, in order.
std::vector<std::string_view> Tokens(std::string_view text)
{
    std::vector<std::string_view> tokens;
    for (std::string_view token = NextToken(text); !token.empty(); token = NextToken(text)) {
        tokens.push_back(token);
    }
    return tokens;
}

// Rank, name and score.
constexpr std::size_t kValuesPerEntry = 3;

// An entry as it stands in the tokens; its rank is read and not kept.
struct ParsedEntry {
    std::string_view name;
    std::uint32_t score = 0;
};

// The entry whose rank is the token at first; nothing when a value is missing or malformed.
std::optional<ParsedEntry> EntryAt(const std::vector<std::string_view>& tokens, std::size_t first)
{
    ParsedEntry entry;
    std::int16_t rank = 0;
    if (tokens.size() - first < kValuesPerEntry || !ParseWhole(tokens[first], rank) ||
        !ParseWhole(tokens[first + 2], entry.score)) {
        return std::nullopt;
    }
    entry.name = tokens[first + 1];
    return entry;
}

bool ReadFileText(const char* path, std::string& text)
{
    std::ifstream file(PAL::ToNativePath(path), std::ios::binary);
    if (!file.is_open()) {
        return false;
    }
    text.resize(kMaximumFileSize);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return true;
}

} // namespace

// Tokens that do not begin a whole entry are passed over one by one, so a bad line
// costs its own entry only: the entry after it is found where its rank stands.
std::size_t ParseHighScores(std::string_view text, std::uint32_t* scores, Core::String* names, std::size_t count)
{
    const std::vector<std::string_view> tokens = Tokens(text);
    std::size_t place = 0;
    std::size_t token = 0;
    while (place < count && token < tokens.size()) {
        if (const std::optional<ParsedEntry> entry = EntryAt(tokens, token)) {
            names[place] = Core::String(entry->name);
            scores[place] = entry->score;
            ++place;
            token += kValuesPerEntry;
        } else {
            ++token;
        }
    }
    const std::size_t intact = place;
    for (; place < count; ++place) {
        scores[place] = 0;
        names[place] = kRepairName;
    }
    return intact;
}

std::string FormatHighScores(const std::uint32_t* scores, const Core::String* names, std::size_t count)
{
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
        text += std::to_string(index + 1) + '\n';
        text.append(names[index].data(), names[index].size());
        text += '\n' + std::to_string(scores[index]) + '\n';
    }
    return text;
}

bool PlaceHighScore(std::uint32_t* scores, Core::String* names, std::size_t count, std::uint32_t score,
                    const Core::String& name, bool shift)
{
    std::size_t place = 0;
    while (place < count && scores[place] > score) {
        ++place;
    }
    if (place == count) {
        return false;
    }
    if (shift) {
        for (std::size_t index = count - 1; index > place; --index) {
            scores[index] = scores[index - 1];
            names[index] = names[index - 1];
        }
    }
    scores[place] = score;
    names[place] = name;
    return true;
}

bool ReadHighScoreFile(const char* path, std::uint32_t* scores, Core::String* names, std::size_t count)
{
    std::string text;
    if (!ReadFileText(path, text)) {
        return false;
    }
    ParseHighScores(text, scores, names, count);
    return true;
}

bool InsertHighScoreFile(const char* path, std::uint32_t score, const char* name, bool shift)
{
    std::array<std::uint32_t, kHighScoreCount> scores{};
    std::array<Core::String, kHighScoreCount> names;
    if (!ReadHighScoreFile(path, scores.data(), names.data(), kHighScoreCount)) {
        return false;
    }
    PlaceHighScore(scores.data(), names.data(), kHighScoreCount, score, Core::String(name), shift);
    return PAL::ReplaceFileContents(path, FormatHighScores(scores.data(), names.data(), kHighScoreCount));
}
