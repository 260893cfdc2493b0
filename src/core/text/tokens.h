// Taking texts apart and putting them together. Tokens and positions are counted from 0.
#pragma once

#include <QStringList>

#include <functional>
#include <optional>

/// Empty when there are fewer tokens.
QString GetToken(const QString& text, const QString& delimiter, int index);
/// From the start of that token to the end of the text.
QString GetTextFromToken(const QString& text, const QString& delimiter, int index);
QString GetLine(const QString& text, int index);
/// Where the `count`-th occurrence starts; -1 when there are fewer.
int PosOfNth(const QString& part, const QString& text, int count);
/// Keeps empty items, except one after a final delimiter.
QStringList SplitToList(const QString& text, const QString& delimiter);

/// Ignores the case, and the blanks round `value`.
bool IsInCommaList(const QString& value, const QString& list);
/// Translates by "key,value,key,value[,default]": "K" by "M,1,K,2,9" is "2". Without a default an unknown value stays.
QString DecodeValue(const QString& value, const QString& list);
/// Without the separator when either part is empty.
QString JoinWithSeparator(const QString& first, const QString& separator, const QString& second);
/// The parts that are not empty, joined by the separator.
QString JoinGiven(QStringList parts, const QString& separator = " ");
/// Stored texts break their lines with CR LF, and the entries of a prescription with LF CR; a printed text breaks
/// them with LF alone.
QString WithLfBreaks(QString text);
/// Its blanks made ones that a printed line does not break at: a telephone number stays whole.
QString Unbroken(QString text);

struct TokenDelimiters {
    QString start;
    /// Empty: the token runs to the next `start`, or to the end of the text.
    QString end = {};
};
enum class OldContent { Dropped, KeptInFront };

/// Replaces what stands between the next pair of delimiters at or after `from`, and gives the position after it;
/// nothing when there is no further token. Without `from` a text that does not begin with `start` begins with a token.
std::optional<int> ReplaceDelimitedToken(QString& text, std::optional<int> from, const QString& replacement,
                                         const TokenDelimiters& delimiters, OldContent old = OldContent::Dropped);

enum class Rescan { No, Yes };
/// Gives the replacement of an expression together with its brackets, or nothing to leave it as it is.
using BracketReplacer = std::function<std::optional<QString>(const QString& expression)>;

/// Inner expressions go first. With Rescan::Yes brackets inside a replacement are expanded too.
QString ReplaceBracketedExpressions(QString text, QChar opening, QChar closing, const BracketReplacer& replacer,
                                    Rescan rescan = Rescan::No);
