// Draws a recorded page with Qt.
#pragma once

#include "platform/report/printout.h"

class QPainter;

namespace report {

/// One unit of the painter must be one millimetre, and its origin the paper's corner.
void PaintPage(QPainter& painter, const Page& page);

QImage PageImage(const Printout& printout, int pageIndex, int dotsPerInch);

} // namespace report
