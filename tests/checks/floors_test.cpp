/*
 * Checks the layering of the sources by their include lines alone. A regular expression turns the
 * source files into a map from path to included headers. One test holds the quoted includes
 * against the folder order in kFloors, one walks the same map depth-first looking for circles, and
 * one compares angle-bracket includes with the folder that each hidden library is confined to.
 */
#include "support/sources.h"

#include <QRegularExpression>

namespace {

/// From the ground up. A file may include those of its own floor and of the floors before it.
const QStringList kFloors{"platform",   "core",          "data",         "forms",        "dictionaries", "shell",
                          "admin",      "templates",     "registers",    "patients",     "commercial",   "scheduling",
                          "office",     "prescriptions", "referrals",    "declarations", "dental",       "grouper",
                          "settlement", "payer_export",  "payer_import", "app"};

/// Each library is seen by one folder only.
const std::pair<QString, QString> kHiddenLibraries[] = {
    {"libpq", "platform/postgres/"}, {"zint", "platform/report/"},   {"libxml/", "platform/xml/"},
    {"libxslt/", "platform/xml/"},   {"archive", "platform/files/"}, {"sane/", "platform/devices/"},
    {"curl/", "platform/mail/"},     {"gmime/", "platform/mail/"},     {"gpgme", "platform/crypto/"},
};

using Includes = QMap<QString, QStringList>;

Includes IncludesOf(const char* pattern)
{
    // With MultilineOption, ^ matches at the start of every line; without it only an include on a
    // file's first line would be found.
    const QRegularExpression include(pattern, QRegularExpression::MultilineOption);
    Includes includes;
    for (const SourceFile& file : SourceFiles())
        for (const QRegularExpressionMatch& match : include.globalMatch(file.text))
            includes[file.path] << match.captured(1);
    return includes;
}

Includes OwnIncludes()
{
    return IncludesOf(R"re(^#include "(.*)")re");
}

// The index of the path's first folder: "platform/x.h" gives 0, "data/x.h" gives 2, and a folder
// missing from kFloors gives -1.
qsizetype FloorOf(const QString& path)
{
    return kFloors.indexOf(path.section('/', 0, 0));
}

bool IsLogic(const QString& path)
{
    return FloorOf(path) > FloorOf("shell") && path.section('/', 1, 1) == "logic";
}

bool MayInclude(const QString& from, const QString& included)
{
    // An unlisted folder is refused on either side, so a new top folder must be entered in kFloors
    // before its files pass.
    if (FloorOf(from) < 0 || FloorOf(included) < 0)
        return false;
    // Logic may use logic of any floor, even a higher one, but otherwise nothing above data, which
    // keeps forms out of it.
    if (IsLogic(from))
        return IsLogic(included) || FloorOf(included) <= FloorOf("data");
    // For example, patients may include commercial/logic although commercial lies higher, but not
    // commercial/forms.
    return FloorOf(included) <= FloorOf(from) || (IsLogic(included) && FloorOf(from) > FloorOf("shell"));
}

// The trail is the path from the starting file to the current one; done holds files whose includes
// are fully walked, so none is expanded twice.
void FindCircles(const Includes& includes, const QString& file, QStringList& trail, QSet<QString>& done)
{
    // With a trail of a, b, c, meeting b again reports "b -> c" and goes no deeper, which ends the
    // recursion.
    if (trail.contains(file)) {
        ADD_FAILURE() << "A circle: " << trail.mid(trail.indexOf(file)).join(" -> ");
    } else if (!done.contains(file)) {
        trail << file;
        for (const QString& included : includes.value(file))
            FindCircles(includes, included, trail, done);
        trail.removeLast();
        done << file;
    }
}

} // namespace

TEST(Floors, IncludesPointDown)
{
    const Includes includes = OwnIncludes();
    for (const auto& [file, headers] : includes.asKeyValueRange())
        for (const QString& header : headers)
            EXPECT_TRUE(MayInclude(file, header)) << file << " includes " << header;
}

TEST(Floors, NoFilesIncludeEachOtherInACircle)
{
    const Includes includes = OwnIncludes();
    QStringList trail;
    QSet<QString> done;
    for (const QString& file : includes.keys())
        FindCircles(includes, file, trail, done);
}

TEST(Floors, LibrariesStayBehindThePlatform)
{
    const Includes includes = IncludesOf("^#include <(.*)>");
    for (const auto& [file, headers] : includes.asKeyValueRange())
        for (const QString& header : headers)
            for (const auto& [library, folder] : kHiddenLibraries)
                EXPECT_TRUE(!header.startsWith(library) || file.startsWith(folder)) << file << " includes " << header;
}
