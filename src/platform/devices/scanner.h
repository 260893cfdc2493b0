// Scanners through SANE: the sources that it lists, and the pages that a scan delivers.
#pragma once

#include "platform/values/error.h"

#include <QImage>

#include <functional>
#include <vector>

struct ScannerSource {
    /// What SANE opens it by.
    QString name;
    /// Maker and model, as the user knows it.
    QString label;
};

/// The source could not be opened or started.
class ScanStartFailure : public Error {
public:
    using Error::Error;
};

/// The scanner reported an error while it scanned.
class ScanFailure : public Error {
public:
    using Error::Error;
};

namespace scanner {

/// In SANE's order; none when SANE cannot start.
std::vector<ScannerSource> ListSources();

/// Scans one page, and further ones while `another(pages so far)` says so. A feeder that runs out ends the scan.
std::vector<QImage> Acquire(const QString& source, const std::function<bool(int)>& another);

} // namespace scanner
