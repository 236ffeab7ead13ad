#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

struct UConverter;

// Text in the system code page of the program's home: code page 932 with the
// Windows mapping (Windows-31J). Declaration files come in it, and the letter
// buttons are indexed by its character codes.
namespace TextCodec {

struct ConverterClose {
    void operator()(UConverter* c) const;
};
using Converter = std::unique_ptr<UConverter, ConverterClose>;

// Opens an ICU converter for Windows-31J; throws AppError when ICU lacks it.
Converter openCp932();

// The code page 932 code of one character as a signed 16-bit number: a
// single byte as it is (0 to 255), a double-byte character as lead * 256 +
// trail read as signed. A character the code page cannot hold gives 63, the
// code of the "?" that the system would put in its place.
std::int16_t cp932Code(char32_t character);

// UTF-16 files (recognised by their byte order mark) are turned into UTF-8
// as they are read, so lines are always decoded as Utf8 or Cp932.
enum class Encoding { Utf8, Cp932, Utf16Le, Utf16Be };

// Tells whether a byte stream, fed in chunks of any size, is well-formed
// UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
class Utf8Validator {
public:
    // False once anything invalid has been seen.
    bool feed(const char* bytes, std::size_t size);
    // False when the stream is invalid or ends inside a sequence.
    bool finish() const { return m_valid && m_pending == 0; }

private:
    bool m_valid = true;
    int m_pending = 0;          // continuation bytes still expected
    unsigned char m_low = 0x80; // range allowed for the next continuation byte
    unsigned char m_high = 0xBF;
};

// Decodes one line of bytes. Invalid bytes become U+FFFD.
class LineDecoder {
public:
    explicit LineDecoder(Encoding encoding);
    QString decode(const char* bytes, std::size_t size);

private:
    Encoding m_encoding;
    Converter m_cp932;
};

} // namespace TextCodec
