#include "lookup/StoreWatch.h"

#include <utility>

StoreWatch::Change StoreWatch::check(const QString& path) {
    const StoreStamp now = StoreStamp::read(path);
    const std::optional<StoreStamp> before = std::exchange(m_known, now);
    if (!before || before->sameStoreAs(now))
        return Change::None;
    return now.exists ? Change::Replaced : Change::Removed;
}

bool StoreWatch::unchanged(const QString& path) const {
    return !m_known || m_known->sameStoreAs(StoreStamp::read(path));
}

void StoreWatch::remember(const QString& path) {
    m_known = StoreStamp::read(path);
}

QString StoreWatch::message(Change change) {
    switch (change) {
    case Change::Replaced:
        return QStringLiteral("保存ﾃﾞｰﾀがほかのﾌﾟﾛｸﾞﾗﾑで作り直されました。") + QStringLiteral("\r\n") +
               QStringLiteral(
                   "選んであった宣言は作り直す前のものなので、ｸﾘｯﾌﾟﾘｽﾄを空にして一覧を読み直します。");
    case Change::Removed:
        return QStringLiteral("保存ﾃﾞｰﾀがほかのﾌﾟﾛｸﾞﾗﾑで削除されました。") + QStringLiteral("\r\n") +
               QStringLiteral("ｸﾘｯﾌﾟﾘｽﾄを空にしました。文字ﾎﾞﾀﾝを押すとｺﾝﾊﾞｰﾀが開きます。");
    case Change::None:
        break;
    }
    return {};
}
