// How a user wants a dictionary's chooser to look, and the lists that it keeps: recently chosen and preferred items.
// The variants of one dictionary (patients by id, by PESEL, ...) share all of these.
#pragma once

#include <QStringList>

#include <vector>

class TSluDict;

/// The numbers are stored.
enum class DictView { All = 0, Folders = 1, Preferred = 2, Recent = 3 };

QString DictViewName(DictView view);

struct TDictionaryView {
    DictView type;
    bool visible = true;

    bool operator==(const TDictionaryView&) const = default;
};

QString StoredKey(DictView view);
/// "2=1^3=0^0=1": each view's key and whether it is visible, in their order.
QString GetViewsText(const std::vector<TDictionaryView>& views);
/// The `available` views as `text` orders and shows them; those that it does not name come last, hidden.
std::vector<TDictionaryView> ViewsFromText(const QString& text, std::vector<TDictionaryView> available);

/// What the settings dialog edits.
struct DictViewOptions {
    std::vector<TDictionaryView> views{}; ///< in the order of their buttons
    DictView startView = DictView::All;
    QString sortColumn{}; ///< empty for the dictionary's own order
    bool sortDescending = false;
    bool globalPreferred = false; ///< the preferred view includes the list common to all users
    bool matchAnywhere = false;   ///< otherwise the typed text matches the beginning
    bool autoFilter = false;      ///< the list follows the filter without F3
    int historySize = 10;
    int fontSize = 10;
    int windowWidth = 0; ///< 0 keeps the form's own size
    int windowHeight = 0;

    bool IsVisible(DictView view) const;
    bool operator==(const DictViewOptions&) const = default;
};

/// Owns the common preferred list and the settings saved for everybody.
constexpr int kAllUsers = -100;

enum class SettingsScope { ThisDictionary, AllDictionaries };
enum class PreferredOwner { User, Everybody };

struct PersonalLists {
    QStringList userPreferred;
    QStringList commonPreferred;
    QStringList recent;
};

class TSluDictionarySettings {
public:
    /// The defaults, for the logged-on user. The dictionary's folders must have been read.
    explicit TSluDictionarySettings(const TSluDict& dict);

    const QString& SystemCode() const { return systemCode_; }
    const QString& BaseDictName() const { return baseDictName_; }
    int UserId() const { return userId_; }

    const DictViewOptions& Options() const { return options_; }
    /// Brings the values into range, and makes sure that some view is visible and that the chooser starts on one.
    void SetOptions(DictViewOptions options);
    DictViewOptions Defaults() const;
    bool Modified() const { return options_ != stored_; }

    void Load();
    void SaveForCurrentUser(SettingsScope scope = SettingsScope::ThisDictionary);
    void SaveForUsers(const std::vector<int>& userIds, SettingsScope scope);

    PersonalLists LoadLists() const;
    void AddToHistory(const QStringList& codes) const;
    // These return how many of the codes changed the list.
    int AddToPreferred(PreferredOwner owner, const QStringList& codes) const;
    int RemoveFromPreferred(PreferredOwner owner, const QStringList& codes) const;

private:
    int ChangePreferred(const char* statement, PreferredOwner owner, const QStringList& codes) const;

    QString systemCode_;
    QString baseDictName_;
    int userId_;
    bool foldersAllowed_;
    DictViewOptions options_;
    DictViewOptions stored_;
};
