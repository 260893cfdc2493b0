/*
 * Holds how one user views one dictionary and reads and writes that user's item lists. The
 * constructor reduces the dictionary's name to a base name, so variants of a dictionary share
 * settings and lists. Options from the defaults, the database or a caller all pass through
 * Normalised before they are kept. Load and the save methods leave stored_ equal to options_. The
 * list methods go straight to the database and do not change the options.
 */
#include "data/dictionaries/view_settings.h"

#include "core/app_context.h"
#include "data/db.h"
#include "data/dictionaries/dictionary.h"
#include "data/settings/setting.h"

namespace {

QString BaseNameOf(const QString& dictName)
{
    // "PACJENCI_PESEL" becomes "PACJENCI", while a name not listed is returned unchanged. The
    // match is case-sensitive. The result is a key in the database, so changing an entry leaves
    // rows saved under the former base name unread.
    static const QHash<QString, QString> kVariants{
        {"FUN_OCH_ZDR_KOD_2", "FUN_OCH_ZDR_KOD"},
        {"INST_KOD_SWIADCZ", "INSTYTUCJA"},
        {"INST_NIP", "INSTYTUCJA"},
        {"INST_REGON", "INSTYTUCJA"},
        {"KOD_CHOR^ICD10", "KOD_CHOR"},
        {"KOD_PROC^ICD94", "KOD_PROC^ICD9"},
        {"MS_SZKOLY_REGON", "MS_SZKOLY"},
        {"PACJENCI_DODID", "PACJENCI"},
        {"PACJENCI_PESEL", "PACJENCI"},
        {"PERSONEL_NRP", "PERSONEL"},
        {"PERSONEL_PESEL", "PERSONEL"},
        {"PERSONEL_POZ", "PERSONEL"},
        {"PS_UMOWY^POZ", "PS_UMOWY"},
        {"PS_UMOWY^POZAOS", "PS_UMOWY"},
        {"SZCZEPIENIA^KAL", "SZCZEPIENIA"},
        {"T_INSTYTUCJI_SWIAD", "T_INSTYTUCJI"},
        {"TER_R_WYD^PAR1", "TER_R_WYDARZ"},
        {"UZYTK^PERS_NRP", "UZYTK^PERS"},
        {"UZYTK^PERS_PESEL", "UZYTK^PERS"},
        {"ZAOPATRZ_PRZEDM^SP", "ZAOPATRZ_PRZEDM"},
        {"ZASOB^MIE^PAR1", "ZASOB^MIE"},
        {"ZASOB^OSO^PAR1", "ZASOB^OSO"},
    };
    return kVariants.value(dictName, dictName);
}

bool FoldersExcluded(const QString& baseName)
{
    // The base name is compared, so "INST_NIP" is excluded too, by way of "INSTYTUCJA".
    return QStringList{"MIEJSC", "MS_SZKOLY", "INSTYTUCJA"}.contains(baseName, Qt::CaseInsensitive);
}

bool CommonPreferredByDefault(const QString& baseName)
{
    return QStringList{"TERYT", "MIEJSC", "MS_SZKOLY", "FUN_OCH_ZDR_KOD", "KOD_CHOR", "KOD_PROC^ICD9"}.contains(
        baseName, Qt::CaseInsensitive);
}

// Brings options into a usable state: a font size of 4 becomes 6 and a history of 500 becomes 100.
// Visibility is settled before the start view, which depends on it.
DictViewOptions Normalised(DictViewOptions options)
{
    constexpr int kLargestWindow = 32767;
    options.fontSize = std::clamp(options.fontSize, 6, 72);
    options.historySize = std::clamp(options.historySize, 0, 100);
    options.windowWidth = std::clamp(options.windowWidth, 0, kLargestWindow);
    options.windowHeight = std::clamp(options.windowHeight, 0, kLargestWindow);

    if (std::ranges::none_of(options.views, &TDictionaryView::visible))
        for (TDictionaryView& view : options.views)
            view.visible = view.type == DictView::All;

    // The start view must be a visible one. Candidates are tried until one is: with only Recent
    // visible and Folders asked for, it moves through All, Folders and Preferred to Recent. A
    // stored number that matches no view is replaced in the same way.
    for (const DictView fallback : {DictView::All, DictView::Folders, DictView::Preferred, DictView::Recent})
        if (!options.IsVisible(options.startView))
            options.startView = fallback;
    return options;
}

} // namespace

QString DictViewName(DictView view)
{
    // The names must stand in the numeric order of DictView; at() throws for a value beyond them.
    static constexpr std::array kNames{"Wszystkie", "Foldery", "Preferowane", "Ostatnio wybierane"};
    return kNames.at(static_cast<size_t>(view));
}

QString StoredKey(DictView view)
{
    // Saved texts hold the enumerator's number, so renumbering DictView would change what they
    // mean.
    return QString::number(static_cast<int>(view));
}

QString GetViewsText(const std::vector<TDictionaryView>& views)
{
    // "2=1^0=0" puts view 2 first and visible, then view 0 hidden; the order of the pairs keeps
    // the order of the views.
    QStringList pairs;
    for (const TDictionaryView& view : views)
        pairs << StoredKey(view.type) + (view.visible ? "=1" : "=0");
    return pairs.join('^');
}

// Reads what GetViewsText writes, limited to the available views. Each match is erased from the
// local copy, so repeats and unknown numbers are ignored, and what remains is appended hidden.
// With views 2, 3 and 0 available, "0=1^2=0^0=0" gives 0 visible, then 2 and 3 hidden. An empty
// text hides them all, after which Normalised shows All.
std::vector<TDictionaryView> ViewsFromText(const QString& text, std::vector<TDictionaryView> available)
{
    std::vector<TDictionaryView> views;
    for (const QString& pair : text.split('^')) {
        const auto named = std::ranges::find(available, pair.section('=', 0, 0),
                                             [](const TDictionaryView& view) { return StoredKey(view.type); });
        if (named != available.end()) {
            views.push_back({named->type, pair.section('=', 1) == "1"});
            available.erase(named);
        }
    }
    for (const TDictionaryView& rest : available)
        views.push_back({rest.type, false});
    return views;
}

bool DictViewOptions::IsVisible(DictView view) const
{
    // Type and visibility are compared together, so a hidden view counts the same as an absent
    // one.
    return std::ranges::find(views, TDictionaryView{view, true}) != views.end();
}

// Members are initialised in the order of their declaration, not of this list. foldersAllowed_
// reads baseDictName_ and Defaults() reads both, so the class must declare them in this order. The
// user's stored options are not read until Load.
TSluDictionarySettings::TSluDictionarySettings(const TSluDict& dict)
    : systemCode_(dict.GetSystemCode()),
      baseDictName_(BaseNameOf(dict.GetDictName())),
      userId_(AppCtxGeneral().GetUserId()),
      foldersAllowed_(dict.HasFolders() && !FoldersExcluded(baseDictName_)),
      options_(Defaults()),
      stored_(options_)
{
}

void TSluDictionarySettings::SetOptions(DictViewOptions options)
{
    options_ = Normalised(std::move(options));
}

DictViewOptions TSluDictionarySettings::Defaults() const
{
    DictViewOptions options{
        .views = {{DictView::Preferred}, {DictView::Recent}, {DictView::All}},
        .startView = static_cast<DictView>(NumberSetting{"SYSTEM.SLU\\DOMYSLNY_WIDOK", "USX"}()),
        .globalPreferred = CommonPreferredByDefault(baseDictName_),
        .autoFilter = Switch{"SYSTEM.SLU\\AUTO_FILTR", "USX"}(),
    };
    // Folders must join before Normalised runs, or a configured start view of Folders would be
    // replaced.
    if (foldersAllowed_)
        options.views.push_back({DictView::Folders});
    return Normalised(options);
}

void TSluDictionarySettings::Load()
{
    // The defaults remain when no row is stored. Their views are also the list that ViewsFromText
    // may choose from, so a stored Folders view is dropped where folders are not allowed.
    options_ = Defaults();
    for (const db::Row& row :
         db::Rows(R"sql(SELECT * FROM slu_PobierzUstawienia(:0, :1, :2))sql", systemCode_, baseDictName_, userId_)) {
        SetOptions({
            .views = ViewsFromText(row["r_Widoki"].AsString(), options_.views),
            .startView = static_cast<DictView>(row["r_PoczWidok"].AsInt()),
            .sortColumn = row["r_KolumnaSort"].AsString(),
            .sortDescending = row["r_KolejnoscSort"].AsInt() == 1,
            .globalPreferred = row["r_CzyGlobalnePref"].AsBool(),
            .matchAnywhere = row["r_TypFiltrowania"].AsInt() == 1,
            .autoFilter = row["r_CzyAutoFiltr"].AsBool(),
            .historySize = row["r_RozmiarHistorii"].AsInt(),
            .fontSize = row["r_RozmiarCzcionki"].AsInt(),
            .windowWidth = row["r_SzerokoscOkna"].AsInt(),
            .windowHeight = row["r_WysokoscOkna"].AsInt(),
        });
    }
    stored_ = options_;
}

void TSluDictionarySettings::SaveForCurrentUser(SettingsScope scope)
{
    SaveForUsers({userId_}, scope);
}

void TSluDictionarySettings::SaveForUsers(const std::vector<int>& userIds, SettingsScope scope)
{
    // Fills both the system code and the dictionary name when the scope is all dictionaries.
    const QString kEveryDictionary = "XXX";
    const bool all = scope == SettingsScope::AllDictionaries;
    // unnest calls the function once per user id, all in one statement. The values are bound by
    // position, with the font size last as :13, after the window's width and height.
    db::Execute(R"sql(
        SELECT slu_ZapiszUstawienia(:0, :1, id, :3, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13)
          FROM unnest(:2::integer[]) id)sql",
                all ? kEveryDictionary : systemCode_, all ? kEveryDictionary : baseDictName_, userIds,
                GetViewsText(options_.views), static_cast<int>(options_.startView), options_.sortColumn,
                options_.sortDescending, options_.globalPreferred, options_.matchAnywhere, options_.autoFilter,
                options_.historySize, options_.windowWidth, options_.windowHeight, options_.fontSize);
    // Not reached when the statement throws, so stored_ then keeps its earlier value.
    stored_ = options_;
}

PersonalLists TSluDictionarySettings::LoadLists() const
{
    PersonalLists lists;
    // One query fills three lists: wybierana separates recent items from preferred ones, and
    // id_uzytk separates common preferred items from the user's own. Recent items are read for
    // this user only.
    for (const db::Row& row : db::Rows(R"sql(
        SELECT kod_pozycji, FALSE AS wybierana, id_uzytk FROM slu_poz_preferowane
         WHERE kod_systemu = :0 AND id_slow = :1 AND id_uzytk IN (:2, :3)
        UNION ALL
        SELECT kod_pozycji, TRUE, id_uzytk FROM slu_poz_wybierane
         WHERE kod_systemu = :0 AND id_slow = :1 AND id_uzytk = :2)sql",
                                       systemCode_, baseDictName_, userId_, kAllUsers)) {
        QStringList& preferred = row["id_uzytk"] == kAllUsers ? lists.commonPreferred : lists.userPreferred;
        (row["wybierana"].AsBool() ? lists.recent : preferred) << row["kod_pozycji"].AsString();
    }
    return lists;
}

void TSluDictionarySettings::AddToHistory(const QStringList& codes) const
{
    // The function runs once per code and is given the history size each time.
    db::Execute(R"sql(SELECT slu_DodajDoHistorii(:0, :1, :2, kod, :4) FROM unnest(:3::text[]) kod)sql", systemCode_,
                baseDictName_, userId_, codes, options_.historySize);
}

int TSluDictionarySettings::AddToPreferred(PreferredOwner owner, const QStringList& codes) const
{
    // The WHERE clause does the work by calling the function for each code, and the count covers
    // those for which it returned true: two out of three codes give 2.
    return ChangePreferred(
        R"sql(SELECT count(*) FROM unnest(:3::text[]) kod WHERE slu_DodajDoPreferowanych(:0, :1, :2, kod))sql", owner,
        codes);
}

int TSluDictionarySettings::RemoveFromPreferred(PreferredOwner owner, const QStringList& codes) const
{
    return ChangePreferred(
        R"sql(SELECT count(*) FROM unnest(:3::text[]) kod WHERE slu_UsunZPreferowanych(:0, :1, :2, kod))sql", owner,
        codes);
}

int TSluDictionarySettings::ChangePreferred(const char* statement, PreferredOwner owner, const QStringList& codes) const
{
    // Common items are stored under kAllUsers, the id by which LoadLists recognises them. Both
    // statements must number the owner as :2 and the codes as :3.
    return db::Scalar<int>(statement, systemCode_, baseDictName_, owner == PreferredOwner::User ? userId_ : kAllUsers,
                           codes);
}
