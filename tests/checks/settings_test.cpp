// Every setting's key is written down in one place, with its scopes and its default: any other reader uses that
// definition, so that no two readers disagree about either.
#include "support/sources.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

namespace {

/// Comments name keys as well; only code counts.
QString WithoutComments(const QString& text)
{
    static const QRegularExpression comment(R"re(//[^\n]*)re");
    return QString(text).replace(comment, QString());
}

} // namespace

TEST(Settings, EachKeyIsSpelledOutOnce)
{
    static const QRegularExpression spelled(
        R"re(\b(?:TextSetting|Switch|NumberSetting|SecretSetting)\s+\w+\s*\{\s*"([^"]+)"\s*[,}]|)re"
        R"re(\b(?:Read|Write)Setting\(\s*"([^"]+)"\s*[,)])re");
    // A key built at run time is no key of its own.
    QMap<QString, QStringList> places;
    for (const SourceFile& file : SourceFiles()) {
        const QString code = WithoutComments(file.text);
        for (const QRegularExpressionMatch& match : spelled.globalMatch(code))
            places[match.captured(1) + match.captured(2)] << file.path;
    }
    EXPECT_GT(places.size(), 50) << "The pattern no longer finds the settings.";
    for (auto key = places.cbegin(); key != places.cend(); ++key)
        EXPECT_EQ(key.value().size(), 1) << key.key().toStdString() << " is spelled out in "
                                         << key.value().join(", ").toStdString();
}
