/*
 * Shows the sick note forms, their list and both editions of the printed note with filled-in data.
 * Each exhibit first calls AddNotes, which makes one visit and a note of each edition in it, and
 * then opens a form or prepares a printout by the id it gets back. Dates are relative to today, so
 * the notes belong to the current day whenever the exhibits are made.
 */
#include "office/forms/sick_notes/sick_leave_tab.h"
#include "office/forms/sick_notes/sick_note_form.h"
#include "office/forms/sick_notes/sick_note_list.h"
#include "office/logic/visit_lifecycle.h"
#include "office/prints/sick_notes/sick_note_printouts.h"
#include "platform/values/clock.h"
#include "support/screens/printouts.h"

namespace {

constexpr int kPatient = 150;

/// A note of each edition, in a visit of today.
std::pair<int, int> AddNotes()
{
    // The visit lasts from nine o'clock for 900 seconds, a quarter of an hour.
    const QDateTime start(Today(), QTime(9, 0));
    const int visit = TPF_Gabinet_FunDod::CreateVisit(
        {.patient = kPatient, .cell = "1", .leadingUser = 13, .start = start, .end = start.addSecs(900)});
    db::Execute("UPDATE instytucja SET nip = '1112223344' WHERE id_inst = -1");
    const auto add = [&](const char* edition) {
        // min() without grouping gives exactly one row, so one note is inserted however many
        // workplaces there are. Adding four days makes a period of five, since both ends count.
        return db::Scalar<int>(R"sql(
            INSERT INTO zwol_lekar (id_opi, id_pac, powod_kod_chor, nr_stat_choroby, data_pocz, data_konc, l_dni_zwol,
                                    czy_moze_chodzic, kod_niezd_do_pracy, dt_wyst, uzy_wyst, wersja_form,
                                    id_miejsca_pracy, nip_platnika)
            SELECT :0, :1, 'J06.9', 'J06', current_date, current_date + 4, 5, '2', 'A', current_date, 13, :2,
                   min(id_miejsca_pracy), '5260001246'
              FROM miejsca_pracy
            RETURNING id_zwol_lekar)sql",
                               visit, kPatient, edition);
    };
    // Values in braces are evaluated from left to right, so the first id belongs to edition 1 and
    // the second to edition 2.
    return {add("1"), add("2")};
}

} // namespace

TEST_F(Gallery, TfListaZwolnien)
{
    AddNotes();
    Exhibit(*OpenForm<TfListaZwolnien>(), "form-TfListaZwolnien");
}

TEST_F(Gallery, TfGabinetZwolnienieV1)
{
    const auto [first, second] = AddNotes();
    // The form takes the note's id first and the patient's last. Refresh alone opens it for
    // viewing.
    Exhibit(*OpenForm<TfGabinetZwolnienieV1>({.keys = {first, Variant(), kPatient}, .allow = Op::Refresh, .param = 1}),
            "form-TfGabinetZwolnienieV1");
}

TEST_F(Gallery, TfGabinetZwolnienieV2)
{
    const auto [first, second] = AddNotes();
    Exhibit(*OpenForm<TfGabinetZwolnienieV2>({.keys = {second, Variant(), kPatient}, .allow = Op::Refresh, .param = 1}),
            "form-TfGabinetZwolnienieV2");
}

TEST_F(Gallery, TfGabinetZwolnienia)
{
    AddNotes();
    // AddNotes returns the notes' ids but not the visit's, so the visit is read back from the
    // notes, which share it.
    const int visit = db::Scalar<int>("SELECT max(id_opi) FROM zwol_lekar");
    Exhibit(*OpenForm<TfGabinetZwolnienia>({.keys = {kPatient, visit}}), "form-TfGabinetZwolnienia");
}

TEST_F(Gallery, TrZwolnienieV1)
{
    // The flag is false for the print that is not meant for the employer.
    ExhibitPrintout(TrZwolnienieV1(false, AddNotes().first).Prepare(), "TrZwolnienieV1");
}

TEST_F(Gallery, TrZwolnienieV2)
{
    ExhibitPrintout(TrZwolnienieV2(false, AddNotes().second).Prepare(), "TrZwolnienieV2");
}
