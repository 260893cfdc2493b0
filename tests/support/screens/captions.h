// Finding the parts of a screen by what they say.
#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

/// What a label, button or group says, without markup or Alt-key marks; empty for any other widget.
QString TextOn(const QWidget& widget);

/// Ignores a closing colon, the mark of a required field and a shortcut in brackets.
bool SameCaption(const QString& shown, const QString& wanted);

/// Not hidden, though perhaps on a page that is not in front.
bool IsReachable(const QWidget& widget);

// These give null when there is none, and prefer one that is in sight.
QWidget* FindLabelled(const QWidget& screen, const QString& label);
QAbstractButton* FindButton(const QWidget& screen, const QString& caption);

/// For a failure's message.
QString ListCaptions(const QWidget& screen);
