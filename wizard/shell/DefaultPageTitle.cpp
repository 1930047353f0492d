#include "wizard/shell/DefaultPageTitle.h"

#include <QLocale>

std::string DefaultPageTitle(const QDate& day) {
    const QString date = QLocale::system().toString(day, QLocale::ShortFormat);
    return "Image gallery " + date.toLocal8Bit().toStdString();
}

std::string DefaultPageTitle() { return DefaultPageTitle(QDate::currentDate()); }
