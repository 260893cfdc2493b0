// The messages that the system sends the payer: every type with its number, the setting that chooses its version and
// that setting's default, and the versions that the system writes, each made by its format's class.
#pragma once

#include "payer_export/logic/framework/exporter.h"

#include <functional>
#include <memory>

struct ExportVersion {
    /// The main version, ";" and the sub-version ("3;1.2"), or one dotted number.
    const char* version;
    std::function<std::unique_ptr<IRN_Eksporty>(int exportId)> make;
};

struct ExportType {
    const char* type;
    /// The number by which the export dialog and the schemes name it.
    int kind;
    const char* versionKey;
    /// The version when the setting is empty.
    std::function<QString()> defaultVersion;
    std::vector<ExportVersion> versions;
};

const std::vector<ExportType>& ExportTypes();

/// The setting that must name a version before a message's window opens, and how the refusal calls it.
struct VersionKey {
    const char* key;
    const char* name;
};

/// An activity of the export window: the message's number (0 for the full export, which sends several), the window's
/// title, what it needs, and its entry on the start page of the exchange with the payer.
struct ExportActivity {
    int id;
    int kind;
    const char* title;
    Right right = Right::ExportMessages;
    std::vector<VersionKey> versions = {};
    /// None without a caption.
    const char* startCaption = nullptr;
    const char* startHint = "";
    /// The unattended full export.
    bool scheduled = false;
};

const std::vector<ExportActivity>& ExportActivities();
/// The type that an activity exports, with the type's default version; empty for an activity that exports none or
/// several.
QString ExportTypeOfActivity(int activity);

/// How the export window names the export of a message type, as its reports name it; "Eksport komunikatu " and the
/// type for a type that no window exports.
QString ExportTitle(const QString& type);

/// The type of an export number; the text as it is for a number outside the table.
QString GetExportTypeCode(int kind, const QString& text = {});

/// The exporter, in the version chosen in the settings, of the message that the activity's export dialog sends.
std::unique_ptr<IRN_Eksporty> CreateExporterForActivity(int activity, int exportId);

/// `version` "DEFAULT" stands for the one chosen in the settings for the type. Raises Error for a message that the
/// system does not write.
std::unique_ptr<IRN_Eksporty> CreateExporter(const QString& type, const QString& version, int exportId);
