/*
 * Breaks styled runs into lines of positioned segments. Tokenize cuts the runs into words, spaces
 * and breaks; Wrap measures each word and decides where it goes; LineBuilder holds the lines and
 * the current x. Spaces are held back until a word follows them on the same line, so those at a
 * line's end are neither placed nor counted in its width, which keeps centred and right-aligned
 * text true.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Utf8.h"

namespace engine {
namespace {

enum class TokenKind { Word, Space, Break };

struct Token {
    TokenKind kind;
    std::string text;
    bool bold;
    std::optional<Color> color;
};

std::vector<Token> Tokenize(const std::vector<RichRun>& runs, bool boldAll) {
    std::vector<Token> tokens;
    for (const auto& run : runs) {
        const std::string& s = run.text;
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            // Each newline is a token of its own, so two in a row leave an empty line between
            // paragraphs.
            if (c == '\n') {
                tokens.push_back({TokenKind::Break, "", run.bold || boldAll, run.color});
                ++i;
                continue;
            }
            // A token runs on while the characters stay of one kind, so a mix of blanks and tabs
            // becomes one Space.
            bool space = c == ' ' || c == '\t';
            size_t j = i;
            while (j < s.size() && s[j] != '\n' && ((s[j] == ' ' || s[j] == '\t') == space)) ++j;
            tokens.push_back({space ? TokenKind::Space : TokenKind::Word, s.substr(i, j - i),
                              run.bold || boldAll, run.color});
            i = j;
        }
    }
    return tokens;
}

class LineBuilder {
public:
    LineBuilder(float pixelSize, const TextMeasure& measure) : px_(pixelSize), measure_(measure) {
        // There is a current line from the start, so Current is valid at once and empty text still
        // yields one line.
        lines_.emplace_back();
    }

    float Measure(const std::string& s, bool bold) const { return measure_(s, px_, bold); }
    TextLine& Current() { return lines_.back(); }
    bool CurrentEmpty() { return Current().segments.empty(); }
    float X() const { return x_; }

    void Place(const std::string& text, bool bold, const std::optional<Color>& color, float width) {
        TextLine& line = Current();
        if (!line.segments.empty()) {
            TextSegment& last = line.segments.back();
            // Extends the last segment when the style matches and it ends exactly at x_, giving
            // fewer draws. Should rounding make the two differ, a new segment starts at x_ and the
            // text still lands in the right place.
            if (last.bold == bold && last.color == color && last.x + last.width == x_) {
                last.text += text;
                last.width += width;
                x_ += width;
                return;
            }
        }
        line.segments.push_back({text, bold, color, x_, width});
        x_ += width;
    }
    void EndLine(float contentWidth) {
        Current().width = contentWidth;
        lines_.emplace_back();
        x_ = 0;
    }
    std::vector<TextLine> Finish(float contentWidth) {
        // The lines are moved out, so the builder must not be used after this.
        Current().width = contentWidth;
        return std::move(lines_);
    }

private:
    float px_;
    const TextMeasure& measure_;
    std::vector<TextLine> lines_;
    float x_ = 0;
};

}  // namespace

std::vector<TextLine> TextLayout::Wrap(const std::vector<RichRun>& runs, float pixelSize, float maxWidth,
                                       const TextMeasure& measure, bool boldAll) {
    LineBuilder b(pixelSize, measure);
    std::vector<Token> pendingSpaces;  // between the last word and the next one
    float contentWidth = 0;            // the line's width up to the end of its last word
    bool wrappedLine = false;          // this line began at a wrap, not at a paragraph start
    bool wraps = maxWidth > 0;

    auto flushSpaces = [&] {
        for (const auto& t : pendingSpaces) b.Place(t.text, t.bold, t.color, b.Measure(t.text, t.bold));
        pendingSpaces.clear();
    };
    auto newLine = [&](bool wrapped) {
        // Closes the line with its width before the reset. Clearing the held spaces drops those at
        // the break, so they do not indent the next line.
        b.EndLine(contentWidth);
        contentWidth = 0;
        wrappedLine = wrapped;
        pendingSpaces.clear();
    };

    for (const Token& t : Tokenize(runs, boldAll)) {
        if (t.kind == TokenKind::Break) {
            newLine(false);
            continue;
        }
        if (t.kind == TokenKind::Space) {
            if (!(wrappedLine && b.CurrentEmpty())) pendingSpaces.push_back(t);
            continue;
        }
        float w = b.Measure(t.text, t.bold);
        float spaces = 0;
        for (const auto& s : pendingSpaces) spaces += b.Measure(s.text, s.bold);
        // An empty line is never ended here, which would leave a blank one. With a limit of 100, x
        // at 60 and a space of 5, a word of 35 just fits and one of 40 moves down.
        if (wraps && !b.CurrentEmpty() && b.X() + spaces + w > maxWidth) newLine(true);
        // The check above has already ended a line that had text, so any spaces still held are the
        // indent of a paragraph.
        if (wraps && w > maxWidth) {
            // A word wider than a whole line: split it between characters, filling each line.
            flushSpaces();
            size_t i = 0;
            while (i < t.text.size()) {
                float room = maxWidth - b.X();
                std::string chunk;
                float chunkW = 0;
                while (i < t.text.size()) {
                    size_t n = utf8::CharLength(t.text, i);
                    std::string next = chunk + t.text.substr(i, n);
                    float nextW = b.Measure(next, t.bold);
                    // The first character is taken even if it is wider than the room, so every
                    // line gets something. With characters of 30 and a limit of 100, ten of them
                    // split 3, 3, 3, 1.
                    if (!chunk.empty() && nextW > room) break;
                    chunk = std::move(next);
                    chunkW = nextW;
                    i += n;
                }
                b.Place(chunk, t.bold, t.color, chunkW);
                contentWidth = b.X();
                // No new line after the last piece: the next word may follow it if there is room.
                if (i < t.text.size()) newLine(true);
            }
            continue;
        }
        flushSpaces();
        b.Place(t.text, t.bold, t.color, w);
        contentWidth = b.X();
    }
    return b.Finish(contentWidth);
}

}  // namespace engine
