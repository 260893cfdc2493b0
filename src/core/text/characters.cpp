#include "core/text/characters.h"

#include <QRegularExpression>

namespace {

constexpr const char* kSmallWords[] = {" i ",  " lub ", " w ",   " z ",  " św.",  " na ",
                                       " ze ", " po ",  " van ", " de ", " vel ", " el "};
constexpr const char* kSmallPrefixes[] = {"ul.", "pl.", "al."};
constexpr const char* kCapitalEndings[] = {" I", " ZWZ", " SP", " SZP", " ZWM"};

/// II to XXIII, each only as a whole word: "Violetta" and "Ivanov" begin like numerals.
void CapitalizeNumerals(QString& name)
{
    static const QRegularExpression numeral(R"((?<= )(X?(IX|IV|VI{0,3}|I{2,3})|XI?|XXI{0,3})\b)",
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
    for (const QRegularExpressionMatch& match : numeral.globalMatch(QString(name)))
        name.replace(match.capturedStart(), match.capturedLength(), match.captured().toUpper());
}

void FixParticles(QString& name)
{
    for (const QString word : kSmallWords)
        name.replace(word, word, Qt::CaseInsensitive);
    CapitalizeNumerals(name);
    for (const QString prefix : kSmallPrefixes)
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            name.replace(0, prefix.size(), prefix);
    for (const QString ending : kCapitalEndings)
        if (name.size() > ending.size() && name.endsWith(ending, Qt::CaseInsensitive))
            name.replace(name.size() - ending.size(), ending.size(), ending);
}

} // namespace

QString PadLeftStr(const QString& text, int width, QChar pad, EmptyText empty)
{
    return text.isEmpty() && empty == EmptyText::Stays ? text : text.rightJustified(width, pad);
}

QString RemoveChars(QString text, const QString& characters)
{
    return text.removeIf([&](QChar character) { return characters.contains(character); });
}

bool IsDigitsOnly(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar character) { return character >= '0' && character <= '9'; });
}

QString CapitalizeName(const QString& text, Particles particles)
{
    QString name = text.toLower();
    for (qsizetype index = 0; index < name.size(); ++index)
        if (index == 0 || name[index - 1] == ' ' || name[index - 1] == '-')
            name[index] = name[index].toUpper();
    if (particles == Particles::Fixed)
        FixParticles(name);
    return name;
}
