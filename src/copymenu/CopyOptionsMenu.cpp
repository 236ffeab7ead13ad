#include "copymenu/CopyOptionsMenu.h"

#include "platform/AppError.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

CopyOptionsMenu::CopyOptionsMenu(QMenu* menu, QObject* parent)
    : QObject(parent), m_options(CopyOptions::load()) {
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    const struct {
        Scope scope;
        const char16_t* caption;
    } scopes[] = {{Scope::Stored, u"宣言のままｺﾋﾟｰ(&S)"},
                  {Scope::Public, u"Public にしてｺﾋﾟｰ(&U)"},
                  {Scope::Private, u"Private にしてｺﾋﾟｰ(&R)"}};
    for (std::size_t i = 0; i < m_scopes.size(); ++i) {
        QAction* action = menu->addAction(QString::fromUtf16(scopes[i].caption));
        action->setObjectName(QStringLiteral("mnuCopyScope_%1").arg(i));
        action->setCheckable(true);
        action->setChecked(m_options.scope == scopes[i].scope);
        group->addAction(action);
        const Scope scope = scopes[i].scope;
        connect(action, &QAction::triggered, this, [this, scope] {
            m_options.scope = scope;
            store();
        });
        m_scopes[i] = action;
    }
    m_withTypes = menu->addAction(QStringLiteral("使う型も一緒に(&W)"));
    m_withTypes->setObjectName(QStringLiteral("mnuCopyTypes"));
    m_withTypes->setCheckable(true);
    m_withTypes->setChecked(m_options.withTypes);
    connect(m_withTypes, &QAction::toggled, this, [this](bool on) {
        m_options.withTypes = on;
        store();
    });
}

void CopyOptionsMenu::store() {
    try {
        m_options.save();
    } catch (const AppError&) {
        // The choice holds for this run all the same; only the next start
        // would not know it.
    }
    Q_EMIT changed();
}
