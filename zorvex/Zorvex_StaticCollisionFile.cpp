/*
 * Turns the text of a static collision file into segment and circle records.
 * ReadStaticCollisionFile loads the bytes and passes them as text to ParseStaticCollision. That
 * function runs one ItemReader through two sections in a fixed order, segments first and then
 * circles. The reader's position is the only state, and every read shares it, so each record
 * reader must consume its fields in file order. The circle section is tried only after the whole
 * segment section has read, and records already pushed stay in the result whatever fails later.
 */
#include "zorvex/Zorvex_StaticCollisionFile.h"

#include "pal/PAL_Path.h"
#include "pal/PAL_ReadFile.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace Zorvex {

namespace {

// Far above the collision of any level layer: a larger file is not read at all.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

// Tests the same six characters as std::isspace in the C locale, without consulting the current
// locale.
bool IsWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads the items of the file in order; each read answers nothing once the text
// does not hold what was asked for.
class ItemReader {
public:
    explicit ItemReader(std::string_view text) : text_(text) {}

    // Moves past whitespace and then one run of non-whitespace. It answers false only when the
    // text ends before any such character, which is how ReadSection notices a missing header.
    bool SkipWord()
    {
        SkipWhitespace();
        const std::size_t start = position_;
        while (position_ < text_.size() && !IsWhitespace(text_[position_])) {
            ++position_;
        }
        return position_ > start;
    }

    template <class Integer>
    std::optional<Integer> ReadInteger()
    {
        Integer value{};
        // from_chars for integers takes no '+', and for an unsigned type no '-', so "-1" read as
        // uint32 fails instead of wrapping. A value out of the type's range gives
        // errc::result_out_of_range and no value.
        return ReadNumber(value, [](const char* first, const char* last, Integer& out) {
            return std::from_chars(first, last, out);
        });
    }

    std::optional<float> ReadFloat()
    {
        float value = 0.0f;
        const std::optional<float> read = ReadNumber(value, [](const char* first, const char* last, float& out) {
            // general accepts both fixed and exponent notation, e.g. "1.5" and "15e-1", but not
            // hex. "inf" and "nan" parse here and are turned away by the caller.
            return std::from_chars(first, last, out, std::chars_format::general);
        });
        // A number that overflows float already fails in from_chars; isfinite then rejects the
        // infinity and NaN spellings that from_chars accepts.
        return read && std::isfinite(*read) ? read : std::nullopt;
    }

    // A number and the one separator character after it.
    std::optional<float> ReadFloatAndSeparator()
    {
        const std::optional<float> value = ReadFloat();
        return value && ReadSeparator() ? value : std::nullopt;
    }

private:
    void SkipWhitespace()
    {
        while (position_ < text_.size() && IsWhitespace(text_[position_])) {
            ++position_;
        }
    }

    bool ReadSeparator()
    {
        SkipWhitespace();
        if (position_ >= text_.size()) {
            return false;
        }
        // Any character serves as the separator, not just a comma: in "1 2" the whitespace is
        // skipped and the '2' is consumed as the separator of "1".
        ++position_;
        return true;
    }

    // A leading '+' is allowed, as in the numbers printf writes with a sign.
    template <class Value, class Parse>
    std::optional<Value> ReadNumber(Value& value, Parse parse)
    {
        SkipWhitespace();
        std::size_t start = position_;
        // Only one '+' is skipped, so "++3" fails; the position moves past the '+' only if the
        // number after it reads.
        if (start < text_.size() && text_[start] == '+') {
            ++start;
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + text_.size();
        const auto [end, error] = parse(first, last, value);
        // end == first guards against a match of nothing. On any failure position_ keeps its value
        // after the whitespace skip, and the caller's reading stops there.
        if (error != std::errc() || end == first) {
            return std::nullopt;
        }
        position_ = static_cast<std::size_t>(end - text_.data());
        return value;
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

// The z group: the low eight bits of z truncated towards zero; none outside int32.
std::optional<std::uint8_t> ZGroup(float z)
{
    const float truncated = std::trunc(z);
    // The negated test also rejects NaN, for which every comparison is false. 2147483648.0f is
    // exact in float, so each truncated value that fits int32 passes. E.g. z = -1.7 truncates to
    // -1, whose low byte gives group 255; z = 300.9 gives 300 & 0xFF = 44.
    if (!(truncated >= -2147483648.0f && truncated < 2147483648.0f)) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(truncated) & 0xFF);
}

// The z (with its separator when an id follows) and the id; false when they do not read.
bool ReadZAndId(ItemReader& reader, bool withIds, std::uint8_t& z, std::int32_t& id)
{
    // Without ids, z is the last item of a record and has no separator after it, so the separator
    // is read only when an id follows.
    const std::optional<float> zValue = withIds ? reader.ReadFloatAndSeparator() : reader.ReadFloat();
    const std::optional<std::uint8_t> group = zValue ? ZGroup(*zValue) : std::nullopt;
    if (!group) {
        return false;
    }
    z = *group;
    if (!withIds) {
        return true;
    }
    const std::optional<std::uint32_t> readId = reader.ReadInteger<std::uint32_t>();
    // On a failed read the id is set to 0 and false is returned, so the record is dropped anyway.
    id = readId ? static_cast<std::int32_t>(*readId) : 0;
    return readId.has_value();
}

std::optional<StaticSegmentRecord> ReadSegment(ItemReader& reader, bool withIds)
{
    StaticSegmentRecord record;
    // Each coordinate is read only if the previous one read, so the first failure stops consuming
    // text. The record's points are filled only when all four coordinates, z and the id have read.
    const std::optional<float> x1 = reader.ReadFloatAndSeparator();
    const std::optional<float> y1 = x1 ? reader.ReadFloatAndSeparator() : std::nullopt;
    const std::optional<float> x2 = y1 ? reader.ReadFloatAndSeparator() : std::nullopt;
    const std::optional<float> y2 = x2 ? reader.ReadFloatAndSeparator() : std::nullopt;
    if (!y2 || !ReadZAndId(reader, withIds, record.z, record.id)) {
        return std::nullopt;
    }
    record.a = Math::Point2D(*x1, *y1);
    record.b = Math::Point2D(*x2, *y2);
    return record;
}

std::optional<StaticCircleRecord> ReadCircle(ItemReader& reader, bool withIds)
{
    StaticCircleRecord record;
    const std::optional<float> x = reader.ReadFloatAndSeparator();
    const std::optional<float> y = x ? reader.ReadFloatAndSeparator() : std::nullopt;
    const std::optional<float> r = y ? reader.ReadFloatAndSeparator() : std::nullopt;
    // The radius is not checked for sign, so a negative r is kept as read.
    if (!r || !ReadZAndId(reader, withIds, record.z, record.id)) {
        return std::nullopt;
    }
    record.center = Math::Point2D(*x, *y);
    record.radius = *r;
    return record;
}

// One section: the header word, the count and the records; false when the reading
// has to stop.
template <class Record, class ReadRecord>
bool ReadSection(ItemReader& reader, std::vector<Record>& records, ReadRecord readRecord)
{
    if (!reader.SkipWord()) {
        return false;
    }
    // A count of zero or below runs the loop no times and the section still succeeds, so the
    // circles are still read after a segment count of -3.
    const std::optional<std::int32_t> count = reader.ReadInteger<std::int32_t>();
    if (!count) {
        return false;
    }
    // Records are pushed one by one, so earlier ones stay when a later one fails. E.g. a count of
    // 5 with a broken third record keeps two.
    for (std::int32_t i = 0; i < *count; ++i) {
        std::optional<Record> record = readRecord(reader);
        if (!record) {
            return false;
        }
        records.push_back(*record);
    }
    return true;
}

} // namespace

StaticCollisionContents ParseStaticCollision(std::string_view text, bool withIds)
{
    StaticCollisionContents contents;
    ItemReader reader(text);
    const bool segmentsRead = ReadSection(reader, contents.segments,
                                          [withIds](ItemReader& items) { return ReadSegment(items, withIds); });
    // The circle section's result is not needed: its records up to any failure are kept either
    // way.
    if (segmentsRead) {
        ReadSection(reader, contents.circles, [withIds](ItemReader& items) { return ReadCircle(items, withIds); });
    }
    return contents;
}

StaticCollisionContents ReadStaticCollisionFile(const Core::String& path, bool withIds)
{
    std::vector<std::uint8_t> bytes;
    // ReadWholeFile is given the byte limit; any failure yields empty contents without parsing.
    if (!PAL::ReadWholeFile(PAL::ToNativePath(path.c_str()), kMaxFileBytes, bytes)) {
        return {};
    }
    // The bytes are viewed as chars without a copy. The view only has to last for the parse, since
    // the returned contents hold parsed values.
    return ParseStaticCollision(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), withIds);
}

} // namespace Zorvex
