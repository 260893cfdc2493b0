/*
 * Keeps the nursing card consistent while it is edited and checks it before it is saved.
 * SetUpRules hangs handlers on the fields, driven by the answer and exclusion tables, and the
 * remaining methods are what those handlers and the form's buttons run. Handlers change other
 * fields, which raises further handlers, so quiet_ marks changes made by a rule and filling_ marks
 * values that are not the user's edits. The order in which SetUpRules attaches the handlers
 * matters, because the exclusions wrap what is already there.
 */
#include "office/forms/records/nursing/nursing_card.h"

#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "office/prints/records/card_answers.h"

using namespace ui;

namespace {

// The housemates are on AnswerPage(2), yet ShowPage counts the first page as 0, so this number is
// one higher than the answer page's index.
constexpr int kHomePage = 3;

} // namespace

/// The pairs, the answers that exclude each other, and those that depend on a flag.
void TfKartaOpiekiPiel::SetUpRules()
{
    // Runs the work unless a rule is already running. Setting the other box of a pair raises that
    // box's own handler, which would otherwise react to a change the user did not make. The flag
    // is also reset when the work throws, or the pairs would stop reacting.
    const auto quietly = [this](const std::function<void()>& work) {
        if (quiet_)
            return false;
        quiet_ = true;
        try {
            work();
        } catch (...) {
            quiet_ = false;
            throw;
        }
        quiet_ = false;
        return true;
    };
    // Collected by flag, because one flag can govern several columns and has one handler for them.
    // A single inversion is kept for each flag, the last one read, so answers sharing a flag must
    // agree on it.
    std::map<QString, std::vector<QString>> dependents;
    std::map<QString, bool> inverted;
    for (const CardAnswer* answer : nursing_card::AllAnswers()) {
        if (answer->enabledBy) {
            dependents[answer->enabledBy].push_back(answer->column);
            inverted[answer->enabledBy] = answer->inverted;
        }
        if (answer->kind != AnswerKind::Pair)
            continue;
        const QString column = answer->column;
        const QString second = answer->secondField;
        // Keeps a pair in one of three states: first, second or unanswered. Ticking the second box
        // when the values are true and false gives false and true. Unticking it then leaves both
        // false, which is turned into null for both, so that no answer is not stored as two
        // refusals.
        const auto changed = [this, quietly, column, second](bool firstBox) {
            quietly([&] {
                ::Field& box = Field(firstBox ? column : second);
                ::Field& other = Field(firstBox ? second : column);
                if (box.AsBool()) {
                    other = false;
                } else if (!other.AsBool()) {
                    Field(column) = Variant::Null();
                    Field(second) = Variant::Null();
                }
            });
        };
        Field(column).onChange = [changed] { changed(true); };
        Field(second).onChange = [changed] { changed(false); };
    }
    // The names and the inversion are copied into the handler, since both maps end with this
    // method. It clears the dependent columns when the flag takes the value that disables them:
    // with inversion false, when the flag is unticked.
    for (const auto& [flag, columns] : dependents)
        Field(flag).onChange = [this, flag = flag, columns = columns, inverse = inverted[flag]] {
            if (Field(flag).AsBool() == inverse)
                for (const QString& column : columns)
                    Field(column).SetIfChanged(Variant::Null());
        };
    // The exclusions come after the pairs and flags because they save the handler found on the
    // field and call it first. Attached earlier, they would be lost to the plain assignments
    // above.
    for (const nursing_card::Exclusion& exclusion : nursing_card::Exclusions()) {
        const auto bind = [this](const std::vector<const char*>& these, const std::vector<const char*>& those) {
            for (const char* field : these) {
                Event<void(::Field&)> previous = Field(field).onChange;
                Field(field).onChange = [this, previous, field, those](::Field& changed) {
                    previous(changed);
                    // The excluded fields become null, not ticked, so their own handlers find
                    // nothing to exclude and the chain ends there. Each exclusion is bound in both
                    // directions.
                    if (Field(field).AsBool())
                        for (const char* other : those)
                            Field(other).SetIfChanged(Variant::Null());
                };
            }
        };
        bind(exclusion.one, exclusion.other);
        bind(exclusion.other, exclusion.one);
    }
    // A weight or height changed by hand no longer belongs to the recorded measurement date, so
    // the date is dropped. While filling_ is set the date stays.
    for (const char* measured : {"stan_zdr_waga", "stan_zdr_wzrost"})
        Field(measured).onChange = [this] {
            if (!filling_)
                Field("stan_zdr_data_pomiaru_antrop").SetIfChanged(Variant::Null());
        };
    Field("opiekun_id_inst").onChange = [this] { InstitutionChanged(); };
    Field("war_byt_liczba_osob").onChange = [this] { HousematesCounted(); };
    for (int role = 0; role < 3; ++role)
        diseases_[size_t(role)]["czy_wybrane"].onChange = [this, role] { DiseaseTicked(role); };
}

// Copies the name and telephone of a patient chosen from the register. No link to that patient is
// kept, and the degree of kinship is left as it is.
void TfKartaOpiekiPiel::ChooseCarer()
{
    const auto chosen = Slu().ChooseItem("QOLT&PACJENCI_MOD");
    if (!chosen)
        return;
    const auto carer = db::FirstRow(
        R"sql(SELECT nazwisko || ' ' || imiona AS nii, telefon FROM pacjent WHERE id_pac = :0)sql", chosen->code);
    if (carer)
        dsetMain.Set({{"opiekun_nii", (*carer)["nii"]}, {"opiekun_telefon", (*carer)["telefon"]}});
}

// Fills the current row of the housemates and posts it at once. If the choice is given up or the
// patient is not found, the row stays as it was.
void TfKartaOpiekiPiel::ChooseHousemate()
{
    const auto chosen = Slu().ChooseItem("QOLT&PACJENCI_MOD");
    if (!chosen)
        return;
    const auto person = db::FirstRow(
        R"sql(SELECT data_ur, nazwisko || ' ' || imiona AS nii FROM pacjent WHERE id_pac = :0)sql", chosen->code);
    if (!person)
        return;
    persons_.Set({{"data_ur", (*person)["data_ur"]}, {"nazwisko", (*person)["nii"]}});
    persons_.Post();
}

void TfKartaOpiekiPiel::ChooseInstitution()
{
    if (const auto chosen = Slu().ChooseItem("QOLT&INSTYTUCJA"))
        Field("opiekun_id_inst") = chosen->code;
}

// Copies the institution's data to the card. Without an id, or when no institution has it, the
// three fields get empty strings, so the data of the previous one do not stay behind.
void TfKartaOpiekiPiel::InstitutionChanged()
{
    std::optional<db::Row> found;
    if (!Field("opiekun_id_inst").IsNull())
        found = db::FirstRow(R"sql(
            SELECT adres_as_string(adr_ulica_nr, NULL, NULL, adr_kod_poczt, adr_miejsc) AS adres, nazwa, ofic_tel
              FROM instytucja WHERE id_inst = :0)sql",
                             Field("opiekun_id_inst"));
    const auto text = [&](const char* column) { return Variant(found ? (*found)[column].AsString() : QString()); };
    dsetMain.Set({{"opiekun_adres_inst", text("adres")},
                  {"opiekun_nazwa_inst", text("nazwa")},
                  {"opiekun_telefon_inst", text("ofic_tel")}});
}

// Appends the chosen disease as a line of its own. The break goes in front when there is text that
// does not already end with one, so the first disease starts without an empty line.
void TfKartaOpiekiPiel::AddDiseaseTo(const QString& field)
{
    const auto chosen = Slu().ChooseItem("QOLT&KOD_CHOR");
    if (!chosen)
        return;
    QString text = Field(field).AsString();
    if (!text.isEmpty() && !text.endsWith("\r\n"))
        text += "\r\n";
    Field(field) = text + chosen->code + " - " + chosen->name;
}

/// The list gets as many rows as the count says, losing the rows at the cursor first.
void TfKartaOpiekiPiel::HousematesCounted()
{
    if (!persons_.Active())
        return;
    // A negative count is treated as zero.
    const int wanted = std::max(0, Field("war_byt_liczba_osob").AsInt());
    const int held = persons_.IsEmpty() ? 0 : persons_.RecNo();
    persons_.DisableControls();
    try {
        while (persons_.RecordCount() > wanted)
            persons_.Delete();
        while (persons_.RecordCount() < wanted)
            persons_.AppendRow({{"nazwisko", Variant::Null()}});
        // The cursor returns to its former position, or to the last row if the list became
        // shorter. With five rows, the cursor on 4 and three wanted, it lands on min(4, 2) = 2.
        if (!persons_.IsEmpty())
            persons_.MoveTo(std::min(held, persons_.RecordCount() - 1));
    } catch (...) {
        persons_.EnableControls();
        throw;
    }
    persons_.EnableControls();
}

/// A disease has one role on a card.
void TfKartaOpiekiPiel::DiseaseTicked(int role)
{
    Dataset& ticked = diseases_[size_t(role)];
    if (quiet_ || !ticked["czy_wybrane"].AsBool())
        return;
    const QString classification = ticked["klasyf_ch"].AsString();
    const QString code = ticked["kod_ch"].AsString();
    quiet_ = true;
    for (int other = 0; other < 3; ++other) {
        if (other == role)
            continue;
        Dataset& list = diseases_[size_t(other)];
        if (!list.Active() || list.IsEmpty())
            continue;
        // The search moves the other list's cursor over all its rows, so the place is kept and
        // restored and the controls are held still meanwhile.
        const Bookmark place = list.GetBookmark();
        list.DisableControls();
        for (int row = 0; row < list.RecordCount(); ++row) {
            list.MoveTo(row);
            if (list["czy_wybrane"].AsBool() && list["klasyf_ch"] == classification && list["kod_ch"] == code) {
                list.Set({{"czy_wybrane", false}});
                list.Post();
            }
        }
        list.GotoBookmark(place);
        list.EnableControls();
    }
    quiet_ = false;
}

void TfKartaOpiekiPiel::Validate()
{
    // The page is opened before the refusals, so that the field they point to is on view.
    if (Field("id_lekarza_poz").IsNull() || Field("id_pielegniarki_poz").IsNull())
        ShowPage(0);
    Refuse(Field("id_lekarza_poz").IsNull(), "dane_lekarza", "Brak deklaracji do lekarza POZ.");
    Refuse(Field("id_pielegniarki_poz").IsNull(), "dane_pielegniarki", "Brak deklaracji do pielęgniarki POZ.");
    if (!persons_.Active())
        return;
    // Missing data of housemates can be accepted by the user. The question comes at the first
    // incomplete row, and a yes ends the whole check, so it is not repeated for further rows. A no
    // leaves the cursor on that row, opens its page and aborts the saving.
    for (int row = 0; row < persons_.RecordCount(); ++row) {
        persons_.MoveTo(row);
        if (!persons_["nazwisko"].IsBlank() && !persons_["data_ur"].IsNull())
            continue;
        if (TMessageBox::ConfirmWarning("Brak nazwiska i imienia i/lub daty urodzenia osoby współzamieszkującej. "
                                        "Dane te są wymagane przez rozporządzenie o dokumentacji medycznej.\r\n\r\n"
                                        "Kontynuować?"))
            return;
        ShowPage(kHomePage);
        throw Abort();
    }
}
