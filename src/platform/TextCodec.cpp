#include "platform/TextCodec.h"

#include "platform/AppError.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <cstring>
#include <vector>

namespace {

// ICU puts U+001A for some bad bytes of this code page; we want the one
// replacement character everywhere, so a bad byte is always visible as such.
void toReplacementCharacter(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                            UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR)
        return;
    static const UChar replacement = 0xFFFD;
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

} // namespace

namespace TextCodec {

void ConverterClose::operator()(UConverter* c) const {
    ucnv_close(c);
}

Converter openCp932() {
    UErrorCode status = U_ZERO_ERROR;
    // Windows-31J, not plain Shift_JIS: byte 0x5C must stay a backslash.
    Converter c(ucnv_open("windows-31j", &status));
    if (U_FAILURE(status) || !c)
        throw AppError(static_cast<std::int32_t>(status),
                       QStringLiteral("コード ページ 932 を使えません: %1").arg(u_errorName(status)));
    return c;
}

std::int16_t cp932Code(char32_t character) {
    static Converter converter = [] {
        Converter c = openCp932();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        return c;
    }();
    UChar units[2];
    int32_t length = 0;
    if (character > 0xFFFF) {
        units[0] = static_cast<UChar>(0xD800 + ((character - 0x10000) >> 10));
        units[1] = static_cast<UChar>(0xDC00 + ((character - 0x10000) & 0x3FF));
        length = 2;
    } else {
        units[0] = static_cast<UChar>(character);
        length = 1;
    }
    char bytes[8];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(converter.get());
    const int32_t n = ucnv_fromUChars(converter.get(), bytes, sizeof bytes, units, length, &status);
    if (U_FAILURE(status) || n < 1 || n > 2)
        return 63;
    if (n == 1)
        return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[0]));
    const int code = static_cast<unsigned char>(bytes[0]) * 256 + static_cast<unsigned char>(bytes[1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(code));
}

bool Utf8Validator::feed(const char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size && m_valid; ++i) {
        // Declaration files are mostly ASCII: pass over it eight bytes at a time.
        if (m_pending == 0) {
            while (i + 8 <= size) {
                std::uint64_t word;
                std::memcpy(&word, bytes + i, 8);
                if (word & 0x8080808080808080ULL)
                    break;
                i += 8;
            }
            if (i >= size)
                break;
        }
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (m_pending > 0) {
            if (b < m_low || b > m_high)
                return m_valid = false;
            m_low = 0x80;
            m_high = 0xBF;
            --m_pending;
            continue;
        }
        if (b < 0x80)
            continue;
        if (b >= 0xC2 && b <= 0xDF) {
            m_pending = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            m_pending = 2;
            if (b == 0xE0)
                m_low = 0xA0; // overlong
            else if (b == 0xED)
                m_high = 0x9F; // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            m_pending = 3;
            if (b == 0xF0)
                m_low = 0x90; // overlong
            else if (b == 0xF4)
                m_high = 0x8F; // past U+10FFFF
        } else {
            return m_valid = false;
        }
    }
    return m_valid;
}

LineDecoder::LineDecoder(Encoding encoding) : m_encoding(encoding) {
    if (m_encoding == Encoding::Cp932) {
        m_cp932 = openCp932();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setToUCallBack(m_cp932.get(), toReplacementCharacter, nullptr, nullptr, nullptr, &status);
    }
}

QString LineDecoder::decode(const char* bytes, std::size_t size) {
    if (m_encoding == Encoding::Utf8)
        return QString::fromUtf8(bytes, static_cast<qsizetype>(size));
    // A line's bytes never hold more characters than bytes.
    QString out(static_cast<qsizetype>(size), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(m_cp932.get());
    int32_t n = ucnv_toUChars(m_cp932.get(), reinterpret_cast<UChar*>(out.data()),
                              static_cast<int32_t>(out.size()), bytes, static_cast<int32_t>(size), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(n);
        status = U_ZERO_ERROR;
        ucnv_reset(m_cp932.get());
        n = ucnv_toUChars(m_cp932.get(), reinterpret_cast<UChar*>(out.data()),
                          static_cast<int32_t>(out.size()), bytes, static_cast<int32_t>(size), &status);
    }
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        throw AppError(static_cast<std::int32_t>(status),
                       QStringLiteral("テキストを変換できません: %1").arg(u_errorName(status)));
    out.truncate(n);
    return out;
}

} // namespace TextCodec
