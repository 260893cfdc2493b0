// Expectations about texts and errors.
#pragma once

#include "platform/values/error.h"

#include <gmock/gmock.h>

/// `EXPECT_THAT(text, HasText("PESEL"))`
MATCHER_P(HasText, part, "")
{
    return QString(arg).contains(QString(part));
}

/// The message of the error that `work` raises; empty when it raises none.
inline QString ErrorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        return ErrorText(error);
    }
    return {};
}
