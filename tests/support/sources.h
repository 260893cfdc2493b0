// The program's own source files, for the checks that cover all of it.
#pragma once

#include <QString>

#include <vector>

struct SourceFile {
    /// From src/: "patients/logic/merge.cpp".
    QString path;
    QString text;

    /// "path:line" of a position in the text.
    QString Where(qsizetype position) const;
};

/// The root of the checkout, which scripts/test names.
QString ProjectRoot();
std::vector<SourceFile> SourceFiles();
