#pragma once

#include <QString>

// Names that screen readers announce for controls.
namespace AccessibleNames {

// A button's caption as a name: without its access key, "ｺﾋﾟｰ(&C)" says
// "ｺﾋﾟｰ" and "次を表示(&N)" says "次を表示".
QString fromCaption(const QString& caption);

} // namespace AccessibleNames
