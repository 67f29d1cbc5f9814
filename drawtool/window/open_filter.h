#pragma once
// The open dialog's file types, written as "description|pattern|description|pattern|...",
// in the form Qt's file dialog takes ("description (pattern);;...").
#include <QString>
#include <QStringList>

namespace drawtool {

QStringList qtFilterEntries(const QString& pairedFilter);
QString qtFilter(const QString& pairedFilter);

}  // namespace drawtool
