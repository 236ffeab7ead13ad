#pragma once

#include "convert/ConversionRun.h"
#include "winutil/CWindow.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QLineEdit;
class QPushButton;

// The converter dialog: the user names the declaration file, by typing or by
// browsing, and OK rebuilds the store from it.
class frmConvert : public QDialog {
    Q_OBJECT

public:
    // Shows the dialog modally on a fresh instance and releases it again;
    // true when OK ran a conversion. A proposed file starts in the text box,
    // selected, so that Enter takes it and typing replaces it.
    static bool Convert(const QString& proposed = QString());

    // The instance while Convert has it open, otherwise nullptr.
    static frmConvert* instance();

    // Whether the run after OK took place; false until it has.
    bool Converted() const { return m_run.Converted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmConvert(QWidget* owner);

    void prepare();
    void DrawTitle();
    bool ValidateSource();
    void cmd0010_Click(std::int16_t index);
    void focusTextBox();
    void txt0010_GotFocus();
    void txt0010_LostFocus();

    QLineEdit* txt0010 = nullptr;
    std::array<QPushButton*, 3> cmd0010{};
    ConversionRun m_run;
    CWindow m_window;
    // A click that brings the focus into the text box must not undo the
    // selection made on entering it.
    bool m_keepSelectionOnPress = false;
};
