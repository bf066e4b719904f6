// The cross-reference documents' part of the library's string table.
#include "docdata/crossref/QVXCrossStrings.h"

#include <iterator>

#include "docdata/base/QVXDocStrings.h"

namespace {

// Pairs each cross-reference string identifier with its Japanese text and hands the table to the
// document string library through one static object. The file kind and organisation functions ask
// for these texts by identifier. Different identifiers may share a text: the sequential
// organisation and the fallback for no organisation both read "順", so the two cannot be told apart
// in the output.
const QVXDocStringEntry kCrossStrings[] = {
    {QVX_IDS_CRS_REFERENCE, "参照"},
    {QVX_IDS_CRS_SET, "設定"},
    {QVX_IDS_CRS_FACTORY, "ファクトリ"},
    {QVX_IDS_CRS_OBJECT, "オブジェクト"},
    {QVX_IDS_CRS_PROPERTY, "○"},
    {QVX_IDS_CRS_FILE_COBOL, "COBOLファイル"},
    {QVX_IDS_CRS_FILE_BTRIEVE, "Btrieveファイル"},
    {QVX_IDS_CRS_FILE_TQX, "TQXファイル"},
    {QVX_IDS_CRS_FILE_PRINT, "印刷ファイル"},
    {QVX_IDS_CRS_FILE_DISPLAY, "表示ファイル"},
    {QVX_IDS_CRS_FILE_REPORT, "報告書ファイル"},
    {QVX_IDS_CRS_ORG_PHYSICAL, "物理順編成ファイル"},
    {QVX_IDS_CRS_ORG_PRINT, "印刷"},
    {QVX_IDS_CRS_ORG_TAPE, "ASCII/JISテープファイル"},
    {QVX_IDS_CRS_ORG_BINARY, "バイナリファイル"},
    {QVX_IDS_CRS_ORG_RELATIVE, "相対編成"},
    {QVX_IDS_CRS_ORG_DIRECT, "直接編成"},
    {QVX_IDS_CRS_ORG_INDEXED, "インデックス付き編成"},
    {QVX_IDS_CRS_ORG_VSAM_SEQ, "VSAM順ファイル"},
    {QVX_IDS_CRS_ORG_SEQ, "順"},
    {QVX_IDS_CRS_ORG_VSAM_REL, "VSAM相対ファイル"},
    {QVX_IDS_CRS_ORG_REL, "相対"},
    {QVX_IDS_CRS_ORG_VSAM_KEY, "VSAM索引ファイル"},
    {QVX_IDS_CRS_ORG_KEY, "索引"},
    {QVX_IDS_CRS_ORG_RDB_KEY, "RDB索引ファイル"},
    {QVX_IDS_CRS_ORG_LINE_SEQ, "行順"},
    {QVX_IDS_CRS_ORG_NONE, "順"},
    {QVX_IDS_CRS_ORG_DISPLAY, "表示"},
    {QVX_IDS_CRS_ORG_FORMAT_PRINT, "FORMAT付き印刷"},
    {QVX_IDS_CRS_ORG_SORT_MERGE, "整列併合"},
    {QVX_IDS_CRS_PROG_EXTERNAL, "外部プログラム"},
    {QVX_IDS_CRS_PROG_INTERNAL, "内部プログラム"},
    {QVX_IDS_CRS_PROG_ENTRY, "二次入口点"},
    {QVX_IDS_CRS_CLASS, "クラス"},
    {QVX_IDS_CRS_METHOD, "メソッド"},
    {QVX_IDS_CRS_COPY_COBOL, "COBOL登録集"},
    {QVX_IDS_CRS_COPY_FILE, "ファイル定義体"},
    {QVX_IDS_CRS_COPY_SCREEN, "画面定義体"},
    {QVX_IDS_CRS_COPY_FORM, "帳票定義体"},
};

// Nothing here uses the object by name; it exists for its constructor, which receives the table
// and its length. The length comes from the array itself, so an added row needs no count changed.
const QVXDocStringPart s_crossStrings(kCrossStrings, std::size(kCrossStrings));

}  // namespace
