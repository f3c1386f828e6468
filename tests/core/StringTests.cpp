/*
 * Checks Core::String: construction from null, concatenation, copies that stay independent, suffix
 * and reverse searches, Erase and Substring on checked ranges, Right, integer formatting, file
 * names taken from backslash paths, and widening to 16-bit characters.
 */
#include "core/Core_String.h"

#include <gtest/gtest.h>

#include <string>

using Core::String;

TEST(String, ConstructsFromNullAndConcatenates)
{
    // A null C string gives an empty String.
    EXPECT_TRUE(String(static_cast<const char*>(nullptr)).empty());
    const String joined = String("ab") + "cd" + 'e';
    EXPECT_EQ(joined, "abcde");
    EXPECT_EQ("x" + String("y"), "xy");
    String text;
    text += 'a';
    text += "bc";
    EXPECT_EQ(text.Size(), 3u);
    EXPECT_EQ(text.At(2), 'c');
    text.Clear();
    EXPECT_TRUE(text.empty());
}

TEST(String, LongTextLivesInThePoolAndCopiesIndependently)
{
    // 5000 characters; appending to the copy leaves the original at 5000, so the two do not share
    // a buffer.
    String longText(std::string(5000, 'x'));
    String copy(longText);
    copy += 'y';
    EXPECT_EQ(longText.Size(), 5000u);
    EXPECT_EQ(copy.Size(), 5001u);
}

TEST(String, EndsWith)
{
    const String text("abc");
    EXPECT_TRUE(text.EndsWith("bc"));
    // An empty suffix matches, a suffix longer than the text does not, and the comparison is
    // case-sensitive.
    EXPECT_TRUE(text.EndsWith(""));
    EXPECT_TRUE(text.EndsWith("abc"));
    EXPECT_FALSE(text.EndsWith("xabc"));
    EXPECT_FALSE(text.EndsWith("BC"));
}

TEST(String, SearchesFromTheEnd)
{
    const String path("a\\b\\c");
    // Positions are zero-based, and -1 means not found.
    EXPECT_EQ(path.FindLastChar('\\'), 3);
    EXPECT_EQ(path.FindLastChar('z'), -1);
    // FindLast returns where the last match starts: 4 in "abcabc".
    EXPECT_EQ(String("abcabc").FindLast("bc"), 4);
    EXPECT_EQ(String("abcabc").FindLast("abcd"), -1);
    EXPECT_EQ(String("").FindLast("a"), -1);
}

TEST(String, EraseRightAndSubstringTakeOnlyWholeRanges)
{
    struct Case {
        std::uint32_t position;
        std::int32_t count;
        const char* erased;
        const char* substring;
    };
    // Erase removes a range and Substring returns one only when the whole range lies inside the
    // text: (1, 3) ends exactly at the end and works, while (1, 4), count 0, a negative count and
    // a position of 0xFFFFFFFF leave the text whole and give an empty substring.
    const Case cases[] = {
        {1, 2, "ad", "bc"},    {1, 3, "a", "bcd"},     {1, 4, "abcd", ""}, {1, 5, "abcd", ""},
        {0, 4, "", "abcd"},    {4, 1, "abcd", ""},     {2, 0, "abcd", ""}, {2, -1, "abcd", ""},
        {0xFFFFFFFFu, 2, "abcd", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << "," << c.count);
        String text("abcd");
        text.Erase(c.position, c.count);
        EXPECT_EQ(text, c.erased);
        EXPECT_EQ(String("abcd").Substring(c.position, c.count), c.substring);
    }
    EXPECT_EQ(String("abcd").Right(2), "cd");
    // Right takes the text from position n to the end, not the last n characters: Right(3) of
    // "abcd" is "d".
    EXPECT_EQ(String("abcd").Right(3), "d");
    EXPECT_EQ(String("abcd").Right(4), "");
    EXPECT_EQ(String("").Right(0), "");
    String empty;
    empty.Erase(0, 1);
    EXPECT_TRUE(empty.empty());
}

TEST(String, Conversions)
{
    EXPECT_EQ(String::FromInt(-42), "-42");
    EXPECT_EQ(String::FromInt(0), "0");
    // INT32_MIN has no positive counterpart in int32, yet formatting must still give every digit.
    EXPECT_EQ(String::FromInt(INT32_MIN), "-2147483648");
    EXPECT_EQ(Core::GetFileName("Resources\\Sounds\\hit.wav"), "hit.wav");
    EXPECT_EQ(Core::GetFileName("hit.wav"), "hit.wav");
    // A path that ends in a separator has an empty file name.
    EXPECT_EQ(Core::GetFileName("Resources\\"), "");

    // Bytes 0x80 and 0xFF become units of the same value: each byte maps to one 16-bit unit and is
    // not decoded as UTF-8.
    const Core::WString wide = String("A\x80\xFF").ToWide();
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(wide[0], u'A');
    EXPECT_EQ(wide[1], char16_t{0x0080});
    EXPECT_EQ(wide[2], char16_t{0x00FF});
}
