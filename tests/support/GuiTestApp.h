#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// Widget tests share one QApplication, made before the first test runs, on
// the platform the test environment names (offscreen under CTest).
namespace GuiTestApp {

// Points the per-user settings store into a fresh temporary folder for as
// long as the returned folder lives.
std::unique_ptr<QTemporaryDir> isolateSettings();

} // namespace GuiTestApp
