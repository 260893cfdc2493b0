// The product that the grouper's choice gives a visit or a stay: "^ID_POB$KOD_JEDN$version$TARYFA$TARYFA_DOD$
// STATUS_JGP^", one such service for each product chosen.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Dataset;

struct JgpProduct {
    /// The six elements of the one service chosen; empty when `message` says why there is none.
    QStringList elements = {};
    QString message = {};
};

/// A product outside the contract's plan (JGP status "1") and one that `alreadyAdded` finds among the live positions
/// (by its unit) are refused, and so is more than one service.
JgpProduct ParseJgpAnswer(QString answer, const std::function<bool(const QString& unit)>& alreadyAdded);
/// The same, against the positions of a visit or a stay: a unit is already added when one of them is live.
JgpProduct ParseJgpAnswer(const QString& answer, Dataset& positions);
