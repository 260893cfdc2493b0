// Recorded pages as PDF, HTML and plain text.
#pragma once

#include "platform/report/printout.h"

#include <QByteArray>

namespace report {

QByteArray ToPdf(const Printout& printout);
/// One self-contained document.
QString ToHtml(const Printout& printout);
/// Texts keep their lines and roughly their columns.
QString ToText(const Page& page);
/// Pages are separated by form feeds.
QString ToText(const Printout& printout);

} // namespace report
