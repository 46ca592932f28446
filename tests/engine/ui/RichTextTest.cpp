// Rich-text markup and line breaking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RichText.h"
#include "engine/ui/TextLayout.h"

using namespace engine;

namespace {

// "text|b|#RRGGBB" per run, for compact expectations.
std::string Describe(const std::vector<RichRun>& runs) {
    std::string out;
    for (const auto& r : runs) {
        if (!out.empty()) out += " / ";
        out += r.text;
        if (r.bold) out += "|b";
        // Only a run with a colour of its own prints one, so an uncoloured run and one explicitly
        // tagged white give different strings.
        if (r.color) {
            char hex[16];
            // Adding a half before the cast rounds to the nearest step; a channel that comes out
            // as 127.99 would otherwise be cut to 7F instead of 80.
            std::snprintf(hex, sizeof hex, "|%02X%02X%02X%02X", static_cast<int>(r.color->r * 255 + 0.5f),
                          static_cast<int>(r.color->g * 255 + 0.5f),
                          static_cast<int>(r.color->b * 255 + 0.5f),
                          static_cast<int>(r.color->a * 255 + 0.5f));
            out += hex;
        }
    }
    return out;
}

// Ten pixels per character, whatever the size or weight.
float Mono(std::string_view s, float, bool) {
    // Counts bytes, not characters: an é in UTF-8 takes two and so measures 20.
    return 10.0f * static_cast<float>(s.size());
}

std::vector<std::string> Lines(const std::string& text, float width) {
    std::vector<std::string> out;
    // The size of 20 has no effect on the result's widths, since Mono ignores it. Joining the
    // segments drops the styles, which leaves plain strings to compare.
    for (const auto& line : TextLayout::Wrap(RichText::Parse(text), 20, width, Mono)) {
        std::string s;
        for (const auto& seg : line.segments) s += seg.text;
        out.push_back(s);
    }
    return out;
}

}  // namespace

TEST(RichTextParse, TagsBecomeRunsAndAnythingElseStaysText) {
    struct Case {
        const char* in;
        const char* runs;
    };
    // The expectations fix three rules: a closing colour tag returns to the enclosing colour (x
    // red, y green, z red again), a tag that cannot be read stays as text, and italic and size
    // tags vanish without splitting the run, so "it big" is one run.
    const Case cases[] = {
        {"plain", "plain"},
        {"<b>CASH MULTI: x2</b>", "CASH MULTI: x2|b"},
        {"a<color=#FF8000>b</color>c", "a / b|FF8000FF / c"},
        {"<color=#00FF0080>half</color>", "half|00FF0080"},
        {"<COLOR=red><B>both</B></COLOR>", "both|b|FF0000FF"},
        {"<color=\"#0000FF\">q</color>", "q|0000FFFF"},
        {"<color=#F00>short</color>", "short|FF0000FF"},
        {"<color=#FF0000>x<color=#00FF00>y</color>z</color>", "x|FF0000FF / y|00FF00FF / z|FF0000FF"},
        {"<b>open to the end", "open to the end|b"},
        {"stray </b> and </color>", "stray </b> and </color>"},
        {"<color=#GG0000>bad</color>", "<color=#GG0000>bad</color>"},
        {"<color=nocolor>x</color>", "<color=nocolor>x</color>"},
        {"a < b > c", "a < b > c"},
        {"<unknown>tag", "<unknown>tag"},
        {"unclosed <b", "unclosed <b"},
        {"<i>it</i> <size=40>big</size>", "it big"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(RichText::Parse(c.in)), c.runs) << c.in;
    EXPECT_EQ(Describe(RichText::Parse("<b>raw</b>", false)), "<b>raw</b>") << "markup off";
    EXPECT_EQ(RichText::StripTags("<b>5</b> <color=#FFFFFF>coins</color>"), "5 coins");
}

TEST(TextWrap, BreaksAtSpacesAndInsideWordsOnlyWhenTheyAreTooWide) {
    EXPECT_EQ(Lines("one two three", 0), (std::vector<std::string>{"one two three"})) << "no limit";
    // "one two" is 7 characters, so 70 pixels: it fits a width of exactly 70, while 69 in the next
    // check pushes "two" to its own line.
    EXPECT_EQ(Lines("one two three", 70), (std::vector<std::string>{"one two", "three"}));
    EXPECT_EQ(Lines("one two three", 69), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(Lines("abcdefghij", 40), (std::vector<std::string>{"abcd", "efgh", "ij"}));
    // The long word does not fill up the line "ab" has begun. It moves to a fresh line first and
    // is split there, five characters to 50 pixels.
    EXPECT_EQ(Lines("ab abcdefgh", 50), (std::vector<std::string>{"ab", "abcde", "fgh"}));
    EXPECT_EQ(Lines("first\n  indented\n\nlast", 0),
              (std::vector<std::string>{"first", "  indented", "", "last"}))
        << "paragraph spaces stay";
    EXPECT_EQ(Lines("wrap    here", 60), (std::vector<std::string>{"wrap", "here"})) << "spaces at a wrap go";
    // Each é measures 20, so two fill the 40 pixels and the third wraps.
    EXPECT_EQ(Lines("ééé", 40), (std::vector<std::string>{"éé", "é"})) << "a split never cuts a character";
}

TEST(TextWrap, StylesSurviveTheBreaksAndWidthsSkipTrailingSpaces) {
    auto lines = TextLayout::Wrap(RichText::Parse("<b>bold words here</b> <color=#FF0000>end</color>  "), 20,
                                  100, Mono);
    // The size checks are ASSERTs because the lines after them index into the vectors and would
    // read out of bounds if the count were wrong.
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].segments.size(), 1u);
    EXPECT_EQ(lines[0].segments[0].text, "bold words");
    EXPECT_TRUE(lines[0].segments[0].bold);
    // "bold words" is 10 characters and fills the 100 pixels exactly; the space before "here" is
    // dropped at the break and not measured.
    EXPECT_EQ(lines[0].width, 100);
    ASSERT_EQ(lines[1].segments.size(), 3u);
    EXPECT_EQ(lines[1].segments[0].text, "here");
    EXPECT_TRUE(lines[1].segments[0].bold) << "the bold run goes on after the break";
    EXPECT_EQ(lines[1].segments[1].text, " ");
    EXPECT_FALSE(lines[1].segments[1].bold);
    EXPECT_EQ(lines[1].segments[2].text, "end");
    ASSERT_TRUE(lines[1].segments[2].color.has_value());
    EXPECT_EQ(*lines[1].segments[2].color, Color(1, 0, 0, 1));
    // "here" takes 40 and the plain space 10, so "end" starts at 50 and ends at 80. Counting the
    // two spaces after it would give 100.
    EXPECT_EQ(lines[1].segments[2].x, 50);
    EXPECT_EQ(lines[1].width, 80) << "the trailing spaces do not count";
}
