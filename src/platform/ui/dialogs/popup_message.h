// A notice whose text is markup and may hold links to the web.
#pragma once

#include <QString>

void ShowPopupMessage(const QString& markup, const QString& caption);

/// Opens an http or https address in the browser and ignores any other link, which might start a local program.
void OpenWebLink(const QString& link);
