// Feeds arbitrary bytes to the conversion as a declaration file, in both
// readings, and checks what must hold whatever the input: the run ends,
// every stored record fits the store's fields, and in the all-forms reading
// every copy text is balanced (each "#If" it holds has its "#End If").
#include "convert/AllFormsRules.h"
#include "convert/ConversionRun.h"
#include "convert/LogicalLines.h"
#include "lookup/ClipKey.h"
#include "lookup/Lookup.h"
#include "platform/Application.h"
#include "platform/MessagePresenter.h"
#include "platform/ProgramEnd.h"
#include "store/ProgramStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

class SilentPresenter : public MessagePresenter {
public:
    int show(const MessageBoxRequest& box) override {
        // A system-error report means the run failed where it must not.
        if (box.style == 48) {
            std::fprintf(stderr, "%s\n", box.text.toUtf8().constData());
            std::abort();
        }
        return 1;
    }
};

QTemporaryDir& folder() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vorquel-fuzz-XXXXXX"));
    return dir;
}

// The conditional groups of a copy text, read as the compiler reads them:
// by logical lines.
bool balanced(const QString& text) {
    LogicalLines lines;
    LogicalLines::Line line;
    int depth = 0;
    bool ok = true;
    const auto check = [&] {
        switch (AllFormsRules::directive(line.read)) {
        case AllFormsRules::Directive::If:
            ++depth;
            break;
        case AllFormsRules::Directive::ElseIf:
        case AllFormsRules::Directive::Else:
            ok = ok && depth > 0;
            break;
        case AllFormsRules::Directive::EndIf:
            ok = ok && depth > 0;
            --depth;
            break;
        case AllFormsRules::Directive::None:
            break;
        }
    };
    std::int64_t number = 0;
    for (const QString& raw : text.split(QStringLiteral("\r\n")))
        if (lines.push(raw, ++number, line))
            check();
    if (lines.finish(line))
        check();
    return ok && depth == 0;
}

void checkCopies() {
    const Lookup::TableNameList tables = Lookup::standardTableNames();
    gJet.Connect();
    for (int category = 0; category < 3; ++category) {
        std::vector<std::int32_t> ids;
        {
            auto rs = gJet.GetRecordset(
                QStringLiteral("SELECT DISTINCT ID FROM %1").arg(tables[static_cast<std::size_t>(category)]),
                4);
            for (; !rs->Eof(); rs->MoveNext())
                ids.push_back(rs->Fields(0).toInt());
        }
        for (const std::int32_t id : ids) {
            const QString text = Lookup::definitionText(tables, ClipKey::make(id, category));
            if (!balanced(text)) {
                std::fprintf(stderr, "unbalanced copy:\n%s\n", text.toUtf8().constData());
                std::abort();
            }
        }
    }
    gJet.Disconnect();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Application::setTitle(QStringLiteral("Vorquel"));
    Messages::setPresenter(std::make_unique<SilentPresenter>());
    ProgramEnd::setEnder([](int) { std::abort(); });
    gMdbPath = folder().filePath(QStringLiteral("Vorquel.mdb"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString source = folder().filePath(QStringLiteral("source.txt"));
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    for (const auto reading : {ConversionRun::Reading::Default, ConversionRun::Reading::AllForms}) {
        ConversionRun run;
        run.run(source, reading);
        // A file without declarations keeps the store and says so; it
        // converts nothing, and that is no failure.
        if (run.nothingFound)
            continue;
        if (!run.Converted)
            std::abort();
        gJet.Connect();
        for (const char* table : {"Api", "Const", "Type"}) {
            auto rs = gJet.GetRecordset(
                QStringLiteral(
                    "SELECT COUNT(*) FROM %1 WHERE length(Define) > 255 OR length(Name) > 255 OR Name = ''")
                    .arg(QLatin1String(table)),
                4);
            if (rs->Fields(0).toInt() != 0)
                std::abort();
        }
        gJet.Disconnect();
        if (reading == ConversionRun::Reading::AllForms)
            checkCopies();
    }
    return 0;
}
