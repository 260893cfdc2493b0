#include "support/database.h"
#include "support/expectations.h"
#include "support/sources.h"

#include <QRegularExpression>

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
