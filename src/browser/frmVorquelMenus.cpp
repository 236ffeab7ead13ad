// The main window's menus: what each item and the find key does.
#include "browser/frmVorquel.h"

#include "convert/AllFormsSetting.h"
#include "convert/ShippedFile.h"
#include "converter/frmConvert.h"
#include "copymenu/CopyOptionsMenu.h"
#include "find/frmFind.h"
#include "messages/CMsg.h"
#include "screens/frmAdvice.h"
#include "screens/frmStartUp.h"
#include "store/Category.h"
#include "store/ProgramStore.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

void frmVorquel::buildMenus() {
    const auto item = [](QMenu* menu, const QString& name, int index, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QStringLiteral("%1_%2").arg(name).arg(index));
        return action;
    };

    QMenu* file = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    file->setObjectName(QStringLiteral("mnuFile"));
    m_mnuFileItem[0] = item(file, QStringLiteral("mnuFileItem"), 0, QStringLiteral("ｺﾝﾊﾞｰﾀ(&V)..."));
    m_mnuAllForms = file->addAction(QStringLiteral("すべての書式を読む(&A)"));
    m_mnuAllForms->setObjectName(QStringLiteral("mnuAllForms"));
    m_mnuAllForms->setCheckable(true);
    m_mnuAllForms->setChecked(AllFormsSetting::enabled());
    m_mnuFileItem[1] = file->addSeparator();
    m_mnuFileItem[1]->setObjectName(QStringLiteral("mnuFileItem_1"));
    m_mnuFileItem[2] = item(file, QStringLiteral("mnuFileItem"), 2, QStringLiteral("終了(&X)"));

    QMenu* def = menuBar()->addMenu(QStringLiteral("定義(&D)"));
    def->setObjectName(QStringLiteral("mnuDef"));
    for (const Category::Info& category : Category::all()) {
        const int i = category.number;
        m_mnuDefItem[i] = item(def, QStringLiteral("mnuDefItem"), i, category.caption);
        m_mnuDefItem[i]->setCheckable(true);
        m_mnuDefItem[i]->setChecked(i == m_defNo);
    }
    def->addSeparator();
    m_mnuFind = def->addAction(QStringLiteral("検索(&F)..."));
    m_mnuFind->setObjectName(QStringLiteral("mnuDefFind"));
    def->addSeparator();
    m_copyOptions = new CopyOptionsMenu(def, this);
    // The window's shortcut, not the item's: menu items carry no shortcut keys.
    auto* findKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(findKey, &QShortcut::activated, this, &frmVorquel::openFind);
    connect(m_mnuFind, &QAction::triggered, this, &frmVorquel::openFind);

    QMenu* help = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    m_mnuHelpItem[0] = item(help, QStringLiteral("mnuHelpItem"), 0, QStringLiteral("ﾜﾝﾎﾟｲﾝﾄ(&P)..."));
    m_mnuHelpItem[1] = item(help, QStringLiteral("mnuHelpItem"), 1, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)..."));

    for (int i : {0, 2})
        connect(m_mnuFileItem[i], &QAction::triggered, this, [this, i] { mnuFileItem_Click(i); });
    connect(m_mnuAllForms, &QAction::triggered, this, &frmVorquel::mnuAllForms_Click);
    for (int i = 0; i < Category::Count; ++i)
        connect(m_mnuDefItem[i], &QAction::triggered, this, [this, i] { mnuDefItem_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(m_mnuHelpItem[i], &QAction::triggered, this, [this, i] { mnuHelpItem_Click(i); });
}

void frmVorquel::mnuDefItem_Click(int index) {
    m_mnuDefItem[m_defNo]->setChecked(false);
    m_mnuDefItem[index]->setChecked(true);
    m_defNo = index;
    m_cmd0010[FirstLetter]->setFocus();
    m_cmd0010[FirstLetter]->click();
}

void frmVorquel::mnuFileItem_Click(int index) {
    if (index == 0) {
        // The converter deletes the store file, which must not be held open.
        gJet.Disconnect();
        // The converter dialog belongs to the active window. Right after the
        // tips dialog of start-up that may still be the tips dialog, already
        // on its way out and about to take its children with it; the window
        // system tells us of the change only later.
        QApplication::setActiveWindow(this);
        // Before there is any store, the file that came with the program is
        // the one a newcomer wants: one key builds the store from it.
        const QString proposed = gJet.FileExist(gMdbPath) ? QString() : ShippedFile::path();
        if (frmConvert::Convert(proposed)) {
            storeRebuiltHere();
            mnuDefItem_Click(0);
        }
    } else if (index == 2) {
        close();
    }
}

void frmVorquel::mnuAllForms_Click(bool checked) {
    AllFormsSetting::setEnabled(checked);
    // The store was read the other way; it changes only when converted again.
    if (checked && gMsg.Question(AllFormsSetting::convertAgainQuestion()) == 1)
        mnuFileItem_Click(0);
}

void frmVorquel::mnuHelpItem_Click(int index) {
    if (index == 0)
        frmAdvice::instance().OpenScreen(false);
    else
        frmStartUp::instance().OpenScreen(false);
}

void frmVorquel::openFind() {
    if (!m_find) {
        m_find = new frmFind(this, frmFind::Hooks{TableNames, [this] { return checkStoreUnchanged(); },
                                                  [this] { checkStoreUnchanged(); },
                                                  [this](const Declaration& e) { addClip(e); },
                                                  [this] {
                                                      return m_copyOptions->options();
                                                  }});
        connect(this, &frmVorquel::storeReplaced, m_find, &frmFind::reload);
        connect(m_copyOptions, &CopyOptionsMenu::changed, m_find, &frmFind::search);
    }
    m_find->OpenScreen();
}
