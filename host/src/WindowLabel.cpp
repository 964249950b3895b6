/*
 * Finds a page's label by going from its view to the top-level widget, where setWindowLabel()
 * stored it.
 */
#include "WindowLabel.h"

#include <QWebEngineView>

void setWindowLabel(QWidget* window, const char* label)
{
    window->setObjectName(QString::fromLatin1(label));
}

QString windowLabel(const QWebEnginePage* page)
{
    QWebEngineView* view = QWebEngineView::forPage(page);
    return view && view->window() ? view->window()->objectName() : QString();
}
