// Errors that are shown to the user, the silent abort, and the guard that keeps both out of Qt's frames.
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>

/// A failure whose Polish message is fit to be shown.
class Error : public std::exception {
public:
    explicit Error(QString message);

    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

/// A value does not fit the type that it was asked for.
class ConversionError : public Error {
public:
    using Error::Error;
};

/// Ends the operation without a message: the user has already been told, or has said no.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "operation aborted"; }
};

QString ErrorText(const std::exception& error);

/// Every slot, timer and posted call enters through here. Reports an error, swallows an Abort, and says whether
/// `work` ran to its end.
bool Guarded(const std::function<void()>& work) noexcept;

using ErrorReporter = std::function<void(const std::exception&)>;

/// Chooses how Guarded reports (at first: on standard error). Returns the previous reporter.
ErrorReporter SetErrorReporter(ErrorReporter reporter);
