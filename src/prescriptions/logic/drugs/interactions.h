// Interactions between packages of the Pharmindex database, as the vendor's library reports them for each pair.
#pragma once

#include <QColor>
#include <QStringList>

#include <memory>
#include <vector>

struct TInteraction {
    struct Substance {
        QString number;
        QString name;
        QString className;
        QString classDescription;
    };

    int number = 0;
    int package1 = 0;
    int package2 = 0;
    Substance substances[2];
    QString notes;
    int severityRank = 0;
    QString severity;
    QString likelihood;
    QString observation;
    QStringList precautions;
    /// Markup.
    QString reference;
};

class TInteractions {
public:
    /// Numbered from 1; null without adding when either id is not above 0.
    TInteraction* AddInteraction(int package1, int package2);
    /// Those of the pair in either order, in list order; every one when both are 0.
    std::vector<const TInteraction*> FindBetween(int a, int b) const;
    int Count() const { return static_cast<int>(items_.size()); }

private:
    std::vector<std::unique_ptr<TInteraction>> items_;
};

/// Adds the interactions of one answer of the library, which is in the Windows code page, and gives the highest
/// severity met: 0 for an empty answer. Raises "Błąd składni struktury interakcji" for one that cannot be read.
int ParseInteractionXml(const QByteArray& answer, TInteractions& interactions);

/// The background of a severity, and the colour of text on it.
QColor SeverityColor(int rank);
QColor ContrastColor(const QColor& background);
/// "Brak danych", "Słaba"... as the legend names them.
QString SeverityName(int rank);
