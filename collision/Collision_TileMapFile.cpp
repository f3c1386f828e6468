/*
 * Loads a tile map from a text file. TileMap::ReadInformation reads the file into memory and
 * ReadInformationFromText hands it to ParseTileMap. ParseTileMap drops CR before LF, then walks
 * the text with a TileMapText reader: four header integers, one block per tile, a used-cell count
 * and one line per used cell. Parsing fills a TileMapContents on the side and returns nothing on
 * any bad field, so the map itself is changed only after the whole text has been checked. Only
 * then are its sizes, tiles and dense cell grid replaced, and each used cell is pointed at its
 * tile.
 */
#include "collision/Collision_TileMap.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace Collision2D {

namespace {

// Limits that keep a hostile file from asking for huge allocations: the cells are a
// dense grid that a file of a few bytes can size, so at most 512 x 512 of them.
constexpr std::int64_t kMaxCells = TileMap::kMaxCells;
constexpr std::int32_t kMaxTiles = TileMap::kMaxTiles;
constexpr std::int32_t kMaxFramesPerTile = Tile::kMaxFrames;
// A file that grows past this many bytes while being read is refused before parsing starts.
constexpr long kMaxFileBytes = 64L * 1024 * 1024;
// A number field holds at most 11 characters before its terminator.
constexpr std::size_t kMaxFieldLength = 11;

// Reads the text of a tile-map file field by field. Every read checks the end of the
// text; a failed read leaves the reader failed and every later read fails too.
class TileMapText {
public:
    explicit TileMapText(std::string_view text) : text_(text) {}

    bool Failed() const { return failed_; }
    bool AtEnd() const { return position_ >= text_.size(); }

    // position_ never exceeds the text size, so size minus position is the count of bytes left and
    // cannot wrap; asking for more than that fails the reader instead of moving past the end.
    void Skip(std::size_t count)
    {
        if (failed_ || text_.size() - position_ < count) {
            failed_ = true;
            return;
        }
        position_ += count;
    }

    void SkipLine()
    {
        // Moves to just after the next line feed. With no line feed left the reader fails, so a
        // final line without one cannot be skipped.
        const std::size_t end = failed_ ? std::string_view::npos : text_.find('\n', position_);
        if (end == std::string_view::npos) {
            failed_ = true;
            return;
        }
        position_ = end + 1;
    }

    // An integer terminated by one of the terminators: leading blanks and a sign allowed,
    // digits up to the first other character, none giving 0.
    std::int64_t Integer(std::string_view terminators)
    {
        // For " -42" the blanks are skipped, the sign is noted and 42 is built digit by digit,
        // giving -42. "12ab" gives 12 and an empty field gives 0.
        const std::string_view field = Field(terminators);
        std::size_t k = field.find_first_not_of(" \t");
        if (k == std::string_view::npos) {
            return 0;
        }
        const bool negative = field[k] == '-';
        if (field[k] == '-' || field[k] == '+') {
            ++k;
        }
        std::int64_t value = 0;
        for (; k < field.size() && field[k] >= '0' && field[k] <= '9'; ++k) {
            value = value * 10 + (field[k] - '0'); // at most 11 characters: no overflow
        }
        return negative ? -value : value;
    }

    // A decimal number with optional fraction and exponent, read without the locale.
    float Decimal(std::string_view terminators)
    {
        const std::string_view field = Field(terminators);
        std::size_t k = field.find_first_not_of(" \t");
        if (k == std::string_view::npos) {
            return 0.0f;
        }
        // from_chars takes a minus sign but not a plus sign, so a plus is stepped over here. A
        // field it cannot parse reads as 0 rather than failing the reader.
        if (field[k] == '+') {
            ++k;
        }
        float value = 0.0f;
        const std::from_chars_result result = std::from_chars(field.data() + k, field.data() + field.size(), value);
        return result.ec == std::errc() ? value : 0.0f;
    }

private:
    std::string_view Field(std::string_view terminators)
    {
        if (failed_) {
            return {};
        }
        // Scans at most kMaxFieldLength characters plus one for the terminator. At position 0 with
        // terminator ',' the text "123," yields "123" and moves to position 4. A longer field, or
        // the end of the text before a terminator, fails the reader.
        const std::size_t limit = std::min(text_.size(), position_ + kMaxFieldLength + 1);
        for (std::size_t k = position_; k < limit; ++k) {
            if (terminators.find(text_[k]) != std::string_view::npos) {
                const std::string_view field = text_.substr(position_, k - position_);
                position_ = k + 1;
                return field;
            }
        }
        failed_ = true;
        return {};
    }

    std::string_view text_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

// One tile's frames as three parallel arrays; ReadTile fills each with exactly the frame count
// read from the file.
struct TileFrames {
    std::vector<float> durations;
    std::vector<std::int32_t> images;
    std::vector<std::uint8_t> ids;
};

struct UsedCell {
    std::int32_t column;
    std::int32_t row;
    std::int32_t tile;
};

// The parsed map, held apart from the TileMap until every part has passed its checks.
struct TileMapContents {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t cellSize = 0;
    std::vector<TileFrames> tiles;
    std::vector<UsedCell> usedCells;
};

bool InRange(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return value >= low && value <= high;
}

// A header line: a label of the given length and an integer ending the line.
std::int64_t HeaderValue(TileMapText& text, std::size_t labelLength)
{
    text.Skip(labelLength);
    return text.Integer("\n");
}

// A tile block is one skipped line and a frame-count header. It continues with labels of 11, 13
// and 4 characters, each followed by that many durations, images or ids separated by blanks or
// line feeds, then one last character. Any read that runs off the text, or a frame count above
// kMaxFramesPerTile, rejects the tile and with it the whole map.
std::optional<TileFrames> ReadTile(TileMapText& text)
{
    text.SkipLine();
    const std::int64_t frames = HeaderValue(text, 5);
    if (text.Failed() || !InRange(frames, 0, kMaxFramesPerTile)) {
        return std::nullopt;
    }
    TileFrames tile;
    text.Skip(11);
    for (std::int64_t k = 0; k < frames; ++k) {
        tile.durations.push_back(text.Decimal(" \n"));
    }
    text.Skip(13);
    for (std::int64_t k = 0; k < frames; ++k) {
        tile.images.push_back(static_cast<std::int32_t>(text.Integer(" \n")));
    }
    text.Skip(4);
    for (std::int64_t k = 0; k < frames; ++k) {
        // Only the low 8 bits of an id are kept, so 257 becomes 1.
        tile.ids.push_back(static_cast<std::uint8_t>(text.Integer(" \n") & 0xFF));
    }
    text.Skip(1);
    if (text.Failed()) {
        return std::nullopt;
    }
    return tile;
}

std::optional<UsedCell> ReadUsedCell(TileMapText& text, const TileMapContents& map, bool last)
{
    // Skips one leading character, then reads column and row ended by commas and the tile index
    // ended by ')'.
    text.Skip(1);
    const std::int64_t column = text.Integer(",");
    const std::int64_t row = text.Integer(",");
    const std::int64_t tile = text.Integer(")");
    if (!last || !text.AtEnd()) {
        text.Skip(1); // the line feed; the last line may end the file without one
    }
    // The cell must lie in the grid and name a tile with at least one frame. With 4 columns,
    // column 4 is rejected. With no tiles the upper bound is -1, so every cell is rejected. The
    // tile index is used only after its range check passes.
    const bool valid = !text.Failed() && InRange(column, 0, map.columns - 1) && InRange(row, 0, map.rows - 1)
                       && InRange(tile, 0, static_cast<std::int64_t>(map.tiles.size()) - 1)
                       && !map.tiles[static_cast<std::size_t>(tile)].ids.empty();
    if (!valid) {
        return std::nullopt;
    }
    return UsedCell{static_cast<std::int32_t>(column), static_cast<std::int32_t>(row), static_cast<std::int32_t>(tile)};
}

std::optional<TileMapContents> ParseTileMap(std::string_view source)
{
    // Text files may end their lines with CR LF: the carriage return is dropped.
    std::string text;
    text.reserve(source.size());
    for (std::size_t k = 0; k < source.size(); ++k) {
        // A CR is dropped only when an LF follows it; a lone CR stays in the text.
        if (!(source[k] == '\r' && k + 1 < source.size() && source[k + 1] == '\n')) {
            text.push_back(source[k]);
        }
    }
    TileMapText reader(text);
    TileMapContents map;
    const std::int64_t columns = HeaderValue(reader, 3);
    const std::int64_t rows = HeaderValue(reader, 3);
    const std::int64_t cellSize = HeaderValue(reader, 5);
    const std::int64_t tileCount = HeaderValue(reader, 12);
    // Bounds are checked in 64 bits before narrowing. With 512 columns and cellSize 8 the width is
    // 4096, within INT32_MAX, so the int32 width and height products made later cannot overflow. A
    // cellSize of 0 is refused; zero rows or columns are allowed.
    const bool headerValid = !reader.Failed() && InRange(columns, 0, kMaxCells) && InRange(rows, 0, kMaxCells)
                             && columns * rows <= kMaxCells && InRange(cellSize, 1, INT32_MAX)
                             && InRange(tileCount, 0, kMaxTiles) && columns * cellSize <= INT32_MAX
                             && rows * cellSize <= INT32_MAX;
    if (!headerValid) {
        return std::nullopt;
    }
    map.columns = static_cast<std::int32_t>(columns);
    map.rows = static_cast<std::int32_t>(rows);
    map.cellSize = static_cast<std::int32_t>(cellSize);
    reader.Skip(1);
    for (std::int64_t j = 0; j < tileCount; ++j) {
        std::optional<TileFrames> tile = ReadTile(reader);
        if (!tile) {
            return std::nullopt;
        }
        map.tiles.push_back(std::move(*tile));
    }
    const std::int64_t usedCount = HeaderValue(reader, 12);
    // There can be no more used cells than grid cells. The same cell may still be listed twice,
    // and the later line then sets it again.
    if (reader.Failed() || !InRange(usedCount, 0, columns * rows)) {
        return std::nullopt;
    }
    for (std::int64_t k = 0; k < usedCount; ++k) {
        // Only the last cell line may end the text without a line feed.
        std::optional<UsedCell> cell = ReadUsedCell(reader, map, k + 1 == usedCount);
        if (!cell) {
            return std::nullopt;
        }
        map.usedCells.push_back(*cell);
    }
    return map;
}

} // namespace

bool TileMap::ReadInformationFromText(const char* text, std::size_t length)
{
    std::optional<TileMapContents> contents = ParseTileMap(std::string_view(text, length));
    if (!contents) {
        return false;
    }
    // Reached only with fully parsed contents, so a failed load leaves the previous map untouched.
    columns = contents->columns;
    rows = contents->rows;
    cellSize = contents->cellSize;
    width = columns * cellSize;
    height = rows * cellSize;
    tileCount = static_cast<std::int32_t>(contents->tiles.size());
    // Each tile is reset to default and then initialized from its frame count and the three
    // arrays. The cells below keep pointers into this vector, so it is filled before them.
    tiles.assign(contents->tiles.size(), Tile());
    for (std::size_t j = 0; j < tiles.size(); ++j) {
        const TileFrames& frames = contents->tiles[j];
        tiles[j].Initialize(static_cast<std::int32_t>(frames.ids.size()), frames.images.data(),
                            frames.durations.data(), frames.ids.data());
    }
    // Every cell is reset first, so a cell not listed in this file is left unused.
    cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), Cell());
    for (const UsedCell& used : contents->usedCells) {
        Cell& cell = GetCell(used.column, used.row);
        cell.MyTile = &tiles[static_cast<std::size_t>(used.tile)];
        cell.myTileIndex = used.tile;
        cell.isUsed = true;
    }
    return true;
}

bool TileMap::ReadInformation(const char* path)
{
    std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr) {
        return false;
    }
    std::string text;
    char buffer[4096];
    std::size_t read = 0;
    // Reading stops after the first chunk that takes the text past kMaxFileBytes, so at most one
    // extra buffer is held, and that size then fails the check below. A read error also makes the
    // load fail.
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0 && text.size() <= kMaxFileBytes) {
        text.append(buffer, read);
    }
    const bool complete = std::ferror(file) == 0 && text.size() <= static_cast<std::size_t>(kMaxFileBytes);
    std::fclose(file);
    return complete && ReadInformationFromText(text.data(), text.size());
}

} // namespace Collision2D
