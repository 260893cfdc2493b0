// The vendor's library of the drug database, answering from what a test gives it, for as long as it lives.
#pragma once

#include "platform/devices/drug_database_library.h"
#include "platform/values/code_page.h"

#include <map>

class SimulatedDrugLibrary : public DrugDatabaseLibrary {
public:
    /// By the pair in the order asked; a missing pair has no interactions.
    std::map<std::pair<int, int>, QByteArray> answers;
    bool decrypts = true;
    bool checksInteractions = true;
    int calls = 0;
    InteractionRequest last;

    std::optional<QString> Decrypt(const QString& stored) override
    {
        if (!decrypts)
            return std::nullopt;
        return stored.startsWith("enc:") ? stored.mid(4) : QString();
    }

    std::optional<QByteArray> Interactions(const InteractionRequest& request) override
    {
        if (!checksInteractions)
            return std::nullopt;
        ++calls;
        last = request;
        const auto found = answers.find({request.package1, request.package2});
        return found == answers.end() ? QByteArray() : found->second;
    }

    /// One answer of `ranks.size()` interactions between the two.
    static QByteArray Answer(int package1, int package2, std::initializer_list<int> ranks)
    {
        QString xml = QString("<INTERACTIONS PackageId1=\"%1\" PackageId2=\"%2\">").arg(package1).arg(package2);
        for (const int rank : ranks)
            xml += QString("<INTERACTION><ACTIVE_SUB Nr=\"1\"><NAME>Metformin</NAME><INTERCLASS><NAME>Biguanidy</NAME>"
                           "<DESC>Leki przeciwcukrzycowe</DESC></INTERCLASS></ACTIVE_SUB>"
                           "<ACTIVE_SUB Nr=\"2\"><NAME>Ramipril</NAME></ACTIVE_SUB>"
                           "<INTERNOTES>Nasila działanie.</INTERNOTES><SEVERITY><RANK>%1</RANK><DESC>Stopień %1</DESC>"
                           "</SEVERITY><PRECAUTIONS><P><DESC>Kontrolować glikemię.</DESC></P></PRECAUTIONS>"
                           "<REFERENCE><References><JournalReference><Title>Badanie</Title><Year>2001</Year>"
                           "</JournalReference></References></REFERENCE></INTERACTION>")
                       .arg(rank);
        return Encode(xml + "</INTERACTIONS>", CodePage::Windows1250);
    }

private:
    Outside<DrugDatabaseLibrary> installed_{*this};
};
