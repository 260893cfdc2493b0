// Reading printouts in tests: what they say, where it stands, and what is wrong with their layout.
#pragma once

#include "platform/report/printout.h"

#include <QStringList>

/// The text of all pages, or of one (from 1), in reading order with single blanks between the words.
std::string TextOf(const report::Printout& printout, int page = 0);

/// A printed line, in millimetres from the paper's top left corner.
struct PlacedText : report::Rect {
    int page = 0;
    QString text;
    report::Font font;
};

/// The lines that contain `text`, in printing order.
std::vector<PlacedText> FindAll(const report::Printout& printout, const QString& text);
/// The first line that is `text`, else the first that contains it. Raises when there is none.
PlacedText Find(const report::Printout& printout, const QString& text);

/// What the bar codes and QR codes hold, in printing order.
QStringList CodesOf(const report::Printout& printout);

/// Text that is cut off, off the paper, or over other text or a code. Empty for a sound printout.
QStringList LayoutFaults(const report::Printout& printout);
