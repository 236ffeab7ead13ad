#include "lookup/CopyOptions.h"

#include "platform/Application.h"
#include "platform/UserSettings.h"

namespace {

const QString Section = QStringLiteral("CopyOptions");
const QString ScopeKey = QStringLiteral("Scope");
const QString TypesKey = QStringLiteral("WithTypes");

} // namespace

CopyOptions CopyOptions::load() {
    CopyOptions options;
    const QString app = Application::title();
    ScopeRewrite::fromWord(UserSettings::getSetting(app, Section, ScopeKey), &options.scope);
    options.withTypes = UserSettings::getSetting(app, Section, TypesKey)
                            .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    return options;
}

void CopyOptions::save() const {
    const QString app = Application::title();
    UserSettings::saveSetting(app, Section, ScopeKey, ScopeRewrite::toWord(scope));
    UserSettings::saveSetting(app, Section, TypesKey,
                              withTypes ? QStringLiteral("True") : QStringLiteral("False"));
}
