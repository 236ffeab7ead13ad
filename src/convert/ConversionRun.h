#pragma once

#include "convert/LineRules.h"
#include "store/Recordset.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One conversion of a declaration file into a fresh store. The converter
// dialog owns one per opening; the command-line tool uses it directly.
class ConversionRun {
public:
    // Which line rules read the file, chosen once per run. The default
    // reading knows only "Declare", "Public Const" and "Type " at the start
    // of a line, as every store so far was built; the all-forms reading takes
    // whatever Basic accepts and keeps conditional groups together.
    enum class Reading { Default, AllForms };

    ConversionRun();

    // The tables by line class: the categories' in their order, then the
    // type members'.
    static std::array<QString, LineRules::LineClasses> standardTableNames();

    // Converts the file. When the file cannot be opened, the plain box says
    // why and the store is left exactly as it was; so it is when the file
    // holds no declaration at all (nothingFound, and an information box).
    // Otherwise the store is replaced by the new one, whole, and Converted
    // becomes true. Lines that cannot be stored whole are skipped and listed
    // in one information box at the end.
    void run(const QString& sourcePath, Reading reading = Reading::Default);

    // Run state.
    std::array<QString, LineRules::LineClasses> TableNames;
    std::array<std::unique_ptr<TableRecordset>, LineRules::LineClasses> TableRecordsets;
    std::array<std::int32_t, LineRules::LineClasses> IdCounters{};
    bool InType = false;
    bool Converted = false;

    // What the run did, for the summary of the command-line tool.
    std::array<std::int64_t, LineRules::LineClasses> recordCounts{};
    std::int64_t linesRead = 0;
    // Lines left out, by reason: too long to store, no name to be read from
    // them, members of a type that was itself left out, procedures without
    // their end (the header counts), lines nested too deep in groups, lines
    // of a group's branches past the limit, statements continued more often
    // than Basic allows (the first line counts).
    enum SkipReason : std::size_t {
        TooLong,
        NoName,
        MemberOfSkippedType,
        UnendedProcedure,
        TooDeep,
        TooManyBranches,
        TooManyContinuations,
        SkipReasons
    };
    struct Skipped {
        std::int64_t count = 0;
        std::vector<std::int64_t> lines; // the first few line numbers
    };
    std::array<Skipped, SkipReasons> skipped;
    std::int64_t skippedCount = 0; // all reasons together
    // In the default reading: lines it ignored that the all-forms reading
    // would have stored, so that the user can be told how to get them.
    std::int64_t allFormsOnlyLines = 0;
    // In the default reading: lines that open a conditional group or go on
    // in the next line, which this reading takes apart.
    std::int64_t groupedOrContinuedLines = 0;
    // The file began as the shipped file does and was read with all forms,
    // whatever reading the caller asked for.
    bool readAsShipped = false;
    // The reason the source could not be opened, when it could not.
    QString openFailure;
    // True when the file was read but gave no record: the store was kept.
    bool nothingFound = false;
    // True when the disk had no room for the new store: the store was kept,
    // and the user was told so (diskFullMessage).
    bool diskFull = false;
    // The generation stamp of the store this run built, 0 until it has.
    std::uint32_t generation = 0;

    // The text of the information box for a file without declarations.
    static const QString NothingFoundMessage;
    // The same, and when the all-forms reading would have found some, how
    // many and how to turn it on: allFormsSwitch, or the window's menu item.
    QString nothingFoundMessage() const;
    QString allFormsSwitch;

    // The text of the box for a disk without room for the new store.
    QString diskFullMessage() const;

    // The text of the information box about skipped lines.
    QString skippedMessage() const;

private:
    void ReadSource(class SourceReader& reader);
    void readAllForms(class SourceReader& reader);
    LineRules::LineClass StoreLine(const QString& line);
    // Gives the text its ID and appends its records: one per piece of 255
    // characters, or one member record.
    void storeRecords(LineRules::LineClass lineClass, const QString& name, const QString& text);

    void skip(SkipReason reason);
    void skip(SkipReason reason, std::int64_t lineNumber);
    std::int64_t storedRecords() const;
    void append(LineRules::LineClass lineClass, std::int16_t idKid, std::int16_t prefix, const QString& name,
                const QString& define);

    // Where each field sits in its table's records, looked up once per run.
    struct FieldPositions {
        int id = -1, idKid = -1, prefix = -1, name = -1, idParent = -1, define = -1;
    };
    std::array<FieldPositions, LineRules::LineClasses> m_fields;
    // The pieces of the line being stored; kept to reuse its room.
    std::vector<QString> m_cut;
    std::int64_t m_currentLine = 0;
    // The type block being read lost its header.
    bool m_typeSkipped = false;
    // Records still to write before a test's stop point; negative for none.
    std::int64_t m_stopAfter = -1;
};
