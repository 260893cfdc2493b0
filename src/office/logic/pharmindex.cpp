/*
 * Tells whether the drug database is installed and prepares its texts for display. Cleaning splits
 * a text at its ampersands, replaces the known entity at the head of a piece, and passes the plain
 * rest through the removal of trade marks. The answer about the installation is kept between calls
 * until the user logs out.
 */
#include "office/logic/pharmindex.h"

#include "core/message_box.h"
#include "core/session_events.h"
#include "data/db.h"
#include "platform/values/format.h"

namespace {

struct Entity {
    const char* name;
    const char* replacement;
    /// Dropped together with the trade marks.
    bool isMark = false;
};

// The first match wins, but the order is free: a name ends with its semicolon, so none is the
// beginning of another.
constexpr Entity kEntities[] = {
    {"&copy;", "<sup>©</sup>", true},
    {"&reg;", "<sup>®</sup>", true},
    {"&#174;", "<sup>®</sup>", true},
    {"&trade;", "<sup>™</sup>", true},
    {"&alpha;", "A", true},
    {"&empty;", " "},
    {"&beta;", "ß"},
    {"&kappa;", "K"},
    {"&mu;", "µ"},
    {"&micro;", "µ"},
    {"&le;", "<="},
    {"&ge;", ">="},
    {"&permil;", "‰"},
    {"&sect;", "§"},
    {"&deg;", "°"},
    {"&plusmn;", "±"},
    {"&frac12;", "½"},
    {"&frac14;", "¼"},
    {"&frac34;", "¾"},
    {"&apos;", "'"},
    {"&quot;", "\""},
    {"&nbsp;", "\u00A0"},
    {"&thinsp;", " "},
};

QString CleanPlainText(QString text, TradeMarks marks)
{
    // Marks may also stand in the text as plain characters, not just as entities.
    if (marks == TradeMarks::Strip)
        text.removeIf([](QChar c) { return c == u'™' || c == u'©' || c == u'®'; });
    return text;
}

/// `piece` runs from one "&" to the next. After an unknown entity all of it stays as it is.
QString CleanFromEntity(const QString& piece, TradeMarks marks)
{
    // "&reg; 5 mg" becomes "<sup>®</sup> 5 mg" when marks are kept and " 5 mg" when they are
    // stripped.
    for (const Entity& entity : kEntities) {
        if (const QLatin1String name(entity.name); piece.startsWith(name)) {
            const bool isDropped = entity.isMark && marks == TradeMarks::Strip;
            return (isDropped ? "" : entity.replacement) + CleanPlainText(piece.mid(name.size()), marks);
        }
    }
    return piece;
}

} // namespace

bool TPF_Gabinet_FunDod::IsPharmindexInstalled(WhenAbsent whenAbsent)
{
    // The next logon may be to another database.
    static std::optional<bool> installed;
    // Static, so that the subscription is made once, on the first call, and outlives it.
    static const Subscription forgetting = LoggingOut().Subscribe([] { installed.reset(); });

    // to_regclass gives NULL for a table that does not exist, where naming it in a query would
    // raise an error.
    if (!installed)
        installed = db::Scalar<bool>(R"sql(SELECT to_regclass('pharm_description') IS NOT NULL)sql");
    // Just the answer is remembered, so the message appears again on another call that asks for
    // it.
    if (!*installed && whenAbsent == WhenAbsent::Tell)
        TMessageBox::Info("Baza nie posiada informacji o słowniku leków Pharmindex");
    return *installed;
}

QString CleanPharmindexHtml(const QString& text, TradeMarks marks)
{
    if (text.trimmed().isEmpty())
        return {};
    // "5 &mu;g &lt; 6" splits into "5 ", "mu;g " and "lt; 6". The first piece had no ampersand
    // before it, so it is plain text; the others get theirs back. The result is "5 µg &lt; 6". A
    // text that starts with an ampersand gives an empty first piece.
    QStringList pieces = text.split(u'&');
    QString clean = CleanPlainText(pieces.takeFirst(), marks);
    for (const QString& piece : pieces)
        clean += CleanFromEntity(u'&' + piece, marks);
    return clean;
}

QString GetPharmindexVersionHtml()
{
    const auto version = db::FirstRow(R"sql(
        SELECT wer_sys, dt_inst::date AS data FROM zainstal_skladnik
         WHERE kod_systemu = 'UBM' AND kod_skladn_inst = 'BD_PHR')sql");
    if (!version)
        return {};
    // The version is stored text, so it is escaped before it goes into the markup.
    return Format("<P align=\"right\"><B>Wersja:</B> %s <BR><B>Data:</B> %s</P>",
                  (*version)["wer_sys"].AsString().toHtmlEscaped(), (*version)["data"]);
}
