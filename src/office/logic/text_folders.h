// The folders of the standard texts (tekst_std). Each kind of text has its own.
#pragma once

#include <QString>

#include <vector>

struct TextFolder {
    // These two are not stored; they only select texts.
    static constexpr int kAll = 0;
    static constexpr int kPreferred = -1;

    int id = kAll;
    int parent = kAll;
    QString name = {};
};

/// Those that the logged-on user may see.
std::vector<TextFolder> LoadTextFolders(const QString& kind);
TextFolder AddTextFolder(const QString& kind, int parent);
void RenameTextFolder(int folder, const QString& name);

// Both reach into the sub-folders.
bool HoldsPrivateTextsOfOthers(const QString& kind, int folder);
void DeleteTextFolder(int folder);
