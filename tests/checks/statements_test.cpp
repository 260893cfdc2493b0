#include "support/database.h"
#include "support/expectations.h"
#include "support/sources.h"

#include <QRegularExpression>

namespace {

/// A source's text with its comments and raw strings blanked out, each character by a blank and each line kept, so
/// that positions still point into the file.
QString Blanked(const QString& text)
{
    static const QRegularExpression hidden(R"re(R"(\w*)\((.*?)\)\1"|//[^\n]*|/\*.*?\*/)re",
                                           QRegularExpression::DotMatchesEverythingOption);
    QString blanked = text;
    for (const QRegularExpressionMatch& match : hidden.globalMatch(text))
        for (qsizetype at = match.capturedStart(); at < match.capturedEnd(); ++at)
            if (blanked[at] != u'\n')
                blanked[at] = u' ';
    return blanked;
}

/// The text of a plain literal, its escapes undone.
QString Unescaped(const QString& literal)
{
    QString text;
    for (qsizetype at = 0; at < literal.size(); ++at) {
        if (literal[at] != u'\\' || at + 1 == literal.size()) {
            text += literal[at];
            continue;
        }
        const QChar next = literal[++at];
        text += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next == u'r' ? QChar(u'\r') : next;
    }
    return text;
}

} // namespace

// The demo clinic, because it has the optional tables too.
class Statements : public DemoTest {};

TEST_F(Statements, TheServerAcceptsEveryOne)
{
    const QRegularExpression statement(R"re(R"sql\((.*?)\)sql")re", QRegularExpression::DotMatchesEverythingOption);
    int checked = 0;
    for (const SourceFile& file : SourceFiles()) {
        for (const QRegularExpressionMatch& match : statement.globalMatch(file.text)) {
            const QString sql = match.captured(1);
            const bool isExample = file.text.left(match.capturedStart()).section('\n', -1).trimmed().startsWith("//");
            if (isExample)
                continue;
            if (const QString error = ErrorOf([&] { db::DefaultConnection().Describe(sql); }); !error.isEmpty())
                ADD_FAILURE() << file.Where(match.capturedStart()) << ": " << error;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

/// A statement in a plain string would escape the check above. One handed straight to the database, or one that the
/// server takes as it stands, is a whole statement; a piece that a statement is built from is left to its module.
TEST_F(Statements, NoneIsWrittenAsAPlainString)
{
    // Adjacent literals are one.
    const QRegularExpression literal(R"re((?<![\w)])"(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*)re");
    const QRegularExpression piece(R"re("((?:[^"\\\n]|\\.)*)")re");
    const QRegularExpression opening(R"re(^\s*(SELECT|INSERT|UPDATE|DELETE|WITH)\s)re",
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression placeholder(R"re(%(\d|s\b|d\b|l?\d))re");
    const QRegularExpression handedOver(
        R"re((\bdb::\w+(<[^<>]*(<[^<>]*>)?[^<>]*>)?|\bQuery|\bSetCommandText)\(\s*$)re");
    const QRegularExpression ending(R"re(^\s*[,)])re");
    // Joined to more, or filled in: a piece of a statement built at run time.
    const QRegularExpression joinedAfter(R"re(^\s*(\+|\.arg\())re");
    const QRegularExpression joinedBefore(R"re(\+\s*$)re");
    int seen = 0;
    for (const SourceFile& file : SourceFiles()) {
        const QString text = Blanked(file.text);
        for (const QRegularExpressionMatch& match : literal.globalMatch(text)) {
            QString sql;
            for (const QRegularExpressionMatch& part : piece.globalMatch(match.captured()))
                sql += Unescaped(part.captured(1));
            if (!opening.match(sql).hasMatch() || placeholder.match(sql).hasMatch() ||
                sql.simplified().count(u' ') < 1 || joinedAfter.match(text.mid(match.capturedEnd(), 20)).hasMatch() ||
                joinedBefore.match(text.left(match.capturedStart()).right(20)).hasMatch())
                continue;
            const bool whole = handedOver.match(text.left(match.capturedStart()).right(120)).hasMatch() &&
                               ending.match(text.mid(match.capturedEnd(), 40)).hasMatch();
            const QString error = ErrorOf([&] { db::DefaultConnection().Describe(sql); });
            if (whole || error.isEmpty())
                ADD_FAILURE() << file.Where(match.capturedStart()) << ": a whole statement in a plain string, "
                              << "which the check above never sees; write it as a raw string"
                              << (error.isEmpty() ? QString() : ". The server says: " + error) << "\n  "
                              << sql.simplified();
            ++seen;
        }
    }
    EXPECT_GT(seen, 0);
}
