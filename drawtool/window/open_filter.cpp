#include "drawtool/window/open_filter.h"

namespace drawtool {

QStringList qtFilterEntries(const QString& pairedFilter) {
    QStringList parts = pairedFilter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Qt reads the patterns from the last parentheses, separated by blanks.
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries;
}

QString qtFilter(const QString& pairedFilter) { return qtFilterEntries(pairedFilter).join(QStringLiteral(";;")); }

}  // namespace drawtool
