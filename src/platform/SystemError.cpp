#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>

namespace SystemError {

bool isDiskFull(int error) {
#ifdef EDQUOT
    if (error == EDQUOT)
        return true;
#endif
    return error == ENOSPC;
}

QString describe(int error) {
    // The causes a user meets when writing files, in the words the old run
    // time used for them; the rest in the system's words.
    if (error == ENOSPC)
        return QStringLiteral("ディスクがいっぱいです");
#ifdef EDQUOT
    if (error == EDQUOT)
        return QStringLiteral("ディスクの割り当てを使い切りました");
#endif
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込みが許可されていません");
    case EROFS:
        return QStringLiteral("読み取り専用のディスクです");
    case EIO:
        return QStringLiteral("デバイス I/O エラーです");
    case ENOENT:
        return QStringLiteral("パスが見つかりません");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case 0:
        // A short write that set no error: nothing more is known.
        return QStringLiteral("書き込みが途中で止まりました");
    default:
        break;
    }
    const char* text = std::strerror(error);
    return text && *text && std::strncmp(text, "Unknown error", 13) != 0
               ? QString::fromLocal8Bit(text)
               : QStringLiteral("システムのエラー %1").arg(error);
}

int number(int error) {
    if (isDiskFull(error))
        return DiskFull;
    if (error == EACCES || error == EPERM || error == EROFS)
        return PermissionDenied;
    return PathFileAccessError;
}

} // namespace SystemError
