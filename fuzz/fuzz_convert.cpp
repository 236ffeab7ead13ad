// Feeds arbitrary bytes to the conversion as a declaration file, in both
// readings, and checks what must hold whatever the input: the run ends,
// every stored record fits the store's fields, and in the all-forms reading
// every copy text is balanced (each "#If" it holds has its "#End If") and
// the copy with the types and constants it uses holds the declaration's
// own text, for each declaration alone and for all of them at once.
#include "convert/AllFormsRules.h"
#include "convert/ConversionRun.h"
#include "convert/LogicalLines.h"
#include "lookup/ClipKey.h"
#include "lookup/CopyOptions.h"
#include "lookup/ShapedCopy.h"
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
    std::vector<Declaration> clips;
    std::vector<QString> texts;
    gJet.Connect();
    for (int category = 0; category < Category::Count; ++category) {
        std::vector<std::pair<std::int32_t, QString>> names;
        {
            auto rs = gJet.GetRecordset(QStringLiteral("SELECT DISTINCT ID, Name FROM %1")
                                            .arg(tables[static_cast<std::size_t>(category)]),
                                        4);
            for (; !rs->Eof(); rs->MoveNext())
                names.emplace_back(rs->Fields(0).toInt(), rs->Fields(1).toString());
        }
        for (const auto& [id, name] : names) {
            const QString text = Lookup::definitionText(tables, ClipKey::make(id, category));
            if (!balanced(text)) {
                std::fprintf(stderr, "unbalanced copy:\n%s\n", text.toUtf8().constData());
                std::abort();
            }
            Declaration clip;
            clip.category = category;
            clip.id = id;
            clip.name = name;
            clips.push_back(clip);
            texts.push_back(text);
        }
    }
    gJet.Disconnect();

    // What the declarations use comes before them, each once; whatever
    // the store's names and texts, the walk ends and the declaration's own
    // text is in the copy.
    const CopyOptions withTypes{Scope::Stored, true};
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const QString copy = ShapedCopy::compose(tables, {clips[i]}, withTypes);
        if (!copy.contains(texts[i])) {
            std::fprintf(stderr, "a copy with what it uses lost its own text:\n%s\n--- copy:\n%s\n",
                         texts[i].toUtf8().constData(), copy.toUtf8().constData());
            std::abort();
        }
    }
    if (!clips.empty())
        ShapedCopy::compose(tables, clips, CopyOptions{Scope::Public, true});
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
