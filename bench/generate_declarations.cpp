// Writes a generated declaration file, for trying the converter and the
// lookup by hand on a file of known size:
//   generate_declarations FILE [SCALE]
#include "DeclarationGenerator.h"

#include "platform/AppError.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = true;
    const int scale = args.size() > 2 ? args[2].toInt(&ok) : 1;
    if (args.size() < 2 || args.size() > 3 || !ok || scale < 1) {
        std::fprintf(stderr, "usage: generate_declarations FILE [SCALE]\n");
        return 2;
    }
    try {
        const DeclarationGenerator::Summary s = DeclarationGenerator(scale).write(args[1]);
        std::printf("%s: %lld lines, %lld bytes; %lld Declare, %lld Public Const, %lld Type blocks with %lld "
                    "members; %lld lines over 255 characters\n",
                    qPrintable(args[1]), static_cast<long long>(s.lines), static_cast<long long>(s.bytes),
                    static_cast<long long>(s.functions), static_cast<long long>(s.constants),
                    static_cast<long long>(s.types), static_cast<long long>(s.members),
                    static_cast<long long>(s.longLines));
    } catch (const AppError& e) {
        std::fprintf(stderr, "generate_declarations: %s\n", qPrintable(e.description));
        return 1;
    }
    return 0;
}
