000100*****************************************************************
000200* 登録集名　　：JUGYOIN
000300* 日本語名　　：従業員マスタレコード
000400* 概要　　　　：従業員マスタ（外部名 SALMST01）のレコード定義。
000500*　　　　　　　 レコード長は117バイト。
000600*　　　　　　　 主キーは従業員番号、副キーは職級（重複あり）。
000700* 使用箇所　　：SALCOB10, SALCOB20, SALCOB21, SALCOB30,
000800*　　　　　　　 SALCOB40
000900* 作成日　　　：2004/04/01
001000* 作成者　　　：給与システム開発グループ
001100*****************************************************************
001200 01  JUGYOIN-REC.
001300*        従業員番号（主キー）
001400     03  JUGYOIN-BANGO           PIC X(05).
001500*        氏名（全角８文字）
001600     03  JUGYOIN-SIMEI           PIC N(08).
001700*        英数字項目（画面と同じ内容を保持する）
001800     03  JUGYOIN-X8              PIC X(08).
001900*        日本語項目（画面と同じ内容を保持する）
002000     03  JUGYOIN-N20             PIC N(20).
002100*        入社年月日（YYYYMMDD）
002200     03  JUGYOIN-NYUSYA-YMD      PIC 9(08).
002300*        職級（１：管理職　２：一般社員）　副キー
002400     03  JUGYOIN-SYOKKYU         PIC X(01).
002500*        基本給
002600     03  JUGYOIN-KIHON           PIC 9(09)  PACKED-DECIMAL.
002700*        特別手当
002800     03  JUGYOIN-TOKUBETU        PIC 9(09)  PACKED-DECIMAL.
002900*        時間外手当（１時間あたり）
003000     03  JUGYOIN-ZANGYO          PIC 9(09)  PACKED-DECIMAL.
003100*        残業時間
003200     03  JUGYOIN-ZANGYO-TIME     PIC 9(05)  PACKED-DECIMAL.
003300*        予備（登録時・修正時にゼロを設定する）
003400     03  JUGYOIN-P9              PIC 9(09)  PACKED-DECIMAL.
003500*        登録年月日（YYYYMMDD）
003600     03  JUGYOIN-TOROKU-YMD      PIC 9(08).
003700*        最終更新年月日（YYYYMMDD）　未更新の間はゼロ
003800     03  JUGYOIN-KOSIN-YMD       PIC 9(08).
