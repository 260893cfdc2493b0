// A ready interview, examination, diagnosis and recommendations to fill a visit with (schematy_wizyt_gab).
#pragma once

#include <QString>

#include <vector>

struct TSchematWizyty {
    /// Owned by the logged-on user.
    explicit TSchematWizyty(int id = 0);

    /// False when there is no such template.
    bool Load();

    /// The public ones and the user's own, by name.
    static std::vector<TSchematWizyty> LoadAvailable();
    /// Whether a template other than `id` has that name, whatever its case.
    static bool NameExists(const QString& name, int id);
    static void Delete(int id);

    int id_schematu;
    int id_uzytk;
    QString nazwa;
    QString wywiad;
    QString badanie_fiz;
    QString zalecenia;
    QString kod_rozp;
    bool czy_prywatny = false;
    /// Its empty texts also replace those of the visit.
    bool czy_uwzgledniac_puste = false;
};
