#include "platform/values/error.h"

#include <cstdio>

namespace {

void ReportOnStandardError(const std::exception& error)
{
    std::fprintf(stderr, "%s\n", error.what());
}

ErrorReporter currentReporter = ReportOnStandardError;

} // namespace

Error::Error(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

QString ErrorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

bool Guarded(const std::function<void()>& work) noexcept
{
    try {
        work();
        return true;
    } catch (const Abort&) {
    } catch (const std::exception& error) {
        try {
            currentReporter(error);
        } catch (const std::exception&) {
            ReportOnStandardError(error);
        }
    }
    return false;
}

ErrorReporter SetErrorReporter(ErrorReporter reporter)
{
    return std::exchange(currentReporter, std::move(reporter));
}
