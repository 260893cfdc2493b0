// The SQL that is put together from a table dictionary's definition. Every query names its columns kod, naz and, where
// the dictionary has them, kod_mnem, naz_alt and opis.
#pragma once

#include "data/dictionaries/definition.h"
#include "data/dictionaries/dict_item.h"
#include "platform/postgres/result.h"
#include "platform/postgres/statement.h"

/// Joins the conditions that are not empty with AND; empty when all are.
QString AllOf(const QStringList& conditions);

/// Those of naz_alt and opis that the dictionary has, for a select list.
QStringList DetailColumns(const TSluDefin& defin);

/// The values of :par1 to :par3 and of :parUser, the logged-on user.
db::Params DictQueryParams(const DictParams& params);

/// All current items.
QString ItemsQuery(const TSluDefin& defin, DictOrder order);
/// The items in the first `rows` current rows that the server comes across, in code order. The column `wiersze` says
/// how many of those rows each item stands for.
QString FirstItemsQuery(const TSluDefin& defin, int rows);

// The items whose code (edit code) is :0, current or not; the column `aktualny` tells which.
QString QueryByCode(const TSluDefin& defin);
QString QueryByEditCode(const TSluDefin& defin);

/// Only kod, naz and aktualny, of the rows that meet `condition`, current or not.
QString NamesQuery(const TSluDefin& defin, const QString& condition);

TDictItem ItemOf(const db::Row& row);
