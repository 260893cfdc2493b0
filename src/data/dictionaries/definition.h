// A dictionary's stored definition (slu_defin_sl), with aliases followed.
#pragma once

#include <QString>

enum class DictKind { Table, Memory };

/// Apart from the title these are pieces of SQL over `location`, which queries call SL; an empty one is absent.
struct TSluDefin {
    DictKind kind = DictKind::Memory;
    QString title{};
    QString location{};

    QString codeColumn{};
    QString editCodeColumn{};
    QString nameColumn{};
    QString altNameColumn{};
    QString descrColumn{};
    QString codeSortExpression{};
    bool distinct = false;

    QString fixedCondition{};
    QString userCondition{};
    QString currentCondition{};
};

bool DefinitionExists(const QString& systemCode, const QString& dictName);
TSluDefin LoadDefinition(const QString& systemCode, const QString& dictName);
