#pragma once

#include <QString>

class QWebEnginePage;
class QWidget;

// A window's label is its object name; the window `main` sets it when it is built. Every
// permission decision asks through windowLabel() so there is one answer for a page.
void setWindowLabel(QWidget* window, const char* label);
// The label of the window that shows the page; empty when no window shows it.
QString windowLabel(const QWebEnginePage* page);
