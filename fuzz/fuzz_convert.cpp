// Feeds arbitrary bytes to the conversion as a declaration file and checks
// what must hold whatever the input: the run ends, and every stored record
// fits the store's fields.
#include "convert/ConversionRun.h"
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
    ConversionRun run;
    run.run(source);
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
    return 0;
}
