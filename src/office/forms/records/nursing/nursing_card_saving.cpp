/*
 * Saves the nursing card and everything that hangs on it. WriteBack first collects what was
 * changed, then applies the card and its entry, and after that writes the patient's medical data,
 * the diseases, the housemates and the drugs with statements of its own. Lists travel to the
 * server as one JSON parameter each and are unpacked into rows there. AfterAccept then settles the
 * change logs of the lists, and ActAcceptExecute closes the dialog.
 */
#include "office/forms/records/nursing/nursing_card.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace ui;

namespace {

/// What the card keeps of the patient's medical data, and the columns of pac_dane_med that it writes back.
const std::pair<const char*, const char*> kMirrored[] = {
    {"stan_zdr_czy_hbs", "nosic_wzw"},
    {"stan_zdr_chor_przeb", "przebyte_choroby"},
    {"stan_zdr_uczulenia", "uczulenia"},
    {"stan_zdr_urazy", "urazy"},
    {"stan_zdr_czy_uzal_alkohol", "uzal_alkohol"},
    {"stan_zdr_uzal_inne", "uzal_inne"},
    {"stan_zdr_czy_uzal_kawa", "uzal_kawa"},
    {"stan_zdr_czy_uzal_leki", "uzal_leki"},
    {"stan_zdr_czy_uzal_narkotyki", "uzal_narkotyki"},
    {"stan_zdr_czy_uzal_papierosy", "uzal_papierosy"},
};

} // namespace

/// In the accept's transaction: the card and the entry, then what the card keeps of the patient, its diseases,
/// housemates and constant drugs.
void TfKartaOpiekiPiel::WriteBack()
{
    // The row's status, the changed flags and the old values of the ticks are read before
    // DoApplyData, while they still describe the user's edits.
    const bool inserted = Master().UpdateStatus() == RowStatus::Inserted;
    // A change writes only what changed, so that an old card does not take back the patient's present data.
    std::vector<Variant> flags;
    bool anyChanged = false;
    // A new card passes on all ten columns, an existing one those that differ. The order of
    // kMirrored is also the order of the parameters in both statements below, so a new pair means
    // renumbering them.
    for (const auto& [column, target] : kMirrored) {
        const bool changed = inserted || Field(column).IsChanged();
        flags.push_back(changed);
        anyChanged = anyChanged || changed;
    }
    std::vector<Variant> values;
    // The kind of value is taken from the column's name: one with _czy_ in it goes as a boolean,
    // the rest as text. A column added to kMirrored has to follow this naming.
    for (const auto& [column, target] : kMirrored)
        values.push_back(QString(column).contains("_czy_") ? Variant(Field(column).AsBool())
                                                           : Variant(Field(column).AsString()));
    QJsonArray drugsOn;
    QJsonArray drugsOff;
    // Compares each tick with its stored value and notes the drugs that differ, so lines left
    // alone cause no statement. Rows hidden by a filter are visited too.
    datamgrMain.ForEachRecordUnfiltered(drugs_, [&](Dataset& row) {
        if (row.IsEmpty() || row["czy_wybrane"].AsBool() == row["czy_wybrane"].OldValue().AsBool())
            return;
        (row["czy_wybrane"].AsBool() ? drugsOn : drugsOff).append(row["id_wpisu"].AsInt());
    });

    datamgrMain.DoApplyData();
    // The keys come in the order in which the tab's EditCard passes them: card, visit of the
    // entry, patient, current visit.
    const int patient = GetKeyValue(2).AsInt();
    const Variant card = Field("id_karty").Value();

    // Parameters 1 to 10 say whether a column is to be written and 11 to 20 hold the values. For
    // urazy, fourth in kMirrored, these are :4 and :14; with the flag false the column keeps what
    // it has. The update is not run when nothing changed, and the insert follows when the update
    // met no row. That insert takes all ten values, because there is nothing to preserve.
    if (anyChanged && db::Execute(R"sql(
            UPDATE pac_dane_med
               SET nosic_wzw = CASE WHEN :1::boolean THEN :11::boolean ELSE nosic_wzw END,
                   przebyte_choroby = CASE WHEN :2::boolean THEN :12::text ELSE przebyte_choroby END,
                   uczulenia = CASE WHEN :3::boolean THEN :13::text ELSE uczulenia END,
                   urazy = CASE WHEN :4::boolean THEN :14::text ELSE urazy END,
                   uzal_alkohol = CASE WHEN :5::boolean THEN :15::boolean ELSE uzal_alkohol END,
                   uzal_inne = CASE WHEN :6::boolean THEN :16::text ELSE uzal_inne END,
                   uzal_kawa = CASE WHEN :7::boolean THEN :17::boolean ELSE uzal_kawa END,
                   uzal_leki = CASE WHEN :8::boolean THEN :18::boolean ELSE uzal_leki END,
                   uzal_narkotyki = CASE WHEN :9::boolean THEN :19::boolean ELSE uzal_narkotyki END,
                   uzal_papierosy = CASE WHEN :10::boolean THEN :20::boolean ELSE uzal_papierosy END
             WHERE id_pac = :0)sql",
                                  patient, flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6],
                                  flags[7], flags[8], flags[9], values[0], values[1], values[2], values[3], values[4],
                                  values[5], values[6], values[7], values[8], values[9]) == 0)
        db::Execute(R"sql(
            INSERT INTO pac_dane_med (id_pac, nosic_wzw, przebyte_choroby, uczulenia, urazy, uzal_alkohol, uzal_inne,
                                      uzal_kawa, uzal_leki, uzal_narkotyki, uzal_papierosy)
            VALUES (:0, :1::boolean, :2, :3, :4, :5::boolean, :6, :7::boolean, :8::boolean, :9::boolean, :10::boolean))sql",
                    patient, values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7],
                    values[8], values[9]);

    // Gathers the ticked diseases of the three lists, each marked with the code of its role from
    // kRoles.
    QJsonArray diseases;
    for (int role = 0; role < 3; ++role)
        datamgrMain.ForEachRecordUnfiltered(diseases_[size_t(role)], [&](Dataset& row) {
            if (!row.IsEmpty() && row["czy_wybrane"].AsBool())
                diseases.append(QJsonObject{
                    {"k", row["klasyf_ch"].AsString()}, {"c", row["kod_ch"].AsString()}, {"r", kRoles[role]}});
        });
    // The stored set is replaced as a whole. The delete runs even when nothing is ticked, which is
    // how unticking the last disease reaches the database.
    db::Execute(R"sql(DELETE FROM karta_opieki_piel_rozp WHERE id_karty = :0)sql", card);
    if (!diseases.isEmpty())
        db::Execute(R"sql(
            INSERT INTO karta_opieki_piel_rozp (id_karty, klasyf_ch, kod_ch, znacz_chor)
            SELECT :0, d->>'k', d->>'c', d->>'r' FROM json_array_elements(CAST(:1 AS json)) d)sql",
                    card, QString::fromUtf8(QJsonDocument(diseases).toJson(QJsonDocument::Compact)));

    // Housemates are also replaced as a whole, in the transaction of the accept. An absent birth
    // date travels as a JSON null and arrives as NULL, while empty names and degrees of kinship
    // are turned into NULL by nullif.
    QJsonArray persons;
    datamgrMain.ForEachRecordUnfiltered(persons_, [&](Dataset& row) {
        if (!row.IsEmpty())
            persons.append(QJsonObject{
                {"n", row["nazwisko"].AsString()},
                {"d", row["data_ur"].IsNull() ? QJsonValue() : row["data_ur"].AsDate().toString(Qt::ISODate)},
                {"s", row["stopien_pokrew"].AsString()}});
    });
    db::Execute(R"sql(DELETE FROM karta_opieki_piel_osoby WHERE id_karty = :0)sql", card);
    if (!persons.isEmpty())
        db::Execute(R"sql(
            INSERT INTO karta_opieki_piel_osoby (id_karty, nazwisko, data_ur, stopien_pokrew)
            SELECT :0, nullif(d->>'n', ''), CAST(d->>'d' AS date), nullif(d->>'s', '')
              FROM json_array_elements(CAST(:1 AS json)) d)sql",
                    card, QString::fromUtf8(QJsonDocument(persons).toJson(QJsonDocument::Compact)));

    // A line ticked again that is stored already stays one row.
    if (!drugsOn.isEmpty())
        db::Execute(R"sql(
            INSERT INTO karta_opieki_piel_leki (id_karty, id_wpisu)
            SELECT :0, CAST(value AS integer) FROM json_array_elements_text(CAST(:1 AS json))
            ON CONFLICT DO NOTHING)sql",
                    card, QString::fromUtf8(QJsonDocument(drugsOn).toJson(QJsonDocument::Compact)));
    // Removes the lines that were unticked, and those alone. Unlike the diseases and housemates,
    // drugs are stored by difference, so the other rows of the card remain untouched.
    if (!drugsOff.isEmpty())
        db::Execute(R"sql(
            DELETE FROM karta_opieki_piel_leki
             WHERE id_karty = :0 AND id_wpisu IN (SELECT CAST(value AS integer)
                                                    FROM json_array_elements_text(CAST(:1 AS json))))sql",
                    card, QString::fromUtf8(QJsonDocument(drugsOff).toJson(QJsonDocument::Compact)));
}

// These lists are written by WriteBack's own statements, so their change logs are merged here. The
// values just saved become the base for the next comparison, which the drugs' OldValue test relies
// on if the form stays open. Lists that were not opened are passed over.
void TfKartaOpiekiPiel::AfterAccept()
{
    for (Detail* list : {&diseases_[0], &diseases_[1], &diseases_[2], &drugs_, &persons_})
        if (list->Active())
            list->MergeChangeLog();
}

// Closes after the base class has accepted. If that throws, as when Validate aborts, the dialog
// stays open with the user's data. An embedded card has no dialog to close.
void TfKartaOpiekiPiel::ActAcceptExecute()
{
    TfABFDSetsDlg::ActAcceptExecute();
    if (!IsEmbedded())
        Close(ModalResult::Ok);
}
