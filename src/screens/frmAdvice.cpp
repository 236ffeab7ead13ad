#include "screens/frmAdvice.h"

#include "look/AccessibleNames.h"
#include "look/Canvas.h"
#include "look/FocusReturn.h"
#include "look/Fonts.h"
#include "look/KanaLabel.h"
#include "look/Screen.h"
#include "messages/CMsg.h"
#include "messages/ReportThenEnd.h"
#include "messages/StringTable.h"
#include "platform/AppError.h"
#include "platform/Application.h"
#include "platform/Conversion.h"
#include "platform/MousePointer.h"
#include "platform/Random.h"
#include "platform/UserSettings.h"
#include "resources/Icons.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

frmAdvice* gInstance = nullptr;

const QString kSection = QStringLiteral("Advice");
const QString kKey = QStringLiteral("Display");

// A control's place and size, in twips, inside its container.
void place(QWidget* control, double left, double top, double width, double height) {
    control->setGeometry(Screen::toPixelsX(left), Screen::toPixelsY(top), Screen::toPixelsX(width),
                         Screen::toPixelsY(height));
}

} // namespace

frmAdvice& frmAdvice::instance() {
    if (!gInstance)
        gInstance = new frmAdvice;
    return *gInstance;
}

bool frmAdvice::isLoaded() {
    return gInstance != nullptr;
}

void frmAdvice::release() {
    frmAdvice* dialog = gInstance;
    if (!dialog)
        return;
    gInstance = nullptr;
    // When it is still open its modal loop is running; ending that loop
    // first lets OpenScreen return before the dialog goes.
    if (dialog->isVisible())
        dialog->done(QDialog::Rejected);
    dialog->deleteLater();
}

frmAdvice::frmAdvice()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint) {
    // The desktop this dialog was laid out on used its standard Japanese UI
    // face for labels, check boxes and buttons; the half-width katakana of the
    // tips only look right in it.
    setFont(Fonts::uiFont());
    setObjectName(QStringLiteral("frmAdvice"));
    setWindowTitle(QStringLiteral("ﾜﾝﾎﾟｲﾝﾄ"));
    setWindowIcon(LoadResIcon(502));
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(Screen::toPixelsX(6045), Screen::toPixelsY(3480));

    for (int i = 0; i < 2; ++i) {
        pic0010[i] = new QWidget(this);
        pic0010[i]->setObjectName(QStringLiteral("pic0010_%1").arg(i));
    }
    place(pic0010[0], 120, 120, 735, 2715);
    Canvas::of(pic0010[0])->setBackColor(QColor(192, 0, 0));
    place(pic0010[1], 840, 120, 5055, 2715);
    Canvas* page = Canvas::of(pic0010[1]);
    page->setBackColor(QColor(255, 255, 255));
    page->setForeColor(QColor(0, 0, 0));
    page->setFontName(QStringLiteral("ＭＳ Ｐ明朝"));
    page->setFontSize(12);
    page->setFontBold(true);

    lbl0010 = new KanaLabel(pic0010[1]);
    lbl0010->setObjectName(QStringLiteral("lbl0010"));
    place(lbl0010, 60, 660, 4875, 1935);
    lbl0010->setWordWrap(true);
    lbl0010->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl0010->setTextFormat(Qt::PlainText);
    lbl0010->setAutoFillBackground(false);
    // Black on the white page whatever the desktop's colour scheme.
    QPalette labelPalette = lbl0010->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::black);
    lbl0010->setPalette(labelPalette);

    chk0010 = new QCheckBox(QStringLiteral("起動時にﾜﾝﾎﾟｲﾝﾄを表示"), this);
    chk0010->setObjectName(QStringLiteral("chk0010"));
    place(chk0010, 120, 2880, 3135, 495);

    const QString captions[2] = {QStringLiteral("次を表示(&N)"), QStringLiteral("閉じる(&C)")};
    const double lefts[2] = {3360, 4680};
    for (int i = 0; i < 2; ++i) {
        cmd0010[i] = new QPushButton(captions[i], this);
        cmd0010[i]->setObjectName(QStringLiteral("cmd0010_%1").arg(i));
        cmd0010[i]->setAccessibleName(AccessibleNames::fromCaption(captions[i]));
        cmd0010[i]->setAutoDefault(false);
        place(cmd0010[i], lefts[i], 3000, 1200, 315);
        connect(cmd0010[i], &QPushButton::clicked, this, [this, i] { cmd0010_Click(i); });
    }
}

void frmAdvice::OpenScreen(bool argStart) {
    trapped(QStringLiteral("frmAdvice.OpenScreen"), [&] {
        const bool enabled = LoadDisplaySetting();
        if (enabled || !argStart) {
            MousePointer::set(MousePointer::Hourglass);
            m_window.Client(this);
            m_window.AutoCenter();
            Canvas::of(pic0010[0])->paintPicture(LoadResPicture(502), 80, 0);
            Random::randomize();
            ShowNextAdvice();
            MousePointer::set(MousePointer::Default);
            const FocusReturn back;
            exec();
        }
    });
    if (gInstance == this)
        release();
}

bool frmAdvice::LoadDisplaySetting() {
    const QString text = UserSettings::getSetting(Application::title(), kSection, kKey, QString());
    const auto value = Conversion::textToBoolean(text);
    // A text that is no Boolean (edited by hand, say) counts as no setting:
    // refusing it would end the program at every start until the store was
    // mended by hand.
    if (text.isEmpty() || !value) {
        chk0010->setCheckState(Qt::Checked);
        SaveDisplaySetting();
        return true;
    }
    chk0010->setCheckState(*value ? Qt::Checked : Qt::Unchecked);
    return *value;
}

void frmAdvice::SaveDisplaySetting() {
    try {
        UserSettings::saveSetting(Application::title(), kSection, kKey,
                                  Conversion::booleanToText(chk0010->checkState() != Qt::Unchecked));
    } catch (const AppError& e) {
        // A setting that cannot be kept is no reason to stop the user: they
        // are told once per run, with the reason, and the program goes on.
        static bool told = false;
        if (told)
            return;
        told = true;
        gMsg.Information(
            QStringLiteral("ﾜﾝﾎﾟｲﾝﾄを起動時に表示するかどうかの設定を保存できませんでした。\r\n") +
            e.description);
    }
}

QString frmAdvice::PickAdvice() {
    bool isNumber = false;
    const double count = LoadResString(200).trimmed().toDouble(&isNumber);
    if (!isNumber)
        throw AppError(13, QStringLiteral("型が一致しません。"));
    const std::int32_t first = 201;
    const std::int32_t last = 200 + Conversion::roundToInt(count);
    const double r = Random::next();
    const double id = std::floor((last - first + 1) * r + first);
    return LoadResString(Conversion::roundToInt(id));
}

void frmAdvice::ShowNextAdvice() {
    const QString tip = PickAdvice();
    const qsizetype p = tip.indexOf(QLatin1Char('\n'));
    if (p < 0)
        return;
    Canvas* page = Canvas::of(pic0010[1]);
    page->cls();
    const QString title = tip.left(p);
    page->printShadowed(title, 0, 50, 50, 9, 30, 30);
    lbl0010->setText(tip.mid(p + 1));
}

void frmAdvice::cmd0010_Click(int index) {
    // The click runs inside the modal OpenScreen; a failure here (a settings
    // store that cannot be written, say) is reported as that operation's.
    trapped(QStringLiteral("frmAdvice.OpenScreen"), [&] {
        if (index == 0) {
            ShowNextAdvice();
        } else {
            SaveDisplaySetting();
            accept();
        }
    });
}

void frmAdvice::keyPressEvent(QKeyEvent* event) {
    // Esc is the close button's key, and the close button saves; only the
    // close box closes without saving.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmd0010[1]->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
