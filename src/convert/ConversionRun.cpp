#include "convert/ConversionRun.h"

#include "convert/AllFormsReading.h"
#include "convert/AllFormsSetting.h"
#include "convert/LogicalLines.h"
#include "convert/ShippedFile.h"
#include "convert/SourceReader.h"
#include "messages/CMsg.h"
#include "messages/ReportThenEnd.h"
#include "platform/Application.h"
#include "platform/MessagePresenter.h"
#include "platform/MousePointer.h"
#include "store/ProgramStore.h"
#include "store/Schema.h"
#include "store/StopPoint.h"
#include "store/StoreLocation.h"

#include <limits>
#include <optional>

namespace {

using namespace LineRules;

// How many skipped line numbers the information box lists.
constexpr std::size_t ListedSkips = 10;
constexpr int Overflow = 6;

// A line that opens a conditional group (#If) or goes on in the next one
// (ends in " _"): the default reading stores its pieces apart.
bool opensGroupOrContinues(const QString& line) {
    const QString text = line.trimmed();
    if (text.startsWith(QLatin1String("#If"), Qt::CaseInsensitive) && (text.size() == 3 || text[3].isSpace()))
        return true;
    return text.size() >= 2 && text.endsWith(QLatin1Char('_')) && text[text.size() - 2].isSpace();
}

} // namespace

const QString ConversionRun::NothingFoundMessage =
    QStringLiteral("このﾌｧｲﾙには宣言が見つかりませんでした。保存ﾃﾞｰﾀはそのままです。");

ConversionRun::ConversionRun() : TableNames(standardTableNames()) {}

std::array<QString, LineRules::LineClasses> ConversionRun::standardTableNames() {
    const QStringList names = Schema::tableNames();
    std::array<QString, LineClasses> tables;
    for (std::size_t i = 0; i < tables.size(); ++i)
        tables[i] = names[static_cast<qsizetype>(i)];
    return tables;
}

void ConversionRun::run(const QString& sourcePath, Reading reading) {
    MousePointer::set(MousePointer::Hourglass);

    // The source is opened before the store is touched: a file that cannot be
    // read must not cost the user the store they have.
    std::optional<SourceReader> reader;
    try {
        reader.emplace(sourcePath);
    } catch (const AppError& e) {
        openFailure = e.description + QLatin1Char('(') + QString::number(e.number) + QLatin1Char(')');
        Messages::presenter().show({0, Application::title(), openFailure});
        MousePointer::set(MousePointer::Default);
        return;
    }

    // The shipped file holds #If Win64 groups, one declaration for each
    // Office build: the default reading would store both as two of one name.
    if (reading == Reading::Default && ShippedFile::startsAsShipped(sourcePath)) {
        reading = Reading::AllForms;
        readAsShipped = true;
    }

    // A data folder that cannot be made or written is the user's to mend: it
    // is named plainly, and the program goes on with the store it has.
    try {
        StoreLocation::prepareFolderFor(gMdbPath);
    } catch (const AppError& e) {
        openFailure = e.description;
        Messages::presenter().show({16, Application::title(), openFailure});
        MousePointer::set(MousePointer::Default);
        return;
    }

    // Everything goes into a new store beside the old one, which is replaced
    // only when the new one is complete: a run that is killed, runs out of
    // room or finds nothing leaves the user the store they had.
    // A full disk is no fault of the program: the user hears what to do, not
    // whom to contact, and keeps the program and the store they had.
    std::unique_ptr<StoreBuild> build;
    bool fullDisk = false;
    const auto unlessDiskFull = [&](auto&& step) {
        try {
            step();
        } catch (const AppError& e) {
            if (!StoreBuild::isDiskFull(e))
                throw;
            fullDisk = true;
        }
    };
    const auto reportDiskFull = [&] {
        for (auto& rs : TableRecordsets)
            rs.reset();
        build.reset();
        diskFull = true;
        MousePointer::set(MousePointer::Default);
        gMsg.Error(diskFullMessage());
    };
    unlessDiskFull([&] { build = gJet.CreateMDB(); });
    if (fullDisk) {
        reportDiskFull();
        return;
    }
    Database& db = build->database();
    trapped(QStringLiteral("frmConvert.Convert"), [&] {
        unlessDiskFull([&] {
            build->fill([&] {
                for (std::size_t i = 0; i < TableRecordsets.size(); ++i) {
                    IdCounters[i] = 0;
                    TableRecordsets[i] = std::make_unique<TableRecordset>(db, TableNames[i]);
                    const TableRecordset& rs = *TableRecordsets[i];
                    FieldPositions& f = m_fields[i];
                    f.id = rs.FieldIndex(QStringLiteral("ID"));
                    if (static_cast<LineClass>(i) == TypeMember) {
                        f.idParent = rs.FieldIndex(QStringLiteral("IDParent"));
                    } else {
                        f.idKid = rs.FieldIndex(QStringLiteral("IDKid"));
                        f.prefix = rs.FieldIndex(QStringLiteral("Prefix"));
                        f.name = rs.FieldIndex(QStringLiteral("Name"));
                    }
                    f.define = rs.FieldIndex(QStringLiteral("Define"));
                }
                m_stopAfter = StopPoint::recordLimit();
                StopPoint::reach("before-first-record");
                if (reading == Reading::AllForms)
                    readAllForms(*reader);
                else
                    ReadSource(*reader);
            });
        });
    });
    if (fullDisk) {
        reportDiskFull();
        return;
    }
    // The statements go before the commit closes the connection under them.
    for (auto& rs : TableRecordsets)
        rs.reset();

    if (storedRecords() == 0) {
        // A picture chosen by mistake, or a file in an encoding we did not
        // recognise: an empty store would only hide the one the user has.
        build->discard();
        nothingFound = true;
        MousePointer::set(MousePointer::Default);
        gMsg.Information(nothingFoundMessage());
        return;
    }
    trapped(QStringLiteral("CJet.CreateMDB"), [&] { unlessDiskFull([&] { build->commit(); }); });
    if (fullDisk) {
        reportDiskFull();
        return;
    }
    generation = build->generation();
    // Callers expect the new store held open, as after filling it in place.
    gJet.Connect();

    Converted = true;
    if (skippedCount > 0)
        gMsg.Information(skippedMessage());
    MousePointer::set(MousePointer::Default);
}

std::int64_t ConversionRun::storedRecords() const {
    std::int64_t total = 0;
    for (std::int64_t n : recordCounts)
        total += n;
    return total;
}

QString ConversionRun::skippedMessage() const {
    static const QString Words[SkipReasons] = {
        QStringLiteral("保存できない長さの行が %1 行あったので、読み飛ばしました。"),
        QStringLiteral("名前を読み取れない行が %1 行あったので、読み飛ばしました。"),
        QStringLiteral("保存できなかった型のメンバーの行が %1 行あったので、読み飛ばしました。"),
        QStringLiteral("終わりのない手続きが %1 個あったので、その見出しの行を読み飛ばしました。"),
        QStringLiteral("条件付きコンパイルの入れ子が深すぎる行が %1 行あったので、読み飛ばしました。"),
        QStringLiteral("#If の分岐が 64 を超えた先の行が %1 行あったので、読み飛ばしました。"),
        QStringLiteral("行継続が 24 回を超える文が %1 個あったので、読み飛ばしました。"),
    };
    QStringList paragraphs;
    for (std::size_t reason = 0; reason < SkipReasons; ++reason) {
        const Skipped& s = skipped[reason];
        if (s.count == 0)
            continue;
        QStringList numbers;
        for (std::int64_t n : s.lines)
            numbers << QString::number(n);
        QString text =
            Words[reason].arg(s.count) + QStringLiteral("\r\n行番号: ") + numbers.join(QStringLiteral(", "));
        if (s.count > static_cast<std::int64_t>(s.lines.size()))
            text += QStringLiteral(" ほか");
        paragraphs << text;
    }
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}

QString ConversionRun::diskFullMessage() const {
    return QStringLiteral(
               "ﾃﾞｨｽｸがいっぱいで、新しい保存ﾃﾞｰﾀを書き込めませんでしたぁ。ﾃﾞｨｽｸに空きを作ってから、"
               "もう一度変換してくださいね。保存ﾃﾞｰﾀはそのままです。\r\n\r\n%1")
        .arg(gMdbPath);
}

QString ConversionRun::nothingFoundMessage() const {
    if (allFormsOnlyLines == 0)
        return NothingFoundMessage;
    return NothingFoundMessage +
           QStringLiteral(
               "\r\nただし、既定の読み方では読まない書式の宣言が %1 行あります。%2 で読み込めます。")
               .arg(allFormsOnlyLines)
               .arg(allFormsSwitch.isEmpty() ? AllFormsSetting::menuItemName() : allFormsSwitch);
}

void ConversionRun::ReadSource(SourceReader& reader) {
    // Reads along as the all-forms reading would, storing nothing, only to
    // count what this reading leaves out.
    AllFormsReading probe(nullptr);
    LogicalLines joiner;
    LogicalLines::Line logical;
    // What this reading made of the lines of the logical line being joined.
    std::vector<std::pair<std::int64_t, LineClass>> joined;
    const auto compare = [&] {
        // Basic refuses it, so neither reading stores it.
        if (logical.tooManyContinuations) {
            joined.clear();
            return;
        }
        const LineClass wouldStore = probe.line(logical.read, logical.kept, logical.number);
        LineClass stored = Other;
        for (const auto& [number, lineClass] : joined)
            if (number == logical.number)
                stored = lineClass;
        joined.clear();
        if (stored == Other && wouldStore != Other && wouldStore != TypeMember)
            ++allFormsOnlyLines;
    };
    QString raw;
    while (reader.next(raw)) {
        ++linesRead;
        m_currentLine = reader.lineNumber();
        if (reader.lineTooLong()) {
            skip(TooLong);
            continue;
        }
        LineClass stored = Other;
        if (std::optional<QString> line = clean(raw)) {
            stored = StoreLine(*line);
            if (opensGroupOrContinues(*line))
                ++groupedOrContinuedLines;
        }
        joined.emplace_back(m_currentLine, stored);
        if (joiner.push(raw, m_currentLine, logical))
            compare();
        else if (joined.size() > LogicalLines::MaxContinuations + 1)
            joined.erase(joined.begin());
    }
    if (joiner.finish(logical))
        compare();
}

void ConversionRun::readAllForms(SourceReader& reader) {
    AllFormsReading forms([this](LineClass lineClass, const QString& name,
                                 const QString& text) { storeRecords(lineClass, name, text); },
                          [this](AllFormsReading::Problem problem, std::int64_t lineNumber) {
                              switch (problem) {
                              case AllFormsReading::Problem::TooDeep:
                                  return skip(TooDeep, lineNumber);
                              case AllFormsReading::Problem::TooManyBranches:
                                  return skip(TooManyBranches, lineNumber);
                              case AllFormsReading::Problem::UnendedProcedure:
                                  break;
                              }
                              skip(UnendedProcedure, lineNumber);
                          });
    LogicalLines joiner;
    LogicalLines::Line logical;
    const auto feed = [&] {
        m_currentLine = logical.number;
        if (logical.tooManyContinuations)
            return skip(TooManyContinuations);
        forms.line(logical.read, logical.kept, logical.number);
    };
    QString raw;
    while (reader.next(raw)) {
        ++linesRead;
        if (reader.lineTooLong()) {
            if (joiner.finish(logical))
                feed();
            m_currentLine = reader.lineNumber();
            skip(TooLong);
            continue;
        }
        if (joiner.push(raw, reader.lineNumber(), logical))
            feed();
    }
    if (joiner.finish(logical))
        feed();
    InType = forms.inType();
    forms.finish();
}

LineClass ConversionRun::StoreLine(const QString& line) {
    const LineClass lineClass = ClassifyLine(line, InType);
    if (!InType)
        m_typeSkipped = false;
    if (lineClass == Other)
        return Other;
    QString name;
    if (lineClass != TypeMember) {
        name = ExtractName(line, lineClass);
        if (name.isEmpty() && lineClass != TypeHeader)
            name = identifierAfterKeyword(line, lineClass);
        // Nothing that begins as a name, such as "=" or an invisible mark
        // after the keyword: the line has no name and is skipped, said so.
        if (!startsWithIdentifier(name))
            name.clear();
    }
    storeRecords(lineClass, name, line);
    return lineClass;
}

void ConversionRun::storeRecords(LineClass lineClass, const QString& name, const QString& text) {
    std::int32_t& counter = IdCounters[static_cast<std::size_t>(lineClass)];
    if (counter == std::numeric_limits<std::int32_t>::max())
        throw AppError(Overflow, QStringLiteral("オーバーフローしました。"));
    ++counter;

    pieces(text, m_cut);
    const std::vector<QString>& cut = m_cut;
    if (cut.empty())
        return;

    if (lineClass == TypeMember) {
        // Members of a type that was not stored would point to no type.
        if (m_typeSkipped)
            return skip(MemberOfSkippedType);
        // A member has one record: its key is its ID alone.
        if (cut.size() > 1)
            return skip(TooLong);
        return append(lineClass, 0, 0, QString(), cut[0]);
    }

    m_typeSkipped = lineClass == TypeHeader;
    if (name.isEmpty())
        return skip(NoName);
    if (characterCount(name) > PieceLength ||
        cut.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
        return skip(TooLong);
    m_typeSkipped = false;

    const std::int16_t code = prefix(name);
    for (std::size_t i = 0; i < cut.size(); ++i)
        append(lineClass, static_cast<std::int16_t>(i + 1), code, name, cut[i]);
}

void ConversionRun::append(LineClass lineClass, std::int16_t idKid, std::int16_t prefixCode,
                           const QString& name, const QString& define) {
    const auto index = static_cast<std::size_t>(lineClass);
    TableRecordset& rs = *TableRecordsets[index];
    const FieldPositions& f = m_fields[index];
    rs.AddNew();
    rs.Fields(f.id) = IdCounters[index];
    if (lineClass == TypeMember) {
        rs.Fields(f.idParent) = IdCounters[TypeHeader];
    } else {
        rs.Fields(f.idKid) = idKid;
        rs.Fields(f.prefix) = prefixCode;
        rs.Fields(f.name) = name;
    }
    rs.Fields(f.define) = define;
    rs.Update();
    ++recordCounts[index];
    if (--m_stopAfter == 0)
        StopPoint::now();
}

void ConversionRun::skip(SkipReason reason) {
    skip(reason, m_currentLine);
}

void ConversionRun::skip(SkipReason reason, std::int64_t lineNumber) {
    ++skippedCount;
    Skipped& s = skipped[reason];
    ++s.count;
    if (s.lines.size() < ListedSkips)
        s.lines.push_back(lineNumber);
}
