/*
 * Finds the interactions among the given packages and shows them as a matrix with details.
 * ShowDrugInteractions packs the packages into two lists, and Build first has ComputeInteractions
 * unpack them, question the library and fill the shared interactions_, matrix_, ranks_ and rows_.
 * Only then can the grid be built, as its columns follow the size of matrix_. A click on a cell
 * leads to ShowInteractionsOf, which refills details_ from interactions_ without asking the
 * library again.
 */
#include "prescriptions/forms/drugs/interactions_window.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/devices/drug_database_library.h"
#include "platform/ui/dialogs/progress.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"

using namespace ui;

namespace {

const QColor kDiagonal(0xC0, 0xC0, 0xC0);
// Marks the cells above the diagonal, which would only repeat the pairs below it.
const QColor kUpper(0xFD, 0xCA, 0x3B);

QString Legend()
{
    // A no-break space, because rich text would collapse ordinary spaces at the edges of a cell.
    const QString gap(QChar(0xA0));
    QStringList cells;
    for (const int rank : {0, 1, 2, 3, 4, 5}) {
        const QColor color = SeverityColor(rank);
        cells << QString("<FONT bgcolor=\"%1\" color=\"%2\">%3%4%3</FONT>")
                     .arg(color.name(), ContrastColor(color).name(), gap + gap, SeverityName(rank));
    }
    return cells.join(" ");
}

// For plain text that is put between tags: a less-than sign in it would otherwise be read as the
// start of a tag.
QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

void ShowDrugInteractions(const std::vector<PackageLabel>& packages)
{
    // The two lists run in parallel: an id and its label share an index, and ComputeInteractions
    // pairs them by it again.
    Variant::List ids;
    Variant::List labels;
    for (const PackageLabel& package : packages) {
        ids.push_back(package.package);
        labels.push_back(package.label);
    }
    ShowModalEx<TfPharmindex_Inter>(
        {.start = Op::Refresh, .allow = Op::Refresh, .extras = {Variant(ids), Variant(labels)}});
}

TfPharmindex_Inter::TfPharmindex_Inter() = default;
TfPharmindex_Inter::~TfPharmindex_Inter() = default;

void TfPharmindex_Inter::Build()
{
    SetCaption("Interakcje");
    // Must come before the columns. When nothing interacts it throws Abort, and the rest of Build
    // does not run.
    ComputeInteractions();

    std::vector<GridColumn> columns{Col{"label", 36, "Lek"}.Rich(), Col{"nr", 3, ""}.Center().Fixed()};
    // Column c1 stands for the first package of matrix_, and so on. The colour of a cell comes
    // from ranks_ through CellOf, not from the text of the cell.
    for (int column = 1; column <= static_cast<int>(matrix_.size()); ++column)
        columns.push_back(Col{QString("c%1").arg(column), 3, QString::number(column)}.Center().Fixed().Rich().Style(
            [this, column](const DataRow& row) { return CellOf(row, column); }));
    // ranga has no column of its own; it is kept in the row only to colour the severity.
    const auto severity = [](const DataRow& row) {
        const QColor background = SeverityColor(row["ranga"].AsInt());
        return CellStyle{.text = ContrastColor(background), .background = background, .bold = true};
    };
    // The link of a cell holds the two package ids with a comma between them: 120,450 is split
    // into 120 and 450 for the details.
    SetContent(Column{
        Label{Legend()},
        Grid{std::move(columns)}.On(rows_).OnLink([this](const QString& pair) {
            ShowInteractionsOf(pair.section(u',', 0, 0).toInt(), pair.section(u',', 1, 1).toInt());
        }),
        Grid{Col{"stopien", 14, "Stopień"}.Style(severity).Wrap(), Col{"substancje", 30, "Substancje"}.Rich(),
             Col{"opis", 40, "Opis"}.Rich(), Col{"zrodlo", 24, "Źródło"}.Rich()}
            .On(details_)
            .Proportional()
            .WhenEmpty("Wybierz parę leków pod przekątną.")
            .Stretch(),
    });
    SetButtons(Row{Spacer{}, Button{ActExit}.Cancels()});
    SetPreferredSize(900, 640);
    // No package has the id 0, so this call prepares the fields of details_ and leaves the grid
    // with its hint until a pair is clicked.
    ShowInteractionsOf(0, 0);
}

void TfPharmindex_Inter::ComputeInteractions()
{
    DrugDatabaseLibrary& library = drug_library::Load("Błąd ładowania biblioteki obsługującej słownik Pharmindex. \r");
    std::vector<PackageLabel> packages;
    const Variant::List ids = ExtraValue(0).AsList();
    const Variant::List labels = ExtraValue(1).AsList();
    // A text that is not a number converts to 0 and is left out as well. A missing label becomes
    // an empty one, not an error.
    if (!ids.empty() && !labels.empty())
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i].AsString().toInt() > 0)
                packages.push_back({ids[i].AsString(), i < labels.size() ? labels[i].AsString() : QString()});

    // The database and the login are the same for all the questions; the loop changes only the two
    // packages.
    InteractionRequest request{.database = db::Scalar<QString>(R"sql(SELECT current_database())sql"),
                               .login = AppCtxGeneral().GetUserName(),
                               .password = AppCtxGeneral().GetUserPassword()};
    // Fields have to be added before the dataset opens, when it is not yet known which packages
    // interact. So there is one for each package asked about, and some may stay without a grid
    // column.
    rows_.AddMemoryField("nr", FieldType::Integer);
    rows_.AddMemoryField("label", FieldType::String);
    for (size_t i = 1; i <= packages.size(); ++i)
        rows_.AddMemoryField(QString("c%1").arg(i), FieldType::String);
    rows_.Open();
    {
        // The block ends the progress display before a message can appear. Four packages count as
        // three steps, since the last one has no partner left.
        const ScopedProgress progress("Wyznaczanie interakcji...", std::max(0, static_cast<int>(packages.size()) - 1));
        for (size_t i = 0; i < packages.size(); ++i) {
            // Starting at i + 1 asks about each pair once: four packages give 3 + 2 + 1 = 6
            // questions.
            for (size_t j = i + 1; j < packages.size(); ++j) {
                request.package1 = packages[i].package.toInt();
                request.package2 = packages[j].package.toInt();
                const std::optional<QByteArray> answer = library.Interactions(request);
                // No answer at all means that the library cannot work out interactions and ends
                // the whole run; an empty answer only means that this pair has none.
                if (!answer)
                    throw Error("Błąd ładowania biblioteki obsługującej słownik Pharmindex. \r"
                                "Biblioteka nie wyznacza interakcji.");
                if (answer->trimmed().isEmpty())
                    continue;
                const int rank = ParseInteractionXml(*answer, interactions_);
                // A package gets a number only once it interacts. If of packages A, B and C only A
                // with C and B with C interact, the numbers are A 1, C 2, B 3. For the second pair
                // a is then 3 and b 2, which is why the key puts the lower first.
                const int a = AddPackageColumn(packages[i]);
                const int b = AddPackageColumn(packages[j]);
                // A new entry starts at 0. If the same pair comes up again because a package was
                // listed twice, the higher rank stays.
                int& worst = ranks_[{std::min(a, b), std::max(a, b)}];
                worst = std::max(worst, rank);
            }
            StepProgress();
        }
    }
    if (matrix_.empty()) {
        TMessageBox::Info("Brak informacji o występowaniu interakcji");
        throw Abort();
    }
    // Row n fills only the columns before it, so the first row has no links and the third has at
    // most c1 and c2. Rank 0 is still an interaction and gets a link; only -1 leaves the cell
    // empty.
    for (size_t n = 1; n <= matrix_.size(); ++n) {
        NamedValues values{{"nr", static_cast<int>(n)}, {"label", matrix_[n - 1].label}};
        for (size_t column = 1; column < n; ++column)
            if (const int rank = RankBetween(static_cast<int>(column), static_cast<int>(n)); rank >= 0)
                values.push_back({QString("c%1").arg(column),
                                  QString("<A href=\"%1,%2\"><FONT color=\"%3\">%4</FONT></A>")
                                      .arg(matrix_[column - 1].package, matrix_[n - 1].package,
                                           ContrastColor(SeverityColor(rank)).name(), QString(QChar(0x25A0)))});
        rows_.AppendRow(values);
    }
    rows_.MergeChangeLog();
    rows_.First();
}

// Numbers start at 1 and never change, as packages are only appended; the keys of ranks_ rely on
// that.
int TfPharmindex_Inter::AddPackageColumn(const PackageLabel& package)
{
    for (size_t i = 0; i < matrix_.size(); ++i)
        if (matrix_[i].package == package.package)
            return static_cast<int>(i) + 1;
    matrix_.push_back(package);
    return static_cast<int>(matrix_.size());
}

// The order of the two numbers does not matter. -1 means no interaction, which sets it apart from
// rank 0.
int TfPharmindex_Inter::RankBetween(int a, int b) const
{
    const auto found = ranks_.find({std::min(a, b), std::max(a, b)});
    return found == ranks_.end() ? -1 : found->second;
}

// In row 3, columns 1 and 2 are coloured by rank, column 3 is the diagonal and those from 4 on are
// the unused half.
CellStyle TfPharmindex_Inter::CellOf(const DataRow& row, int column) const
{
    const int line = row["nr"].AsInt();
    if (column == line)
        return {.background = kDiagonal};
    if (column > line)
        return {.background = kUpper};
    const int rank = RankBetween(column, line);
    if (rank < 0)
        return {};
    return {.text = ContrastColor(SeverityColor(rank)), .background = SeverityColor(rank)};
}

void TfPharmindex_Inter::ShowInteractionsOf(int packageA, int packageB)
{
    // The fields are added only on the first call; later calls find the dataset open.
    if (!details_.Active()) {
        for (const char* field : {"stopien", "substancje", "opis", "zrodlo"})
            details_.AddMemoryField(field, FieldType::String);
        details_.AddMemoryField("ranga", FieldType::Integer);
    }
    // Closing and opening again drops the rows of the pair shown before.
    details_.Close();
    details_.Open();
    for (const TInteraction* interaction : interactions_.FindBetween(packageA, packageB)) {
        const TInteraction::Substance& one = interaction->substances[0];
        const TInteraction::Substance& two = interaction->substances[1];
        QString description;
        if (!interaction->notes.isEmpty())
            description += Format("<B>Opis interakcji</B><BR>%s<BR>", Escaped(interaction->notes));
        // The observation stands between the two class names, so that the three read as one
        // sentence.
        if (!interaction->observation.isEmpty())
            description += Format("<B>Obserwacje</B><BR>%s %s %s<BR>", Escaped(one.className),
                                  Escaped(interaction->observation), Escaped(two.className));
        // Escaping comes before the line ends are turned into break tags; the other way round the
        // tags would show as text.
        if (!interaction->precautions.isEmpty())
            description += Format("<B>Środki ostrożności</B><BR>%s<BR>",
                                  Escaped(interaction->precautions.join("\n")).replace("\n", "<BR>"));
        details_.AppendRow({
            {"stopien", interaction->severity},
            {"ranga", interaction->severityRank},
            {"substancje", Format("<B>%s</B> (%s)<BR>%s<BR><BR><B>%s</B> (%s)<BR>%s", Escaped(one.className),
                                  Escaped(one.name), Escaped(one.classDescription), Escaped(two.className),
                                  Escaped(two.name), Escaped(two.classDescription))},
            {"opis", description},
            {"zrodlo", interaction->reference},
        });
    }
    details_.MergeChangeLog();
    details_.First();
}
