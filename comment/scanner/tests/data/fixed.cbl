000100 IDENTIFICATION DIVISION.                                         IDX00010
000200*給与計算処理-----------------------------------------------------SEQ00020
000300 PROGRAM-ID. KYUYO.
000400 AUTHOR. 山田 *> 作者.
000500* 作成者コメント
000600 ENVIRONMENT DIVISION. *> 環境部
000700 DATA DIVISION.
000800 WORKING-STORAGE SECTION.
000900 01 A PIC X(10) VALUE "*> 文字". *> 項目Ａ
001000     05 DATA PIC X.
001100D    DISPLAY "DEBUG". *> デバッグ

001300 PROCEDURE DIVISION.
001400/改ページ
001500     DISPLAY "ABC                                                 
001600-    "DEF *> X". *> 続き
001700     EXEC SQL
001800         SELECT 1 -- ＳＱＬ注記
001900     -- 行全体
002000     END-EXEC.
002100 END PROGRAM KYUYO.
