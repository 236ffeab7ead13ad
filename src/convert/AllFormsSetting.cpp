/*
 * Keeps the all-forms choice in the user settings under the application's title, turns it into the
 * reading a conversion uses, and builds the hint texts that name the menu item. hintAfter chooses
 * a hint from the counts of a finished run.
 */
#include "convert/AllFormsSetting.h"

#include "platform/Application.h"
#include "platform/Conversion.h"
#include "platform/UserSettings.h"

namespace AllFormsSetting {

namespace {

const QString Section = QStringLiteral("Convert");
const QString Key = QStringLiteral("AllForms");
const QString MenuItem = QStringLiteral("「ﾌｧｲﾙ(F)」ﾒﾆｭｰの「すべての書式を読む(A)」");

} // namespace

bool enabled() {
    const QString text = UserSettings::getSetting(Application::title(), Section, Key, QString());
    // A stored text that is not a Boolean gives no value, which reads as off, the same as an unset
    // setting.
    return Conversion::textToBoolean(text).value_or(false);
}

void setEnabled(bool on) {
    UserSettings::saveSetting(Application::title(), Section, Key, Conversion::booleanToText(on));
}

ConversionRun::Reading reading() {
    return enabled() ? ConversionRun::Reading::AllForms : ConversionRun::Reading::Default;
}

QString menuItemName() {
    return MenuItem;
}

QString leftOutMessage(std::int64_t lines) {
    return QStringLiteral("このﾌｧｲﾙには、既定の読み方では読まない書式の宣言が %1 行ありました"
                          "（\"Const\" で始まる定数、Public や Private の付いた宣言など）。\r\n"
                          "%2 にﾁｪｯｸを付けて変換し直すと、それらも読み込みます。")
        .arg(lines)
        .arg(MenuItem);
}

QString groupsMessage(std::int64_t lines) {
    return QStringLiteral("このﾌｧｲﾙには、既定の読み方ではばらばらに読む行が %1 行ありました"
                          "（#If で始まる条件付きの宣言、\" _\" で次の行に続く行）。\r\n"
                          "%2 にﾁｪｯｸを付けて変換し直すと、それらをまとめて読み込みます。")
        .arg(lines)
        .arg(MenuItem);
}

QString hintAfter(const ConversionRun& run) {
    // A run that switched itself to all forms for the shipped file gets no hint.
    if (!run.Converted || run.readAsShipped)
        return QString();
    // Left-out lines outrank grouped ones: with counts of 3 and 12, only the message about 3 lines
    // is shown.
    if (run.allFormsOnlyLines > 0)
        return leftOutMessage(run.allFormsOnlyLines);
    if (run.groupedOrContinuedLines > 0)
        return groupsMessage(run.groupedOrContinuedLines);
    return QString();
}

QString convertAgainQuestion() {
    return QStringLiteral("すべての書式を読むのは次の変換からです。\r\n今すぐ変換し直しますか?");
}

} // namespace AllFormsSetting
