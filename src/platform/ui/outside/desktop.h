// The user's desktop: choosing files and folders, and opening them in other programs.
#pragma once

#include "platform/ui/outside/outside.h"

#include <QColor>
#include <QStringList>
#include <QUrl>

#include <optional>

struct FileRequest {
    QString caption = {};
    /// A folder, or the file to propose.
    QString path = {};
    /// "Pliki PDF (*.pdf);;Wszystkie pliki (*)"
    QString filters = {};
    /// When saving: gets the index of the filter that the user chose.
    int* chosenFilter = nullptr;
    /// When opening: a check box under the file's type, with its state before and after.
    QString optionCaption = {};
    bool* option = nullptr;
};

/// Reached as `Outside<Desktop>::Get()`. A choice is empty when the user cancels.
class Desktop {
public:
    virtual ~Desktop() = default;

    virtual std::optional<QString> ChooseFileToOpen(const FileRequest& request) = 0;
    /// Several files at once; none when the user cancels.
    virtual QStringList ChooseFilesToOpen(const FileRequest& request)
    {
        const std::optional<QString> path = ChooseFileToOpen(request);
        return path ? QStringList{*path} : QStringList();
    }
    /// A name typed without an extension gets that of the chosen filter.
    virtual std::optional<QString> ChooseFileToSave(const FileRequest& request) = 0;
    virtual std::optional<QString> ChooseFolder(const FileRequest& request) = 0;
    /// The full choice of colours, starting at `initial`; none when the user cancels.
    virtual std::optional<QColor> ChooseColour(const QColor& initial)
    {
        (void)initial;
        return std::nullopt;
    }
    /// Hands a file or a web address to its program; false when there is none.
    virtual bool Open(const QUrl& url) = 0;
};
