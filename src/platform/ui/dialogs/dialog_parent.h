// The window over which a small dialog is centred.
#pragma once

#include <QApplication>

inline QWidget* DialogParent()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : QApplication::activeWindow();
}
