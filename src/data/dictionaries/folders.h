// The folders by which a chooser groups a dictionary's items (slu_view_folfil).
#pragma once

#include "data/dictionaries/dict_item.h"

#include <array>

enum class FolderFilter {
    None,       ///< only groups other folders
    Expression, ///< the items that meet `condition`
    List,       ///< the items listed in slu_poz_w_filtrze
    All,
};

struct TFoldInfo {
    QString name{};
    int level = 1; ///< 1 is the top
    FolderFilter filterType = FolderFilter::None;
    QString condition{};   ///< SQL, with those of the folders above
    DictParams foldPars{}; ///< the values of :parFold1 to :parFold3
    // Of a list: its id, and the parameters for each of whose values it is kept apart.
    QString filterId{};
    std::array<bool, 3> usesPar{};
};

struct DictFolders {
    std::vector<TFoldInfo> nodes; ///< depth first
    bool defined = false;         ///< true even when a template gave no folder
    bool useParams = false;       ///< another set of parameters may give other folders
};

DictFolders LoadFolders(const QString& systemCode, const QString& dictName, const DictParams& params);
