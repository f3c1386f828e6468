#include "game/RVN_HighScoreTable.h"

#include "pal/PAL_Path.h"
#include "pal/PAL_ReplaceFile.h"

#include <array>
#include <charconv>
#include <fstream>
#include <type_traits>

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

// One entry off the front of the text; false, with the outputs untouched, when a
// value is missing or malformed.
bool ParseEntry(std::string_view& text, std::uint32_t& score, Core::String& name)
{
    std::int16_t rank = 0;
    if (!ParseWhole(NextToken(text), rank)) {
        return false;
    }
    const std::string_view nameToken = NextToken(text);
    std::uint32_t scoreValue = 0;
    if (nameToken.empty() || !ParseWhole(NextToken(text), scoreValue)) {
        return false;
    }
    name = Core::String(nameToken);
    score = scoreValue;
    return true;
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

std::size_t ParseHighScores(std::string_view text, std::uint32_t* scores, Core::String* names, std::size_t count)
{
    std::size_t intact = 0;
    while (intact < count && ParseEntry(text, scores[intact], names[intact])) {
        ++intact;
    }
    // Values after a bad one would be read out of place: every later entry is repaired.
    for (std::size_t index = intact; index < count; ++index) {
        scores[index] = 0;
        names[index] = kRepairName;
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
