// The preview dialog (dialog 142): a target text, from a comment file or any
// text file, analysed with the grammar of one element kind.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class FlxPattern;
class FlxTree;
class FlxTreeItem;
class QTreeWidgetItem;

class CFlxPrevDlg : public platform::ui::Dialog {
public:
    enum { IDD = 142 };
    // Longest target text taken as it is.
    static constexpr size_t kMaxText = 30000;

    CFlxPrevDlg(QWidget* parent, FlxPattern* pattern, const std::string& sourcePath,
                const std::string& grammarPath);

    void OnLoadTarget();
    void RunPreview();
    void ShowResultTree(FlxTree* tree);

    // Loads one target file into the edit (the part of OnLoadTarget after
    // the file dialog).
    void LoadTarget(const std::string& path);
    // The text of the edit as bytes (CR LF line ends), and back.
    std::string GetTargetText() const;
    void SetTargetText(const std::string& text);

    // The longest start of text of at most limit bytes that ends on a
    // character boundary, characters walked from the start.
    static size_t CutLength(const std::string& text, size_t limit);

    // The text the last preview analysed.
    const std::string& GetAnalysedText() const { return m_strAnalysed; }

protected:
    bool OnInitDialog() override;

private:
    void LoadCommentFile(const std::string& path);
    void AddResultItem(QTreeWidgetItem* parent, FlxTree* tree, FlxTreeItem* item);

    FlxPattern* m_pPattern;
    std::string m_strSourcePath;
    std::string m_strGrammarPath;
    std::string m_strTargetPath;
    std::string m_strAnalysed;
};
