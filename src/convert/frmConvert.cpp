#include "convert/frmConvert.h"

#include "app/Globals.h"
#include "app/ReportThenEnd.h"
#include "platform/MousePointer.h"
#include "resources/StringTable.h"
#include "winutil/CComDlg.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <cmath>
#include <memory>

namespace {

const QString FailureName = QStringLiteral("frmConvert.Convert");
const QString Heading = QStringLiteral("Win32 API 定義ﾌｧｲﾙ");

enum Button : std::int16_t { Browse = 0, Ok = 1, Cancel = 2 };

// The window is laid out in twips, like every measure of its drawing.
constexpr int ClientWidth = 5955;
constexpr int ClientHeight = 1425;
const QColor BackColor(192, 192, 192);
const QColor Grey(128, 128, 128);
const QColor Blue(0, 0, 128);

frmConvert* s_instance = nullptr;

QFont formFont(bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
    font.setPointSize(9);
    font.setBold(bold);
    return font;
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\u3000';
}

QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

frmConvert::frmConvert(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmConvert"));
    setFont(formFont(true));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, BackColor);
    setPalette(pal);

    txt0010 = new QLineEdit(this);
    txt0010->setObjectName(QStringLiteral("txt0010"));
    txt0010->setFont(formFont(false));
    txt0010->installEventFilter(this);

    const std::array<QString, 3> captions{QStringLiteral("..."), QStringLiteral("確定(&O)"),
                                          QStringLiteral("取り消し(&C)")};
    for (std::int16_t i = 0; i < 3; ++i) {
        auto* button = new QPushButton(captions[i], this);
        button->setObjectName(QStringLiteral("cmd0010_%1").arg(i));
        if (i != Browse)
            button->setFont(formFont(false));
        connect(button, &QPushButton::clicked, this, [this, i] { cmd0010_Click(i); });
        cmd0010[i] = button;
    }
    // Only OK takes Enter; a button that has the focus takes it instead.
    for (QPushButton* button : cmd0010)
        button->setAutoDefault(button == cmd0010[Ok]);
    cmd0010[Ok]->setDefault(true);

    setTabOrder(txt0010, cmd0010[Browse]);
    setTabOrder(cmd0010[Browse], cmd0010[Ok]);
    setTabOrder(cmd0010[Ok], cmd0010[Cancel]);
}

frmConvert* frmConvert::instance() {
    return s_instance;
}

bool frmConvert::Convert() {
    return trapped(FailureName, [] {
        // Released however the dialog ends, so the next Convert starts afresh.
        std::unique_ptr<frmConvert> form(new frmConvert(QApplication::activeWindow()));
        s_instance = form.get();
        struct Release {
            ~Release() { s_instance = nullptr; }
        } release;
        form->prepare();
        form->exec();
        return form->m_run.Converted;
    });
}

void frmConvert::prepare() {
    MousePointer::set(MousePointer::Hourglass);
    m_run.TableNames = {QStringLiteral("Api"), QStringLiteral("Const"), QStringLiteral("Type"),
                        QStringLiteral("TypeItem")};
    setWindowTitle(QStringLiteral("ｺﾝﾊﾞｰﾀ - ") + LoadResString(102));
    layoutInTwips();
    centre();
    drawSunkenEdge();
    DrawTitle();
    MousePointer::set(MousePointer::Default);
}

int frmConvert::pixelsX(double twips) const {
    return static_cast<int>(std::nearbyint(twips * logicalDpiX() / 1440.0));
}

int frmConvert::pixelsY(double twips) const {
    return static_cast<int>(std::nearbyint(twips * logicalDpiY() / 1440.0));
}

void frmConvert::layoutInTwips() {
    setFixedSize(pixelsX(ClientWidth), pixelsY(ClientHeight));
    const auto place = [this](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(pixelsX(left), pixelsY(top), pixelsX(width), pixelsY(height));
    };
    place(txt0010, 120, 360, 5145, 285);
    place(cmd0010[Browse], 5340, 360, 315, 270);
    place(cmd0010[Ok], 3360, 960, 1200, 315);
    place(cmd0010[Cancel], 4620, 960, 1200, 315);

    m_image = QImage(size() * devicePixelRatioF(), QImage::Format_RGB32);
    m_image.setDevicePixelRatio(devicePixelRatioF());
    m_image.fill(BackColor);
}

void frmConvert::centre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect work = screen->availableGeometry();
    move(work.left() + (work.width() - width()) / 2, work.top() + (work.height() - height()) / 2);
}

void frmConvert::drawSunkenEdge() {
    const int tppX = static_cast<int>(std::nearbyint(1440.0 / logicalDpiX()));
    const int tppY = static_cast<int>(std::nearbyint(1440.0 / logicalDpiY()));
    const int left = 10 / tppX;
    const int top = 10 / tppY;
    const int right = (ClientWidth - 10) / tppX - 1;
    const int bottom = (ClientHeight - 10) / tppY - 1;
    QPainter p(&m_image);
    const auto frame = [&p](int l, int t, int r, int b, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(l, b, l, t);
        p.drawLine(l, t, r, t);
        p.setPen(bottomRight);
        p.drawLine(r, t, r, b);
        p.drawLine(r, b, l, b);
    };
    frame(left, top, right, bottom, Grey, Qt::white);
    frame(left + 1, top + 1, right - 1, bottom - 1, Qt::black, BackColor);
}

void frmConvert::DrawTitle() {
    QPainter p(&m_image);
    p.setFont(font());
    const int ascent = QFontMetrics(font(), &m_image).ascent();
    const auto print = [&](const QColor& colour, int x, int y) {
        p.setPen(colour);
        p.drawText(QPoint(pixelsX(x), pixelsY(y) + ascent), Heading);
    };
    // The grey copy first, so the blue one sits on top of its shadow.
    print(Grey, 130, 130);
    print(Blue, 100, 100);
}

void frmConvert::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

bool frmConvert::ValidateSource() {
    if (txt0010->text().isEmpty()) {
        gMsg.Error(QStringLiteral("ﾌｧｲﾙ名が入力されてませんがぁ。（＾＾；"));
        txt0010->setFocus();
        return false;
    }
    if (!gJet.FileExist(txt0010->text())) {
        gMsg.Error(QStringLiteral("あなたの入力したﾌｧｲﾙ名は存在しませんがぁ。（＾＾；"));
        txt0010->setFocus();
        return false;
    }
    return true;
}

void frmConvert::cmd0010_Click(std::int16_t index) {
    switch (index) {
    case Browse: {
        CComDlg dialog;
        dialog.Client(this);
        dialog.DialogTitle(Heading);
        dialog.Flags(CComDlg::OFN_FILEMUSTEXIST | CComDlg::OFN_HIDEREADONLY);
        dialog.ShowOpen();
        if (!dialog.FileName().isEmpty())
            txt0010->setText(dialog.FileName());
        break;
    }
    case Ok:
        if (!ValidateSource())
            return;
        m_run.run(txt0010->text());
        // A file that passed the check can still fail to open; the run has
        // said why, and the user gets another go with the path at hand.
        if (m_run.Converted)
            accept();
        else
            txt0010->setFocus();
        break;
    case Cancel:
        reject();
        break;
    default:
        break;
    }
}

void frmConvert::txt0010_GotFocus() {
    txt0010->setSelection(0, static_cast<int>(txt0010->text().size()));
}

void frmConvert::txt0010_LostFocus() {
    const QString trimmed = trimBlanks(txt0010->text());
    if (trimmed != txt0010->text())
        txt0010->setText(trimmed);
}

bool frmConvert::eventFilter(QObject* watched, QEvent* event) {
    if (watched != txt0010)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // Another window coming to the front (a message box, the Open dialog)
        // neither enters nor leaves the text box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (event->type() == QEvent::FocusIn) {
            txt0010_GotFocus();
            m_keepSelectionOnPress = reason == Qt::MouseFocusReason;
        } else {
            m_keepSelectionOnPress = false;
            txt0010_LostFocus();
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (m_keepSelectionOnPress) {
            m_keepSelectionOnPress = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
