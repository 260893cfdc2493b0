#include "prescriptions/prints/patient_documents.h"

QString IdentityDocumentLine(const db::Row& patient)
{
    const std::pair<const char*, const char*> documents[] = {{"Dowód osob.: ", "nr_dowosob"},
                                                             {"Paszport: ", "nr_paszport"},
                                                             {"Karta pobytu: ", "nr_kartypobytu"},
                                                             {"Dok. tożs.: ", "nr_inny_dok"}};
    for (const auto& [label, column] : documents)
        if (const QString number = patient[column].AsString(); !number.isEmpty())
            return label + number;
    return {};
}
