#include "support/StoreDump.h"

#include "store/ProgramStore.h"

#include <QCryptographicHash>
#include <QVariant>

namespace StoreDump {

namespace {

QString escaped(QString field) {
    field.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    field.replace(QLatin1Char('|'), QLatin1String("\\|"));
    field.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    field.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return field;
}

} // namespace

Dump take() {
    static const char* const Statements[] = {
        "SELECT ID, IDKid, Prefix, Name, Define FROM Api ORDER BY ID, IDKid",
        "SELECT ID, IDKid, Prefix, Name, Define FROM Const ORDER BY ID, IDKid",
        "SELECT ID, IDKid, Prefix, Name, Define FROM Type ORDER BY ID, IDKid",
        "SELECT ID, IDParent, Define FROM TypeItem ORDER BY ID",
    };
    static const char* const Tables[] = {"Api", "Const", "Type", "TypeItem"};
    Dump dump;
    gJet.Connect();
    for (std::size_t t = 0; t < 4; ++t) {
        auto rs = gJet.GetRecordset(QString::fromLatin1(Statements[t]), 4);
        const int fields = t == 3 ? 3 : 5;
        for (; !rs->Eof(); rs->MoveNext()) {
            dump.text += QLatin1String(Tables[t]);
            for (int i = 0; i < fields; ++i)
                dump.text += QLatin1Char('|') + escaped(rs->Fields(i).toString());
            dump.text += QLatin1Char('\n');
            ++dump.rows[t];
        }
    }
    gJet.Disconnect();
    return dump;
}

QString sha256(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace StoreDump
