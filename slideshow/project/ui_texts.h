#pragma once
// Fotavia's interface texts: one value per key of the language file "Languages/Mivo_JPN.lang",
// filled once at start with the file's value or the built-in English text, and the fixed
// Japanese texts that have no key.
//
// Values are taken as the INI layer returns them (trimmed, one pair of enclosing quotes
// removed) and cut to 2047 characters; "&" accelerators and placeholders such as "%s" or
// "%.2f" stay for the caller, who fills them only through texts::formatText() (the texts come
// from outside the program). A key present with an empty value gives an empty text.
//
// Threads: loadUiTexts() runs on the main thread before any window exists; any thread may read
// afterwards.

#include <QHash>
#include <QString>
#include <QStringView>

#include <array>

namespace ini {
class IniDocument;
}

namespace project {

struct UiTextKey {
    const char* section;
    const char* key;
    const char* english; // UTF-8
};

// Keys in the order the loader reads them; "Dialog"/"Error" twice (two variables share it).
inline constexpr int kUiTextKeyCount = 301;
extern const std::array<UiTextKey, kUiTextKeyCount> kUiTextKeys;

// The longest value taken from the language file, in UTF-16 code units.
inline constexpr int kMaxUiTextLength = 2047;

class UiTexts {
public:
    // Every text its English default.
    UiTexts();

    // The texts of a language file; a missing or unreadable file, section or key gives the
    // English default. UTF-16 (with mark), UTF-8 and CP932 files read alike.
    static UiTexts fromFile(const QString& languageFile);
    // The same from a parsed language file.
    static UiTexts fromDocument(const ini::IniDocument& document);

    // The text of section/key (case-insensitive); empty for a key that is not in the table.
    QString text(QStringView section, QStringView key) const;
    // The built-in English text of section/key; empty when the key is not in the table.
    static QString englishDefault(QStringView section, QStringView key);

private:
    static QString indexKey(QStringView section, QStringView key);
    QHash<QString, QString> m_values;
};

// The program-wide texts (English defaults until loadUiTexts() ran).
const UiTexts& uiTexts();
// Reads languageFile into the program-wide texts (LoadLanguage).
void loadUiTexts(const QString& languageFile);
// Shorthand for uiTexts().text(section, key).
QString uiText(QStringView section, QStringView key);
// The text of a key the table knows; empty for any other key, so that a caller's own default
// applies.
QString knownUiText(QStringView section, QStringView key);
// knownUiText(section, key), or fallback (UTF-8) when that is empty.
QString uiTextOr(const char* section, const char* key, const char* fallback);

// Texts the program holds in Japanese without a key.
namespace fixed {
inline constexpr const char* kAppTitle = "Brenvikスライドショー作成";
inline constexpr const char* kShareCaption = "共有";
inline constexpr const char* kExtensionTools = "拡張ツール";
inline constexpr const char* kOpenDocument = "ドキュメントを開く(&O)...";
inline constexpr const char* kSaveSettingsDocument = "設定ドキュメントを保存(&S)...";
inline constexpr const char* kSaveCompleteDocument = "完全なドキュメントを保存(&A)...";
inline constexpr const char* kClearCache = "キャッシュフォルダをクリアする(&C)";
inline constexpr const char* kTemplateMenu = "テンプレート(&T)";
inline constexpr std::array<const char*, 14> kTemplatePresets{"ランダム表示(静的)",
                                                              "クラシック",
                                                              "ミラージュ",
                                                              "トランスフォーマー",
                                                              "フィルム",
                                                              "バラバラ",
                                                              "絵巻物",
                                                              "潮汐",
                                                              "星の風",
                                                              "色の演出",
                                                              "時計回り",
                                                              "マジック",
                                                              "ライン",
                                                              "ランダム表示(動的)"};
inline constexpr const char* kOpenTutorial = "チュートリアルを開く";
inline constexpr const char* kTemplateButton = "テンプレート";
inline constexpr const char* kTemplateHintTitle = "スタイル";
inline constexpr const char* kTemplateHint =
    "テンプレートの中に各種パラーメターが設定済になっています@テンプレートを使うことでより素敵な"
    "スライドショームービーを作成できます";
inline constexpr const char* kMusicOperationColumn = "操作";
inline constexpr const char* kCancelAdd = "キャンセル(&C)";
inline constexpr const char* kSaving = "保存中です、しばらくお待ちください";
inline constexpr const char* kModifyFormat = "変更";
inline constexpr const char* kReadingFile = "ファイルを読み込んでいます、しばらくお待ちください...";
inline constexpr const char* kSaveModifiedDocument = "%s ファイルを修正しました、保存しますか？";
inline constexpr const char* kSaveAsDocument =
    "ファイル及びそのパラメータ設定をドキュメントとして保存することができます、保存しますか？";
inline constexpr const char* kDontShowAgain = "今後、このメッセージを表示しない";
inline constexpr const char* kOk = "&OK";
inline constexpr const char* kCancel = "キャンセル(&C)";
inline constexpr const char* kSaveFileError = "Save file Error: ";
inline constexpr const char* kSaveError = "ファイルの保存中にエラーが発生しました！";
} // namespace fixed

} // namespace project
