// The ways in which accepting a form's data can be stopped.
#pragma once

#include "platform/values/error.h"

class Field;
class QWidget;

/// The data were refused; the focus goes to the control, or to the one that shows the field.
class EValidateError : public Error {
public:
    explicit EValidateError(const QString& message, QWidget* wrongControl = nullptr)
        : Error(message), control(wrongControl)
    {
    }
    EValidateError(const QString& message, Field& wrongField) : Error(message), field(&wrongField) {}

    QWidget* control = nullptr;
    Field* field = nullptr;
};

/// Ends an accept without a message.
class EAcceptAbort : public Abort {
public:
    enum class Then { Stay, Refresh };

    explicit EAcceptAbort(Then then = Then::Stay) : refresh(then == Then::Refresh) {}
    const char* what() const noexcept override { return "Przerwane zatwierdzenie"; }

    bool refresh;
};

/// Ends the validation early; with `passed` set it counts as passed.
class ERetry : public Error {
public:
    ERetry(const QString& message, bool countsAsPassed) : Error(message), passed(countsAsPassed) {}

    bool passed;
};

/// The accept failed and what was entered cannot be edited again.
class EReeditError : public Error {
public:
    using Error::Error;
};
