/*
 * Feeds the output decoder a text in pieces and checks that the pieces' results, joined with what
 * Finish returns, give the whole text. The rows cover a UTF-8 character split across pieces,
 * Windows-1251 bytes, a byte held back at the end, and a zero byte inside.
 */
#include "ui/OutputTextDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One case: the byte pieces in feeding order and the whole text they must decode to.
struct DecodedRow
{
    const char* name;
    std::vector<std::string> pieces;
    std::string expected;
};

TEST(OutputTextDecoder, PiecesDecodeToTheWholeText)
{
    const std::vector<DecodedRow> rows = {
        {"CyrillicSplitBetweenPieces", {"a\xD0", "\xB6z"}, "aжz"},
        {"ThreeByteCharacterInThreePieces", {"\xE2", "\x82", "\xAC"}, "€"},
        {"Windows1251Piece", {"\xCF\xF0\xE8\xE2\xE5\xF2"}, "Привет"},
        // 0xD0 ('Р' in Windows-1251) could start a UTF-8 character: it waits and is read with the next.
        {"Windows1251LetterThatLooksLikeAStart", {"\xD0", "\xE0"}, "Ра"},
        {"UnfinishedCharacterAtTheEnd", {"ok\xD0"}, "okР"},
        {"ZeroBytesDoNotCutTheText", {std::string("a\0b", 3)}, "a b"},
    };
    for (const DecodedRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A fresh decoder for each row, so bytes held back by one row cannot join the next.
        QTE_OutputTextDecoder decoder;
        QString text;
        for (const std::string& piece : row.pieces)
            text += decoder.Feed(QByteArray(piece.data(), static_cast<qsizetype>(piece.size())));
        // Finish gives out the bytes still held, such as the lone last byte in
        // "UnfinishedCharacterAtTheEnd".
        text += decoder.Finish();
        EXPECT_EQ(text.toStdString(), row.expected);
    }
}
} // namespace
