// Hand-picked lists of a dictionary's items (slu_poz_w_filtrze), such as a user's preferred standard texts.
#pragma once

#include <QStringList>

/// Names one list; "X" stands for a parameter that it does not depend on.
struct PreferredList {
    QString systemCode;
    QString dictName;
    QString filterId;
    QString par1 = "X";
    QString par2 = "X";
    QString par3 = "X";
};

QStringList PreferredItems(const PreferredList& list);
/// True when the item was not on the list yet. A blank code is never added.
bool AddPreferredItem(const PreferredList& list, const QString& code);
/// True when the item was on the list.
bool RemovePreferredItem(const PreferredList& list, const QString& code);
