// The optional drug database Pharmindex: whether it is there, and its texts made fit to show.
#pragma once

#include <QString>

namespace TPF_Gabinet_FunDod {

enum class WhenAbsent { Silent, Tell };

/// The database is asked once in a session.
bool IsPharmindexInstalled(WhenAbsent whenAbsent = WhenAbsent::Silent);

} // namespace TPF_Gabinet_FunDod

enum class TradeMarks { Keep, Strip };

/// Replaces the entities that the drug database uses; unknown ones stay.
QString CleanPharmindexHtml(const QString& text, TradeMarks marks = TradeMarks::Keep);

/// A paragraph with the version and date of the drug data; empty when they are not recorded.
QString GetPharmindexVersionHtml();
