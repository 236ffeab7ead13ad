#pragma once

#include <QLabel>

// A plain-text label that wraps its text at the width it is given and draws
// half-width voiced marks against their letters (see VoicedMarks). Text,
// font, palette and alignment are the QLabel's own.
class KanaLabel : public QLabel {
    Q_OBJECT
public:
    explicit KanaLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
