#include "platform/values/error.h"

#include <cstdio>
#include <new>
#include <typeinfo>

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
    if (const auto* shown = dynamic_cast<const Error*>(&error))
        return shown->Message();
    // What the standard library or a library below says is for the developer, in English: the user reads a Polish
    // line, and the original goes to standard error.
    std::fprintf(stderr, "%s: %s\n", typeid(error).name(), error.what());
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return "Za mało pamięci, aby wykonać tę operację.";
    return "Wystąpił nieoczekiwany błąd programu.";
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
