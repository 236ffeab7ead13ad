#pragma once

#include "platform/TextCodec.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

#include <cstdint>

// Reads a declaration file one line at a time, whatever its size. Lines end
// in CR LF, CR CR LF, LF or CR. The text is UTF-16 when the file starts
// with its byte order mark (either byte order), UTF-8 when it starts with
// that one or is valid UTF-8 throughout, and code page 932 otherwise. Only a
// regular file is read: a device or a pipe could give bytes forever, or never.
class SourceReader {
public:
    // A line longer than this many bytes cannot be stored in any case; the
    // rest of it is read past and the line is reported as too long.
    static constexpr qsizetype MaxLineBytes = 32 * 1024 * 1024;

    // Opens the file; throws AppError with a number and a description that
    // tell the user why it cannot be read.
    explicit SourceReader(const QString& path);

    // The next line, or false at the end of the file. Throws AppError when
    // reading fails.
    bool next(QString& line);

    // True when the line just returned was cut at MaxLineBytes.
    bool lineTooLong() const { return m_tooLong; }
    std::int64_t lineNumber() const { return m_lineNumber; }
    TextCodec::Encoding encoding() const { return m_encoding; }

private:
    bool fill();
    qint64 readChunk();
    qsizetype lineEnd(qsizetype from) const;
    void skipLineEnd();
    bool available(qsizetype count);
    TextCodec::Encoding detectEncoding();

    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_position = 0;
    bool m_eof = false;
    QByteArray m_line;
    bool m_tooLong = false;
    std::int64_t m_lineNumber = 0;
    TextCodec::Encoding m_encoding = TextCodec::Encoding::Cp932;
    TextCodec::LineDecoder m_decoder{TextCodec::Encoding::Utf8};
    // UTF-16 files only: their bytes as read, and the decoder that carries a
    // character split between two reads over to the next.
    QByteArray m_raw;
    QStringDecoder m_utf16;
};
