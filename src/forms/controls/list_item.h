// One line of a combo box, radio group or check list.
#pragma once

#include <QString>

#include <vector>

/// `{"Tak", "T"}` shows "Tak" and stores "T"; a lone text is its own value.
struct ListItem {
    ListItem(const char* itsOwnValue) : ListItem(QString(itsOwnValue)) {}
    ListItem(const QString& itsOwnValue) : text(itsOwnValue), value(itsOwnValue) {}
    ListItem(QString shown, QString stored) : text(std::move(shown)), value(std::move(stored)) {}

    QString text;
    QString value;
};

using ListItems = std::vector<ListItem>;
