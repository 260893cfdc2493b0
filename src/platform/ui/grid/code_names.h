// The dictionary names of the codes that a grid shows, fetched ahead so that painting finds them in memory.
#pragma once

#include "platform/ui/grid/data_grid.h"

class CodeNames {
public:
    void SetSource(CodeNameSource source);
    void Forget() { dictionaries_.clear(); }
    /// Makes sure that the codes of the rows from `first` up to, but not including, `end` are known.
    void Learn(const QString& dictionary, const Field& field, int first, int end);
    /// A code that has no name stands for itself.
    QString NameOf(const QString& dictionary, const QString& code) const;

private:
    struct Known {
        CodeNameSource::Names names;
        bool complete = false;
    };

    CodeNameSource source_;
    QHash<QString, Known> dictionaries_;
};
