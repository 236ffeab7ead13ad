#include "platform/TextCodec.h"

#include <gtest/gtest.h>

using namespace TextCodec;

TEST(Utf8Validator, AcceptsWellFormedTextInAnyChunking) {
    const struct {
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"Declare Sub A", true},
        {"\xE3\x83\x91\xE3\x82\xB9", true}, // パス
        {"\xF0\x9F\x98\x80", true},         // beyond the BMP
        {"\xC0\x80", false},                // overlong NUL
        {"\xE0\x80\x80", false},            // overlong
        {"\xED\xA0\x80", false},            // a surrogate
        {"\xF4\x90\x80\x80", false},        // past U+10FFFF
        {"\x83\x70", false},                // code page 932 パ
        {"ok\xE3\x83", false},              // cut off at the end
        {"\x80", false},                    // a lone continuation byte
    };
    for (const auto& c : cases) {
        for (std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(64)}) {
            Utf8Validator v;
            for (qsizetype i = 0; i < c.bytes.size(); i += static_cast<qsizetype>(chunk))
                v.feed(c.bytes.constData() + i, std::min<std::size_t>(chunk, c.bytes.size() - i));
            EXPECT_EQ(v.finish(), c.valid) << c.bytes.toHex().toStdString() << " in chunks of " << chunk;
        }
    }
}

TEST(LineDecoder, CodePage932KeepsTheBackslashAndMarksBadBytes) {
    LineDecoder d(Encoding::Cp932);
    EXPECT_EQ(d.decode("C:\\\x83\x70\xB1", 6), QStringLiteral("C:\\パｱ"));
    const QString bad = d.decode("a\x81", 2); // a lead byte without its trail
    EXPECT_TRUE(bad.startsWith(QLatin1Char('a')));
    EXPECT_TRUE(bad.contains(QChar(0xFFFD))) << bad.toStdString();
    EXPECT_EQ(d.decode("ok", 2), QStringLiteral("ok")); // nothing carries over from a bad line
}
