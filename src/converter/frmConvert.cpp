#include "converter/frmConvert.h"

#include "convert/AllFormsSetting.h"
#include "convert/ShippedFile.h"
#include "look/AccessibleNames.h"
#include "look/Canvas.h"
#include "look/DialogOwner.h"
#include "look/FocusReturn.h"
#include "look/Fonts.h"
#include "look/Screen.h"
#include "messages/CMsg.h"
#include "messages/ReportThenEnd.h"
#include "messages/StringTable.h"
#include "platform/Blanks.h"
#include "platform/MousePointer.h"
#include "store/ProgramStore.h"
#include "winutil/CComDlg.h"

#include <QApplication>
#include <QPointer>
#include <QFocusEvent>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <memory>

namespace {

const QString FailureName = QStringLiteral("frmConvert.Convert");
const QString Heading = QStringLiteral("Win32 API 定義ﾌｧｲﾙ");
const QString FontName = QStringLiteral("ＭＳ Ｐゴシック");

enum Button : std::int16_t { Browse = 0, Ok = 1, Cancel = 2 };

frmConvert* s_instance = nullptr;

// A declaration sheet in the 16 colours: a white page with a folded corner
// and blue lines of text, drawn at each size rather than scaled.
QPixmap sheetIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const int unit = size / 16;
    const int left = 3 * unit, right = 13 * unit - 1, top = unit, bottom = 15 * unit - 1, fold = 4 * unit;
    const QPolygon page({QPoint(left, top), QPoint(right - fold, top), QPoint(right, top + fold),
                         QPoint(right, bottom), QPoint(left, bottom)});
    p.setPen(QBColor(0));
    p.setBrush(QBColor(15));
    p.drawPolygon(page);
    p.setBrush(QBColor(7));
    p.drawPolygon(
        QPolygon({QPoint(right - fold, top), QPoint(right - fold, top + fold), QPoint(right, top + fold)}));
    p.setPen(QBColor(1));
    for (int y = top + fold + 2 * unit; y < bottom - unit; y += 2 * unit)
        p.drawLine(left + 2 * unit, y, right - 2 * unit - (y % (4 * unit) == 0 ? 2 * unit : 0), y);
    return pixmap;
}

QIcon converterIcon() {
    QIcon icon;
    icon.addPixmap(sheetIcon(16));
    icon.addPixmap(sheetIcon(32));
    return icon;
}

} // namespace

frmConvert::frmConvert(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmConvert"));
    setWindowIcon(converterIcon());
    setFont(Fonts::font(FontName, 9, true));
    setFixedSize(Screen::toPixelsX(5955), Screen::toPixelsY(1425));
    Canvas* canvas = Canvas::of(this);
    canvas->setFontName(FontName);
    canvas->setFontSize(9);
    canvas->setFontBold(true);
    canvas->setBackColor(QColor(192, 192, 192));

    const auto place = [](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(Screen::toPixelsX(left), Screen::toPixelsY(top), Screen::toPixelsX(width),
                       Screen::toPixelsY(height));
    };
    txt0010 = new QLineEdit(this);
    txt0010->setObjectName(QStringLiteral("txt0010"));
    txt0010->setFont(Fonts::font(FontName, 9, false));
    txt0010->setAccessibleName(QStringLiteral("定義ﾌｧｲﾙ名"));
    place(txt0010, 120, 360, 5145, 285);
    txt0010->installEventFilter(this);

    struct ButtonDesign {
        QString caption;
        int left, top, width, height;
    };
    const std::array<ButtonDesign, 3> designs{{{QStringLiteral("..."), 5340, 360, 315, 270},
                                               {QStringLiteral("確定(&O)"), 3360, 960, 1200, 315},
                                               {QStringLiteral("取り消し(&C)"), 4620, 960, 1200, 315}}};
    for (std::int16_t i = 0; i < 3; ++i) {
        auto* button = new QPushButton(designs[i].caption, this);
        button->setObjectName(QStringLiteral("cmd0010_%1").arg(i));
        button->setAccessibleName(i == Browse ? QStringLiteral("定義ﾌｧｲﾙを選ぶ")
                                              : AccessibleNames::fromCaption(designs[i].caption));
        if (i != Browse)
            button->setFont(Fonts::font(FontName, 9, false));
        place(button, designs[i].left, designs[i].top, designs[i].width, designs[i].height);
        // Enter goes to OK, or to whichever button has the focus.
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this, [this, i] { cmd0010_Click(i); });
        cmd0010[i] = button;
    }
    cmd0010[Ok]->setDefault(true);

    setTabOrder(txt0010, cmd0010[Browse]);
    setTabOrder(cmd0010[Browse], cmd0010[Ok]);
    setTabOrder(cmd0010[Ok], cmd0010[Cancel]);
}

frmConvert* frmConvert::instance() {
    return s_instance;
}

bool frmConvert::Convert(const QString& proposed) {
    const FocusReturn back;
    return trapped(FailureName, [&proposed] {
        // Released however the dialog ends, so the next Convert starts afresh;
        // watched, since Qt deletes it with its owner should that go first.
        QPointer<frmConvert> form = new frmConvert(dialogOwner());
        s_instance = form.data();
        struct Release {
            QPointer<frmConvert>& form;
            ~Release() {
                s_instance = nullptr;
                delete form.data();
            }
        } release{form};
        form->prepare();
        if (!proposed.isEmpty()) {
            form->txt0010->setText(proposed);
            form->txt0010->selectAll();
        }
        form->exec();
        return form && form->m_run.Converted;
    });
}

void frmConvert::prepare() {
    MousePointer::set(MousePointer::Hourglass);
    m_run.TableNames = ConversionRun::standardTableNames();
    setWindowTitle(QStringLiteral("ｺﾝﾊﾞｰﾀ - ") + LoadResString(102));
    m_window.Client(this);
    m_window.AutoCenter();
    m_window.ClientSunken();
    DrawTitle();
    MousePointer::set(MousePointer::Default);
}

void frmConvert::DrawTitle() {
    // The grey copy first, so the blue one sits on top of its shadow.
    Canvas::of(this)->printShadowed(Heading, 8, 130, 130, 1, 100, 100);
}

bool frmConvert::ValidateSource() {
    if (txt0010->text().isEmpty()) {
        gMsg.Error(QStringLiteral("ﾌｧｲﾙ名が入力されてませんがぁ。（＾＾；"));
        focusTextBox();
        return false;
    }
    if (!gJet.FileExist(txt0010->text())) {
        gMsg.Error(QStringLiteral("あなたの入力したﾌｧｲﾙ名は存在しませんがぁ。（＾＾；"));
        focusTextBox();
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
        // Show the user the file that came with the program; the text box
        // itself stays as it was.
        if (const QString shipped = ShippedFile::folder(); !shipped.isEmpty())
            dialog.InitDir(shipped);
        dialog.ShowOpen();
        if (!dialog.FileName().isEmpty())
            txt0010->setText(dialog.FileName());
        break;
    }
    case Ok:
        if (!ValidateSource())
            return;
        m_run.run(txt0010->text(), AllFormsSetting::reading());
        if (const QString hint = AllFormsSetting::hintAfter(m_run); !hint.isEmpty())
            gMsg.Information(hint);
        // A file that passed the check can still fail to open; the run has
        // said why, and the user gets another go with the path at hand.
        if (m_run.Converted)
            accept();
        else
            focusTextBox();
        break;
    case Cancel:
        reject();
        break;
    default:
        break;
    }
}

void frmConvert::focusTextBox() {
    const bool entering = focusWidget() != txt0010;
    txt0010->setFocus();
    // Right after a message box the dialog may not be the active window yet;
    // the focus then arrives with its activation, which is no entering, so
    // the entering is done here.
    if (entering && !isActiveWindow())
        txt0010_GotFocus();
}

void frmConvert::txt0010_GotFocus() {
    txt0010->setSelection(0, static_cast<int>(txt0010->text().size()));
}

void frmConvert::txt0010_LostFocus() {
    const QString trimmed = Blanks::trim(txt0010->text());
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
