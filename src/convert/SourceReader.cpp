#include "convert/SourceReader.h"

#include "platform/AppError.h"
#include "store/FilePattern.h"

#include <QFileInfo>

#include <cstring>

namespace {

constexpr qsizetype ChunkSize = 64 * 1024;

// The numbers the user knows from the old run time for these file errors.
constexpr int BadFileName = 52;
constexpr int FileNotFound = 53;
constexpr int DeviceIoError = 57;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccessError = 75;

[[noreturn]] void cannotOpen(const QString& path, const QFile& file) {
    const QFileInfo info(path);
    if (path.isEmpty() || path.contains(QChar(0)))
        throw AppError(BadFileName, QStringLiteral("ファイル名が正しくありません。"));
    if (!info.exists())
        throw AppError(FileNotFound, QStringLiteral("ファイルが見つかりません: %1").arg(path));
    if (info.isDir())
        throw AppError(PathFileAccessError,
                       QStringLiteral("フォルダはファイルとして読めません: %1").arg(path));
    if (!FilePattern::isPlainFile(path))
        throw AppError(PathFileAccessError,
                       QStringLiteral("通常のファイルではないので読めません: %1").arg(path));
    if (!info.isReadable() || file.error() == QFileDevice::PermissionsError)
        throw AppError(PermissionDenied, QStringLiteral("ファイルを読む権限がありません: %1").arg(path));
    throw AppError(PathFileAccessError,
                   QStringLiteral("ファイルを開けません: %1 (%2)").arg(path, file.errorString()));
}

} // namespace

SourceReader::SourceReader(const QString& path) : m_file(path) {
    // Checked before opening: opening a pipe without a writer never returns.
    if (path.isEmpty() || !FilePattern::isPlainFile(path) || !m_file.open(QIODevice::ReadOnly))
        cannotOpen(path, m_file);
    m_encoding = detectEncoding();
    const bool utf16 =
        m_encoding == TextCodec::Encoding::Utf16Le || m_encoding == TextCodec::Encoding::Utf16Be;
    if (utf16)
        m_utf16 = QStringDecoder(m_encoding == TextCodec::Encoding::Utf16Le ? QStringConverter::Utf16LE
                                                                            : QStringConverter::Utf16BE);
    m_decoder = TextCodec::LineDecoder(m_encoding == TextCodec::Encoding::Cp932 ? TextCodec::Encoding::Cp932
                                                                                : TextCodec::Encoding::Utf8);
}

TextCodec::Encoding SourceReader::detectEncoding() {
    const QByteArray head = m_file.peek(3);
    if (head == QByteArrayLiteral("\xEF\xBB\xBF")) {
        m_file.read(3);
        return TextCodec::Encoding::Utf8;
    }
    // What an editor saves as "Unicode" on Windows: UTF-16 with its mark.
    if (head.startsWith(QByteArrayLiteral("\xFF\xFE"))) {
        m_file.read(2);
        return TextCodec::Encoding::Utf16Le;
    }
    if (head.startsWith(QByteArrayLiteral("\xFE\xFF"))) {
        m_file.read(2);
        return TextCodec::Encoding::Utf16Be;
    }
    // One pass over the file to see whether it is all valid UTF-8; a plain
    // ASCII file reads the same either way.
    TextCodec::Utf8Validator validator;
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 n = m_file.read(chunk.data(), ChunkSize);
        if (n < 0)
            throw AppError(DeviceIoError,
                           QStringLiteral("ファイルを読めません: %1").arg(m_file.errorString()));
        if (n == 0 || !validator.feed(chunk.constData(), static_cast<std::size_t>(n)))
            break;
    }
    const bool valid = validator.finish();
    if (!m_file.seek(0))
        throw AppError(DeviceIoError, QStringLiteral("ファイルを読めません: %1").arg(m_file.errorString()));
    return valid ? TextCodec::Encoding::Utf8 : TextCodec::Encoding::Cp932;
}

qint64 SourceReader::readChunk() {
    if (!m_utf16.isValid()) {
        m_buffer.resize(ChunkSize);
        const qint64 n = m_file.read(m_buffer.data(), ChunkSize);
        m_buffer.resize(n < 0 ? 0 : n);
        return n;
    }
    // UTF-16 becomes UTF-8 here, so finding the line ends stays a byte search.
    m_raw.resize(ChunkSize);
    const qint64 n = m_file.read(m_raw.data(), ChunkSize);
    m_buffer = n > 0 ? QString(m_utf16.decode(QByteArrayView(m_raw.constData(), n))).toUtf8() : QByteArray();
    return n;
}

bool SourceReader::fill() {
    if (m_eof)
        return false;
    const qint64 n = readChunk();
    if (n < 0)
        throw AppError(DeviceIoError, QStringLiteral("ファイルを読めません: %1").arg(m_file.errorString()));
    m_position = 0;
    if (n == 0)
        m_eof = true;
    return n > 0;
}

// The position of the first CR or LF at or after from, or size.
qsizetype SourceReader::lineEnd(qsizetype from) const {
    const char* data = m_buffer.constData();
    const qsizetype size = m_buffer.size();
    const auto* lf =
        static_cast<const char*>(std::memchr(data + from, '\n', static_cast<std::size_t>(size - from)));
    const qsizetype stop = lf ? lf - data : size;
    const auto* cr =
        static_cast<const char*>(std::memchr(data + from, '\r', static_cast<std::size_t>(stop - from)));
    return cr ? cr - data : stop;
}

// Makes at least count bytes from the current position available, keeping
// those not yet read; false when the file ends first.
bool SourceReader::available(qsizetype count) {
    while (m_buffer.size() - m_position < count) {
        if (m_eof)
            return false;
        const QByteArray rest = m_buffer.mid(m_position);
        if (!fill()) {
            m_buffer = rest;
            return false;
        }
        m_buffer.prepend(rest);
    }
    return true;
}

// Steps over the line end at the current position. CR LF counts once, even
// across the reader's chunks, and so does CR CR LF: files that went through a
// text-mode copy on Windows end every line so, and an editor shows one line.
void SourceReader::skipLineEnd() {
    const char ending = m_buffer.constData()[m_position];
    ++m_position;
    if (ending != '\r' || !available(1))
        return;
    const char second = m_buffer.constData()[m_position];
    if (second == '\n')
        ++m_position;
    else if (second == '\r' && available(2) && m_buffer.constData()[m_position + 1] == '\n')
        m_position += 2;
}

bool SourceReader::next(QString& line) {
    m_line.clear();
    m_tooLong = false;
    bool any = false;
    for (;;) {
        if (m_position >= m_buffer.size() && !fill()) {
            if (!any)
                return false;
            break;
        }
        any = true;
        const qsizetype end = lineEnd(m_position);
        const qsizetype take = end - m_position;
        if (end < m_buffer.size() && m_line.isEmpty() && take <= MaxLineBytes) {
            // The usual case: the whole line lies in the buffer and is decoded
            // where it is. (Decoded before the line end is passed: passing it
            // may refill the buffer.)
            line = m_decoder.decode(m_buffer.constData() + m_position, static_cast<std::size_t>(take));
            m_position = end;
            skipLineEnd();
            ++m_lineNumber;
            return true;
        }
        if (!m_tooLong) {
            if (m_line.size() + take > MaxLineBytes) {
                m_line.append(m_buffer.constData() + m_position, MaxLineBytes - m_line.size());
                m_tooLong = true;
            } else {
                m_line.append(m_buffer.constData() + m_position, take);
            }
        }
        m_position = end;
        if (end == m_buffer.size())
            continue;
        skipLineEnd();
        break;
    }
    ++m_lineNumber;
    line = m_decoder.decode(m_line.constData(), static_cast<std::size_t>(m_line.size()));
    return true;
}
